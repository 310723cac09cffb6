// The main window: its menu, start-up against Corvena.INI, the opening
// pattern of task windows, closing, and the application-wide error dialog.

#include "app/configuracao_ini.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/janela.h"
#include "app/frmsobre.h"
#include "app/startup.h"
#include "db/dataset.h"
#include "support/gui.h"
#include "support/programa.h"
#include "support/testdb.h"

#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QLabel>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <functional>

using testsupport::Ambiente;
using testsupport::Mensagens;

// What a case of start-up writes into Corvena.INI.
using EscreveIni = std::function<void()>;
// Lets QtTest data columns and QFETCH carry an EscreveIni inside a QVariant; without this
// declaration the addColumn<EscreveIni> call in startupFailsWithoutDatabase_data does not compile.
Q_DECLARE_METATYPE(EscreveIni)

// A window for the tests of the opening pattern.
class JanelaTeste : public app::Janela
{
    Q_OBJECT

public:
    // Each construction bumps the shared counter, so a test can tell whether abreJanela built a
    // new window or handed back the one already open.
    JanelaTeste()
    {
        setObjectName("JanelaTeste");
        setWindowTitle("Teste");
        ++criadas;
        botao = new QPushButton("falha", this);
        botao->setObjectName("Falha");
        // The slot throws on every click; errorInAWindowShowsTheDialogAndTheWindowStays expects
        // each throw to surface as one Critical message while the window stays registered and
        // clickable.
        app::conecta(botao, &QPushButton::clicked, this, [] { throw db::Error("Falha de teste no banco"); });
    }
    QPushButton *botao;
    // Shared by all instances and never reset by the class itself; a test that counts must set it
    // to 0 first, because earlier tests also build these windows.
    static inline int criadas = 0;
};

// A window that refuses to be shown, as the receipts do without a cash day.
class JanelaRecusa : public app::Janela
{
    Q_OBJECT

public:
    // A nonzero Tag at construction is what makes abreJanela return null and leave no subwindow
    // behind, as windowWithTagIsClosedAtOnce checks.
    JanelaRecusa() { Tag = 1; }
};

// QtTest runs the private slots in declaration order; each builds what it needs itself, most
// through a fresh Ambiente, so their order does not matter.
class TestPrincipal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuTreeIsTheDairysMenu();
    void statusBarPanels();
    // The _data slot fills one row per case, and QtTest runs the slot of the same name once per
    // row.
    void startupFailsWithoutDatabase_data();
    void startupFailsWithoutDatabase();
    void startupReadsTheOpenCashDay();
    void errorInAWindowShowsTheDialogAndTheWindowStays();
    void oneInstancePerWindowAndReferenceClearedOnClose();
    void windowWithTagIsClosedAtOnce();
    void closingIsRefusedWhileAChildIsOpen();
    void avisaCampos();
    void aboutAndTeamAreKeptAndReused();
    void programEndsOnTermAndItsDatabaseStaysWhole();
};

// Takes the web addresses the program asks the desktop to open.
class Navegador : public QObject
{
    Q_OBJECT

public:
    // Every URL handed to abre, in the order received.
    QList<QUrl> abertas;
public Q_SLOTS:
    // Must stay a slot with this exact name: setUrlHandler is given the name as the string "abre"
    // and calls it by that name.
    void abre(const QUrl &url) { abertas << url; }
};

// One expected menu entry: the action's objectName, its caption as lida gives it, and its depth,
// where 1 is a menu-bar entry.
struct LinhaMenu
{
    const char *nome;
    const char *legenda;
    int nivel;
};

