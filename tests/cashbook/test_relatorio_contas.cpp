// "Impressão de Contas": the entries of an account number over a period
// with their credit, debit and difference totals, the general expense of
// the marked accounts (SOMA_CONTA read in the same transaction, so two
// workstations running it for different periods each see their own
// figures), what the searches need, and both printouts' text and PDF.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "cashbook/frmrelcaixageral.h"
#include "cashbook/relcontas.h"
#include "db/dataset.h"
#include "support/gui.h"
#include "support/pdf.h"
#include "support/previa.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

#include <atomic>
#include <thread>

using cashbook::FrmrelCaixaGeral;
using testsupport::Ambiente;
using testsupport::linhasDaGrade;
using testsupport::linhasDaPrevia;
using testsupport::previaDe;
using testsupport::Mensagens;

namespace {

// Inserted into EMPRESA by dados and expected in the header pattern of both printouts.
const QString kEmpresa = QStringLiteral("LATICINIOS TESTE DO VALE LTDA");
// May and June 2024 are the periods searched; the June 1 entry lies outside May.
const QDate kMaio(2024, 5, 1);
const QDate kFimMaio(2024, 5, 31);
const QDate kJunho(2024, 6, 1);
const QDate kFimJunho(2024, 6, 30);

// Every account starts with SALDO 0; sairel "S" marks the account for the general expense, and "N"
// leaves it out.
void conta(db::Connection &c, int codigo, int numero, const QString &nome, const char *sairel)
{
    c.execute("INSERT INTO CONTA (CD_CONTA, NUM_CONTA, DESCRICAO, SAIREL, SALDO) VALUES (:C, :N, :D, :S, 0)",
              {{"C", codigo}, {"N", numero}, {"D", nome}, {"S", sairel}});
}

// As in the other tests, every entry gets CD_MOVIMENTO 1. The value string uses a dot as the
// decimal mark.
void lanca(db::Connection &c, int conta, const QDate &dia, const char *dc, const char *valor, const QString &descricao)
{
    c.execute("INSERT INTO MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DESCRICAO, VALOR, DATA, DEBITO_CREDITO) "
              "VALUES (1, :C, :D, :V, :DT, :DC)",
              {{"C", conta},
               {"D", descricao},
               {"V", db::Decimal::parse(QString::fromLatin1(valor))->toVariant()},
               {"DT", dia},
               {"DC", QString::fromLatin1(dc)}});
}

// The accounts 1, 2 and 4 of every database, and: 3 and 7 sharing the
// number 3, 5 not marked for the report, 6 whose May adds up to zero.
void dados(Ambiente &amb)
{
    db::Connection &c = amb.conexao();
    c.execute("INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL) VALUES (1, :R)", {{"R", kEmpresa}});
    // The main window's company table is reopened so that it reads the row just inserted.
    amb.principal().tb_empresa->close();
    amb.principal().tb_empresa->open();
    conta(c, 3, 3, "DESPESAS GERAIS", "S");
    conta(c, 5, 5, "ENERGIA ELETRICA", "N");
    conta(c, 6, 6, "COMBUSTIVEL", "S");
    // Account 7 shares the number 3 with account 3, so a search by either name covers both.
    conta(c, 7, 3, "DESPESAS FILIAL", "S");
    lanca(c, 2, QDate(2024, 5, 10), "C", "150", "VENDA A VISTA");
    lanca(c, 2, QDate(2024, 5, 11), "C", "200", "VENDA A VISTA");
    lanca(c, 3, QDate(2024, 5, 10), "D", "500", "ALUGUEL");
    lanca(c, 3, QDate(2024, 5, 12), "C", "30", "ESTORNO");
    lanca(c, 7, QDate(2024, 5, 11), "D", "20", "LUZ FILIAL");
    lanca(c, 3, QDate(2024, 6, 1), "D", "99", "FORA DO MES");
    lanca(c, 5, QDate(2024, 5, 10), "D", "80", "CONTA DE LUZ");
    lanca(c, 6, QDate(2024, 5, 10), "D", "50", "GASOLINA");
    lanca(c, 6, QDate(2024, 5, 11), "C", "50", "GASOLINA DEVOLVIDA");
    lanca(c, 1, QDate(2024, 5, 15), "D", "1000", "PAGAMENTO LEITE");
}

// The window is opened through its menu entry; the pointer is null if it did not open.
FrmrelCaixaGeral *abre(Ambiente &amb)
{
    amb.menu("Relatorio_Despesas");
    return app::janela<FrmrelCaixaGeral>();
}

void buscaConta(FrmrelCaixaGeral *w, const QString &conta, const QDate &inicio, const QDate &fim)
{
    // The account is given by its name, typed into the combo box's text.
    w->EDIT_CONTA->setEditText(conta);
    w->edit_INICIAL->setData(inicio);
    w->EDIT_FINAL->setData(fim);
    w->bt_buscar->click();
}

void buscaDespesa(FrmrelCaixaGeral *w, const QDate &inicio, const QDate &fim)
{
    // The tab is switched first, and then the period is filled in on that tab's own date fields.
    w->PageControl->setCurrentWidget(w->TabSheet_despesa);
    w->edit_datainicial->setData(inicio);
    w->edit_datafinal->setData(fim);
    w->localizarconsulta->click();
}

QStringList totais(FrmrelCaixaGeral *w)
{
    // The credit, debit and difference labels, in that order.
    return {w->lb_totcredito->text(), w->lb_totdebitos->text(), w->lb_totdif->text()};
}

// "number name total" of each account of a general expense.
QStringList contas(const cashbook::DespesaGeral &d)
{
    // Reads each account's figure from the SALDO column of the result; Decimal prints it with a
    // dot, e.g. "470.00".
    QStringList l;
    for (int i = 0; i < d.contas.rowCount(); ++i)
        l << QString("%1 %2 %3")
                 .arg(d.contas.value(i, "NUM_CONTA").toString(), d.contas.value(i, "DESCRICAO").toString(),
                      db::Decimal::fromVariant(d.contas.value(i, "SALDO")).toString());
    return l;
}

// The first line of both printouts: time, company and print date. The time and date vary, so only
// their shape is matched.
const QRegularExpression kCabecalho("^cabeçalho: Horário \\| \\d\\d:\\d\\d:\\d\\d \\| " + kEmpresa
                                    + " \\| Data de Impressão \\| \\d\\d/\\d\\d/\\d{4}$");

} // namespace

