#pragma once

#include "db/database.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace app {
class FrmPrincipal;
class GradeDados;
class JanelaEntrada;
} // namespace app

namespace testsupport {

// Answers the message boxes that come up while it lives, in order, and
// keeps what each said. Boxes beyond the queued answers get OK (or No when
// there is no OK).
class Mensagens : public QObject
{
    Q_OBJECT

public:
    struct Vista
    {
        QMessageBox::Icon icone;
        QString texto;
        QMessageBox::StandardButtons botoes;
        QString detalhes = {}; // the box's details, when it has them
    };

    Mensagens();
    ~Mensagens() override;
    // Queues answers for the next boxes.
    Mensagens &responde(QMessageBox::StandardButton b);
    Mensagens &responde(std::initializer_list<QMessageBox::StandardButton> bs);
    // The next box is answered by Enter: whatever button it defaults to.
    Mensagens &respondeComEnter() { return responde(kEnter); }
    // After a box closes, the window behind becomes active again only once
    // the program is idle, as a window manager does it: the code that
    // showed the box goes on while no window is active.
    Mensagens &comoNoDesktop()
    {
        m_comoNoDesktop = true;
        return *this;
    }
    static constexpr auto kEnter = static_cast<QMessageBox::StandardButton>(1); // no button of its own

    const QList<Vista> &vistas() const { return m_vistas; }
    QStringList textos() const;
    QString ultimo() const { return m_vistas.isEmpty() ? QString() : m_vistas.last().texto; }
    int quantas() const { return static_cast<int>(m_vistas.size()); }
    void limpa() { m_vistas.clear(); }

private:
    void verifica();

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_respostas;
    QList<Vista> m_vistas;
    bool m_comoNoDesktop = false;
};

// Runs `acao` on the next modal window of class W that opens (a chooser, a
// dialog), from inside its own event loop.
template <class W>
void quandoAbrir(std::function<void(W *)> acao, int tentativas = 300)
{
    auto *t = new QTimer;
    t->setInterval(10);
    auto restantes = std::make_shared<int>(tentativas);
    QObject::connect(t, &QTimer::timeout, [t, acao, restantes] {
        if (--*restantes < 0) {
            t->deleteLater();
            return;
        }
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
            t->stop();
            t->deleteLater();
            acao(w);
        }
    });
    t->start();
}

// The program as a user sees it, over a fresh database: Corvena.INI of its
// own, the main window built (connected, company open, cash day read), no
// login. Everything is torn down again at the end.
class Ambiente
{
public:
    explicit Ambiente(bool demo = true);
    ~Ambiente();
    app::FrmPrincipal &principal() { return *m_principal; }
    db::Connection &conexao();
    QString caminho() const { return m_caminho; }
    // A second connection to the same database ("another workstation").
    std::unique_ptr<db::Connection> outraConexao() const;
    // Clicks a menu item by its name.
    void menu(const QString &item);
    // The demo's counter group comes with its menu configuration; a test
    // that sets the access rows of the groups itself starts without them.
    void semAcessosDeGrupos();

private:
    QString m_caminho;
    std::unique_ptr<app::FrmPrincipal> m_principal;
};

// Writes Corvena.INI with the given SERVIDOR (or no key at all) in a folder
// of the test program and points the program at it.
void escreveIni(const QString *servidor);

// Opens the list's context menu with the Menu key and runs the item with
// Down and Enter, every key sent to the menu as a desktop sends it (the
// menu holds the keyboard while it is open). False when the item is not
// on the menu or not enabled.
bool rodaPeloTeclado(QWidget *lista, const QString &item);

// Sends a key to the focused widget of the window (or the window itself).
void tecla(QWidget *janela, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Types text into a widget, key by key, accented letters included.
void digita(QWidget *campo, const QString &texto);
// The same into whatever has the focus at each key: a grid opens the cell
// with the first key, the cell takes the rest.
void digitaNoFoco(const QString &texto);
// Types a line into a line grid as a user does, from the cell that has the
// focus: each text into whatever has the focus, Enter after it (the grid
// goes on to the next cell, and records the line after its last).
void digitaLinha(QWidget *janela, const QStringList &celulas);
// Overtypes a cell of the grid's current row as a user does: the cursor on
// the field's column, F2 opens the cell, the text replaces what it held (an
// empty text empties it), Enter.
void digitaCelula(app::GradeDados *grade, const QString &campo, const QString &texto);
// Types a file's whole path in a file dialog and accepts it, as a user
// would. (selectFile alone may be undone by the dialog: while it still reads
// its first folder it puts the name it proposed back.)
void escolheArquivo(QFileDialog *dialogo, const QString &caminho);
// The object names of an entry window's bar buttons that are enabled, in
// the bar's order.
QStringList botoesLigados(const app::JanelaEntrada *janela);

} // namespace testsupport
