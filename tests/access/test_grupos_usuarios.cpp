// The groups and users windows: a new group's access rows, deleting a group
// (refused while it has users, its access rows going with it), taking a
// user out of a group, and the users' fields, defaults and required fields.

#include "access/frm_login.h"
#include "access/frmcadgrupousuario.h"
#include "access/frmcadusuario.h"
#include "access/senhas.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/rotinas.h"
#include "db/dataset.h"
#include "support/gui.h"

#include <QAction>
#include <QGroupBox>
#include <QInputDialog>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

using accesscontrol::FrmCadGrupoUsuario;
using accesscontrol::FrmCadUsuario;
using testsupport::Ambiente;
using testsupport::Mensagens;
using testsupport::digita;
using testsupport::tecla;

namespace {

// Runs the query and reads its column N as an int, so every query passed here must name its count
// "as N", e.g. "select count(*) as N from GRUPO".
int conta(db::Connection &c, const QString &sql)
{
    return c.execute(sql).value("N").toInt();
}

// The access rows of a group as "MENU=VISIVEL", in menu order.
QStringList acessos(Ambiente &amb, int grupo)
{
    // The query has no ORDER BY; the order of the returned list comes from the menu walk below,
    // not from the database.
    const db::Result r = amb.conexao().execute("select MENU, VISIVEL from CONFIGACESSO where CDGRUPO = :G",
                                               {{"G", grupo}});
    // Keyed by MENU: if a group held two rows for the same item, QHash::insert would keep only the
    // later one, so duplicates cannot show up in the list.
    QHash<QString, QString> linhas;
    for (int i = 0; i < r.rowCount(); ++i)
        linhas.insert(r.row(i)[0].toString(), r.row(i)[1].toString());
    QStringList lista;
    // take() removes each matched entry, so after this loop the hash holds only rows whose MENU
    // matched no item of the walk.
    for (const auto &item : amb.principal().percorreMenu(true)) {
        if (linhas.contains(item.nome))
            lista << item.nome + "=" + linhas.take(item.nome);
    }
    // QHash iteration order is unspecified, so when several leftover rows exist their order in the
    // list is not fixed.
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
        lista << it.key() + "=" + it.value(); // rows of no menu item
    return lista;
}

// The list a freshly recorded group is expected to own: every item of percorreMenu(), called here
// without an argument, marked visible with "=S".
QStringList todosVisiveis(Ambiente &amb)
{
    QStringList r;
    for (const auto &item : amb.principal().percorreMenu())
        r << item.nome + "=S";
    return r;
}

// Logs in through the login window with `senha`. When the window asks for a
// new password (the one he has is provisional), `nova` is typed twice, or
// the question is cancelled when `nova` is empty. Returns whether it asked.
bool entraPelaJanela(Ambiente &amb, const QString &login, const QString &senha, const QString &nova)
{
    // Parented to the main window and shown, so typing into its boxes and its confirm click act as
    // for a user.
    accesscontrol::Frm_Login janela(amb.principal());
    janela.show();
    // Captures every message box opened during the login; the check before returning requires that
    // none appeared.
    Mensagens m;
    // A shared_ptr lets the by-value capture of the dialog handler set a flag that this function
    // still reads after the handler ran.
    auto pediu = std::make_shared<bool>(false);
    testsupport::quandoAbrir<QInputDialog>([pediu, nova](QInputDialog *d) {
        *pediu = true;
        QCOMPARE(d->windowTitle(), QString("Senha nova"));
        QCOMPARE(d->labelText(), QString("Sua senha é provisória. Escolha uma senha nova:"));
        if (nova.isEmpty()) {
            d->reject();
            return;
        }
        // Registered before the first dialog is accepted, so it is in place when the confirmation
        // dialog opens after that accept.
        testsupport::quandoAbrir<QInputDialog>([nova](QInputDialog *outra) {
            QCOMPARE(outra->labelText(), QString("Digite a senha nova outra vez:"));
            outra->setTextValue(nova);
            outra->accept();
        });
        d->setTextValue(nova);
        d->accept();
    });
    digita(janela.E_Usuario, login);
    digita(janela.E_Senha, senha);
    janela.Image3Click();
    // QCOMPARE returns from its enclosing function on failure, which only compiles in a void
    // function; wrapping it in a void lambda lets it be used in this bool function.
    [&] { QCOMPARE(m.textos(), QStringList()); }();
    return *pediu;
}

} // namespace