class TestRelatorioContas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatTheSearchesNeed();
    void accountMovements_data();
    void accountMovements();
    void accountPrintout();
    void generalExpense();
    void generalExpenseOfTwoWorkstations();
};

void TestRelatorioContas::whatTheSearchesNeed()
{
    Ambiente amb(false);
    dados(amb);
    FrmrelCaixaGeral *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Consulta);
    QCOMPARE(totais(w), QStringList({"", "", ""}));
    Mensagens m;
    // Each of the next five actions is refused with one message, in the order listed below:
    // printing before any search; a missing start, a missing end, an empty account and an unknown
    // account.
    w->Imprimir->click(); // nothing searched yet
    buscaConta(w, "DESPESAS GERAIS", {}, kFimMaio);
    buscaConta(w, "DESPESAS GERAIS", kMaio, {});
    buscaConta(w, "", kMaio, kFimMaio);
    buscaConta(w, "CONTA QUE NAO EXISTE", kMaio, kFimMaio); // names no account
    // None of the refused searches opened the movement list.
    QCOMPARE(w->Tb_movimento->isActive(), false);
    w->PageControl->setCurrentWidget(w->TabSheet_despesa);
    // the second tab took the first one's period
    QCOMPARE(w->edit_datainicial->data(), kMaio);
    QCOMPARE(w->edit_datafinal->data(), kFimMaio);
    // Printing the expense before its search is refused as well.
    w->imprimirconsulta->click();
    w->edit_datainicial->setData(kMaio);
    w->edit_datafinal->setData(QDate());
    // The seventh message comes from this missing end date.
    w->localizarconsulta->click(); // the end date empty
    QCOMPARE(m.textos(), QStringList({"Não é possivel Imprimir Verifique os dados Selecionados !!",
                                      "Preencha Os Campos de Busca !!", "Preencha Os Campos de Busca !!",
                                      "Preencha Os Campos de Busca !!", "Preencha Os Campos de Busca !!",
                                      "Não é possivel Imprimir Verifique os dados Selecionados !!",
                                      "Preencha Os Campos de Busca !!"}));
    for (const auto &v : m.vistas())
        QCOMPARE(v.icone, QMessageBox::Information);
    QCOMPARE(w->tb_contaconsulta->isActive(), false);
    // nothing ran: SALDO as it was
    QCOMPARE(amb.conexao().execute("SELECT COUNT(*) AS N FROM CONTA WHERE SALDO <> 0").value("N").toInt(), 0);

    // a period without entries: found nothing, nothing to print
    m.limpa();
    // A valid account and period that hold no entries: the totals show zero, yet printing is still
    // refused.
    buscaConta(w, "DESPESAS GERAIS", QDate(2023, 1, 1), QDate(2023, 1, 31));
    QCOMPARE(totais(w), QStringList({"R$ 0,00", "R$ 0,00", "R$ 0,00"}));
    w->Imprimir->click();
    QCOMPARE(m.textos(), QStringList({"Não é possivel Imprimir Verifique os dados Selecionados !!"}));
}