// Compared item by item with a depth-first walk, so order counts; captions keep their trailing and
// doubled spaces exactly, separators read "-", and the two level-3 rows are the items of the
// Relatorio_Vendas submenu.
static const LinhaMenu linhasMenu[] = {
        {"Controle_Acesso", "Controle de Acesso ", 1},
        {"Cadastros_de_Grupos", "Cadastros de Grupos", 2},
        {"Cadastro_de_Usuarios", "Cadastro de Usuários       ", 2},
        {"Configuracao_de_Acesso_Usuario", "Configura Acesso Usuário", 2},
        {"Registro_de_Operacoes", "Registro de Operações", 2},
        {"Importar_Planilha", "Importar Planilha", 2},
        {"N6", "-", 2},
        {"Cadastro_de_Empresa", "Cadastro de Empresa", 2},
        {"Clientes", "Clientes ", 1},
        {"Cadastro_de_Clientes", "Cadastro de Clientes             ", 2},
        {"N7", "-", 2},
        {"Cadastro_Descontos_Clientes", "Cadastro Descontos Clientes", 2},
        {"N9", "-", 2},
        {"Manutencao_de_Clientes", "Manutenção de Clientes", 2},
        {"Fornecedores", "Fornecedores ", 1},
        {"Cadastros_de_Fornecedores", "Cadastro de Fornecedores", 2},
        {"N2", "-", 2},
        {"Lancar_Haver_Fornecedores", "Lançar Haver Fornecedores", 2},
        {"Pagar_Fornecedores", "Pagar Fornecedores", 2},
        {"Extrato_do_Fornecedor", "Extrato do Fornecedor", 2},
        {"N10", "-", 2},
        {"Alteracao_preco_Leite_e_Debito", "Alteração Preco Leite e Debito  Fornecedor", 2},
        {"Alteracao_preco_fornecedor", "Alteração Preço Fornecedor", 2},
        {"N20", "-", 2},
        {"Produtos", "Produtos ", 1},
        {"Compra_de_Produtos", "Compra de Produtos", 2},
        {"N19", "-", 2},
        {"Cadastro_de_Produtos", "Cadastro de Produtos        ", 2},
        {"N8", "-", 2},
        {"Cadastro_Tipo_Produto", "Cadastro Tipo Produto", 2},
        {"Preco_de_Leite", "Configuração / Preço Leite", 2},
        {"N1", "-", 2},
        {"Entrada_de_Leite", "Entrada de Leite", 2},
        {"Saida_para_Producao", "Saida para Produção", 2},
        {"N11", "-", 2},
        {"Alteracao_de_estoque", "Alteração de Estoque", 2},
        {"Entrada_de_Creme", "Entrada de Creme", 2},
        {"N18", "-", 2},
        {"Embalamento_de_Manteiga", "Embalamento de Manteiga", 2},
        {"Movimento_Diario", "Movimento Diario ", 1},
        {"Movimento_Caixa", "Movimento Caixa", 2},
        {"N3", "-", 2},
        {"Cadastro_de_Conta", "Cadastro de Conta", 2},
        {"Vendas", "Vendas ", 1},
        {"Abrir_Encerrar_Caixa", "Abrir / Encerrar / Alterar Caixa                ", 2},
        {"Vendas_", "Vendas         ", 2},
        {"Manutencao_de_Vendas", "Manutenção de Vendas", 2},
        {"N16", "-", 2},
        {"Devolucao", "Devolução ", 2},
        {"N4", "-", 2},
        {"Recebimentos", "Recebimentos", 2},
        {"N5", "-", 2},
        {"Lancar_Cheque", "Lançar Cheque", 2},
        {"Alteracao_e_baixa_de_cheques", "Alteração e Baixa de Cheques", 2},
        {"N17", "-", 2},
        {"Cadastro_Tipo_Baixa_Cheque", "Cadastro Tipo Baixa Cheque", 2},
        {"Cadastro_de_Forma_de_Pagamento", "Cadastro de Forma de Pagamento", 2},
        {"Relatorios", "Relatórios ", 1},
        {"Painel", "Painel", 2},
        {"N25", "-", 2},
        {"Relatorio_Despesas", "Despesas", 2},
        {"N12", "-", 2},
        {"Relatorio_Pagamentos", "Recebimentos", 2},
        {"N24", "-", 2},
        {"Relatorio_Cheques", "Cheques", 2},
        {"N15", "-", 2},
        {"Relatorio_Clientes", "Clientes", 2},
        {"N14", "-", 2},
        {"Relatorio_Vendas", "Vendas", 2},
        {"Relatorio_Vendas_por_Tipo", "Valores  (Por Tipo)              ", 3},
        {"Relatorio_Produtos", "Produtos", 3},
        {"N13", "-", 2},
        {"Relatorio_Sadia_Producao", "Saída Produção", 2},
        {"N22", "-", 2},
        {"Relatorio_Entrada_Leite", "Entrada de Leite", 2},
        {"Relatorio_Entrada_Creme", "Entrada de Creme", 2},
        {"Relatorio_Devolucao", "Devolução", 2},
        {"N23", "-", 2},
        {"Relatorio_Estoque", "Estoque", 2},
        {"N21", "-", 2},
        {"Relatorio_Compra_Produtos", "Compra de Produtos", 2},
        {"Equipe", "Equipe ", 1},
        {"Equipe_", "Equipe", 2},
        {"Sobre", "Sobre", 2},
        {"Sair", "Sair", 1},
        {"Sair1", "Sair", 2},
};

