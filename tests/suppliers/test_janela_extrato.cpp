// The supplier's statement through its window: from the menu (a supplier
// and both dates needed), its list with the month's totals and the
// balances under it, the printout under the company's name (once as a PDF
// read back), the list out to a spreadsheet; opened from the supplier
// registry's list (context menu and F9) and from a line of the payment
// sheet already on that supplier; offered nowhere to a user whose menu
// hides it; criteria the search refuses (a reversed period, a day that is
// none, no supplier) told, and no statement left under them.

#include "app/camposdb.h"
#include "app/planilha.h"
#include "suppliers/estrada_janelas.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/frmcadfornecedor.h"
#include "suppliers/frmextratofornecedor.h"
#include "support/pdf.h"
#include "support/previa.h"
#include "support/testdb.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using suppliers::FrmExtratoFornecedor;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

const QString kEmpresa = QStringLiteral("LATICÍNIO SÃO JOÃO LTDA");

// The road of the sheet of 15 March, the sheet posted on both sides.
void preparaComFolha(Ambiente &amb)
{
    db::Connection &c = amb.conexao();
    estrada::prepara(c);
    estrada::empresa(amb, kEmpresa);
    auto acao = [&](const std::function<void(db::Transaction &)> &f) {
        c.transaction([&](db::Transaction &tx) { f(tx); });
    };
    acao([](db::Transaction &tx) { suppliers::criaFolha(tx, estrada::kFolha); });
    acao([](db::Transaction &tx) { suppliers::montaFolha(tx, estrada::kFolha, true); });
    acao([](db::Transaction &tx) { suppliers::lancaLeite(tx, estrada::kFolha, estrada::kFolha); });
    acao([](db::Transaction &tx) { suppliers::lancaProdutos(tx, estrada::kFolha); });
}

QString totais(FrmExtratoFornecedor *w)
{
    return QStringList{w->lb_SaldoAnterior->text(), w->lb_Creditos->text(), w->lb_Debitos->text(),
                       w->lb_SaldoFinal->text()}
        .join(u" / ");
}

const QStringList kAntonio = {
    "01/03/2026 | SALDO ANTERIOR |  |  |  |  |  |  | 0,00",
    "01/03/2026 | LEITE BOM | 100,5 |  | 2,2 | 15/03/2026 | 221,10 |  | 221,10",
    "05/03/2026 | VALE |  |  |  | 15/03/2026 |  | 40,00 | 181,10",
    "10/03/2026 | LEITE BOM | 50 |  | 2,2 | 15/03/2026 | 110,00 |  | 291,10",
    "10/03/2026 | LEITE ÁCIDO |  | 20 | 1 | 15/03/2026 | 20,00 |  | 311,10",
    "15/03/2026 | FOLHA DE LEITE (CRÉDITO 351,10 - HAVER 40,00) |  |  |  |  |  | 311,10 | 0,00",
    "16/03/2026 | LEITE BOM | 30 |  | 2,2 | A PAGAR | 66,00 |  | 66,00",
    "20/03/2026 | VALE |  |  |  | EM ABERTO |  | 25,00 | 41,00",
    " | TOTAL DE MARÇO/2026 | 180,5 | 20 |  |  | 417,10 | 376,10 | 41,00",
};

} // namespace

class TestJanelaExtrato : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromTheMenuListPrintAndSpreadsheet();
    void fromTheRegistryAndTheSheet();
    void hiddenFromWhoseMenuHidesIt();
    void refusedCriteriaLeaveNoStatement_data();
    void refusedCriteriaLeaveNoStatement();
};

