// The login: who is admitted, what the main window's Tag and the master flag
// say afterwards, the keys, start-up, and the menu cut down to the user's
// group when the window closes.

#include "access/frm_login.h"
#include "access/senhas.h"
#include "app/campos.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/startup.h"
#include "db/dataset.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

#include <functional>

using accesscontrol::Frm_Login;
using testsupport::Ambiente;
using testsupport::Mensagens;
using testsupport::digita;
using testsupport::tecla;

namespace {

// Whether the user can reach the item through the menu: the item takes room
// in its menu, and so does every menu above it.
bool alcancavel(QAction *a)
{
    // A hidden action is unreachable whatever its geometry, so this is checked before any menu is
    // looked at.
    if (!a->isVisible())
        return false;
    // The first menu bar or menu among the action's associated objects decides the answer. For a
    // menu, the function recurses through that menu's own action, climbing level by level until it
    // reaches the bar. An empty geometry means the item takes no room where it is placed.
    for (QObject *o : a->associatedObjects()) {
        if (auto *barra = qobject_cast<QMenuBar *>(o))
            return !barra->actionGeometry(a).isEmpty();
        if (auto *menu = qobject_cast<QMenu *>(o)) {
            if (menu->actionGeometry(a).isEmpty())
                return false;
            return alcancavel(menu->menuAction());
        }
    }
    // An action attached to neither a menu nor a menu bar counts as unreachable.
    return false;
}

// The menu items (separators included) whose action is hidden.
QStringList escondidos(app::FrmPrincipal &p)
{
    QStringList r;
    // This checks only each item's own visibility. A visible item under a hidden submenu is not
    // listed here, but inalcancaveis does list it; the gating rows rely on that difference.
    for (const auto &item : p.percorreMenu(true)) {
        if (!item.acao->isVisible())
            r << item.nome;
    }
    return r;
}

// The items (no separators) the user cannot reach.
QStringList inalcancaveis(app::FrmPrincipal &p)
{
    QStringList r;
    for (const auto &item : p.percorreMenu()) {
        if (!alcancavel(item.acao))
            r << item.nome;
    }
    return r;
}

// Types into the boxes and confirms by Enter in the password box.
void entra(Frm_Login &login, const QString &usuario, const QString &senha)
{
    // Both boxes are cleared first so the typed text replaces what an earlier try left, instead of
    // adding to it.
    login.E_Usuario->clear();
    login.E_Senha->clear();
    digita(login.E_Usuario, usuario);
    digita(login.E_Senha, senha);
    // Focus goes to the password box because Enter there confirms. In the login box, Enter only
    // moves focus on, as enterMovesOnAndWrongTriesWait shows.
    login.E_Senha->setFocus();
    tecla(&login, Qt::Key_Return);
}

// A case of start-up: what is done to the database first, and in the
// login window.
using Preparo = std::function<void(db::Connection &)>;
using NoLogin = std::function<void(Frm_Login *)>;

} // namespace

// Registering the std::function types lets them serve as QTest data columns in startup_data.
Q_DECLARE_METATYPE(Preparo)
Q_DECLARE_METATYPE(NoLogin)

class TestLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void window();
    void confirm_data();
    void confirm();
    void enterMovesOnAndWrongTriesWait();
    void closingWithoutAdmission();
    void startup_data();
    void startup();
    void gating_data();
    void gating();
    void looksFinishedAndCancels();
    void counterUserOfTheDemo();
};

void TestLogin::window()
{
    // Ambiente supplies the database and the main window that the login form is given as its
    // parent.
    Ambiente amb;
    Frm_Login login(amb.principal());
    QCOMPARE(login.windowTitle(), QString("Controle de Acesso"));
    QCOMPARE(login.objectName(), QString("Frm_Login"));
    QCOMPARE(amb.principal().Tag, 1); // pending until someone is admitted
    QVERIFY(login.findChild<app::EditTexto *>("E_Usuario"));
    QCOMPARE(login.E_Senha->echoMode(), QLineEdit::Password);
    QVERIFY(login.findChild<QToolButton *>("Image3"));
    // Neither an admission nor a try has happened yet on a freshly built form.
    QVERIFY(!login.entrada());
    QVERIFY(!login.tentou());
    QStringList textos;
    for (QLabel *l : login.findChildren<QLabel *>())
        textos << l->text();
    QVERIFY(textos.contains("Zuzoro da Revuzovod"));
    QVERIFY(textos.contains("Login"));
    QVERIFY(textos.contains("Senha"));
}

