// "Relatório de Clientes": the four consultations with their totals, the
// selected customer's open notes (past due in red, a note due today
// overdue but not red) and footer totals, the "NOTAS VENCIDAS" boundary and
// total, and both printouts' text and PDF.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "sales/frmrelcliente.h"
#include "support/gui.h"
#include "support/pdf.h"
#include "support/previa.h"
#include "support/testdb.h"
#include "vendas_teste.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using sales::FrmRelCliente;
using testsupport::Ambiente;
using testsupport::linhasDaPrevia;
using testsupport::previaDe;
using testsupport::Mensagens;
using namespace vendasteste;

namespace {

const QDate kHoje = QDate::currentDate();
const QDate kCorte = kHoje.addDays(-10); // the date of "NOTAS VENCIDAS"

QString dia(const QDate &d)
{
    return d.toString("dd/MM/yyyy");
}

// ANA owes 30,00 overdue and 20,00 due next week; BENEDITO has a credit;
// CARLOS owes nothing; DALVA's balance was corrected by hand to 100,00 over
// notes of 70,00, one due on the cut-off date and one due today; EDUARDO's
// only note falls due the day after the cut-off date, though sold before it.
void dados(Ambiente &amb)
{
    db::Connection &c = amb.conexao();
    empresa(amb.principal());
    cliente(c, 1, "ANA MARIA", "VICOSA", "50", "12345678901");
    cliente(c, 2, "BENEDITO CAMPOS", "UBA", "-15");
    cliente(c, 3, "CARLOS DIAS", "UBA", "0");
    cliente(c, 4, "DALVA REIS", "VICOSA", "100");
    cliente(c, 5, "EDUARDO LIMA", "MURIAE", "25");
    venda(c, {1, kHoje.addDays(-31), 1, "NT", "30", "30", kHoje.addDays(-1)});
    venda(c, {2, kHoje.addDays(-23), 1, "DN", "45", "20", kHoje.addDays(7), "2.5"});
    venda(c, {3, kHoje.addDays(-40), 1, "NT", "80", "0", kHoje.addDays(-10)}); // received
    venda(c, {4, kCorte.addDays(-30), 4, "NT", "40", "40", kCorte});
    venda(c, {5, kHoje.addDays(-30), 4, "NT", "30", "30", kHoje});
    venda(c, {6, kCorte.addDays(-20), 5, "NT", "25", "25", kCorte.addDays(1)});
}

FrmRelCliente *abre(Ambiente &amb)
{
    amb.menu("Relatorio_Clientes");
    return app::janela<FrmRelCliente>();
}

void localiza(FrmRelCliente *w, const QString &consulta)
{
    w->CB_Consulta->setCurrentText(consulta);
    w->bt_localizar->click();
}

// "code name" of each customer listed.
QStringList listados(FrmRelCliente *w)
{
    QStringList l;
    for (int i = 0; i < w->Q_Clientes->recordCount(); ++i)
        l << w->Q_Clientes->value(i, "CD_CLIENTE").toString() + ' ' + w->Q_Clientes->value(i, "NOME").toString();
    return l;
}

// "number due-date red" of each note of the selected customer.
QStringList notas(FrmRelCliente *w)
{
    QStringList l;
    const auto *m = w->Grid_Notas->model();
    for (int r = 0; r < m->rowCount(); ++r)
        l << QString("%1 %2%3")
                 .arg(m->index(r, 0).data().toString(), m->index(r, 3).data().toString(),
                      m->index(r, 0).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red) ? " red" : "");
    return l;
}

QStringList rodape(FrmRelCliente *w)
{
    return {w->lb_vencido->text(), w->lb_avencer->text(), w->lb_total->text()};
}

const QRegularExpression kCabecalho("^cabeçalho: Data \\| \\d\\d/\\d\\d/\\d{4} \\| " + kEmpresa
                                    + " \\| Hora \\| \\d\\d:\\d\\d:\\d\\d$");

} // namespace

class TestRelatorioClientes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatTheSearchNeeds();
    void consultations_data();
    void consultations();
    void notesOfTheSelectedCustomer();
    void overdueNotesBoundaryAndTotal();
    void printouts();
    void longListShowsItsTotalAtOnce();
};