void TestJanelaExtrato::fromTheMenuListPrintAndSpreadsheet()
{
    Ambiente amb(false);
    preparaComFolha(amb);
    amb.menu("Extrato_do_Fornecedor");
    auto *w = app::janela<FrmExtratoFornecedor>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Extrato do Fornecedor"));
    QCOMPARE(w->Panel_Titulo->text(), QString("EXTRATO DO FORNECEDOR"));
    // the year up to today, no supplier yet
    QCOMPARE(w->Edit_DataFinal->data(), QDate::currentDate());
    QCOMPARE(w->Edit_DataInicial->data(), QDate::currentDate().addYears(-1).addDays(1));
    {
        Mensagens m;
        w->Localizar->click();
        QCOMPARE(m.textos(), QStringList{"Escolha o Fornecedor!"});
        w->Imprimir->click();
        QCOMPARE(m.ultimo(), QString("Não exite dados para a impressão!"));
    }
    w->LKP_Fornecedor->setChave(1);
    w->Edit_DataInicial->setTexto("");
    {
        Mensagens m;
        w->Localizar->click();
        QCOMPARE(m.textos(), QStringList{"Preencha as Datas para a busca !"});
    }
    w->Edit_DataInicial->setData(QDate(2026, 3, 1));
    w->Edit_DataFinal->setData(QDate(2026, 3, 31));
    w->Localizar->click();
    QCOMPARE(testsupport::linhasDaGrade(w->Grid_Extrato->model()), kAntonio);
    QCOMPARE(totais(w), QString("R$ 0,00 / R$ 417,10 / R$ 376,10 / R$ 41,00"));

    // printed under the company's name, and as a PDF from its preview
    const QString pdf = testsupport::scratchDir() + "/extrato.pdf";
    const QStringList impresso =
        testsupport::linhasDaPrevia(testsupport::previaDe([w] { w->Imprimir->click(); }, pdf));
    QCOMPARE(impresso.value(0), "cabeçalho: " + kEmpresa);
    QVERIFY(impresso.value(1).contains(" | EXTRATO DO FORNECEDOR | Data de Impressão | "));
    QCOMPARE(impresso.mid(2), (QStringList{
        "título: Fornecedor:  | 1 - ANTONIO | Período:  | 01/03/2026 a 31/03/2026",
        "título: Preço a pagar (leite bom / ácido):  | 2,2 / 1 | SALDO ANTERIOR | 0,00",
        "colunas: DATA | HISTÓRICO | LT BOM | LT ÁCIDO | PREÇO | FOLHA | CRÉDITO | DÉBITO | SALDO",
        "detalhe: 01/03/2026 | LEITE BOM | 100,5 | 2,2 | 15/03/2026 | 221,10 | 221,10",
        "detalhe: 05/03/2026 | VALE | 15/03/2026 | 40,00 | 181,10",
        "detalhe: 10/03/2026 | LEITE BOM | 50 | 2,2 | 15/03/2026 | 110,00 | 291,10",
        "detalhe: 10/03/2026 | LEITE ÁCIDO | 20 | 1 | 15/03/2026 | 20,00 | 311,10",
        "detalhe: 15/03/2026 | FOLHA DE LEITE (CRÉDITO 351,10 - HAVER 40,00) | 311,10 | 0,00",
        "detalhe: 16/03/2026 | LEITE BOM | 30 | 2,2 | A PAGAR | 66,00 | 66,00",
        "detalhe: 20/03/2026 | VALE | EM ABERTO | 25,00 | 41,00",
        "rodapé do grupo: TOTAL DE MARÇO/2026 | 180,5 | 20 | 417,10 | 376,10 | 41,00",
        "resumo: TOTAL DO PERÍODO | 180,5 | 20 | 417,10 | 376,10",
        "resumo: SALDO FINAL | 41,00",
    }));
    const QString texto = testsupport::textoDoPdf(pdf);
    QVERIFY2(texto.contains("EXTRATO DO FORNECEDOR"), qPrintable(texto));
    QVERIFY(texto.contains("LEITE ÁCIDO"));
    QVERIFY(texto.contains("417,10"));

    // out to a spreadsheet: the list as shown, numbers without thousands points
    const QStringList csv = QString::fromUtf8(app::planilhaCsv(*w->Grid_Extrato).mid(3)).split("\r\n");
    QCOMPARE(csv.value(0), QString("DATA;HISTÓRICO;LT BOM;LT ÁCIDO;PREÇO;FOLHA;CRÉDITO;DÉBITO;SALDO"));
    QCOMPARE(csv.value(2), QString("01/03/2026;LEITE BOM;100,5;;2,2;15/03/2026;221,10;;221,10"));
    QCOMPARE(csv.value(9), QString(";TOTAL DE MARÇO/2026;180,5;20;;;417,10;376,10;41,00"));
    QVERIFY(w->Grid_Extrato->acaoExportar());
}

void TestJanelaExtrato::fromTheRegistryAndTheSheet()
{
    Ambiente amb(false);
    preparaComFolha(amb);

    // the registry's list: F9 on the current supplier, the year up to today
    amb.menu("Cadastros_de_Fornecedores");
    auto *cadastro = app::janela<suppliers::FrmCadFornecedor>();
    QVERIFY(cadastro);
    QVERIFY(cadastro->Tb_Fornecedor->locate("NOME", "DORIVAL"));
    QVERIFY(cadastro->Grid_Consulta->actions().contains(cadastro->Extrato_do_Fornecedor));
    QVERIFY(cadastro->Extrato_do_Fornecedor->isVisible());
    cadastro->Grid_Consulta->setFocus();
    testsupport::tecla(cadastro, Qt::Key_F9);
    auto *w = app::janela<FrmExtratoFornecedor>();
    QVERIFY(w);
    QCOMPARE(w->LKP_Fornecedor->chave().toInt(), 4);
    QCOMPARE(w->Edit_DataFinal->data(), QDate::currentDate());
    QVERIFY(w->extrato());
    QCOMPARE(w->extrato()->nome, QString("DORIVAL"));
    w->close();
    QTRY_VERIFY(!app::janela<FrmExtratoFornecedor>());
    // and from its context menu (the Menu key, Down and Enter), on another
    // supplier
    QVERIFY(cadastro->Tb_Fornecedor->locate("NOME", "CICERO"));
    QVERIFY(testsupport::rodaPeloTeclado(cadastro->Grid_Consulta, "Extrato do Fornecedor"));
    w = app::janela<FrmExtratoFornecedor>();
    QVERIFY(w);
    QCOMPARE(w->extrato()->nome, QString("CICERO"));
    cadastro->close();

    // a line of the payment sheet: what the sheet paid, from the day after
    // the sheet before it (here none: a month back)
    auto *folha = estrada::abre<suppliers::FrmMontaFPG>(amb, estrada::kFolha, false);
    QVERIFY(folha);
    estrada::vaiPara(folha, "BENEDITO");
    QVERIFY(folha->Grid_Fornecedores->actions().contains(folha->Extrato_do_Fornecedor));
    QVERIFY(testsupport::rodaPeloTeclado(folha->Grid_Fornecedores, "Extrato do Fornecedor"));
    QCOMPARE(app::janela<FrmExtratoFornecedor>(), w); // the same window, now on the line's supplier
    QCOMPARE(w->extrato()->nome, QString("BENEDITO"));
    QCOMPARE(w->Edit_DataInicial->data(), QDate(2026, 2, 16));
    QCOMPARE(w->Edit_DataFinal->data(), estrada::kFolha);
    QCOMPARE(w->lb_SaldoFinal->text(), QString("R$ 0,00"));
    QCOMPARE(w->lb_Debitos->text(), QString("R$ 21,00")); // 80,00 of vouchers less the sheet's net of -59,00
}

