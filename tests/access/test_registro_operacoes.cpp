// The window "Registro de Operações": opened from its menu item by a master
// user only, the others told why, on today's rows already listed; the rows
// of a period, of one user or all, of one action or all; a period that is
// none told as such, with no list left under it; the row the list is on in
// full under it, and in the preview however long its keys and values are;
// what each correction window records, a row for each row corrected, from
// what it was to what was typed.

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
#include "sales/frmconcerta_cliente.h"
#include "suppliers/frmconcerta_fornec.h"
#include "suppliers/frmconcerta_fornec_preco.h"
#include "support/gui.h"
#include "support/previa.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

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

// A correction window as the test drives it: opened from its menu.
using AbreCorrecao = std::function<app::FormCorrecao *(Ambiente &)>;

template <class W>
AbreCorrecao correcao(const char *menu)
{
    return [menu](Ambiente &amb) -> app::FormCorrecao * {
        amb.menu(QString::fromLatin1(menu));
        return app::janela<W>();
    };
}

// The rows of the record: "ACAO | CHAVES | VALORES".
QStringList registrados(db::Connection &c)
{
    const db::Result r = c.execute(u"SELECT ACAO, CHAVES, VALORES FROM REGISTRO_OPERACAO ORDER BY DATA_HORA, RDB$DB_KEY"_s);
    QStringList l;
    for (const auto &x : r.rows())
        l << u"%1 | %2 | %3"_s.arg(x[0].toString(), x[1].toString(), x[2].toString());
    return l;
}

} // namespace

Q_DECLARE_METATYPE(AbreCorrecao)

class TestRegistroOperacoesJanela : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyAMasterUserOpensIt();
    void filtersByPeriodUserAndAction();
    void aPeriodThatIsNoneIsToldAndListsNothing_data();
    void aPeriodThatIsNoneIsToldAndListsNothing();
    void theRowInFullOnScreenAndPrinted();
    void everyTryToLogInIsRecorded();
    void aCorrectionIsRecordedAsWritten();
    void eachCorrectionWindowRecordsWhatWasAndWhatIs_data();
    void eachCorrectionWindowRecordsWhatWasAndWhatIs();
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
    // today's, listed as it opens
    QCOMPARE(w->EDIT_DTINICIAL->data(), QDate::currentDate());
    QCOMPARE(w->EDIT_DTFINAL->data(), QDate::currentDate());
    QCOMPARE(w->lb_Total->text(), u"3"_s);
    QCOMPARE(testsupport::linhasDaGrade(w->Grid_Registro->model()).size(), 3);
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

void TestRegistroOperacoesJanela::aPeriodThatIsNoneIsToldAndListsNothing_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco"); // the date to mend
    const QString hoje = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    const QString amanha = QDate::currentDate().addDays(1).toString(u"dd/MM/yyyy"_s);
    QTest::newRow("reversed") << amanha << hoje
                              << u"A data inicial (%1) é posterior à data final (%2)."_s.arg(amanha, hoje)
                              << u"EDIT_DTINICIAL"_s;
    QTest::newRow("no such day") << hoje << u"31/02/2026"_s << u"'31/02/2026' não é uma data válida."_s
                                 << u"EDIT_DTFINAL"_s;
}

void TestRegistroOperacoesJanela::aPeriodThatIsNoneIsToldAndListsNothing()
{
    // the list of today shown, then a period that holds no day: the user
    // is told why, and the old list does not stay under the new criteria
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    Ambiente amb;
    app::UsuarioMaster = u"S"_s;
    registra(amb.conexao(), 1, u"ADMIN"_s, u"VENDA GRAVADA"_s, u"PEDIDO 7"_s);
    amb.menu(u"Registro_de_Operacoes"_s);
    FrmRegistroOperacoes *w = app::janela<FrmRegistroOperacoes>();
    QVERIFY(w);
    QCOMPARE(w->lb_Total->text(), u"1"_s);
    QVERIFY(!w->Mem_Detalhe->toPlainText().isEmpty());
    w->EDIT_DTINICIAL->setTexto(inicial);
    w->EDIT_DTFINAL->setTexto(final);
    Mensagens m;
    w->Localizar->click();
    QCOMPARE(m.textos(), QStringList{mensagem});
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    QCOMPARE(testsupport::linhasDaGrade(w->Grid_Registro->model()), QStringList());
    QCOMPARE(w->lb_Total->text(), QString());
    QCOMPARE(w->Mem_Detalhe->toPlainText(), QString());
    QVERIFY(w->focusWidget());
    QCOMPARE(w->focusWidget()->parentWidget()->objectName(), foco);
    w->close();
}