// QtTest runs each private slot as a test; each slot below builds its own Ambiente, and every slot
// ending in _data supplies the rows of the slot of the same name.
class TestGruposUsuarios : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newGroupOwnsOneVisibleRowPerItem();
    void groupWithoutDescription();
    void refusedGroupWritesNoAccessRows();
    void deleteRefusedWhileUsersRemain();
    void deletedGroupsCodeGetsFreshRows();
    void removeUserOfferedOnlyWithUsers();
    void emptyGroupTable();
    void newUserNotMasterUnlessTicked();
    void passwordTypedForSomeoneElseIsProvisional_data();
    void passwordTypedForSomeoneElseIsProvisional();
    void userRequiredFields_data();
    void userRequiredFields();
    void usersWindowTakesTheStandardKeys();
};

void TestGruposUsuarios::newGroupOwnsOneVisibleRowPerItem()
{
    Ambiente amb;
    amb.menu("Cadastros_de_Grupos");
    auto *w = app::janela<FrmCadGrupoUsuario>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Manutenção de Grupos"));
    QCOMPARE(w->Tb_Grupos->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("CODIGO"));
    QCOMPARE(w->Tb_Grupos->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("DESCRIÇÃO GRUPO"));
    QCOMPARE(w->Painel_Usuarios->title(), QString("Usuarios Pertencentes ao Grupo Atual"));

    // F4 starts an insert; the next code is 3 because the environment starts with groups 1 and 2.
    tecla(w, Qt::Key_F4);
    QCOMPARE(w->EDIT_CODIGO->text(), QString("3"));
    QVERIFY(w->EDIT_DESCRICAO->hasFocus());
    digita(w->EDIT_DESCRICAO, "gerência");
    {
        // The scope limits the message capture to the recording, so no box may open while F7 saves
        // the group.
        Mensagens m;
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.quantas(), 0);
    }
    // The description typed as "gerência" is stored upper-cased, accents included.
    QCOMPARE(amb.conexao().execute("select DESCRICAO from GRUPO where CDGRUPO = 3").value("DESCRICAO").toString(),
             QString("GERÊNCIA"));
    const QStringList todos = todosVisiveis(amb);
    QCOMPARE(todos.size(), 61); // every item but the separators and nothing else
    QVERIFY(!todos.contains("N6=S"));
    QCOMPARE(acessos(amb, 3), todos);

    // recorded again later, the group keeps its rows as they are
    amb.conexao().execute("update CONFIGACESSO set VISIVEL = 'N' where CDGRUPO = 3 and MENU = 'Vendas_'");
    tecla(w, Qt::Key_F5); // the double-click action: "Cadastro" and alter
    QCOMPARE(w->Tb_Grupos->state(), db::Dataset::State::Edit);
    // digita adds to what the box already holds, giving "GERÊNCIA 2" once upper-cased.
    digita(w->EDIT_DESCRICAO, " 2");
    tecla(w, Qt::Key_F7);
    QCOMPARE(amb.conexao().execute("select DESCRICAO from GRUPO where CDGRUPO = 3").value("DESCRICAO").toString(),
             QString("GERÊNCIA 2"));
    QStringList esperado = todos;
    esperado.replace(esperado.indexOf("Vendas_=S"), "Vendas_=N");
    QCOMPARE(acessos(amb, 3), esperado);

    // a group that never had rows gets them when it is recorded
    QCOMPARE(acessos(amb, 1), QStringList());
    // F5 then F7 with nothing changed is enough to record group 1 and write its full visible set.
    w->Tb_Grupos->locate("CDGRUPO", 1);
    tecla(w, Qt::Key_F5);
    tecla(w, Qt::Key_F7);
    QCOMPARE(acessos(amb, 1), todos);
}