void TestLogin::confirm_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem"); // empty: admitted
    QTest::addColumn<QString>("master");

    // Each row gives the typed login, the typed password, the expected message (empty means
    // admitted) and UsuarioMaster after admission. Refused rows expect the global to stay at the
    // "?" that confirm sets.
    QTest::newRow("unknown login") << "fulano" << "1234" << "Login ou senha incorretos !!!" << "";
    QTest::newRow("wrong password") << "BALCAO" << "4321" << "Login ou senha incorretos !!!" << "";
    QTest::newRow("lower case typed, matched in upper case") << "balcao" << "1234" << "" << "N";
    QTest::newRow("master") << "admin" << "admin" << "" << "S";
    // The MINUSC row stores the hash of lower-case "abc", and typing "abc" is expected to be
    // refused.
    QTest::newRow("password stored in lower case never matches") << "minusc" << "abc" << "Login ou senha incorretos !!!" << "";
    QTest::newRow("login matched whole, not as a prefix") << "balca" << "1234" << "Login ou senha incorretos !!!" << "";
    QTest::newRow("empty boxes do not match a row without login") << "" << "" << "Login ou senha incorretos !!!" << "";
    QTest::newRow("a user without a password is not let in") << "semsenha" << "" << "Login ou senha incorretos !!!" << "";
    // Two rows share the login DUPLA. Only the password of the first row (code 6) admits, and its
    // MASTER "N" is what the global takes.
    QTest::newRow("shared login: the first row's password") << "dupla" << "PRIMEIRA" << "" << "N";
    QTest::newRow("shared login: the second row's password") << "dupla" << "SEGUNDA" << "Login ou senha incorretos !!!" << "";
}

void TestLogin::confirm()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);
    QFETCH(QString, master);
    Ambiente amb;
    auto &c = amb.conexao();
    // the passwords as the users window keeps them: hashed
    auto novo = [&](int cd, const QString &nome, const QVariant &login, const QVariant &senha, const QString &mestre,
                    int grupo) {
        // The helper stores hashSenha of the password, or NULL when the password is null. Row 4
        // also has a NULL login and backs the "empty boxes" case.
        c.execute("insert into USUARIO (CDUSUARIO, NOME, LOGIN, SENHA_HASH, MASTER, CDGRUPO) values (:C, :N, :L, :H, :M, :G)",
                  {{"C", cd}, {"N", nome}, {"L", login},
                   {"H", senha.isNull() ? QVariant() : QVariant(accesscontrol::hashSenha(senha.toString()))},
                   {"M", mestre}, {"G", grupo}});
    };
    novo(3, "MINUSCULA", "MINUSC", "abc", "N", 2);
    novo(4, "INCOMPLETO", QVariant(), QVariant(), "S", 1);
    novo(5, "SEM SENHA", "SEMSENHA", QVariant(), "S", 1);
    novo(6, "UM", "DUPLA", "PRIMEIRA", "N", 2);
    novo(7, "OUTRO", "DUPLA", "SEGUNDA", "S", 1);
    // The sentinel "?" makes it visible when a refused try leaves the global untouched.
    app::UsuarioMaster = "?";

    Frm_Login login(amb.principal());
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    Mensagens m;
    entra(login, usuario, senha);
    // tentou becomes true after any confirmation, admitted or not.
    QVERIFY(login.tentou());
    QCOMPARE(login.E_Usuario->text(), usuario.toUpper());
    if (mensagem.isEmpty()) {
        QCOMPARE(m.quantas(), 0);
        QCOMPARE(amb.principal().Tag, 0);
        QCOMPARE(app::UsuarioMaster, master);
        QVERIFY(!login.isVisible());
        // The access timer must stop when the window closes on admission.
        QVERIFY(!login.T_Acesso->isActive()); // closed with the window
    } else {
        QCOMPARE(m.textos(), QStringList{mensagem});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QCOMPARE(amb.principal().Tag, 1);
        QCOMPARE(app::UsuarioMaster, QString("?"));
        QVERIFY(login.isVisible());
    }
}