void TestRegistroOperacoesJanela::theRowInFullOnScreenAndPrinted()
{
    // an action of many amounts: its keys and every value under the list,
    // a line each, and in the printout, none of them cut
    Ambiente amb;
    app::UsuarioMaster = u"S"_s;
    app::UsuarioCodigo = 1;
    app::UsuarioLogin = u"ADMIN"_s;
    QList<app::ValorRegistrado> valores;
    for (int i = 1; i <= 10; ++i)
        valores.append({u"ITEM %1"_s.arg(i), db::Decimal(i * 100 + i, 2), db::Decimal(i, 2)});
    const QString chaves = u"FOLHA 15/03/2026, LINHA 12, FORNECEDOR 1 JOSE APARECIDO DA SILVA, LEITE BOM"_s;
    amb.conexao().transaction(
        [&](db::Transaction &tx) { app::registraOperacao(tx, u"PREÇO CORRIGIDO"_s, chaves, valores); });
    amb.menu(u"Registro_de_Operacoes"_s);
    FrmRegistroOperacoes *w = app::janela<FrmRegistroOperacoes>();
    QVERIFY(w);
    const QStringList detalhe = w->Mem_Detalhe->toPlainText().split(u'\n');
    QVERIFY2(detalhe.size() == 5 + 10, qPrintable(detalhe.join(u'\n')));
    QVERIFY(detalhe[0].startsWith(u"DATA / HORA: "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s)));
    QCOMPARE(detalhe[1], u"USUÁRIO: ADMIN (ADMINISTRADOR)    ESTAÇÃO: "_s + app::estacao());
    QCOMPARE(detalhe[2], u"AÇÃO: PREÇO CORRIGIDO"_s);
    QCOMPARE(detalhe[3], u"CHAVES: "_s + chaves);
    QCOMPARE(detalhe[4], u"VALORES:"_s);
    QCOMPARE(detalhe[5], u"    ITEM 1 DE 0,01 PARA 1,01"_s);
    QCOMPARE(detalhe[14], u"    ITEM 10 DE 0,10 PARA 10,10"_s);

    // printed: the keys and then each value whole, over as many lines as
    // they take, each line short enough for its column
    const QStringList previa = testsupport::linhasDaPrevia(testsupport::previaDe([&] { w->Imprimir->click(); }));
    QStringList impresso;
    for (const QString &l : previa) {
        if (l.startsWith(u"detalhe: "_s))
            impresso << l.section(u" | "_s, -1);
        else if (l.startsWith(u"subdetalhe: "_s))
            impresso << l.mid(12);
    }
    QStringList esperado = {chaves};
    for (const app::ValorRegistrado &v : valores)
        esperado << app::textoDosValores({v});
    QCOMPARE(impresso.join(u' '), esperado.join(u' '));
    QVERIFY2(impresso.size() > 1 + 10, qPrintable(impresso.join(u'\n')));
    for (const QString &l : impresso)
        QVERIFY2(l.size() <= 38, qPrintable(l));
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
    QCOMPARE(linhas(), QStringList{u"ESTOQUE CORRIGIDO | PRODUTO 6 QUEIJO MINAS FRESCAL | ESTOQUE DE 18,00 PARA 10,00"_s});
}