void TestRelatorioClientes::whatTheSearchNeeds()
{
    Ambiente amb(false);
    dados(amb);
    FrmRelCliente *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->CB_Consulta->currentIndex(), -1);
    QVERIFY(w->GroupBox_Cliente->isHidden());
    QVERIFY(w->GroupBox_Data->isHidden());
    Mensagens m;
    w->bt_localizar->click();
    w->bt_imprimir->click();
    w->bt_imprimirnotas->click();
    w->CB_Consulta->setCurrentText("POR NOME");
    QVERIFY(!w->GroupBox_Cliente->isHidden());
    QVERIFY(w->GroupBox_Data->isHidden());
    w->bt_localizar->click();
    w->CB_Consulta->setCurrentText("NOTAS VENCIDAS");
    QVERIFY(w->GroupBox_Cliente->isHidden());
    QVERIFY(!w->GroupBox_Data->isHidden());
    w->bt_localizar->click();
    QCOMPARE(m.textos(), QStringList({"Escolha Forma de Busca!", "Não exite dados para a impressão!",
                                      "Não exite dados para a impressão!", "Escolha o cliente!", "DIGITE A DATA "}));
    for (const auto &v : m.vistas())
        QCOMPARE(v.icone, QMessageBox::Information);
    QCOMPARE(w->Q_Clientes->isActive(), false);

    // a customer without open notes: the list prints, his notes do not
    testsupport::quandoAbrir<app::DialogoEscolha>([](app::DialogoEscolha *d) {
        d->grade()->dataset()->locate("CD_CLIENTE", 2);
        d->accept();
    });
    w->CB_Consulta->setCurrentText("POR NOME");
    QVERIFY(w->LKP_CLIENTE->escolhe());
    QCOMPARE(w->lb_nomecliente->text(), QString("BENEDITO CAMPOS"));
    w->bt_localizar->click();
    QCOMPARE(listados(w), QStringList({"2 BENEDITO CAMPOS"}));
    QCOMPARE(w->lb_totalgeral->text(), QString("-15,00"));
    QCOMPARE(notas(w), QStringList());
    QCOMPARE(rodape(w), QStringList({"0,00", "0,00", "0,00"}));
    m.limpa();
    w->bt_imprimirnotas->click();
    QCOMPARE(m.textos(), QStringList({"Não exite dados para a impressão!"}));
}

void TestRelatorioClientes::consultations_data()
{
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QStringList>("clientes");
    QTest::addColumn<QString>("total");
    QTest::newRow("TODOS") << "TODOS"
                           << QStringList({"1 ANA MARIA", "2 BENEDITO CAMPOS", "3 CARLOS DIAS", "4 DALVA REIS",
                                           "5 EDUARDO LIMA"})
                           << "160,00";
    // a zero or negative balance is no debt
    QTest::newRow("CLIENTES COM DÉBITO") << "CLIENTES COM DÉBITO"
                                         << QStringList({"1 ANA MARIA", "4 DALVA REIS", "5 EDUARDO LIMA"})
                                         << "175,00";
    // unpaid notes due on or before the date, and only their open amounts
    // (the notes sold by then add up to 145,00)
    QTest::newRow("NOTAS VENCIDAS") << "NOTAS VENCIDAS" << QStringList({"4 DALVA REIS"}) << "40,00";
}

void TestRelatorioClientes::consultations()
{
    QFETCH(QString, consulta);
    QFETCH(QStringList, clientes);
    QFETCH(QString, total);
    Ambiente amb(false);
    dados(amb);
    FrmRelCliente *w = abre(amb);
    w->EDIT_DATA->setData(kCorte);
    localiza(w, consulta);
    QCOMPARE(listados(w), clientes);
    QCOMPARE(w->lb_totalgeral->text(), total);
}

void TestRelatorioClientes::notesOfTheSelectedCustomer()
{
    Ambiente amb(false);
    dados(amb);
    FrmRelCliente *w = abre(amb);
    localiza(w, "TODOS");
    // the first customer is selected: 30,00 overdue (red), 20,00 due next week
    QCOMPARE(w->lb_titulonotas->text(), QString("  NOTAS CLIENTE: ANA MARIA"));
    QCOMPARE(notas(w), QStringList({"1 " + dia(kHoje.addDays(-1)) + " red", "2 " + dia(kHoje.addDays(7))}));
    QCOMPARE(rodape(w), QStringList({"30,00", "20,00", "50,00"}));
    // a note due today counts as overdue but is not red; the balance
    // corrected by hand (100,00) is not what the notes add up to
    QVERIFY(w->Q_Clientes->locate("CD_CLIENTE", 4));
    QCOMPARE(w->lb_titulonotas->text(), QString("  NOTAS CLIENTE: DALVA REIS"));
    QCOMPARE(notas(w), QStringList({"4 " + dia(kCorte) + " red", "5 " + dia(kHoje)}));
    QCOMPARE(rodape(w), QStringList({"70,00", "0,00", "70,00"}));
    QCOMPARE(w->Q_Clientes->value("DEBITO").value<db::Decimal>(), db::Decimal(10000, 2));
    QVERIFY(w->Q_Clientes->locate("CD_CLIENTE", 3));
    QCOMPARE(notas(w), QStringList());
    QCOMPARE(rodape(w), QStringList({"0,00", "0,00", "0,00"}));
}