namespace {
// What a caption reads: its Alt letter's marker taken out.
QString lida(const QString &legenda)
{
    // A caption's "&&" stands for a literal ampersand and a lone "&" marks the Alt letter; for
    // example "Sa&ir && X" becomes "Sa\x1ir... " no: "Sa&ir \x1 X", then "Sair \x1 X", then "Sair
    // & X".
    QString t = legenda;
    // The placeholder character 0x1 keeps doubled ampersands out of the removal below; a caption
    // that already holds 0x1 would come out changed.
    t.replace("&&", QChar(0x1));
    t.remove('&');
    t.replace(QChar(0x1), "&");
    return t;
}
} // namespace

void TestPrincipal::menuTreeIsTheDairysMenu()
{
    Ambiente amb;
    // walk the real menu bar: level 1, the items inside, a level-2 submenu's items
    QList<std::tuple<QString, QString, int>> real;
    // Held in a std::function so the lambda can call itself; each action is recorded before the
    // items of its submenu, the same depth-first order as linhasMenu.
    std::function<void(QMenu *, int)> walk = [&](QMenu *m, int nivel) {
        for (QAction *a : m->actions()) {
            // Separators are recorded as "-" whatever their text, matching the table's separator
            // rows.
            real.append({a->objectName(), a->isSeparator() ? QString("-") : lida(a->text()), nivel});
            if (a->menu())
                walk(a->menu(), nivel + 1);
        }
    };
    // Menu-bar actions are level 1 and the items of their menus start at level 2.
    for (QAction *a : amb.principal().menuBar()->actions()) {
        real.append({a->objectName(), lida(a->text()), 1});
        walk(a->menu(), 2);
    }
    QList<std::tuple<QString, QString, int>> esperado;
    for (const LinhaMenu &l : linhasMenu)
        esperado.append({QString::fromUtf8(l.nome), QString::fromUtf8(l.legenda), l.nivel});
    // Comparing sizes first stops the test before the loop below could index past the end of
    // esperado.
    QCOMPARE(real.size(), esperado.size());
    for (int i = 0; i < real.size(); ++i)
        QCOMPARE(real[i], esperado[i]);
    // items are found by name
    QVERIFY(amb.principal().findChild<QAction *>("Cadastro_de_Clientes"));
    // The trailing spaces of the caption are part of what is compared.
    QCOMPARE(lida(amb.principal().findChild<QAction *>("Relatorio_Vendas_por_Tipo")->text()),
             QString("Valores  (Por Tipo)              "));
}