void TestRelatorioContas::accountMovements_data()
{
    // Each row gives an account name, a period, the expected grid lines (number | account |
    // description | value | date | type) and the expected credit, debit and difference labels.
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<QStringList>("lancamentos");
    QTest::addColumn<QStringList>("totais");
    // the accounts sharing the number add up; newest first
    QTest::newRow("number shared") << "DESPESAS GERAIS" << kMaio << kFimMaio
                                   << QStringList({"3 | DESPESAS GERAIS | ESTORNO | R$ 30,00 | 12/05/2024 | C",
                                                   "3 | DESPESAS FILIAL | LUZ FILIAL | R$ 20,00 | 11/05/2024 | D",
                                                   "3 | DESPESAS GERAIS | ALUGUEL | R$ 500,00 | 10/05/2024 | D"})
                                   << QStringList({"R$ 30,00", "R$ 520,00", "R$ -490,00"});
    // credits only: the debits are 0,00 and the difference the credits
    QTest::newRow("credits only") << "venda a vista" << kMaio << kFimMaio
                                  << QStringList({"2 | VENDA A VISTA | VENDA A VISTA | R$ 200,00 | 11/05/2024 | C",
                                                  "2 | VENDA A VISTA | VENDA A VISTA | R$ 150,00 | 10/05/2024 | C"})
                                  << QStringList({"R$ 350,00", "R$ 0,00", "R$ 350,00"});
    // both ends of the period belong to it
    QTest::newRow("one day") << "DESPESAS FILIAL" << QDate(2024, 5, 11) << QDate(2024, 5, 11)
                             << QStringList({"3 | DESPESAS FILIAL | LUZ FILIAL | R$ 20,00 | 11/05/2024 | D"})
                             << QStringList({"R$ 0,00", "R$ 20,00", "R$ -20,00"});
    // A start after the end finds nothing and leaves all three totals at zero, with no message
    // checked.
    QTest::newRow("start after end") << "DESPESAS GERAIS" << kFimMaio << kMaio << QStringList()
                                     << QStringList({"R$ 0,00", "R$ 0,00", "R$ 0,00"});
}