void TestLogin::enterMovesOnAndWrongTriesWait()
{
    Ambiente amb;
    Frm_Login login(amb.principal());
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    login.activateWindow();
    login.E_Usuario->setFocus();
    Mensagens m;
    // three wrong passwords in a row; then the next try waits
    for (int vez = 0; vez < 3; ++vez) {
        digita(login.E_Usuario, "balcao");
        tecla(&login, Qt::Key_Return);
        QVERIFY(login.E_Senha->hasFocus()); // Enter in the login box only moves on
        QCOMPARE(m.quantas(), vez);
        digita(login.E_Senha, "12");
        tecla(&login, Qt::Key_Return); // Enter in the password box confirms
        QCOMPARE(m.quantas(), vez + 1);
        QCOMPARE(m.ultimo(), QString("Login ou senha incorretos !!!"));
        QTRY_VERIFY(login.E_Usuario->hasFocus()); // and moves around to the login box
        login.E_Usuario->clear();
        login.E_Senha->clear();
    }
    QVERIFY(login.isVisible());
    QCOMPARE(amb.principal().Tag, 1);
    // After three refusals the form reports a wait above zero. Image3 stays disabled until the
    // wait runs out, which is expected within 4 seconds.
    QVERIFY(login.espera() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(login.Image3->isEnabled(), 4000);
    digita(login.E_Usuario, "BALCAO");
    digita(login.E_Senha, "1234");
    login.Image3->click(); // the image confirms too
    // The count stays at 3, because an admission shows no message.
    QCOMPARE(m.quantas(), 3);
    QCOMPARE(amb.principal().Tag, 0);
    QVERIFY(!login.isVisible());
}

void TestLogin::closingWithoutAdmission()
{
    Ambiente amb;
    // The group rows are cleared, then one row hiding Clientes for group 2 is added. Since nobody
    // is admitted, the menu must stay whole, which shows the gating happens only on admission.
    amb.semAcessosDeGrupos();
    // a refused try, then the close box: nobody is admitted, the menu stays whole
    amb.conexao().execute("insert into CONFIGACESSO (CDGRUPO, MENU, VISIVEL) values (2, 'Clientes', 'N')");
    Frm_Login login(amb.principal());
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    {
        Mensagens m;
        entra(login, "balcao", "errada");
        QCOMPARE(m.textos(), QStringList{"Login ou senha incorretos !!!"});
    }
    // close() returns true, so the form accepts being closed after a refusal.
    QVERIFY(login.close());
    QCOMPARE(amb.principal().Tag, 1);
    QCOMPARE(escondidos(amb.principal()), QStringList());
    QVERIFY(!login.T_Acesso->isActive());
}

void TestLogin::startup_data()
{
    QTest::addColumn<Preparo>("preparo");  // on the database first, when anything
    QTest::addColumn<NoLogin>("noLogin");  // what the user does in the login window
    QTest::addColumn<bool>("admitido");
    QTest::addColumn<QStringList>("mensagens");
    // This case calls Image3Click directly instead of sending a key, so it does not depend on
    // which box has focus.
    const NoLogin entraComoAdmin = [](Frm_Login *login) {
        digita(login->E_Usuario, "admin");
        digita(login->E_Senha, "admin");
        login->Image3Click();
    };
    QTest::newRow("admitted") << Preparo() << entraComoAdmin << true << QStringList();
    QTest::newRow("close box") << Preparo() << NoLogin([](Frm_Login *login) { login->close(); }) << false
                               << QStringList();
    QTest::newRow("escape") << Preparo()
                            << NoLogin([](Frm_Login *login) { QTest::keyClick(login, Qt::Key_Escape); }) << false
                            << QStringList();
    // With USUARIO empty, the admin try is refused with one message. The lambda then has to close
    // the form itself so that start-up can finish.
    QTest::newRow("empty USUARIO admits nobody")
        << Preparo([](db::Connection &c) { c.execute("delete from USUARIO"); })
        << NoLogin([entraComoAdmin](Frm_Login *login) {
               entraComoAdmin(login);
               login->close();
           })
        << false << QStringList{"Login ou senha incorretos !!!"};
}

void TestLogin::startup()
{
    QFETCH(Preparo, preparo);
    QFETCH(NoLogin, noLogin);
    QFETCH(bool, admitido);
    QFETCH(QStringList, mensagens);
    const QString caminho = testsupport::freshDatabasePath(true);
    // A default-constructed Preparo is empty and tests false, so the database is opened only for
    // rows that prepare it.
    if (preparo) {
        auto c = db::Connection::open(caminho);
        preparo(*c);
    }
    testsupport::escreveIni(&caminho);
    app::zeraGlobais();
    Mensagens m;
    bool abriu = false;
    // The hook runs the row's action on the login form as soon as inicia shows it. abriu proves
    // the form was shown at all.
    testsupport::quandoAbrir<Frm_Login>([&](Frm_Login *login) {
        abriu = true;
        noLogin(login);
    });
    std::unique_ptr<app::FrmPrincipal> p;
    // inicia returns 0 when someone is admitted and 2 otherwise. The main window is created in
    // both cases.
    const int r = app::inicia(p);
    QVERIFY(abriu);
    QVERIFY(p);
    QCOMPARE(r, admitido ? 0 : 2);
    QCOMPARE(p->Tag, admitido ? 0 : 1);
    // Admission as admin leaves "S". Otherwise the global stays empty, as zeraGlobais left it.
    QCOMPARE(app::UsuarioMaster, admitido ? QString("S") : QString());
    QCOMPARE(m.textos(), mensagens);
    QVERIFY(!QApplication::activeModalWidget());
    // The window is destroyed before the globals are reset, so the next row starts clean.
    p.reset();
    app::zeraGlobais();
}

void TestLogin::gating_data()
{
    QTest::addColumn<QStringList>("linhas");  // "GROUP:MENU=VISIVEL" (VISIVEL "null" for NULL)
    QTest::addColumn<QString>("preparo");     // SQL run first, when any
    QTest::addColumn<QString>("usuario");     // ADMIN (master, group 1) or BALCAO (group 2)
    QTest::addColumn<QStringList>("escondidos");
    QTest::addColumn<QStringList>("inalcancaveis");

    // Hiding Clientes for group 2 also makes its three submenu items unreachable, although they
    // stay visible. Fornecedores=S changes nothing, and the group 1 row does not apply to BALCAO.
    QTest::newRow("non-master: hidden items at each level")
        << QStringList{"2:Clientes=N", "2:Cadastro_de_Conta=N", "2:Relatorio_Produtos=N", "2:Fornecedores=S",
                       "2:Cadastro_de_Empresa=S", "2:N6=N", "2:N14=N", "1:Vendas=N"}
        << QString() << "BALCAO"
        << QStringList{"Clientes", "Cadastro_de_Conta", "Relatorio_Produtos"}
        << QStringList{"Clientes", "Cadastro_de_Clientes", "Cadastro_Descontos_Clientes", "Manutencao_de_Clientes",
                       "Cadastro_de_Conta", "Relatorio_Produtos"};
    QTest::newRow("non-master: a hidden level-2 submenu takes its level-3 items along")
        << QStringList{"2:Relatorio_Vendas=N", "2:Relatorio_Vendas_por_Tipo=S", "2:Relatorio_Produtos=S"}
        << QString() << "BALCAO" << QStringList{"Relatorio_Vendas"}
        << QStringList{"Relatorio_Vendas", "Relatorio_Vendas_por_Tipo", "Relatorio_Produtos"};
    // Only an exact "S" shows an item, so "s", NULL and a space all hide. The expected lists
    // follow menu order, not row order.
    QTest::newRow("non-master: anything but S hides, a NULL too")
        << QStringList{"2:Sobre=s", "2:Equipe_=null", "2:Devolucao= ", "2:Sair1=S"}
        << QString() << "BALCAO" << QStringList{"Devolucao", "Equipe_", "Sobre"}
        << QStringList{"Devolucao", "Equipe_", "Sobre"};
    // A master user ignores the rows of their group, so even "*=N" hides nothing.
    QTest::newRow("master whose group hides everything sees everything")
        << QStringList{"1:*=N"} << QString() << "ADMIN" << QStringList() << QStringList();
    // BALCAO's group 2 has no rows here, so no item is hidden.
    QTest::newRow("group without rows sees the whole menu")
        << QStringList{"1:Clientes=N"} << QString() << "BALCAO" << QStringList() << QStringList();
    QTest::newRow("user without a group sees the whole menu")
        << QStringList{"2:Clientes=N", "2:Vendas=N"} << QString("update USUARIO set CDGRUPO = NULL where LOGIN = 'BALCAO'")
        << "BALCAO" << QStringList() << QStringList();
}

void TestLogin::gating()
{
    QFETCH(QStringList, linhas);
    QFETCH(QString, preparo);
    QFETCH(QString, usuario);
    QFETCH(QStringList, escondidos);
    QFETCH(QStringList, inalcancaveis);
    Ambiente amb;
    amb.semAcessosDeGrupos();
    auto &c = amb.conexao();
    auto grava = [&](int grupo, const QString &menu, const QString &visivel) {
        c.execute("insert into CONFIGACESSO (CDGRUPO, MENU, VISIVEL) values (:G, :M, :V)",
                  {{"G", grupo}, {"M", menu}, {"V", visivel == "null" ? QVariant() : QVariant(visivel)}});
    };
    for (const QString &l : linhas) {
        // For example, "2:Clientes=N" gives group 2, menu "Clientes" and visibility "N".
        // section(':', 1) returns "Clientes=N", whose part before '=' is the menu name.
        const int grupo = l.section(':', 0, 0).toInt();
        const QString menu = l.section(':', 1).section('=', 0, 0);
        const QString visivel = l.section('=', 1);
        // "*" writes a row for every menu item, separators included.
        if (menu == "*") {
            for (const auto &item : amb.principal().percorreMenu(true))
                grava(grupo, item.nome, visivel);
        } else {
            grava(grupo, menu, visivel);
        }
    }
    if (!preparo.isEmpty())
        c.execute(preparo);
    // as designed: everything there
    QCOMPARE(::inalcancaveis(amb.principal()), QStringList());

    Frm_Login login(amb.principal());
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    Mensagens m;
    // ADMIN logs in with "ADMIN" and BALCAO with "1234".
    entra(login, usuario, usuario == "ADMIN" ? "ADMIN" : "1234");
    QCOMPARE(m.quantas(), 0);
    QCOMPARE(amb.principal().Tag, 0);
    QVERIFY(!login.isVisible());
    QCOMPARE(::escondidos(amb.principal()), escondidos);
    QCOMPARE(::inalcancaveis(amb.principal()), inalcancaveis);
}

void TestLogin::looksFinishedAndCancels()
{
    Ambiente amb;
    Frm_Login login(amb.principal());
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    // wide enough for its whole title beside the frame's buttons
    QVERIFY(login.width() >= login.fontMetrics().horizontalAdvance(login.windowTitle()) + 150);
    // centred on the screen, not on the main window behind it
    const QRect tela = login.screen()->availableGeometry();
    // The form's centre must lie within 4 pixels (Manhattan distance) of the available screen
    // area's centre. On failure, the message prints the centre that was found.
    QVERIFY2((login.geometry().center() - tela.center()).manhattanLength() <= 4,
             qPrintable(QString("%1,%2").arg(login.geometry().center().x()).arg(login.geometry().center().y())));
    // "Cancelar" leaves as the close box does: nobody admitted
    digita(login.E_Usuario, "ADMIN");
    QVERIFY(login.Bt_Cancelar);
    QCOMPARE(login.Bt_Cancelar->text(), QString("Cancelar"));
    login.Bt_Cancelar->click();
    QTRY_VERIFY(!login.isVisible());
    // Cancelar ends the dialog as Rejected and leaves Tag at 1, just as the close box does.
    QCOMPARE(login.result(), int(QDialog::Rejected));
    QCOMPARE(amb.principal().Tag, 1);
    QVERIFY(!login.T_Acesso->isActive());
}

void TestLogin::counterUserOfTheDemo()
{
    // the demo's counter group has a menu of its own: sales, receipts, the
    // milk intake; no access control and no configuration
    Ambiente amb;
    Frm_Login login(amb.principal());
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    entra(login, "BALCAO", "1234");
    QCOMPARE(amb.principal().Tag, 0);
    // Reachability is computed once after admission, then checked against each expected list.
    const QStringList fora = ::inalcancaveis(amb.principal());
    for (const char *item : {"Vendas_", "Abrir_Encerrar_Caixa", "Recebimentos", "Devolucao", "Lancar_Cheque",
                             "Entrada_de_Leite", "Sobre", "Sair1"})
        QVERIFY2(!fora.contains(item), item);
    for (const char *item : {"Cadastros_de_Grupos", "Configuracao_de_Acesso_Usuario", "Cadastro_de_Usuarios",
                             "Preco_de_Leite", "Cadastro_de_Empresa", "Cadastro_de_Produtos", "Movimento_Caixa",
                             "Relatorio_Despesas", "Pagar_Fornecedores"})
        QVERIFY2(fora.contains(item), item);
    // every item of the menu has its row for the group
    QCOMPARE(amb.conexao().execute("select count(*) as N from CONFIGACESSO where CDGRUPO = 2").value("N").toInt(),
             int(amb.principal().percorreMenu().size()));
}

// QTEST_MAIN creates the application object and runs each private slot as a test.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