void TestPrincipal::statusBarPanels()
{
    Ambiente amb;
    QStringList textos;
    // Only labels whose parent is the status bar itself, in the order findChildren returns them;
    // the last panel is expected to be empty.
    for (QLabel *l : amb.principal().statusBar()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        textos << l->text();
    QCOMPARE(textos, QStringList({"Utilize as seguintes Teclas de Atalho p/ as operações", "<F4> Inserir",
                                  "<F5> Alterar", "<F6> Deletar", "<F7> Gravar", "<F8> Cancelar", ""}));
    QCOMPARE(amb.principal().windowTitle(), QString("Zuzoro da Revuzovod"));
    // The access checkbox starts checked yet is not visible within the main window.
    QVERIFY(amb.principal().CB_Acesso->isChecked());
    QVERIFY(!amb.principal().CB_Acesso->isVisibleTo(&amb.principal()));
}

void TestPrincipal::startupFailsWithoutDatabase_data()
{
    // (no Corvena.INI at all is a first start: tests/app/test_primeiro_uso.cpp)
    QTest::addColumn<EscreveIni>("escreve"); // the Corvena.INI of the case
    // Left empty in rows where the message need not name anything, since contains with an empty
    // string always holds.
    QTest::addColumn<QString>("nomeado");    // what the message names, when it must
    // escreveIni with null writes the file without the server key at all.
    QTest::newRow("no key") << EscreveIni([] { testsupport::escreveIni(nullptr); }) << "";
    QTest::newRow("blank key") << EscreveIni([] {
        // A key made only of spaces, which start-up must treat like a missing one.
        const QString branco = "   ";
        testsupport::escreveIni(&branco);
    }) << "";
    QTest::newRow("wrong path") << EscreveIni([] {
        // A database path under a folder that does not exist; the error must name that folder.
        const QString semArquivo = testsupport::scratchDir() + "/nao-existe/corvena.fdb";
        testsupport::escreveIni(&semArquivo);
    }) << "nao-existe";
}

void TestPrincipal::startupFailsWithoutDatabase()
{
    QFETCH(EscreveIni, escreve);
    QFETCH(QString, nomeado);
    // The INI must be written before inicia reads it.
    escreve();
    Mensagens m;
    std::unique_ptr<app::FrmPrincipal> p;
    // Return value 1 with no main window and exactly one Critical message is the failure contract
    // for all three rows.
    QCOMPARE(app::inicia(p), 1);
    QVERIFY(!p); // no main window
    QCOMPARE(m.quantas(), 1);
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    QVERIFY(!m.ultimo().isEmpty());
    QVERIFY2(m.ultimo().contains(nomeado), qPrintable(m.ultimo()));
}

// Builds the main window directly, without inicia, against a database with two cash days: one with
// LANCADO 'S', one with 'N', and expects the date of the 'N' one.
void TestPrincipal::startupReadsTheOpenCashDay()
{
    const QString caminho = testsupport::freshDatabasePath();
    {
        auto c = db::Connection::open(caminho);
        c->execute("insert into CAIXA (DATA, LANCADO) values ('2026-12-01', 'S')");
        c->execute("insert into CAIXA (DATA, LANCADO) values ('2026-12-10', 'N')");
    }
    testsupport::escreveIni(&caminho);
    // Clears DataCaixa and the other globals so a value left by an earlier test cannot satisfy the
    // comparison.
    app::zeraGlobais();
    app::FrmPrincipal p;
    QCOMPARE(app::DataCaixa, QDate(2026, 12, 10));
    QCOMPARE(p.tb_empresa->isActive(), true);
}

void TestPrincipal::errorInAWindowShowsTheDialogAndTheWindowStays()
{
    Ambiente amb;
    auto *w = app::abreJanela<JanelaTeste>();
    QVERIFY(w);
    Mensagens m;
    w->botao->click();
    // QTRY waits, since the dialog need not appear within the click itself.
    QTRY_COMPARE(m.quantas(), 1);
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    QCOMPARE(m.ultimo(), app::textoErro("Falha de teste no banco"));
    QVERIFY(m.ultimo().startsWith("Falha de teste no banco\n\n   Suporte técnico: \n   "));
    QVERIFY(app::janela<JanelaTeste>());
    // A second message after a second click shows the window and its handler survived the first
    // throw.
    w->botao->click(); // still usable
    QTRY_COMPARE(m.quantas(), 2);
}

void TestPrincipal::oneInstancePerWindowAndReferenceClearedOnClose()
{
    Ambiente amb;
    // Earlier tests also constructed JanelaTeste, so the count restarts here.
    JanelaTeste::criadas = 0;
    auto *a = app::abreJanela<JanelaTeste>();
    auto *b = app::abreJanela<JanelaTeste>();
    // A second request returns the same object and does not construct again.
    QCOMPARE(a, b);
    QCOMPARE(JanelaTeste::criadas, 1);
    QCOMPARE(amb.principal().areaJanelas()->subWindowList().size(), 1);
    QVERIFY(amb.principal().areaJanelas()->subWindowList()[0]->isMaximized());
    a->close();
    // QTRY because closing may finish later in the event loop; once it does, the registry no
    // longer returns the window.
    QTRY_VERIFY(!app::janela<JanelaTeste>());
    QTRY_COMPARE(amb.principal().areaJanelas()->subWindowList().size(), 0);
    // With the reference cleared, opening again builds a new window, so the count reaches 2.
    QVERIFY(app::abreJanela<JanelaTeste>());
    QCOMPARE(JanelaTeste::criadas, 2);
}

void TestPrincipal::windowWithTagIsClosedAtOnce()
{
    Ambiente amb;
    QVERIFY(!app::abreJanela<JanelaRecusa>());
    QVERIFY(!app::janela<JanelaRecusa>());
    QCOMPARE(amb.principal().areaJanelas()->subWindowList().size(), 0);
}

void TestPrincipal::closingIsRefusedWhileAChildIsOpen()
{
    Ambiente amb;
    app::abreJanela<JanelaTeste>();
    // Run twice to show the refusal repeats on every attempt, not only the first.
    for (int vez = 0; vez < 2; ++vez) {
        Mensagens m;
        QVERIFY(!amb.principal().close());
        QCOMPARE(m.quantas(), 1);
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QCOMPARE(m.ultimo(), QString("ATENÇÃO : Existe(m) uma ou mais janelas abertas no momento !!!\n"
                                     "Feche todas as janelas antes de encerrar a execução do Sistema ?"));
        QVERIFY(amb.principal().isVisible());
    }
    // With the child gone, the Sair1 item closes the main window without any message.
    app::janela<JanelaTeste>()->close();
    QTRY_VERIFY(!app::janela<JanelaTeste>());
    Mensagens m;
    amb.menu("Sair1");
    QVERIFY(!amb.principal().isVisible());
    QCOMPARE(m.quantas(), 0);
}

void TestPrincipal::avisaCampos()
{
    Ambiente amb;
    Mensagens m;
    amb.principal().AvisaCampos("Campos marcados com *");
    amb.principal().AvisaCampos("");
    // The argument is placed inside parentheses even when empty, giving "()".
    QCOMPARE(m.textos(), QStringList({"Peencha os campos! (Campos marcados com *)", "Peencha os campos! ()"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
}

void TestPrincipal::aboutAndTeamAreKeptAndReused()
{
    Ambiente amb;
    // QPointer reads null if the dialog is deleted, so the comparison below cannot rest on a
    // dangling address.
    QPointer<app::Frm_Sobre> primeiro;
    testsupport::quandoAbrir<app::Frm_Sobre>([&](app::Frm_Sobre *d) {
        primeiro = d;
        QVERIFY(d->findChild<QLabel *>("Lb_Descricao"));
        QCOMPARE(d->findChild<QLabel *>("Lb_Descricao")->text(), QString("Sistema de Gestão de Laticínio"));
        d->accept();
    });
    amb.menu("Sobre");
    QVERIFY(primeiro);
    QPointer<app::Frm_Sobre> segundo;
    testsupport::quandoAbrir<app::Frm_Sobre>([&](app::Frm_Sobre *d) {
        segundo = d;
        d->accept();
    });
    amb.menu("Sobre");
    // The second opening gets the same object as the first, so accepting the dialog does not
    // destroy it.
    QCOMPARE(segundo.data(), primeiro.data()); // kept after closing and reused

    Navegador navegador;
    // Routes https links to the Navegador instead of a real browser; the handler is removed before
    // the comparison so it cannot outlive this test.
    QDesktopServices::setUrlHandler("https", &navegador, "abre");
    testsupport::quandoAbrir<app::Frm_equipe>([](app::Frm_equipe *d) {
        d->Bt_Site->click();
        d->accept();
    });
    amb.menu("Equipe_");
    QDesktopServices::unsetUrlHandler("https");
    // Clicking the site button opens exactly one URL, the maker's site.
    QCOMPARE(navegador.abertas, QList<QUrl>({QUrl(app::Fabricante::site())}));
}

void TestPrincipal::programEndsOnTermAndItsDatabaseStaysWhole()
{
    // The real program, its Corvena.INI next to it, waiting at the login:
    // the session's end (SIGTERM) ends it, although the Firebird client
    // takes that signal for itself.
    const QString banco = testsupport::freshDatabasePath();
    QProcess p;
    const QString erro = testsupport::iniciaPrograma(p, testsupport::scratchDir() + "/programa", banco);
    // Skips rather than fails when the program binary is not available to start.
    if (erro == QLatin1String(testsupport::kProgramaAusente))
        QSKIP(testsupport::kProgramaAusente);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // attached once it holds the database file open (looked up in /proc:
    // opening the file here would race with the program's own attach)
    const QString fds = QString("/proc/%1/fd").arg(p.processId());
    // Polls for up to 20 seconds the process's open descriptors in /proc, comparing each link
    // target with the database's canonical path, since the links hold resolved paths.
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::System | QDir::Files))
            if (fd.symLinkTarget() == QFileInfo(banco).canonicalFilePath())
                return true;
        return false;
    }(), 20000);
    // A short pause after the file shows up, before the signal is sent.
    QTest::qWait(300);
    // On Unix terminate sends SIGTERM, the signal whose handling is under test.
    p.terminate();
    QVERIFY(p.waitForFinished(15000));
    // A crash would show as CrashExit; a clean end must be a normal exit with code 0.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // Reopening the file and reading PRODUTO, expecting one row, shows the database still opens
    // and answers after the program was ended.
    auto c = db::Connection::open(banco);
    QCOMPARE(c->execute("select count(*) as N from PRODUTO").value("N").toInt(), 1);
}

QTEST_MAIN(TestPrincipal)
#include "test_principal.moc"
