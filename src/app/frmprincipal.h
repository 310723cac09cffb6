#pragma once

#include <QMainWindow>

#include <memory>

class QCheckBox;
class QLabel;
class QMdiArea;
class QMenu;

namespace db {
class Connection;
class Dataset;
} // namespace db

namespace app {

// The frame of the whole application: a multiple-document window whose
// menu opens every task window as a child. It owns the one database
// connection, the company dataset the reports read, the configuration query
// and the date of the open sales cash day.
class FrmPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    // Connects to the database named in Corvena.INI and opens what the
    // other windows borrow; throws db::Error when the database cannot be
    // opened.
    explicit FrmPrincipal(QWidget *pai = nullptr);
    // The same on a connection opened already (start-up opens it to check
    // the database's version first).
    explicit FrmPrincipal(std::unique_ptr<db::Connection> conexao, QWidget *pai = nullptr);
    ~FrmPrincipal() override;

    // 0: a user was admitted (or none is needed); 1: login pending or failed.
    int Tag = 0;
    // The fixed access-control switch: ticked, invisible, disabled.
    QCheckBox *CB_Acesso = nullptr;

    db::Connection *DB_Corvena = nullptr;
    db::Dataset *tb_empresa = nullptr;     // the whole EMPRESA table, open for the run
    db::Dataset *q_configuracao = nullptr; // select * from configuracao
    db::Dataset *Q_MAXDATA = nullptr;      // the open sales cash day

    QMdiArea *areaJanelas() const { return m_area; }

    // The required-fields notice: "Peencha os campos! (" + texto + ")".
    void AvisaCampos(const QString &texto);

    // The menu items in walking order (level 1, the level-2 items inside
    // each, the level-3 items inside those), separators included.
    struct Item
    {
        QAction *acao;
        QString nome;
        QString legenda;
        int nivel;
    };
    QVector<Item> percorreMenu(bool comSeparadores = false) const;
    QAction *itemMenu(const QString &nome) const;

    // The company's legal name for report headings.
    QString razaoSocial() const;

    // What a click on the item does: its registered rule, then its window;
    // an item whose window is still to be built says so.
    void abreItem(const QString &nome);

    // Reads the open sales cash day afresh into DataCaixa (empty when none
    // is open); false when none is open.
    bool leCaixaAberto();

    // F10: the first menu of the menu bar opened, to walk by keyboard.
    void abreBarraDeMenu();

    // The database to open, read afresh from Corvena.INI before every
    // connect.
    static QString DB_CorvenaBeforeConnect();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void FormCreate();
    void montaMenu();
    void montaBarraDeStatus();

    std::unique_ptr<db::Connection> m_conexao;
    QMdiArea *m_area = nullptr;
};

// The main window while it exists.
FrmPrincipal *principal();

} // namespace app
