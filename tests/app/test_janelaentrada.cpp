// The day-entry window on a small window of its own (weights of a day):
// where the list stands after a deletion and after "Cancelar", read again
// or kept, and the keys that do nothing in the wrong mode.

#include "app/camposdb.h"
#include "app/janelaentrada.h"
#include "db/dataset.h"
#include "support/gui.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Modo = app::JanelaEntrada::Modo;
using testsupport::Ambiente;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// The weights of the day, deleted with a plain statement.
class Pesagens : public app::JanelaEntrada
{
public:
    // The layout is built before inicia runs. Painel_Entrada is not created here, so the base
    // class must already own it when it is used as the parent of the weight field.
    Pesagens(db::Connection *conexao, bool releAoCancelar)
    {
        opcoes.campoChave = QStringLiteral("CD_ENTRADACREME");
        // The window asks this second, after its own fixed question; the deletion test expects
        // exactly that pair, in that order.
        opcoes.perguntaDeletar = QStringLiteral("Apaga?");
        // When true, F8 reads the list again and goes back to row 0. When false, it keeps the rows
        // it has and the current row.
        opcoes.releAoCancelar = releAoCancelar;
        // The list is ordered by key, so rows 0, 1 and 2 in the tests are keys 1, 2 and 3,
        // weighing 10, 20 and 30.
        lista = new db::Dataset(
            conexao, "SELECT * FROM ENTRADA_CREME WHERE DTENTRADA = :PDTENTRADA ORDER BY CD_ENTRADACREME", this);
        auto *l = new QVBoxLayout(this);
        Edit_Data = new app::EditData(this);
        l->addWidget(Edit_Data);
        auto *painel = new QHBoxLayout(Painel_Entrada);
        Edit_Peso = new app::EditDecimal(Painel_Entrada, 2);
        painel->addWidget(Edit_Peso);
        painel->addWidget(botaoGravar());
        l->addWidget(Painel_Entrada);
        auto *grade = new app::GradeDados(this);
        grade->setDataset(lista);
        l->addWidget(grade);
        // This comes last, because inicia may show a row through mostraLinha, and that needs
        // Edit_Peso and the grid to exist already.
        inicia(lista, grade);
    }

    // Saving is left empty. These tests only delete, enter insert mode and cancel.
    void GravarClick() override {}

    db::Dataset *lista;
    app::EditDecimal *Edit_Peso;

protected:
    // The weight is shown with the two decimals the field was built with, so 20 reads "20,00".
    void mostraLinha() override { Edit_Peso->setValor(lista->decimal("PESO")); }
    void limpaCampos() override { Edit_Peso->clear(); }
    QWidget *primeiroCampo() const override { return Edit_Peso; }
    // The delete runs inside the transaction the window passes in. It is keyed on the current
    // row's CD_ENTRADACREME.
    void apaga(db::Transaction &tx, int chave) override
    {
        tx.execute("delete from ENTRADA_CREME where CD_ENTRADACREME = :C", {{"C", chave}});
    }
};

// This writes straight to the connection, dated current_date, without the window knowing. Only a
// re-read of the list shows the new row.
void pesa(db::Connection &c, int chave, int peso)
{
    c.execute("insert into ENTRADA_CREME (CD_ENTRADACREME, DTENTRADA, PESO) values (:C, current_date, :P)",
              {{"C", chave}, {"P", peso}});
}

// Today's weights 10, 20 and 30 (keys 1 to 3), the window open on them.
std::unique_ptr<Pesagens> abre(Ambiente &amb, bool releAoCancelar = true)
{
    // The table is emptied first, so keys 1 to 3 cannot collide with rows left by an earlier test.
    amb.conexao().execute("delete from ENTRADA_CREME");
    for (int i = 1; i <= 3; ++i)
        pesa(amb.conexao(), i, 10 * i);
    auto w = std::make_unique<Pesagens>(&amb.conexao(), releAoCancelar);
    w->show();
    w->activateWindow();
    // qFatal is used because QVERIFY returns void and cannot be used in a function that returns
    // the window.
    if (!QTest::qWaitForWindowActive(w.get()))
        qFatal("the window did not become active");
    return w;
}

} // namespace

