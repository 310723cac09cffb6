// The window "Registro de Operações": opened from its menu item by a master
// user only, the others told why; the rows of a period, of one user or all,
// of one action or all; the list in the preview as the grid shows it.

#include "access/frm_login.h"
#include "access/frmregistrooperacoes.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/gradelancamento.h"
#include "app/globais.h"
#include "app/janela.h"
#include "app/registrooperacoes.h"
#include "db/database.h"
#include "db/dataset.h"
#include "production/frmconcerta_prod.h"
#include "support/gui.h"
#include "support/previa.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using accesscontrol::FrmRegistroOperacoes;
using namespace Qt::StringLiterals;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

// A row of the record as an action of that user appends it.
void registra(db::Connection &c, int usuario, const QString &login, const QString &acao, const QString &chaves)
{
    app::UsuarioCodigo = usuario;
    app::UsuarioLogin = login;
    c.transaction([&](db::Transaction &tx) { app::registraOperacao(tx, acao, chaves, {{u"TOTAL"_s, db::Decimal(690, 2)}}); });
}

} // namespace

class TestRegistroOperacoesJanela : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyAMasterUserOpensIt();
    void filtersByPeriodUserAndAction();
    void everyTryToLogInIsRecorded();
    void aCorrectionIsRecordedAsWritten();
};