void TestRelatorioClientes::overdueNotesBoundaryAndTotal()
{
    Ambiente amb(false);
    dados(amb);
    FrmRelCliente *w = abre(amb);
    // a note due on the date is listed, one due the day after is not
    w->EDIT_DATA->setData(kCorte);
    localiza(w, "NOTAS VENCIDAS");
    QCOMPARE(listados(w), QStringList({"4 DALVA REIS"}));
    // only the notes due by the date, with no total to fall due
    QCOMPARE(notas(w), QStringList({"4 " + dia(kCorte) + " red"}));
    QCOMPARE(rodape(w), QStringList({"40,00", "0.00", "40,00"}));
    w->EDIT_DATA->setData(kCorte.addDays(1));
    w->bt_localizar->click();
    QCOMPARE(listados(w), QStringList({"4 DALVA REIS", "5 EDUARDO LIMA"}));
    QCOMPARE(w->lb_totalgeral->text(), QString("65,00"));
    QVERIFY(w->Q_Clientes->locate("CD_CLIENTE", 5));
    QCOMPARE(rodape(w), QStringList({"25,00", "0.00", "25,00"}));
}

void TestRelatorioClientes::printouts()
{
    Ambiente amb(false);
    dados(amb);
    FrmRelCliente *w = abre(amb);
    localiza(w, "CLIENTES COM DÉBITO");
    const QString pdf = testsupport::scratchDir() + "/clientes.pdf";
    QStringList l = linhasDaPrevia(previaDe([&] { w->bt_imprimir->click(); }, pdf));
    QVERIFY2(kCabecalho.match(l.value(0)).hasMatch(), qPrintable(l.value(0)));
    QCOMPARE(l.mid(1), QStringList({"título: RELATÓRIO DE CLIENTES",
                                    "colunas: CÓDIGO | CLIENTE | CPF/CGC | CIDADE | DÉBITO",
                                    // the CPF stored as digits, printed punctuated
                                    "detalhe: 1 | ANA MARIA | 123.456.789-01 | VICOSA | 50,00",
                                    "detalhe: 4 | DALVA REIS | VICOSA | 100,00",
                                    "detalhe: 5 | EDUARDO LIMA | MURIAE | 25,00",
                                    "resumo: TOTAL DÉBITO:  R$ | 175,00"}));
    QString texto = testsupport::textoDoPdf(pdf);
    for (const QString &t : {kEmpresa, QString("RELATÓRIO DE CLIENTES"), QString("DALVA REIS"), QString("175,00")})
        QVERIFY2(texto.contains(t), qPrintable(t));
    QCOMPARE(texto.count(u'\f'), 1);

    // the notes of the first customer
    const QString pdfNotas = testsupport::scratchDir() + "/notas.pdf";
    l = linhasDaPrevia(previaDe([&] { w->bt_imprimirnotas->click(); }, pdfNotas));
    QVERIFY2(kCabecalho.match(l.value(0)).hasMatch(), qPrintable(l.value(0)));
    QCOMPARE(l.mid(1),
             QStringList({"título: RELATÓRIO DE CLIENTES", "título: Cliente:  | ANA MARIA | Cidade:  | VICOSA",
                          "colunas: Nº PEDIDO | DATA | DESCONTO | VENCIMENTO | VALOR TOTAL | FALTA",
                          "detalhe: 1 | " + dia(kHoje.addDays(-31)) + " | 0,00 | " + dia(kHoje.addDays(-1))
                              + " | 30,00 | 30,00",
                          "detalhe: 2 | " + dia(kHoje.addDays(-23)) + " | 2,50 | " + dia(kHoje.addDays(7))
                              + " | 45,00 | 20,00",
                          "resumo: TOTAL VENCIDO:  R$ | 30,00", "resumo: TOTAL A VENCER:  R$ | 20,00",
                          "resumo: TOTAL GERAL:  R$ | 50,00"}));
    texto = testsupport::textoDoPdf(pdfNotas);
    for (const QString &t : {kEmpresa, QString("ANA MARIA"), QString("TOTAL A VENCER"), QString("50,00")})
        QVERIFY2(texto.contains(t), qPrintable(t));
}

void TestRelatorioClientes::longListShowsItsTotalAtOnce()
{
    // 1.000 customers: the first screen is shown with the total of them all
    // before the rest are read, and the printout has every one
    Ambiente amb(false);
    dados(amb);
    amb.conexao().executeImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 10; BEGIN WHILE (I < 1005) DO BEGIN "
                                   "INSERT INTO CLIENTE (CD_CLIENTE, NOME, MUNICIPIO, DEBITO) "
                                   "VALUES (:I, 'OUTRO ' || LPAD(:I, 4, '0'), 'UBA', 2); I = I + 1; END END");
    FrmRelCliente *w = abre(amb);
    localiza(w, "TODOS");
    QVERIFY(!w->Q_Clientes->isComplete());
    QCOMPARE(w->lb_totalgeral->text(), QString("2.150,00")); // 160,00 + 995 x 2,00
    QCOMPARE(w->lb_titulonotas->text(), QString("  NOTAS CLIENTE: ANA MARIA"));
    const QStringList l = linhasDaPrevia(previaDe([&] { w->bt_imprimir->click(); }));
    QCOMPARE(l.filter(QRegularExpression("^detalhe: ")).size(), 1000);
    QCOMPARE(l.last(), QString("resumo: TOTAL DÉBITO:  R$ | 2.150,00"));
}

QTEST_MAIN(TestRelatorioClientes)
#include "test_relatorio_clientes.moc"