void TestGruposUsuarios::groupWithoutDescription()
{
    Ambiente amb;
    // After this call the environment starts with no access rows, which the count of CONFIGACESSO
    // after the cancel relies on.
    amb.semAcessosDeGrupos();
    auto *w = app::abreJanela<FrmCadGrupoUsuario>();
    tecla(w, Qt::Key_F4);
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        // The text must match exactly, including the empty parentheses; no field list is given for
        // the groups window.
        QCOMPARE(m.textos(), QStringList{"Peencha os campos! ()"});
    }
    // QTRY_VERIFY polls, since focus returns to the description only once the message box has
    // closed.
    QTRY_VERIFY(w->EDIT_DESCRICAO->hasFocus());
    QCOMPARE(w->Tb_Grupos->state(), db::Dataset::State::Insert);
    // F8 cancels the insert: no group is added (still 2) and no access row is written.
    tecla(w, Qt::Key_F8);
    QCOMPARE(conta(amb.conexao(), "select count(*) as N from CONFIGACESSO"), 0);
    QCOMPARE(conta(amb.conexao(), "select count(*) as N from GRUPO"), 2);
}

void TestGruposUsuarios::refusedGroupWritesNoAccessRows()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadGrupoUsuario>();
    tecla(w, Qt::Key_F4);
    digita(w->EDIT_DESCRICAO, "CAIXA");
    // another workstation takes the same code first
    amb.outraConexao()->execute("insert into GRUPO (CDGRUPO, DESCRICAO) values (3, 'DA OUTRA')");
    Mensagens m;
    tecla(w, Qt::Key_F7);
    QCOMPARE(m.textos(), QStringList{app::textoRelacionamentos()});
    // Group 3 now exists through the other connection, yet it has no access rows: the refused
    // recording wrote none.
    QCOMPARE(acessos(amb, 3), QStringList()); // nothing of the refused recording stays
    // The dataset still holds only its own two groups and leaves Insert for Browse after the
    // refusal.
    QCOMPARE(w->Tb_Grupos->recordCount(), 2);
    QCOMPARE(w->Tb_Grupos->state(), db::Dataset::State::Browse);
}

void TestGruposUsuarios::deleteRefusedWhileUsersRemain()
{
    Ambiente amb;
    amb.semAcessosDeGrupos();
    auto &c = amb.conexao();
    // Group 2 gets a second user besides the environment's OPERADOR DE BALCAO, so the panel lists
    // two.
    c.execute("insert into USUARIO (CDUSUARIO, NOME, LOGIN, MASTER, CDGRUPO) values (3, 'CAIXA DOIS', 'CX2', 'N', 2)");
    c.execute("insert into CONFIGACESSO (CDGRUPO, MENU, VISIVEL) values (2, 'Clientes', 'N')");
    // A row for group 1 too, to show that deleting group 2 leaves other groups' rows in place.
    c.execute("insert into CONFIGACESSO (CDGRUPO, MENU, VISIVEL) values (1, 'Clientes', 'N')");
    amb.menu("Cadastros_de_Grupos");
    auto *w = app::janela<FrmCadGrupoUsuario>();
    QVERIFY(w->Tb_Grupos->locate("CDGRUPO", 2));
    QCOMPARE(w->TB_Usuarios->recordCount(), 2);
    QCOMPARE(w->TB_Usuarios->text("NOME"), QString("OPERADOR DE BALCAO"));

    {
        Mensagens m;
        // With users still in the group, F6 refuses with an Information box and asks no question.
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList{"Remova todos os usuários do grupo, antes de apagá-lo!!!"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(conta(c, "select count(*) as N from GRUPO where CDGRUPO = 2"), 1);

    // take the users out, one by one, from the panel's menu
    while (!w->TB_Usuarios->isEmpty()) {
        QVERIFY(w->Removerusuariodogrupo1->isEnabled());
        w->Removerusuariodogrupo1->trigger();
    }
    QVERIFY(!w->Removerusuariodogrupo1->isEnabled());
    // Taking a user out of the group clears his CDGRUPO; the two users of group 2 become null.
    QCOMPARE(conta(c, "select count(*) as N from USUARIO where CDGRUPO is null"), 2);
    QCOMPARE(conta(c, "select count(*) as N from USUARIO"), 3); // still registered

    {
        Mensagens m;
        // Answering No to the question leaves the group in the database.
        m.responde(QMessageBox::No);
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList{"Deseja realmente deletar o registro ???"});
    }
    QCOMPARE(conta(c, "select count(*) as N from GRUPO where CDGRUPO = 2"), 1);
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList{"Deseja realmente deletar o registro ???"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Question);
    }
    QCOMPARE(conta(c, "select count(*) as N from GRUPO where CDGRUPO = 2"), 0);
    QCOMPARE(acessos(amb, 2), QStringList()); // its rows went with it
    QCOMPARE(acessos(amb, 1), QStringList{"Clientes=N"}); // another group's stay
    // Only group 1 remains in the window's dataset.
    QCOMPARE(w->Tb_Grupos->recordCount(), 1);
}