void TestRegistroOperacoesJanela::onlyAMasterUserOpensIt()
{
    Ambiente amb;
    app::UsuarioMaster = u"N"_s;
    {
        Mensagens m;
        amb.menu(u"Registro_de_Operacoes"_s);
        QCOMPARE(m.textos(), QStringList{accesscontrol::textoSomenteMaster()});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QVERIFY(!app::janela<FrmRegistroOperacoes>());
    app::UsuarioMaster = u"S"_s;
    Mensagens m;
    amb.menu(u"Registro_de_Operacoes"_s);
    QCOMPARE(m.textos(), QStringList());
    QVERIFY(app::janela<FrmRegistroOperacoes>());
    QCOMPARE(app::janela<FrmRegistroOperacoes>()->windowTitle(), u"Registro de Operações"_s);
    app::janela<FrmRegistroOperacoes>()->close();
}

void TestRegistroOperacoesJanela::filtersByPeriodUserAndAction()
{
    Ambiente amb;
    app::UsuarioMaster = u"S"_s;
    db::Connection &c = amb.conexao();
    registra(c, 1, u"ADMIN"_s, u"VENDA GRAVADA"_s, u"PEDIDO 7"_s);
    registra(c, 2, u"BALCAO"_s, u"VENDA GRAVADA"_s, u"PEDIDO 8"_s);
    registra(c, 2, u"BALCAO"_s, u"VENDA APAGADA"_s, u"PEDIDO 7"_s);
    // a row of another day, out of the period
    c.execute(u"ALTER TRIGGER REGISTRO_OPERACAO_BI INACTIVE"_s);
    c.execute(u"INSERT INTO REGISTRO_OPERACAO (DATA_HORA, LOGIN, ACAO) VALUES ('2020-01-01 10:00', 'ADMIN', 'VENDA GRAVADA')"_s);
    c.execute(u"ALTER TRIGGER REGISTRO_OPERACAO_BI ACTIVE"_s);
    amb.menu(u"Registro_de_Operacoes"_s);
    FrmRegistroOperacoes *w = app::janela<FrmRegistroOperacoes>();
    QVERIFY(w);
    // the logins known, after "all"
    QStringList usuarios;
    for (int i = 0; i < w->CB_Usuario->count(); ++i)
        usuarios << w->CB_Usuario->itemText(i);
    QCOMPARE(usuarios, QStringList({u"(TODOS)"_s, u"ADMIN"_s, u"BALCAO"_s}));

    auto listadas = [&] {
        w->Localizar->click();
        QStringList l;
        for (const QString &linha : testsupport::linhasDaGrade(w->Grid_Registro->model()))
            l << linha.section(u" | "_s, 1); // the moment aside
        return l;
    };
    const QString h = app::estacao();
    QCOMPARE(listadas(), QStringList({u"ADMIN | ADMINISTRADOR | "_s + h + u" | VENDA GRAVADA | PEDIDO 7 | TOTAL 6,90"_s,
                                      u"BALCAO | OPERADOR DE BALCAO | "_s + h + u" | VENDA GRAVADA | PEDIDO 8 | TOTAL 6,90"_s,
                                      u"BALCAO | OPERADOR DE BALCAO | "_s + h + u" | VENDA APAGADA | PEDIDO 7 | TOTAL 6,90"_s}));
    QCOMPARE(w->lb_Total->text(), u"3"_s);
    w->CB_Usuario->setCurrentText(u"BALCAO"_s);
    QCOMPARE(listadas().size(), 2);
    w->CB_Acao->setCurrentText(u"VENDA APAGADA"_s);
    QCOMPARE(listadas(), QStringList({u"BALCAO | OPERADOR DE BALCAO | "_s + h + u" | VENDA APAGADA | PEDIDO 7 | TOTAL 6,90"_s}));
    w->CB_Usuario->setCurrentIndex(0);
    w->CB_Acao->setCurrentIndex(0);
    w->EDIT_DTINICIAL->setData(QDate(2020, 1, 1));
    w->EDIT_DTFINAL->setData(QDate(2020, 1, 1));
    QCOMPARE(listadas(), QStringList({u"ADMIN |  |  | VENDA GRAVADA |  | "_s}));

    // the period of today, printed as listed
    w->EDIT_DTINICIAL->setData(QDate::currentDate());
    w->EDIT_DTFINAL->setData(QDate::currentDate());
    w->Localizar->click();
    const QStringList previa = testsupport::linhasDaPrevia(testsupport::previaDe([&] { w->Imprimir->click(); }));
    const QString tudo = previa.join(u'\n');
    QVERIFY2(tudo.contains(u"REGISTRO DE OPERAÇÕES"_s), qPrintable(tudo));
    QVERIFY2(tudo.contains(u"VENDA APAGADA"_s) && tudo.contains(u"PEDIDO 8"_s), qPrintable(tudo));
    w->close();
}

void TestRegistroOperacoesJanela::everyTryToLogInIsRecorded()
{
    // an unknown login, a wrong password, then the right one: a row each,
    // and the admitted user is the one the record names from then on
    Ambiente amb;
    accesscontrol::Frm_Login login(amb.principal());
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    Mensagens m;
    for (const auto &[usuario, senha] : {std::pair{u"NINGUEM"_s, u"X"_s}, {u"BALCAO"_s, u"4321"_s}, {u"BALCAO"_s, u"1234"_s}}) {
        login.E_Usuario->setText(usuario);
        login.E_Senha->setText(senha);
        login.Image3Click();
    }
    QCOMPARE(m.quantas(), 2);
    QCOMPARE(amb.principal().Tag, 0);
    QCOMPARE(app::UsuarioCodigo, 2);
    QCOMPARE(app::UsuarioLogin, u"BALCAO"_s);
    const db::Result r = amb.conexao().execute(
        u"SELECT ACAO, LOGIN, CDUSUARIO, ESTACAO FROM REGISTRO_OPERACAO ORDER BY DATA_HORA, RDB$DB_KEY"_s);
    QStringList linhas;
    for (const auto &l : r.rows())
        linhas << u"%1 %2 %3 %4"_s.arg(l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString());
    const QString h = app::estacao();
    QCOMPARE(linhas, QStringList({u"ENTRADA RECUSADA NINGUEM  "_s + h, u"ENTRADA RECUSADA BALCAO 2 "_s + h,
                                  u"ENTRADA ADMITIDA BALCAO 2 "_s + h}));
}

void TestRegistroOperacoesJanela::aCorrectionIsRecordedAsWritten()
{
    // two stocks typed; one of them changed meanwhile at another
    // workstation: the write is refused (no row), that row is read again,
    // and the next write records only the other, as written
    Ambiente amb;
    app::UsuarioCodigo = 1;
    app::UsuarioLogin = u"ADMIN"_s;
    db::Connection &c = amb.conexao();
    amb.menu(u"Alteracao_de_estoque"_s);
    auto *w = app::janela<production::FrmConcerta_Prod>();
    QVERIFY(w);
    for (const auto &[produto, estoque] : {std::pair{4, u"55"_s}, {6, u"10"_s}}) {
        QVERIFY(w->Tb_Produto->locate(u"CD_PRODUTO"_s, produto));
        testsupport::digitaCelula(w->Grid_Correcao, u"ESTOQUE_ATUAL"_s, estoque);
    }
    amb.outraConexao()->execute(u"UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL - 2 WHERE CD_PRODUTO = 4"_s);
    auto linhas = [&] {
        const db::Result r = c.execute(u"SELECT ACAO, CHAVES, VALORES FROM REGISTRO_OPERACAO"_s);
        QStringList l;
        for (const auto &x : r.rows())
            l << u"%1 | %2 | %3"_s.arg(x[0].toString(), x[1].toString(), x[2].toString());
        return l;
    };
    {
        Mensagens m;
        w->close();
        QCOMPARE(m.quantas(), 1); // refused
    }
    QCOMPARE(linhas(), QStringList());
    Mensagens m;
    m.responde(QMessageBox::No); // not dropped: written
    w->close();
    QTRY_VERIFY(!app::janela<production::FrmConcerta_Prod>());
    QCOMPARE(linhas(), QStringList{u"ESTOQUE CORRIGIDO | CD_PRODUTO 6 | 6 ESTOQUE_ATUAL 10,00"_s});
}

QTEST_MAIN(TestRegistroOperacoesJanela)
#include "test_registro_operacoes.moc"