void TestRegistroOperacoesJanela::eachCorrectionWindowRecordsWhatWasAndWhatIs_data()
{
    // the window, the row (key field and code), the cells typed, the rows
    // the record gets
    QTest::addColumn<AbreCorrecao>("abre");
    QTest::addColumn<QString>("campoChave");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QStringList>("celulas"); // field, text, field, text...
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("stock")
        << correcao<production::FrmConcerta_Prod>("Alteracao_de_estoque") << u"CD_PRODUTO"_s << 5
        << QStringList{u"ESTOQUE_ATUAL"_s, u"20"_s, u"PRECO_VENDA"_s, u"16,2"_s} // in the grid's order
        << QStringList{u"ESTOQUE CORRIGIDO | PRODUTO 5 MANTEIGA 500G | PREÇO VENDA DE 31,000 PARA 16,200; "
                       "ESTOQUE DE 25,00 PARA 20,00"_s};
    // the debit is a balance corrected, beside the price
    QTest::newRow("supplier's price and debit")
        << correcao<suppliers::FrmConcerta_Fornec>("Alteracao_preco_Leite_e_Debito") << u"CD_FORNECEDOR"_s << 1
        << QStringList{u"PRECO"_s, u"2,5"_s, u"TOTAL_DEBITO"_s, u"15"_s}
        << QStringList{u"PREÇO CORRIGIDO | FORNECEDOR 1 JOSE APARECIDO DA SILVA | PREÇO DE 2,40 PARA 2,50"_s,
                       u"SALDO CORRIGIDO | FORNECEDOR 1 JOSE APARECIDO DA SILVA | TOTAL DEBITO DE 0,00 PARA 15,00"_s};
    QTest::newRow("suppliers' prices")
        << correcao<suppliers::FrmConcerta_Fornec_Preco>("Alteracao_preco_fornecedor") << u"CD_FORNECEDOR"_s << 3
        << QStringList{u"PRECO"_s, u"2,45"_s}
        << QStringList{u"PREÇO CORRIGIDO | FORNECEDOR 3 SEBASTIÃO RIBEIRO | PREÇO DE 2,30 PARA 2,45"_s};
    QTest::newRow("customer's balance")
        << correcao<sales::FrmConcerta_Cliente>("Manutencao_de_Clientes") << u"CD_CLIENTE"_s << 2
        << QStringList{u"DEBITO"_s, u"12,34"_s}
        << QStringList{u"SALDO CORRIGIDO | CLIENTE 2 PADARIA PÃO DOURADO | DEBITO DE 0,00 PARA 12,34"_s};
    // typed, then typed back to what it was: nothing corrected, nothing recorded
    QTest::newRow("typed back")
        << correcao<sales::FrmConcerta_Cliente>("Manutencao_de_Clientes") << u"CD_CLIENTE"_s << 2
        << QStringList{u"DEBITO"_s, u"5"_s, u"DEBITO"_s, u"0"_s} << QStringList();
}

void TestRegistroOperacoesJanela::eachCorrectionWindowRecordsWhatWasAndWhatIs()
{
    QFETCH(AbreCorrecao, abre);
    QFETCH(QString, campoChave);
    QFETCH(int, codigo);
    QFETCH(QStringList, celulas);
    QFETCH(QStringList, esperado);
    Ambiente amb;
    app::UsuarioCodigo = 1;
    app::UsuarioLogin = u"ADMIN"_s;
    app::FormCorrecao *w = abre(amb);
    QVERIFY(w);
    QVERIFY(w->tabela()->locate(campoChave, codigo));
    for (qsizetype i = 0; i + 1 < celulas.size(); i += 2)
        testsupport::digitaCelula(w->Grid_Correcao, celulas[i], celulas[i + 1]);
    Mensagens m;
    w->close();
    QCOMPARE(m.textos(), QStringList());
    QCOMPARE(registrados(amb.conexao()), esperado);
}

QTEST_MAIN(TestRegistroOperacoesJanela)
#include "test_registro_operacoes.moc"