void TestJanelaExtrato::hiddenFromWhoseMenuHidesIt()
{
    Ambiente amb(false);
    preparaComFolha(amb);
    // as the login leaves the menu of a group that may not see it
    amb.principal().itemMenu("Extrato_do_Fornecedor")->setVisible(false);
    amb.menu("Cadastros_de_Fornecedores");
    auto *cadastro = app::janela<suppliers::FrmCadFornecedor>();
    QVERIFY(!cadastro->Extrato_do_Fornecedor->isVisible());
    QVERIFY(!testsupport::rodaPeloTeclado(cadastro->Grid_Consulta, "Extrato do Fornecedor"));
    cadastro->Grid_Consulta->setFocus();
    testsupport::tecla(cadastro, Qt::Key_F9);
    QVERIFY(!app::janela<FrmExtratoFornecedor>());
    QVERIFY(!FrmExtratoFornecedor::abre(1, estrada::kFolha, estrada::kFolha));
    QVERIFY(!app::janela<FrmExtratoFornecedor>());
    // the whole submenu hidden hides it as well
    amb.principal().itemMenu("Extrato_do_Fornecedor")->setVisible(true);
    QVERIFY(FrmExtratoFornecedor::liberado());
    amb.principal().itemMenu("Fornecedores")->setVisible(false);
    QVERIFY(!FrmExtratoFornecedor::liberado());
}

void TestJanelaExtrato::refusedCriteriaLeaveNoStatement_data()
{
    QTest::addColumn<int>("fornecedor"); // 0: none chosen
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("reversed period") << 2 << "31/03/2026" << "01/03/2026"
                                     << "A data inicial (31/03/2026) é posterior à data final (01/03/2026).";
    QTest::newRow("no such day") << 2 << "31/02/2026" << "31/03/2026" << "'31/02/2026' não é uma data válida.";
    QTest::newRow("no supplier") << 0 << "01/03/2026" << "31/03/2026" << "Escolha o Fornecedor!";
}

void TestJanelaExtrato::refusedCriteriaLeaveNoStatement()
{
    // ANTONIO's statement listed, then the criteria of another search that
    // is refused: the user is told why, and ANTONIO's lines and balances
    // do not stay under them
    QFETCH(int, fornecedor);
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(QString, mensagem);
    Ambiente amb(false);
    preparaComFolha(amb);
    amb.menu("Extrato_do_Fornecedor");
    auto *w = app::janela<FrmExtratoFornecedor>();
    QVERIFY(w);
    w->LKP_Fornecedor->setChave(1);
    w->Edit_DataInicial->setData(QDate(2026, 3, 1));
    w->Edit_DataFinal->setData(QDate(2026, 3, 31));
    w->Localizar->click();
    QCOMPARE(testsupport::linhasDaGrade(w->Grid_Extrato->model()), kAntonio);

    w->LKP_Fornecedor->setChave(fornecedor > 0 ? QVariant(fornecedor) : QVariant());
    w->Edit_DataInicial->setTexto(inicial);
    w->Edit_DataFinal->setTexto(final);
    {
        Mensagens m;
        w->Localizar->click();
        QCOMPARE(m.textos(), QStringList{mensagem});
    }
    QCOMPARE(testsupport::linhasDaGrade(w->Grid_Extrato->model()), QStringList());
    QCOMPARE(totais(w), QString(" /  /  / "));
    Mensagens m;
    w->Imprimir->click();
    QCOMPARE(m.textos(), QStringList{"Não exite dados para a impressão!"});
}

QTEST_MAIN(TestJanelaExtrato)
#include "test_janela_extrato.moc"