void TestRelatorioContas::accountMovements()
{
    QFETCH(QString, conta);
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(QStringList, lancamentos);
    QFETCH(QStringList, totais);
    Ambiente amb(false);
    dados(amb);
    FrmrelCaixaGeral *w = abre(amb);
    buscaConta(w, conta, inicio, fim);
    QCOMPARE(linhasDaGrade(w->grid_MOVIMENTO->model()), lancamentos);
    // The scope prefix is needed because the fetched local totais hides the helper function of the
    // same name.
    QCOMPARE(::totais(w), totais);
}

void TestRelatorioContas::accountPrintout()
{
    Ambiente amb(false);
    dados(amb);
    FrmrelCaixaGeral *w = abre(amb);
    w->EDIT_CONTA->setFocus();
    // Typing the name in lower case completes to the stored upper-case name, as the next check
    // shows.
    testsupport::digita(w->EDIT_CONTA->lineEdit(), "despesas gerais");
    QCOMPARE(w->EDIT_CONTA->currentText(), QString("DESPESAS GERAIS"));
    w->edit_INICIAL->setData(kMaio);
    w->EDIT_FINAL->setData(kFimMaio);
    w->bt_buscar->click();
    const QString pdf = testsupport::scratchDir() + "/movimento_conta.pdf";
    // previaDe collects the preview opened by the click, with pdf as the file to save it to;
    // linhasDaPrevia turns it into dump lines.
    const QStringList l = linhasDaPrevia(previaDe([&] { w->Imprimir->click(); }, pdf));
    QVERIFY2(kCabecalho.match(l.value(0)).hasMatch(), qPrintable(l.value(0)));
    // The title carries the account name after two spaces. The summary shows the difference, 30 -
    // 520 = -490, not the credits.
    QCOMPARE(l.mid(1), QStringList({"título: RELATÓRIO POR PERIODO DESPESA:  DESPESAS GERAIS",
                                    "título: PERIODO  DE | 01/05/2024 | A | 31/05/2024",
                                    "colunas: DATA | DESCRIÇÃO | VALOR | TIPO",
                                    "detalhe: 12/05/2024 | ESTORNO | R$ 30,00 | C",
                                    "detalhe: 11/05/2024 | LUZ FILIAL | R$ 20,00 | D",
                                    "detalhe: 10/05/2024 | ALUGUEL | R$ 500,00 | D",
                                    "resumo: TOTAL DO MOVIMENTO | R$ -490,00"}));
    const QString texto = testsupport::textoDoPdf(pdf);
    for (const QString &t : {kEmpresa, QString("RELATÓRIO POR PERIODO DESPESA"), QString("LUZ FILIAL"),
                             QString("TOTAL DO MOVIMENTO"), QString("R$ -490,00")})
        QVERIFY2(texto.contains(t), qPrintable(t));
    // All three details fit on one page.
    QCOMPARE(texto.count(u'\f'), 1);
}