void TestGruposUsuarios::deletedGroupsCodeGetsFreshRows()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadGrupoUsuario>();
    tecla(w, Qt::Key_F4);
    digita(w->EDIT_DESCRICAO, "TEMPORARIO");
    tecla(w, Qt::Key_F7);
    // All of group 3's rows are hidden, so stale rows surviving the delete would show as N rather
    // than S.
    amb.conexao().execute("update CONFIGACESSO set VISIVEL = 'N' where CDGRUPO = 3");
    QVERIFY(w->Tb_Grupos->locate("CDGRUPO", 3));
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        tecla(w, Qt::Key_F6);
    }
    QCOMPARE(acessos(amb, 3), QStringList());
    // the next group gets the same code and rows of its own, all visible
    tecla(w, Qt::Key_F4);
    // With groups 1 and 2 left, the freed code 3 is offered again.
    QCOMPARE(w->EDIT_CODIGO->text(), QString("3"));
    digita(w->EDIT_DESCRICAO, "NOVO");
    tecla(w, Qt::Key_F7);
    QCOMPARE(acessos(amb, 3), todosVisiveis(amb));
}

void TestGruposUsuarios::removeUserOfferedOnlyWithUsers()
{
    Ambiente amb;
    amb.conexao().execute("insert into GRUPO (CDGRUPO, DESCRICAO) values (3, 'VAZIO')");
    auto *w = app::abreJanela<FrmCadGrupoUsuario>();
    QCOMPARE(w->Removerusuariodogrupo1->text(), QString("Remover usuário do grupo"));
    // The panel's popup holds the remove action, a separator and the grid's export action, in that
    // order.
    QCOMPARE(w->PopupMenu1->actions().size(), 3);
    QCOMPARE(w->PopupMenu1->actions().at(0), w->Removerusuariodogrupo1);
    QVERIFY(w->PopupMenu1->actions().at(1)->isSeparator());
    QCOMPARE(w->PopupMenu1->actions().at(2), w->Grid_Usuarios->acaoExportar());
    QVERIFY(w->Tb_Grupos->locate("CDGRUPO", 3));
    QVERIFY(w->TB_Usuarios->isEmpty());
    QVERIFY(!w->Removerusuariodogrupo1->isEnabled());
    // The signal is emitted directly, standing for a right click on the users grid.
    emit w->Grid_Usuarios->customContextMenuRequested(QPoint(5, 5));
    // On a group without users the popup does not open.
    QVERIFY(!w->PopupMenu1->isVisible());
    // Calling the slot directly bypasses the disabled action; with no user selected it changes
    // nothing.
    w->Removerusuariodogrupo1Click(); // nothing to take out
    QVERIFY(w->Tb_Grupos->locate("CDGRUPO", 1));
    QCOMPARE(w->TB_Usuarios->text("NOME"), QString("ADMINISTRADOR"));
    QVERIFY(w->Removerusuariodogrupo1->isEnabled());
    emit w->Grid_Usuarios->customContextMenuRequested(QPoint(5, 5));
    // QTRY_VERIFY because the popup becomes visible through the event loop.
    QTRY_VERIFY(w->PopupMenu1->isVisible());
    w->PopupMenu1->close();
    // Neither the direct slot call nor the popup took any user out of a group.
    QCOMPARE(conta(amb.conexao(), "select count(*) as N from USUARIO where CDGRUPO is null"), 0);
}