class TestJanelaEntrada : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deletionStaysNearTheRow_data();
    void deletionStaysNearTheRow();
    void cancelReadsAgainOrKeepsTheRow_data();
    void cancelReadsAgainOrKeepsTheRow();
};

// Deleting row 0 leaves key 2 (20) on row 0. Deleting row 1 moves key 3 (30) up to row 1. Deleting
// the last row steps back to row 1, which shows 20.
void TestJanelaEntrada::deletionStaysNearTheRow_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("depois");  // the row the list stands on
    QTest::addColumn<QString>("peso"); // and shows
    QTest::newRow("first") << 0 << 0 << "20,00";
    QTest::newRow("middle") << 1 << 1 << "30,00";
    QTest::newRow("last") << 2 << 1 << "20,00";
}

void TestJanelaEntrada::deletionStaysNearTheRow()
{
    QFETCH(int, linha);
    QFETCH(int, depois);
    QFETCH(QString, peso);
    Ambiente amb;
    auto w = abre(amb);
    w->lista->setRecNo(linha);
    Mensagens m;
    // The two answers are consumed in order, one for each question that F6 asks.
    m.responde({QMessageBox::Yes, QMessageBox::Yes});
    tecla(w.get(), Qt::Key_F6);
    QCOMPARE(m.textos(), QStringList({"Deseja realmente deletar esta Entrada?", "Apaga?"}));
    QCOMPARE(w->lista->recordCount(), 2);
    QCOMPARE(w->lista->recNo(), depois);
    QCOMPARE(w->Edit_Peso->text(), peso);
}

void TestJanelaEntrada::cancelReadsAgainOrKeepsTheRow_data()
{
    QTest::addColumn<bool>("releAoCancelar");
    QTest::newRow("read again") << true;
    QTest::newRow("kept") << false;
}

void TestJanelaEntrada::cancelReadsAgainOrKeepsTheRow()
{
    QFETCH(bool, releAoCancelar);
    Ambiente amb;
    auto w = abre(amb, releAoCancelar);
    w->lista->setRecNo(2);
    // From row 2, F4 starts an insertion with the field emptied and focused.
    tecla(w.get(), Qt::Key_F4);
    QCOMPARE(w->modo(), Modo::Inserindo);
    QVERIFY(w->Edit_Peso->hasFocus());
    QVERIFY(w->Edit_Peso->text().isEmpty());
    // typing, F4 and F6 do nothing (no question)
    Mensagens m;
    tecla(w.get(), Qt::Key_F6);
    tecla(w.get(), Qt::Key_F4);
    QCOMPARE(m.quantas(), 0);
    QCOMPARE(w->modo(), Modo::Inserindo);

    // A fourth weight of 40 is stored after the list was read. It is counted only if F8 reads the
    // list again.
    pesa(amb.conexao(), 4, 40); // at another workstation
    tecla(w.get(), Qt::Key_F8);
    QCOMPARE(w->modo(), Modo::Navegando);
    QVERIFY(!w->Painel_Entrada->isEnabled());
    QCOMPARE(w->lista->recordCount(), releAoCancelar ? 4 : 3);
    // Reading again returns to the first row (10,00). Keeping the list stays on row 2 (30,00).
    QCOMPARE(w->lista->recNo(), releAoCancelar ? 0 : 2);
    QCOMPARE(w->Edit_Peso->text(), QString(releAoCancelar ? "10,00" : "30,00"));

    // browsing, F8 reads nothing again
    pesa(amb.conexao(), 5, 50);
    // While browsing, F8 cancels nothing, so the fifth weight stays unlisted in both rows.
    tecla(w.get(), Qt::Key_F8);
    QCOMPARE(w->lista->recordCount(), releAoCancelar ? 4 : 3);
}

QTEST_MAIN(TestJanelaEntrada)
#include "test_janelaentrada.moc"
