// "Entrada de Creme" driven by keys: intakes recorded and altered (also to
// another date), each with the stock of cream in the same transaction; the
// day's total; what is refused; and the window that does not open without a
// cream product configured. (The day without intakes and deletions:
// tests/app/test_janelas_entrada.)

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/guardadialogo.h"
#include "db/dataset.h"
#include "production/creme.h"
#include "production/entrada_creme.h"
#include "production/frmentproduto.h"
#include "production/producao.h"
#include "support/gui.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using production::FrmEntProduto;
using Modo = FrmEntProduto::Modo;
using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;
using namespace cremetest;

namespace {

// The weight typed into the box, Enter to "Gravar", Enter.
void digitaPeso(FrmEntProduto *w, const QString &peso)
{
    QTRY_VERIFY(w->Edit_Peso->hasFocus());
    w->Edit_Peso->selectAll();
    digita(w->Edit_Peso, peso);
    tecla(w, Qt::Key_Return);
    QVERIFY(w->Gravar->hasFocus());
    tecla(w, Qt::Key_Return);
}

} // namespace

class TestEntradaCreme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordAlterMoveAndDelete();
    void emptyAndZeroWeights_data();
    void emptyAndZeroWeights();
    void keysAndClosing();
    void databaseFailureKeepsTheEntry();
    void doesNotOpenWithoutCreamConfigured();
};

void TestEntradaCreme::recordAlterMoveAndDelete()
{
    Ambiente amb;
    auto *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Entrada de Creme"));
    QVERIFY(!w->maximizada());
    QVERIFY(!w->Painel_Entrada->isEnabled());
    QVERIFY(!w->Cancelar->isEnabled());
    QCOMPARE(w->lb_Total->text(), QString("0 KILOS"));
    QVERIFY(!w->Apagar_Entrada->isEnabled());

    tecla(w, Qt::Key_F4);
    QCOMPARE(w->modo(), Modo::Inserindo);
    QVERIFY(w->Painel_Entrada->isEnabled());
    QVERIFY(!w->Grid_Entradas->isEnabled());
    digitaPeso(w, "120,5");
    QCOMPARE(w->modo(), Modo::Navegando);
    QCOMPARE(entradas(amb), QStringList({"0/120.50"}));
    QCOMPARE(estoque(amb), QString("120.50"));
    QCOMPARE(w->lb_Total->text(), QString("120,5 KILOS"));
    tecla(w, Qt::Key_F4);
    digitaPeso(w, "100");
    QCOMPARE(w->lb_Total->text(), QString("220,5 KILOS"));
    QVERIFY(w->Apagar_Entrada->isEnabled());

    // altered from 100 to 80: the stock loses 20
    w->Q_Entradas->setRecNo(1);
    QCOMPARE(w->Edit_Peso->text(), QString("100,00"));
    w->Alterar->click();
    QCOMPARE(w->modo(), Modo::Alterando);
    digitaPeso(w, "80");
    QCOMPARE(entradas(amb), QStringList({"0/120.50", "0/80.00"}));
    QCOMPARE(estoque(amb), QString("200.50"));

    // another date chosen while altering: the list follows it and the
    // intake moves there
    w->Q_Entradas->setRecNo(1);
    w->Alterar->click();
    w->Edit_Data->setData(QDate::currentDate().addDays(1));
    Q_EMIT w->Edit_Data->editingFinished();
    QCOMPARE(w->Q_Entradas->recordCount(), 0);
    QVERIFY(w->Edit_Peso->text().isEmpty());
    QCOMPARE(w->modo(), Modo::Alterando);
    w->Edit_Peso->setFocus();
    digitaPeso(w, "75");
    QCOMPARE(entradas(amb), QStringList({"0/120.50", "1/75.00"}));
    QCOMPARE(estoque(amb), QString("195.50"));
    QCOMPARE(w->dataAtual(), QDate::currentDate().addDays(1));
    QCOMPARE(w->lb_Total->text(), QString("75 KILOS"));
}

void TestEntradaCreme::emptyAndZeroWeights_data()
{
    QTest::addColumn<QString>("peso");
    QTest::addColumn<bool>("semData");
    QTest::newRow("no weight") << "" << false;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("negative") << "-3" << false;
    QTest::newRow("no date") << "10" << true;
}