void TestGruposUsuarios::emptyGroupTable()
{
    Ambiente amb(false);
    // Users are emptied before groups, leaving both tables empty.
    amb.conexao().execute("delete from USUARIO");
    amb.conexao().execute("delete from GRUPO");
    auto *w = app::abreJanela<FrmCadGrupoUsuario>();
    Mensagens m;
    // F5 and F6 on the empty table each raise a message, the first one as Critical.
    tecla(w, Qt::Key_F5);
    tecla(w, Qt::Key_F6);
    QCOMPARE(m.textos(), QStringList({"Banco de dados vazio!", "O Banco de Dados está vazio !!!"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    tecla(w, Qt::Key_F4);
    // On an empty table the first group gets code 1.
    QCOMPARE(w->EDIT_CODIGO->text(), QString("1"));
    tecla(w, Qt::Key_F8);
}

void TestGruposUsuarios::newUserNotMasterUnlessTicked()
{
    Ambiente amb;
    amb.menu("Cadastro_de_Usuarios");
    auto *w = app::janela<FrmCadUsuario>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Manutenção de Usuários"));
    QStringList titulos;
    for (int i = 0; i < w->Tb_Usuario->model()->columnCount(); ++i)
        titulos << w->Tb_Usuario->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    // The grid shows the group's name column under GRUPO, and no column for the password.
    QCOMPARE(titulos, QStringList({"NOME", "GRUPO", "LOGIN", "MASTER"}));
    QCOMPARE(w->GroupBox_Acesso->title(), QString("ACESSO AO SISTEMA"));
    QCOMPARE(w->EDIT_SENHA->echoMode(), QLineEdit::Password);
    QCOMPARE(w->EDIT_SENHA->toolTip(), QString("Usada somente quando o usuário for entrar no sistema"));
    QVERIFY(w->Tb_Usuario->locate("LOGIN", "BALCAO"));
    QCOMPARE(w->Tb_Usuario->text("NOMEGRUPO"), QString("BALCAO"));

    tecla(w, Qt::Key_F4);
    QCOMPARE(w->EDIT_CODIGO->text(), QString("3"));
    QVERIFY(w->EDIT_NOME->hasFocus());
    QVERIFY(!w->CB_MASTER->isChecked());
    digita(w->EDIT_NOME, "joão da silva");
    // Return moves focus along the fields: name, group lookup, login, password.
    tecla(w, Qt::Key_Return);
    QVERIFY(w->LKP_GRUPO->hasFocus());
    const int balcao = w->LKP_GRUPO->findText("BALCAO");
    QVERIFY(balcao >= 0);
    w->LKP_GRUPO->setCurrentIndex(balcao);
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the test
    // emits it to make the window take the group.
    emit w->LKP_GRUPO->activated(balcao);
    tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_LOGIN->hasFocus());
    digita(w->EDIT_LOGIN, "joao");
    tecla(w, Qt::Key_Return);
    QVERIFY(w->EDIT_SENHA->hasFocus());
    digita(w->EDIT_SENHA, "abc1");
    tecla(w, Qt::Key_F7);
    auto r = amb.conexao().execute("select NOME, LOGIN, SENHA, SENHA_HASH, MASTER, CDGRUPO from USUARIO where CDUSUARIO = 3");
    QCOMPARE(r.value("NOME").toString(), QString("JOÃO DA SILVA"));
    QCOMPARE(r.value("LOGIN").toString(), QString("JOAO"));
    // the password as typed, in upper case, kept only as its hash
    QVERIFY(r.value("SENHA").isNull());
    const QString hash = r.value("SENHA_HASH").toString();
    QVERIFY(!hash.contains("ABC1"));
    // Checking against "ABC1" rather than "abc1" shows the password was upper-cased before
    // hashing.
    QVERIFY(accesscontrol::confereSenha(hash, "ABC1"));
    QCOMPARE(r.value("MASTER").toString(), QString("N"));
    // Group 2 is BALCAO, chosen in the lookup.
    QCOMPARE(r.value("CDGRUPO").toInt(), 2);
    // the box never shows it
    QCOMPARE(w->EDIT_SENHA->text(), QString());
    // The box stays empty after recording and shows only asterisks as a placeholder.
    QCOMPARE(w->EDIT_SENHA->placeholderText(), QString("********"));

    // altered with the box left alone: the same hash, never a hash of it
    tecla(w, Qt::Key_F5);
    QCOMPARE(w->EDIT_SENHA->text(), QString());
    // Ticking the box sets MASTER to S, checked after F7.
    w->CB_MASTER->click();
    tecla(w, Qt::Key_F7);
    r = amb.conexao().execute("select MASTER, SENHA_HASH from USUARIO where CDUSUARIO = 3");
    QCOMPARE(r.value("MASTER").toString(), QString("S"));
    QCOMPARE(r.value("SENHA_HASH").toString(), hash);

    // a new password typed: its hash
    tecla(w, Qt::Key_F5);
    digita(w->EDIT_SENHA, "novo1");
    tecla(w, Qt::Key_F7);
    const QString novo = amb.conexao().execute("select SENHA_HASH from USUARIO where CDUSUARIO = 3").value("SENHA_HASH").toString();
    QVERIFY(accesscontrol::confereSenha(novo, "NOVO1"));
    QVERIFY(!accesscontrol::confereSenha(novo, "ABC1"));
    QCOMPARE(w->EDIT_SENHA->text(), QString());

    // and the new user logs in, choosing a password of his own (the one
    // typed here is the master's)
    QVERIFY(entraPelaJanela(amb, "joao", "novo1", "minha1"));
    // Tag is 0 after this accepted login, while a cancelled question leaves it at 1 in the
    // provisional-password test.
    QCOMPARE(amb.principal().Tag, 0);
    // The master flag ticked earlier reaches the session globals.
    QCOMPARE(app::UsuarioMaster, QString("S"));
}

void TestGruposUsuarios::passwordTypedForSomeoneElseIsProvisional_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("novo");     // made now, else his password changed
    QTest::addColumn<bool>("provisoria");
    // Only a password typed by the master for himself is not provisional; a new user's or a reset
    // one is.
    QTest::newRow("a new user") << "MARIA" << true << true;
    QTest::newRow("another user's password reset") << "BALCAO" << false << true;
    QTest::newRow("the master's own password") << "ADMIN" << false << false;
}

void TestGruposUsuarios::passwordTypedForSomeoneElseIsProvisional()
{
    QFETCH(QString, login);
    QFETCH(bool, novo);
    QFETCH(bool, provisoria);
    Ambiente amb;
    // the master ADMIN at work
    app::UsuarioCodigo = 1;
    app::UsuarioLogin = "ADMIN";
    app::UsuarioMaster = "S";
    auto *w = app::abreJanela<FrmCadUsuario>();
    if (novo) {
        tecla(w, Qt::Key_F4);
        digita(w->EDIT_NOME, "MARIA");
        // Index 0 is whichever group the lookup lists first; emitting activated makes the window
        // take it.
        w->LKP_GRUPO->setCurrentIndex(0);
        emit w->LKP_GRUPO->activated(0);
        digita(w->EDIT_LOGIN, login);
    } else {
        QVERIFY(w->Tb_Usuario->locate("LOGIN", login));
        tecla(w, Qt::Key_F5);
    }
    // The same password is typed in every row, so the later logins all start from "dada1".
    digita(w->EDIT_SENHA, "dada1");
    tecla(w, Qt::Key_F7);
    QCOMPARE(w->Tb_Usuario->state(), db::Dataset::State::Browse);
    // Re-executed on each call, so every reading reflects the latest logins.
    const auto linha = [&] {
        return amb.conexao().execute("select SENHA_HASH, TROCA_SENHA from USUARIO where LOGIN = :L", {{"L", login}});
    };
    // A provisional password sets TROCA_SENHA to S; for the master's own it holds an empty value.
    QCOMPARE(linha().value("TROCA_SENHA").toString(), provisoria ? QString("S") : QString());
    w->close();
    // Clears the session globals, so the checks after the login see only what the login window
    // set.
    app::zeraGlobais();

    // cancelling the question lets nobody in, and the password stays provisional
    if (provisoria) {
        QVERIFY(entraPelaJanela(amb, login, "dada1", QString()));
        QCOMPARE(amb.principal().Tag, 1);
        QCOMPARE(app::UsuarioCodigo, 0);
        QCOMPARE(linha().value("TROCA_SENHA").toString(), QString("S"));
    }
    // The question is asked only for a provisional password; either way the login succeeds with no
    // message box.
    QCOMPARE(entraPelaJanela(amb, login, "dada1", "minha1"), provisoria);
    QCOMPARE(amb.principal().Tag, 0);
    QCOMPARE(app::UsuarioLogin, login);
    const db::Result r = linha();
    // The flag is null after a successful login in all three rows.
    QVERIFY(r.value("TROCA_SENHA").isNull());
    // When provisional, the chosen "minha1" replaced the typed one, upper-cased like any password.
    const QString senha = provisoria ? "MINHA1" : "DADA1";
    QVERIFY(accesscontrol::confereSenha(r.value("SENHA_HASH").toString(), senha));
    if (provisoria)
        QVERIFY(!accesscontrol::confereSenha(r.value("SENHA_HASH").toString(), "DADA1"));
}

void TestGruposUsuarios::userRequiredFields_data()
{
    QTest::addColumn<QString>("falta");
    QTest::newRow("name") << "nome";
    QTest::newRow("group") << "grupo";
    QTest::newRow("login") << "login";
    QTest::newRow("password") << "senha";
}

void TestGruposUsuarios::userRequiredFields()
{
    QFETCH(QString, falta);
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadUsuario>();
    tecla(w, Qt::Key_F4);
    // Each row leaves exactly one of the four fields empty.
    if (falta != "nome")
        digita(w->EDIT_NOME, "MARIA");
    if (falta != "grupo") {
        w->LKP_GRUPO->setCurrentIndex(0);
        emit w->LKP_GRUPO->activated(0);
    }
    if (falta != "login")
        digita(w->EDIT_LOGIN, "MARIA");
    if (falta != "senha")
        digita(w->EDIT_SENHA, "9");
    // Focus is put on the password box first, so its move to the name box after the refusal can be
    // observed.
    w->EDIT_SENHA->setFocus();
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        // The message lists all four required fields whichever one is missing.
        QCOMPARE(m.textos(), QStringList{"Peencha os campos! ((Nome, Grupo, Login, Senha))"});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QTRY_VERIFY(w->EDIT_NOME->hasFocus());
    QCOMPARE(w->Tb_Usuario->state(), db::Dataset::State::Insert);
    // The refusal keeps the insert open and adds no user; the environment's two stay.
    QCOMPARE(conta(amb.conexao(), "select count(*) as N from USUARIO"), 2);
    // F8 cancels the open insert.
    tecla(w, Qt::Key_F8);
}

void TestGruposUsuarios::usersWindowTakesTheStandardKeys()
{
    Ambiente amb;
    auto *w = app::abreJanela<FrmCadUsuario>();
    QVERIFY(w->Tb_Usuario->locate("LOGIN", "BALCAO"));
    tecla(w, Qt::Key_F5);
    // F5 switches to the maintenance tab, opens the record for editing and puts focus on the name.
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Manutencao);
    QCOMPARE(w->Tb_Usuario->state(), db::Dataset::State::Edit);
    QVERIFY(w->EDIT_NOME->hasFocus());
    tecla(w, Qt::Key_F8);
    QCOMPARE(w->Tb_Usuario->state(), db::Dataset::State::Browse);
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList{"Deseja realmente deletar o registro ???"});
    }
    QCOMPARE(conta(amb.conexao(), "select count(*) as N from USUARIO where LOGIN = 'BALCAO'"), 0);
    // Only the environment's other user remains in the dataset.
    QCOMPARE(w->Tb_Usuario->recordCount(), 1);
}

// QTEST_MAIN builds a GUI application, needed since the tests open windows; the moc include
// provides the code of the Q_OBJECT class declared in this file.
QTEST_MAIN(TestGruposUsuarios)
#include "test_grupos_usuarios.moc"
