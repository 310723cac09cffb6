/*
 * Drives the program's widgets as a user would. Mensagens polls for modal message boxes and
 * answers them from a queue. Ambiente builds the main window over a fresh database and ini file,
 * and tears it down. The free functions send keys, text and menu choices to whatever holds the
 * focus. Most actions are posted through timers or queued calls, so they run inside the event loop
 * a box or menu starts.
 */
#include "support/gui.h"

#include "app/camposdb.h"
#include "app/configuracao_ini.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/janelaentrada.h"
#include "reports/folders.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace testsupport {

Mensagens::Mensagens()
{
    // The timer polls every 5 ms for the object's whole life, so it also sees boxes opened from
    // nested modal loops.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &Mensagens::verifica);
    m_timer.start();
}

Mensagens::~Mensagens() = default;

Mensagens &Mensagens::responde(QMessageBox::StandardButton b)
{
    m_respostas.append(b);
    return *this;
}

Mensagens &Mensagens::responde(std::initializer_list<QMessageBox::StandardButton> bs)
{
    for (auto b : bs)
        m_respostas.append(b);
    return *this;
}

QStringList Mensagens::textos() const
{
    QStringList t;
    for (const Vista &v : m_vistas)
        t << v.texto;
    return t;
}

void Mensagens::verifica()
{
    auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // The property marks a box as already handled, because each tick sees the same box until it
    // closes.
    if (!caixa || caixa->property("respondida").toBool())
        return;
    caixa->setProperty("respondida", true);
    m_vistas.append({caixa->icon(), caixa->text(), caixa->standardButtons(), caixa->detailedText()});
    QMessageBox::StandardButton resposta = QMessageBox::NoButton;
    // Queued answers come first. With none left, Ok is chosen when the box has it, else No, else
    // NoButton, which matches no button and falls back to the box's first button below.
    if (!m_respostas.isEmpty())
        resposta = m_respostas.takeFirst();
    else if (caixa->standardButtons() & QMessageBox::Ok)
        resposta = QMessageBox::Ok;
    else if (caixa->standardButtons() & QMessageBox::No)
        resposta = QMessageBox::No;
    // kEnter is not a real button, so it becomes a Return key one tick later, guarded in case the
    // box is gone by then.
    if (resposta == kEnter) {
        // a stray Enter: the box's default button answers
        QPointer<QMessageBox> alvo(caixa);
        QTimer::singleShot(0, [alvo] {
            if (alvo)
                QTest::keyClick(alvo, Qt::Key_Return);
        });
    } else {
        QAbstractButton *b = caixa->button(resposta);
        if (!b)
            b = caixa->buttons().value(0);
        // The click is queued so it happens after this slot returns, inside the box's own exec
        // loop.
        QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
    }
    // the offscreen platform does not give the focus back by itself, as a
    // desktop does when a message box goes away; a desktop does it a moment
    // later, once the program has gone back to waiting
    if (QWidget *dono = caixa->parentWidget() ? caixa->parentWidget()->window() : nullptr) {
        QPointer<QWidget> guarda(dono);
        // A zero delay reactivates the owner at once. comoNoDesktop's 100 ms lets the code that
        // opened the box run on first, with no window active.
        QTimer::singleShot(m_comoNoDesktop ? 100 : 0, [guarda] {
            if (guarda)
                guarda->activateWindow();
        });
    }
}

void escreveIni(const QString *servidor)
{
    const QString caminho = scratchDir() + QStringLiteral("/Corvena.INI");
    QFile f(caminho);
    // The file is truncated on each call, so a null servidor leaves only the [DADOS] line. A file
    // that cannot be written aborts the test program.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(caminho));
    f.write("[DADOS]\n");
    if (servidor)
        f.write((QStringLiteral("SERVIDOR=") + *servidor + u'\n').toUtf8());
    f.close();
    app::defineCaminhoIni(caminho);
    // the folders the save dialogs remember are the test's own
    reports::setFolderStorePath(scratchDir() + QStringLiteral("/pastas.ini"));
}

Ambiente::Ambiente(bool demo)
{
    // zeraGlobais runs here and again at the end of the destructor, bracketing each main window.
    app::zeraGlobais();
    m_caminho = freshDatabasePath(demo);
    escreveIni(&m_caminho);
    m_principal = std::make_unique<app::FrmPrincipal>();
    m_principal->resize(1200, 800);
    m_principal->show();
    m_principal->activateWindow();
    if (!QTest::qWaitForWindowActive(m_principal.get()))
        qWarning("the main window did not become active");
}