void TestEntradaCreme::emptyAndZeroWeights()
{
    QFETCH(QString, peso);
    QFETCH(bool, semData);
    Ambiente amb;
    auto *w = abre(amb);
    tecla(w, Qt::Key_F4);
    if (semData)
        w->Edit_Data->setTexto(QString());
    Mensagens m;
    digitaPeso(w, peso);
    QCOMPARE(m.textos(), QStringList({production::textoCamposCreme()}));
    QCOMPARE(m.vistas()[0].texto, QString("Preencha os campos, Data, Quantidade, Valor e Fornecedor"));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    QCOMPARE(m.vistas()[0].botoes, QMessageBox::StandardButtons(QMessageBox::Yes));
    QCOMPARE(w->modo(), Modo::Inserindo);
    QCOMPARE(entradas(amb), QStringList());
    QCOMPARE(estoque(amb), QString("0.00"));
}

void TestEntradaCreme::keysAndClosing()
{
    Ambiente amb;
    auto *w = abre(amb);
    Mensagens m;
    w->Alterar->click();
    QCOMPARE(m.textos(), QStringList({"Banco de dados vazio!"}));
    tecla(w, Qt::Key_F4);
    digitaPeso(w, "50");
    w->Alterar->click();
    // F6 while altering does nothing; F8 cancels
    tecla(w, Qt::Key_F6);
    QCOMPARE(m.quantas(), 1);
    tecla(w, Qt::Key_F8);
    QCOMPARE(w->modo(), Modo::Navegando);
    QVERIFY(!w->Painel_Entrada->isEnabled());
    QCOMPARE(entradas(amb), QStringList({"0/50.00"}));
    // closing while an intake is typed asks; No keeps the window
    tecla(w, Qt::Key_F4);
    m.responde(QMessageBox::No);
    w->close();
    QCOMPARE(m.ultimo(), app::FormCadastro::perguntaCancelamento());
    QVERIFY(app::janela<FrmEntProduto>());
    m.responde(QMessageBox::Yes);
    w->close();
    QTRY_VERIFY(!app::janela<FrmEntProduto>());
    QCOMPARE(entradas(amb), QStringList({"0/50.00"}));
}

void TestEntradaCreme::databaseFailureKeepsTheEntry()
{
    // Another workstation holds the cream's stock row: the save waits, is
    // refused with the database's words, and the weight stays typed for
    // another try, which stores it once the row is free.
    Ambiente amb;
    auto *w = abre(amb);
    QVERIFY(w);
    auto outra = amb.outraConexao();
    auto segura = std::make_unique<db::Transaction>(*outra);
    segura->execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL where CD_PRODUTO = :P", {{"P", kCreme}});
    tecla(w, Qt::Key_F4);
    {
        // the other workstation's transaction is open while the message
        // shows: not one of the window's own
        const auto reacao = app::defineReacaoDialogoEmTransacao([](const QString &) {});
        Mensagens m;
        digitaPeso(w, "120,5");
        app::defineReacaoDialogoEmTransacao(reacao);
        QCOMPARE(m.quantas(), 1);
        QVERIFY2(m.ultimo().contains("em uso em outra estação"), qPrintable(m.ultimo()));
    }
    QCOMPARE(w->modo(), Modo::Inserindo);
    QCOMPARE(w->Edit_Peso->text(), QString("120,5"));
    QVERIFY(entradas(amb).isEmpty());
    segura->commit();
    w->Gravar->click();
    QCOMPARE(w->modo(), Modo::Navegando);
    QCOMPARE(entradas(amb), QStringList({"0/120.50"}));
    QCOMPARE(estoque(amb), QString("120.50"));
}

void TestEntradaCreme::doesNotOpenWithoutCreamConfigured()
{
    Ambiente amb;
    amb.conexao().execute("update CONFIGURACAO set CDCREME = null");
    Mensagens m;
    amb.menu("Entrada_de_Creme");
    QVERIFY(!app::janela<FrmEntProduto>());
    QCOMPARE(m.textos(), QStringList({production::textoFaltaConfiguracao("CODIGO CREME")}));
    QVERIFY(m.ultimo().contains("\"CODIGO CREME\""));
}

QTEST_MAIN(TestEntradaCreme)
#include "test_entrada_creme.moc"