void TestRelatorioContas::generalExpense()
{
    Ambiente amb(false);
    dados(amb);
    FrmrelCaixaGeral *w = abre(amb);
    buscaDespesa(w, kMaio, kFimMaio);
    // debits less credits; left out: not marked (5), zero (4, 6)
    QCOMPARE(linhasDaGrade(w->wwDBGrid1->model()), QStringList({"3 | DESPESAS FILIAL | R$ 20,00", "3 | DESPESAS GERAIS | R$ 470,00",
                                               "1 | FORNECEDORES | R$ 1.000,00", "2 | VENDA A VISTA | -R$ 350,00"}));
    // 20 + 470 + 1000 - 350 = 1.140,00.
    QCOMPARE(w->lb_totalgeral->text(), QString("R$ 1.140,00"));
    const QString pdf = testsupport::scratchDir() + "/despesa_geral.pdf";
    QStringList l = linhasDaPrevia(previaDe([&] { w->imprimirconsulta->click(); }, pdf));
    QVERIFY2(kCabecalho.match(l.value(0)).hasMatch(), qPrintable(l.value(0)));
    QCOMPARE(l.mid(1), QStringList({"título: RELATÓRIO DE DESPESA GERAL",
                                    "título: PERIODO  DE | 01/05/2024 | A | 31/05/2024",
                                    "colunas: N CONTA | DESCRIÇÃO | VALOR",
                                    "detalhe: 3 | DESPESAS FILIAL | R$ 20,00",
                                    "detalhe: 3 | DESPESAS GERAIS | R$ 470,00",
                                    "detalhe: 1 | FORNECEDORES | R$ 1.000,00",
                                    "detalhe: 2 | VENDA A VISTA | -R$ 350,00",
                                    "resumo: TOTAL GERAL | R$ 1.140,00"}));
    const QString texto = testsupport::textoDoPdf(pdf);
    for (const QString &t : {kEmpresa, QString("RELATÓRIO DE DESPESA GERAL"), QString("FORNECEDORES"),
                             QString("TOTAL GERAL"), QString("R$ 1.140,00")})
        QVERIFY2(texto.contains(t), qPrintable(t));

    // leaving the tab and coming back clears the total; the list stays, and
    // printing then prints the empty total
    w->PageControl->setCurrentWidget(w->TabSheet_Consulta);
    // Coming back to the tab clears the total label but keeps the four accounts read.
    w->PageControl->setCurrentWidget(w->TabSheet_despesa);
    QCOMPARE(w->lb_totalgeral->text(), QString());
    QCOMPARE(w->tb_contaconsulta->recordCount(), 4);
    l = linhasDaPrevia(previaDe([&] { w->imprimirconsulta->click(); }));
    // With the label empty, the summary line carries no value.
    QCOMPARE(l.last(), QString("resumo: TOTAL GERAL"));

    // June: the one account with entries then
    buscaDespesa(w, kJunho, kFimJunho);
    // In June only account 3 has an entry, the debit of 99, so it is the one row and also the
    // total.
    QCOMPARE(linhasDaGrade(w->wwDBGrid1->model()), QStringList({"3 | DESPESAS GERAIS | R$ 99,00"}));
    QCOMPARE(w->lb_totalgeral->text(), QString("R$ 99,00"));
}

void TestRelatorioContas::generalExpenseOfTwoWorkstations()
{
    Ambiente amb(false);
    dados(amb);
    auto outra = amb.outraConexao();
    // this workstation has run the report for May and not yet committed when
    // the other one runs it for June: the other waits, then runs on its own
    db::Transaction esta(amb.conexao());
    const cashbook::DespesaGeral maio = cashbook::leDespesaGeral(esta, kMaio, kFimMaio);
    std::optional<cashbook::DespesaGeral> junho;
    std::atomic<bool> pronto = false;
    // The other connection runs the June report on its own thread, in its own transaction.
    std::thread estacao([&] {
        junho = outra->transaction([&](db::Transaction &tx) { return cashbook::leDespesaGeral(tx, kJunho, kFimJunho); });
        pronto = true;
    });
    // After 300 ms, a run still unfinished is taken to mean it was waiting on this workstation's
    // open transaction.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool esperou = !pronto;
    // The commit lets the other run go on; join waits for it before junho is read.
    esta.commit();
    estacao.join();
    QVERIFY(esperou);
    QCOMPARE(contas(maio), QStringList({"3 DESPESAS FILIAL 20.00", "3 DESPESAS GERAIS 470.00",
                                        "1 FORNECEDORES 1000.00", "2 VENDA A VISTA -350.00"}));
    // Decimal(114000, 2) is 1140,00, the same total the window shows for May.
    QCOMPARE(maio.total, db::Decimal(114000, 2));
    QVERIFY(junho);
    QCOMPARE(contas(*junho), QStringList({"3 DESPESAS GERAIS 99.00"}));
    QCOMPARE(junho->total, db::Decimal(9900, 2));
    // the column keeps the last run's figures
    QCOMPARE(db::Decimal::fromVariant(amb.conexao().execute("SELECT SALDO FROM CONTA WHERE CD_CONTA = 1").value("SALDO")),
             db::Decimal(0, 2));
}

QTEST_MAIN(TestRelatorioContas)
#include "test_relatorio_contas.moc"