Ambiente::~Ambiente()
{
    // close whatever the test left open, answering any question with Yes
    Mensagens m;
    // Five Yes answers are queued for what closing may ask; later boxes get Mensagens' Ok or No
    // fallback.
    for (int i = 0; i < 5; ++i)
        m.responde(QMessageBox::Yes);
    m_principal->areaJanelas()->closeAllSubWindows();
    // Processing events lets the close events and queued answers run before the remaining visible
    // top-level windows are closed.
    QApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != m_principal.get() && w->isVisible())
            w->close();
    }
    m_principal.reset();
    QApplication::processEvents();
    app::zeraGlobais();
}

db::Connection &Ambiente::conexao()
{
    return *m_principal->DB_Corvena;
}

std::unique_ptr<db::Connection> Ambiente::outraConexao() const
{
    return db::Connection::open(m_caminho);
}

void Ambiente::menu(const QString &item)
{
    QAction *a = m_principal->itemMenu(item);
    // An unknown item name aborts the program instead of doing nothing.
    if (!a)
        qFatal("no menu item %s", qPrintable(item));
    a->trigger();
}

void Ambiente::semAcessosDeGrupos()
{
    conexao().execute(QStringLiteral("delete from CONFIGACESSO"));
}

bool rodaPeloTeclado(QWidget *lista, const QString &item)
{
    lista->setFocus();
    bool achou = false;
    // The zero-delay timer acts on the active popup once an event loop runs with the menu up, and
    // does nothing if there is none. It presses Down at most twice as many times as the menu has
    // actions, stopping when the active action's text matches. With 4 actions that is at most 8
    // presses, so a missing or disabled item ends the loop, and Escape closes the menu.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (int i = 0; i < 2 * menu->actions().size() && !achou; ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
            achou = menu->activeAction() && menu->activeAction()->text() == item;
        }
        QTest::keyClick(menu, achou ? Qt::Key_Return : Qt::Key_Escape);
    });
    // This is a context-menu event of Keyboard reason, as the Menu key gives, at point (4, 4) of
    // the list; sendEvent delivers it directly.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(4, 4), lista->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(lista, &menu);
    return achou;
}

void tecla(QWidget *janela, int key, Qt::KeyboardModifiers mods)
{
    QWidget *alvo = QApplication::focusWidget();
    // The focused widget is used only when it is the window or inside it; otherwise the key goes
    // to the window itself.
    if (!alvo || !(alvo == janela || janela->isAncestorOf(alvo)))
        alvo = janela;
    QTest::keyClick(alvo, static_cast<Qt::Key>(key), mods);
}

void digita(QWidget *campo, const QString &texto)
{
    // key by key, accented letters too (QTest::keyClicks takes ASCII only)
    for (const QChar c : texto) {
        // ASCII goes through keyClick by its character. Other letters become a Key_unknown event
        // that carries the character as its text.
        if (c.unicode() < 128)
            QTest::keyClick(campo, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void escolheArquivo(QFileDialog *dialogo, const QString &caminho)
{
    auto *nome = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // QVERIFY returns from this function when the dialog has no line edit of that name.
    QVERIFY(nome);
    nome->setText(caminho);
    static_cast<QDialog *>(dialogo)->accept();
}

QStringList botoesLigados(const app::JanelaEntrada *janela)
{
    QStringList ligados;
    // The buttons are checked in fixed bar order. Null pointers are skipped, so a window lacking a
    // button just lists fewer names.
    for (const QPushButton *b : {janela->Entrada, janela->Alterar, janela->Deletar, janela->Cancelar, janela->Primeiro,
                                 janela->Anterior, janela->Proximo, janela->Ultimo, janela->Sair}) {
        if (b && b->isEnabled())
            ligados << b->objectName();
    }
    return ligados;
}

void digitaNoFoco(const QString &texto)
{
    for (const QChar c : texto) {
        // The focus is read again for each character, because the first key may move it into a
        // cell editor.
        QWidget *alvo = QApplication::focusWidget();
        if (!alvo)
            qFatal("no widget has the focus to type into");
        digita(alvo, QString(c));
    }
}

void digitaLinha(QWidget *janela, const QStringList &celulas)
{
    for (const QString &texto : celulas) {
        digitaNoFoco(texto);
        tecla(janela, Qt::Key_Return);
    }
}

void digitaCelula(app::GradeDados *grade, const QString &campo, const QString &texto)
{
    grade->setFocus();
    grade->vaiParaColuna(campo);
    QTest::keyClick(grade, Qt::Key_F2);
    // After F2 the focus must be a line editor; anything else aborts.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor)
        qFatal("the cell %s did not open", qPrintable(campo));
    editor->clear();
    digita(editor, texto);
    // Return goes to the current focus widget, not to the saved editor pointer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

} // namespace testsupport
