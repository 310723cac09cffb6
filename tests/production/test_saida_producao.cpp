// "Saida Para Produção" driven by keys: the runs of a date (packing runs
// left out), a run typed with its output lines and saved as one action,
// the stock each line may take while typed and at the save, cancelling,
// the produced items with their dialog, deleting a run, and the weight and
// yield typed into the list.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "app/frmprincipal.h"
#include "app/gradelancamento.h"
#include "db/dataset.h"
#include "production/frmescolheproduto.h"
#include "production/frmitensproduzidos.h"
#include "production/frmsaidaproducao.h"
#include "support/gui.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <functional>

using production::FrmItensProduzidos;
using production::FrmSaidaProducao;
using testsupport::Ambiente;
using testsupport::digitaNoFoco;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// Products of the tests' own, of the cheese type (2).
constexpr int kPrimario = 601;   // "P"
// Products are offered in a line's pick list by their category: primary is "P" and secondary is
// "S".
constexpr int kSecundario = 602; // "S"
// This product has a NULL category. An "R" line draws on its returned quantity: in
// newRunSavedWithItsLines, 4 returned minus 3 used leaves "0.00/1.00".
constexpr int kQueijo = 603;     // made by the runs; returned goods of it are reused ("R")
// This is guardaRun's default key. The produced-items tests expect their items to be tied to it.
constexpr int kRun = 500;        // a run stored before the window opens

db::Decimal dec(const QString &texto)
{
    // The result is dereferenced without a check, so texto must be a decimal the parser accepts,
    // written with a dot.
    return *db::Decimal::parse(texto);
}

void cadastraProdutos(db::Connection &c)
{
    const struct
    {
        int codigo;
        const char *nome;
        // All three products are of type 2. An empty category string is stored as NULL.
        const char *categoria;
    } produtos[] = {{kPrimario, "LEITE TESTE", "P"}, {kSecundario, "SAL TESTE", "S"}, {kQueijo, "QUEIJO TESTE", ""}};
    for (const auto &p : produtos)
        c.execute("insert into PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, ESTOQUE_ATUAL, QUANT_DEVOLVIDA, CATEGORIA, "
                  "CD_TIPO_FABRICADOS) values (:C, :N, 'KG', 1, 0, 0, :CAT, 2)",
                  {{"C", p.codigo}, {"N", QString::fromLatin1(p.nome)},
                   {"CAT", *p.categoria ? QVariant(QString::fromLatin1(p.categoria)) : QVariant()}});
}

void poeEstoque(db::Connection &c, int produto, const QString &estoque, const QString &devolvida = "0")
{
    // Both columns are written on every call, and devolvida defaults to "0", so each call also
    // resets the returned goods.
    c.execute("update PRODUTO set ESTOQUE_ATUAL = :E, QUANT_DEVOLVIDA = :D where CD_PRODUTO = :P",
              {{"E", dec(estoque).toVariant()}, {"D", dec(devolvida).toVariant()}, {"P", produto}});
}

// "stock/returned" of a product.
QString estoque(db::Connection &c, int produto)
{
    const db::Result r = c.execute("select ESTOQUE_ATUAL, QUANT_DEVOLVIDA from PRODUTO where CD_PRODUTO = :P",
                                   {{"P", produto}});
    // Two decimals with a dot, for example stock 20 and nothing returned gives "20.00/0.00". The
    // tests compare exactly this string.
    return db::Decimal::fromVariant(r.value("ESTOQUE_ATUAL"), 2).toString() + "/"
           + db::Decimal::fromVariant(r.value("QUANT_DEVOLVIDA"), 2).toString();
}

// A run of today stored with its lines ("P:601:8"), as another workstation
// stores it; the database takes the lines' stock.
void guardaRun(db::Connection &c, int tipo, const QStringList &linhas, int chave = kRun)
{
    // The totals are stored as 0 whatever the lines hold. Callers that need totals update PRODUCAO
    // themselves, as runsOfADateWithoutPackingRuns does.
    c.execute("insert into PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS, TOTAL_PRIMARIO, TOTAL_SECUNDARIO, "
              "TOTAL_REAPROVEITADO, TOTAL_FABRICADO, TOTAL_LANCADO) values (:K, :D, :T, 0, 0, 0, 0, 0)",
              {{"K", chave}, {"D", QDate::currentDate()}, {"T", tipo}});
    // Line keys are chave * 10 + n, so run 500 gets 5000, 5001 and so on. linhasDoBanco orders by
    // this key, so the given order is kept.
    int n = 0;
    for (const QString &l : linhas) {
        // Each entry reads "category:product:quantity", and the quantity uses a dot decimal.
        const QStringList p = l.split(':');
        c.execute("insert into SAIDA_PRODUCAO (CD_SAIDA, CD_PRODUCAO, CD_PRODUTO, CATEGORIA, QUANT) "
                  "values (:S, :K, :P, :C, :Q)",
                  {{"S", chave * 10 + n++}, {"K", chave}, {"P", p[1].toInt()}, {"C", p[0]}, {"Q", dec(p[2]).toVariant()}});
    }
}

int conta(db::Connection &c, const QString &sql)
{
    // The query must alias its count as N.
    return c.execute(sql).value("N").toInt();
}

FrmSaidaProducao *abre(Ambiente &amb)
{
    amb.menu("Saida_para_Producao");
    return app::janela<FrmSaidaProducao>();
}

void escolheTipo(FrmSaidaProducao *w, const QString &nome)
{
    QComboBox *lista = w->LKP_Tipo;
    lista->setFocus();
    const int linha = lista->findText(nome);
    QVERIFY(linha >= 0);
    lista->setCurrentIndex(linha);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to act like a
    // user's choice. The check that follows confirms the run took the type code looked up by that
    // name.
    Q_EMIT lista->activated(linha);
    QCOMPARE(w->Tb_Producao->value("CD_TIPO_FABRICADOS").toInt(), w->Tb_Tipo->lookup("NOME", nome, "CD_TIPO_FABRICADOS").toInt());
}

// Chooses the product of the current line in its pick list (a blank in
// the product column) and says what the list offered.
QStringList escolheProduto(FrmSaidaProducao *w, int produto)
{
    QStringList oferecidos;
    // Registered before Space opens the pick dialog. It records the dialog title and then each
    // offered product as NAME=DISPONIVEL with two decimals, moves to the wanted product and
    // accepts.
    testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
        oferecidos << d->windowTitle();
        db::Dataset *lista = d->grade()->dataset();
        for (int i = 0; i < lista->recordCount(); ++i)
            oferecidos << lista->value(i, "NOME").toString().trimmed() + "="
                              + db::Decimal::fromVariant(lista->value(i, "DISPONIVEL"), 2).toString();
        lista->locate("CD_PRODUTO", produto);
        d->accept();
    });
    // Space in the product column is what opens the pick list.
    w->Grid_Saida->vaiParaColuna("PRODUTO");
    tecla(w, Qt::Key_Space);
    return oferecidos;
}

// Types a line into the row being typed (a new one when none is): its
// category, its product, its quantity, and Enter at its end.
void digitaLinha(FrmSaidaProducao *w, const QString &categoria, int produto, const QString &quant)
{
    // A new line is started only when none is being edited, so a refused line that is still being
    // inserted is typed over instead of duplicated.
    if (!w->Tb_Saida->isEditing())
        w->Bt_InserirSaida->click();
    QTRY_VERIFY(w->Grid_Saida->temFoco());
    w->Grid_Saida->vaiParaColuna("CATEGORIA");
    // A new line already starts in category "P", and typing a category clears the line's product
    // and quantity, so the category is typed only when it differs.
    if (w->Tb_Saida->text("CATEGORIA").trimmed() != categoria) {
        digitaNoFoco(categoria);
        tecla(w, Qt::Key_Return);
    }
    escolheProduto(w, produto);
    QTRY_VERIFY(w->Grid_Saida->temFoco());
    // Return after the product moves the cursor to the quantity column, which the next check
    // asserts.
    tecla(w, Qt::Key_Return);
    QCOMPARE(w->Grid_Saida->campoAtual(), QString("QUANT"));
    digitaNoFoco(quant);
    tecla(w, Qt::Key_Return);
}

// Puts the cursor on a stored line's quantity and types a new one.
void alteraQuantidade(FrmSaidaProducao *w, int linha, const QString &quant)
{
    w->Grid_Saida->setFocus();
    // linha is the zero-based record number in Tb_Saida. The record is chosen before the column so
    // the typing lands on that line.
    w->Tb_Saida->setRecNo(linha);
    w->Grid_Saida->vaiParaColuna("QUANT");
    digitaNoFoco(quant);
    tecla(w, Qt::Key_Return);
}

QStringList linhasDoBanco(db::Connection &c)
{
    const db::Result r = c.execute("select CATEGORIA, CD_PRODUTO, QUANT from SAIDA_PRODUCAO order by CD_SAIDA");
    QStringList l;
    for (const auto &row : r.rows())
        l << row[0].toString() + ":" + row[1].toString() + ":" + db::Decimal::fromVariant(row[2], 2).toString();
    return l;
}

// A case of the stock shown while a run is typed: what is stored first,
// what is typed, what the window says, and the stock after the save
// ("stock/returned").
struct EstoqueAoDigitar
{
    // Stored with guardaRun as a type-2 run under kRun. When the list is empty, the test starts a
    // new run with F4 instead of editing the stored one with F5.
    QStringList guardadas;        // the run's stored lines
    // Applied after guardaRun, so these values replace whatever the stored lines took from the
    // stock.
    QString estoqueP, estoqueS;   // then the stock of 601 and 602
    // Returned quantity of kQueijo, whose own stock is set to 0.
    QString devolvidoQueijo;
    // Exact texts expected, each shown with a Warning icon and a Yes button only.
    QStringList mensagens;        // while typing
    // Expected estoque() strings after a save with F7. After a cancel with F8, the test expects
    // the values from before the window opened.
    QString depoisP, depoisS, depoisQueijo;
    // Keys typed after the run is opened and before it is saved or cancelled.
    std::function<void(FrmSaidaProducao *)> digita;
};

} // namespace

Q_DECLARE_METATYPE(EstoqueAoDigitar)

class TestSaidaProducao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsOfADateWithoutPackingRuns();
    void newRunSavedWithItsLines();
    void stockWhileTyping_data();
    void stockWhileTyping();
    void saveRefusedWhenAnotherWorkstationTookTheStock();
    void producedItemsRaiseTheirStock();
    void itemsDialogAsksBeforeGivingItemsUp();
    void butterRunYieldsBulkButterOnly();
    void deletingARunGivesEverythingBack();
    void weightAndYieldTypedInTheList();
};

void TestSaidaProducao::runsOfADateWithoutPackingRuns()
{
    Ambiente amb;
    auto &c = amb.conexao();
    cadastraProdutos(c);
    poeEstoque(c, kPrimario, "100");
    poeEstoque(c, kSecundario, "100");
    guardaRun(c, 2, {"P:601:10"}, 500);                 // cheese
    guardaRun(c, 1, {"P:601:60", "S:602:2"}, 501);      // butter made with salt
    // Product 3 is none of the tests' products. This run is excluded from the list.
    guardaRun(c, 1, {"S:3:40"}, 502);                   // a packing run
    c.execute("update PRODUCAO set TOTAL_PRIMARIO = 60, TOTAL_SECUNDARIO = 2 where CD_PRODUCAO = 501");
    c.execute("update PRODUCAO set TOTAL_SECUNDARIO = 40 where CD_PRODUCAO = 502");
    auto *w = abre(amb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Saida Para Produção"));
    QCOMPARE(w->PageControl->tabText(1), QString("Saida Produção"));
    QCOMPARE(w->Edit_Data->data(), QDate::currentDate());
    QStringList titulos;
    for (int i = 0; i < w->Grid_Consulta->modelo()->columnCount(); ++i)
        titulos << w->Grid_Consulta->modelo()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(titulos, QStringList({"PRODUTO FABRICADO", "QNT PRIMÁRIO", "QNT SECUNDÁRIO", "TOTAL FABRICADO", "PESO",
                                   "RENDIMENTO"}));
    // Only the cheese and butter runs are listed. The packing run is left out.
    QCOMPARE(w->Tb_Producao->recordCount(), 2);
    QCOMPARE(w->Tb_Producao->value(0, "PRODUTO_FABRICADO").toString(), QString("QUEIJO"));
    QCOMPARE(w->Tb_Producao->value(1, "CD_PRODUCAO").toInt(), 501);
    // Tb_Saida follows the current record of Tb_Producao: 1 line for run 500 and 2 lines for run
    // 501.
    QCOMPARE(w->Tb_Saida->recordCount(), 1); // the current run's lines
    w->Tb_Producao->setRecNo(1);
    QCOMPARE(w->Tb_Saida->recordCount(), 2);
    // The title names the product type of the current run.
    QCOMPARE(w->lb_Titulo->text(), QString("ESCOLHA OS PRODUTOS ABAIXO PARA FABRICAR - MANTEIGA"));
    QVERIFY(w->Lancar_Produtos->isEnabled());

    // another date, typed and left with Enter
    w->activateWindow();
    w->Edit_Data->editor()->setFocus();
    QTRY_VERIFY(w->Edit_Data->editor()->hasFocus());
    w->Edit_Data->setData(QDate::currentDate().addDays(-1));
    tecla(w, Qt::Key_Return);
    // An empty date disables launching products. Print, F5 and F6 each answer with a message with
    // a Yes button only, and no editing starts.
    QCOMPARE(w->Tb_Producao->recordCount(), 0);
    QVERIFY(!w->Lancar_Produtos->isEnabled());
    Mensagens m;
    w->Imprimir->click();
    tecla(w, Qt::Key_F5);
    tecla(w, Qt::Key_F6);
    QCOMPARE(m.textos(), QStringList({"Não existem dados para a impressão", "O Banco de Dados está vazio !!!",
                                      "O Banco de Dados está vazio !!!"}));
    QCOMPARE(m.vistas()[0].botoes, QMessageBox::StandardButtons(QMessageBox::Yes));
    QVERIFY(!w->editando());
}

void TestSaidaProducao::newRunSavedWithItsLines()
{
    Ambiente amb;
    auto &c = amb.conexao();
    cadastraProdutos(c);
    poeEstoque(c, kPrimario, "100");
    poeEstoque(c, kSecundario, "10");
    poeEstoque(c, kQueijo, "0", "4");
    // After the restart at 70, the saved run is asserted to get key 71.
    c.execute("alter sequence GEN_PRODUCAO restart with 70");
    auto *w = abre(amb);
    tecla(w, Qt::Key_F4);
    QVERIFY(w->editando());
    QCOMPARE(w->PageControl->currentWidget(), w->TabSheet_Manutencao);
    QVERIFY(w->LKP_Tipo->hasFocus());
    QCOMPARE(w->EDIT_DATAPRODUCAO->data(), QDate::currentDate());
    // The production date is filled with today and cannot be changed.
    QVERIFY(!w->EDIT_DATAPRODUCAO->isEnabled());
    {
        // without a type no line starts; without lines nothing is saved
        Mensagens m;
        // Inserting a line without a type and saving without lines each show a message. After the
        // type is chosen, saving without lines shows a third one and editing goes on.
        w->Bt_InserirSaida->click();
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList({"Escolha o produto a ser fabricado !!!",
                                          "Peencha os campos! (\"Produto a ser Fabricado\" | \"Saidas para producao\")"}));
        escolheTipo(w, "QUEIJO");
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.quantas(), 3);
        QVERIFY(w->editando());
    }
    QCOMPARE(w->lb_Titulo->text(), QString("ESCOLHA OS PRODUTOS ABAIXO PARA FABRICAR - QUEIJO"));
    // the pick list of a category: its products with what each has
    w->Bt_InserirSaida->click();
    QTRY_VERIFY(w->Grid_Saida->temFoco());
    // A new line starts in category P.
    QCOMPARE(w->Tb_Saida->text("CATEGORIA"), QString("P"));
    const QStringList oferecidos = escolheProduto(w, kPrimario);
    QCOMPARE(oferecidos.first(), QString("Escolha o Produto base (Primario)"));
    QVERIFY(oferecidos.contains("LEITE TESTE=100.00"));
    // Only category P products are offered. SAL TESTE belongs to category S.
    QVERIFY(!oferecidos.contains("SAL TESTE=10.00"));
    QTRY_VERIFY(w->Grid_Saida->temFoco());
    // Return moves to the quantity column, 80 is typed, and Return ends the line.
    tecla(w, Qt::Key_Return);
    digitaNoFoco("80");
    tecla(w, Qt::Key_Return);
    digitaLinha(w, "S", kSecundario, "2,5");
    // This line draws on the 4 returned cheese items.
    digitaLinha(w, "R", kQueijo, "3");
    QCOMPARE(w->lb_TotalPrimario->text(), QString("80,00"));
    QCOMPARE(w->lb_TotalSecundario->text(), QString("2,50"));
    QCOMPARE(w->lb_TotalReaproveitado->text(), QString("3,00"));
    // the list of products shows what is left for the lines
    w->Bt_InserirSaida->click();
    // 100 - 80 = 20 is offered before anything is saved.
    QVERIFY(escolheProduto(w, kPrimario).contains("LEITE TESTE=20.00"));
    QTRY_VERIFY(w->Grid_Saida->temFoco());
    // nothing is written before the save; a line without quantity is dropped
    QCOMPARE(conta(c, "select count(*) as N from SAIDA_PRODUCAO"), 0);
    QCOMPARE(estoque(c, kPrimario), QString("100.00/0.00"));
    tecla(w, Qt::Key_F7);

    QVERIFY(!w->editando());
    QVERIFY(!w->Painel_Dados->isEnabled());
    const db::Result run = c.execute("select * from PRODUCAO");
    QCOMPARE(run.rowCount(), 1);
    QCOMPARE(run.value("CD_PRODUCAO").toInt(), 71);
    QCOMPARE(run.value("CD_TIPO_FABRICADOS").toInt(), 2);
    QCOMPARE(run.value("DT_PRODUCAO").toDate(), QDate::currentDate());
    QCOMPARE(db::Decimal::fromVariant(run.value("TOTAL_PRIMARIO")), dec("80"));
    QCOMPARE(db::Decimal::fromVariant(run.value("TOTAL_SECUNDARIO")), dec("2.5"));
    QCOMPARE(db::Decimal::fromVariant(run.value("TOTAL_REAPROVEITADO")), dec("3"));
    QCOMPARE(db::Decimal::fromVariant(run.value("TOTAL_LANCADO")), dec("0"));
    QCOMPARE(linhasDoBanco(c), QStringList({"P:601:80.00", "S:602:2.50", "R:603:3.00"}));
    QCOMPARE(conta(c, "select count(*) as N from SAIDA_PRODUCAO where CD_PRODUCAO = 71"), 3);
    QCOMPARE(estoque(c, kPrimario), QString("20.00/0.00"));
    QCOMPARE(estoque(c, kSecundario), QString("7.50/0.00"));
    // 4 returned minus the 3 used leaves 1.
    QCOMPARE(estoque(c, kQueijo), QString("0.00/1.00"));
    QCOMPARE(w->Tb_Producao->value("CD_PRODUCAO").toInt(), 71);
    // After the save, the window's availability matches the stored stock.
    QCOMPARE(w->disponivel("P", kPrimario), dec("20"));
}

void TestSaidaProducao::stockWhileTyping_data()
{
    QTest::addColumn<EstoqueAoDigitar>("caso");
    QTest::addColumn<bool>("grava");
    const QString insuficiente = "Quantidade Insufuciente em estoque!\nDisponível = ";
    const QList<EstoqueAoDigitar> casos = {
        {{}, "10", "50", "0", {insuficiente + "0"}, "0.00/0.00", "50.00/0.00", "0.00/0.00",
         [](FrmSaidaProducao *w) {
             digitaLinha(w, "P", kPrimario, "10");
             digitaLinha(w, "P", kPrimario, "0,01");
             // refused: the line stays, with nothing taken
             QCOMPARE(w->Tb_Saida->state(), db::Dataset::State::Insert);
             QCOMPARE(w->Tb_Saida->decimal("QUANT"), dec("0"));
             QCOMPARE(w->Grid_Saida->campoAtual(), QString("QUANT"));
         }},
        {{"P:601:8", "S:602:1"}, "5", "50", "0", {insuficiente + "13"}, "13.00/0.00", "50.00/0.00", "0.00/0.00",
         [](FrmSaidaProducao *w) {
             alteraQuantidade(w, 0, "15");
             QCOMPARE(w->Tb_Saida->state(), db::Dataset::State::Edit);
             QCOMPARE(w->Tb_Saida->decimal("QUANT"), dec("0"));
         }},
        {{"P:601:8", "S:602:1"}, "5", "50", "0", {}, "10.00/0.00", "50.00/0.00", "0.00/0.00",
         [](FrmSaidaProducao *w) {
             alteraQuantidade(w, 0, "3");
             QCOMPARE(w->disponivel("P", kPrimario), dec("10"));
         }},
        {{"P:601:5"}, "5", "50", "0", {}, "10.00/0.00", "48.00/0.00", "0.00/0.00",
         [](FrmSaidaProducao *w) {
             // another category empties the line: the cream goes back
             w->Grid_Saida->setFocus();
             w->Grid_Saida->vaiParaColuna("CATEGORIA");
             digitaNoFoco("S");
             tecla(w, Qt::Key_Return);
             QVERIFY(w->Tb_Saida->isNull("CD_PRODUTO"));
             QVERIFY(w->Tb_Saida->isNull("QUANT"));
             QCOMPARE(w->disponivel("P", kPrimario), dec("10"));
             digitaLinha(w, "S", kSecundario, "2");
         }},
        {{}, "10", "50", "4", {insuficiente + "4"}, "10.00/0.00", "50.00/0.00", "0.00/1.00",
         [](FrmSaidaProducao *w) {
             digitaLinha(w, "R", kQueijo, "5");
             alteraQuantidade(w, 0, "3");
         }},
    };
    const char *nomes[] = {"10 of 10, then 0,01", "8 raised to 15 with 5 in stock", "8 lowered to 3",
                           "category P to S", "returned goods"};
    // Each case runs twice, once saved with F7 and once cancelled with F8.
    for (int i = 0; i < 5; ++i) {
        QTest::newRow(qPrintable(QString("%1, saved").arg(nomes[i]))) << casos[i] << true;
        QTest::newRow(qPrintable(QString("%1, cancelled").arg(nomes[i]))) << casos[i] << false;
    }
}

void TestSaidaProducao::stockWhileTyping()
{
    QFETCH(EstoqueAoDigitar, caso);
    QFETCH(bool, grava);
    Ambiente amb;
    auto &c = amb.conexao();
    cadastraProdutos(c);
    const EstoqueAoDigitar &k = caso;
    if (!k.guardadas.isEmpty())
        guardaRun(c, 2, k.guardadas);
    // The stock is set after guardaRun so the case decides the starting stock regardless of what
    // the stored lines took.
    poeEstoque(c, kPrimario, k.estoqueP);
    poeEstoque(c, kSecundario, k.estoqueS);
    poeEstoque(c, kQueijo, "0", k.devolvidoQueijo);
    // Snapshot used to check that a cancel changes nothing.
    const QString antesP = estoque(c, kPrimario), antesS = estoque(c, kSecundario), antesQ = estoque(c, kQueijo);
    auto *w = abre(amb);
    Mensagens m;
    // F4 starts a new run, which needs a type before lines can be typed. F5 edits the stored run,
    // which is the current one.
    if (k.guardadas.isEmpty()) {
        tecla(w, Qt::Key_F4);
        escolheTipo(w, "QUEIJO");
    } else {
        tecla(w, Qt::Key_F5);
        QVERIFY(w->editando());
    }
    k.digita(w);
    QCOMPARE(m.textos(), k.mensagens);
    for (const auto &v : m.vistas()) {
        QCOMPARE(v.icone, QMessageBox::Warning);
        QCOMPARE(v.botoes, QMessageBox::StandardButtons(QMessageBox::Yes));
    }
    // nothing of it is in the database before the save
    QCOMPARE(estoque(c, kPrimario), antesP);
    tecla(w, grava ? Qt::Key_F7 : Qt::Key_F8);
    // Saving or cancelling must not show any further message.
    QCOMPARE(m.quantas(), k.mensagens.size());
    QVERIFY(!w->editando());
    QCOMPARE(estoque(c, kPrimario), grava ? k.depoisP : antesP);
    QCOMPARE(estoque(c, kSecundario), grava ? k.depoisS : antesS);
    QCOMPARE(estoque(c, kQueijo), grava ? k.depoisQueijo : antesQ);
    // the window counts on the stock as it is now
    QCOMPARE(w->disponivel("P", kPrimario), dec(estoque(c, kPrimario).section('/', 0, 0)));
}

void TestSaidaProducao::saveRefusedWhenAnotherWorkstationTookTheStock()
{
    Ambiente amb;
    auto &c = amb.conexao();
    cadastraProdutos(c);
    poeEstoque(c, kPrimario, "10");
    auto *w = abre(amb);
    tecla(w, Qt::Key_F4);
    escolheTipo(w, "QUEIJO");
    digitaLinha(w, "P", kPrimario, "8");
    // another workstation takes 5 meanwhile
    amb.outraConexao()->execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL - 5 where CD_PRODUTO = :P",
                                {{"P", kPrimario}});
    Mensagens m;
    tecla(w, Qt::Key_F7);
    // The check at save time also names the product, after the available quantity.
    QCOMPARE(m.textos(), QStringList({"Quantidade Insufuciente em estoque!\nDisponível = 5\nLEITE TESTE"}));
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    QVERIFY(w->editando()); // the run stays as typed
    // Nothing is written in part: no run, no lines, and only the other workstation's change to the
    // stock.
    QCOMPARE(conta(c, "select count(*) as N from PRODUCAO"), 0);
    QCOMPARE(conta(c, "select count(*) as N from SAIDA_PRODUCAO"), 0);
    QCOMPARE(estoque(c, kPrimario), QString("5.00/0.00"));
    // lowered to what there is, it is saved
    alteraQuantidade(w, 0, "5");
    tecla(w, Qt::Key_F7);
    // Still one message: the second save went through without a word.
    QCOMPARE(m.quantas(), 1);
    QVERIFY(!w->editando());
    QCOMPARE(linhasDoBanco(c), QStringList({"P:601:5.00"}));
    QCOMPARE(estoque(c, kPrimario), QString("0.00/0.00"));
}

void TestSaidaProducao::producedItemsRaiseTheirStock()
{
    Ambiente amb;
    auto &c = amb.conexao();
    cadastraProdutos(c);
    poeEstoque(c, kPrimario, "100");
    guardaRun(c, 2, {"P:601:40"});
    // Set after guardaRun. The 2 in stock plus the 12.5 produced gives the 14.50 checked at the
    // end.
    poeEstoque(c, kQueijo, "2");
    auto *w = abre(amb);
    int tipoNoEscolhedor = 0;
    // The items dialog is modal, so its handler is registered before the action is triggered.
    testsupport::quandoAbrir<FrmItensProduzidos>([&](FrmItensProduzidos *d) {
        QCOMPARE(d->windowTitle(), QString("Itens Produzidos"));
        QCOMPARE(d->lb_Produto->text(), QString("QUEIJO"));
        QCOMPARE(d->lb_Data->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        QTRY_VERIFY(d->Grid_Itens->temFoco());
        QCOMPARE(w->Tb_Itens->state(), db::Dataset::State::Insert); // an item started
        testsupport::quandoAbrir<production::FrmEscolheProduto>([&](production::FrmEscolheProduto *e) {
            // The chooser is filtered by the run's type parameter, which must be 2, the type of
            // the stored cheese run.
            tipoNoEscolhedor = e->Q_Produto->param("PCD_TIPO_FABRICADOS").toInt();
            e->Q_Produto->locate("CD_PRODUTO", kQueijo);
            e->Bt_OK->click();
        });
        // Space in the items grid opens the product chooser.
        tecla(d, Qt::Key_Space);
        QTRY_VERIFY(d->Grid_Itens->temFoco());
        tecla(d, Qt::Key_Return);
        digitaNoFoco("12,5");
        tecla(d, Qt::Key_Return);
        QCOMPARE(d->lb_Total->text(), QString("12,50"));
        // nothing written before "OK"
        QCOMPARE(conta(c, "select count(*) as N from ITENS_PRODUCAO"), 0);
        d->OK->click();
    });
    w->Lancar_Produtos->trigger();
    QCOMPARE(tipoNoEscolhedor, 2);
    const db::Result item = c.execute("select * from ITENS_PRODUCAO");
    QCOMPARE(item.rowCount(), 1);
    QCOMPARE(item.value("CD_PRODUCAO").toInt(), kRun);
    QCOMPARE(item.value("CD_PRODUTO").toInt(), kQueijo);
    QCOMPARE(db::Decimal::fromVariant(item.value("QUANTIDADE")), dec("12.5"));
    // The run's TOTAL_LANCADO becomes the sum of its items.
    QCOMPARE(db::Decimal::fromVariant(c.execute("select TOTAL_LANCADO from PRODUCAO").value("TOTAL_LANCADO")),
             dec("12.5"));
    QCOMPARE(estoque(c, kQueijo), QString("14.50/0.00"));
    QVERIFY(!w->editando());
    QCOMPARE(w->Tb_Producao->decimal("TOTAL_LANCADO"), dec("12.5"));
}

void TestSaidaProducao::itemsDialogAsksBeforeGivingItemsUp()
{
    Ambiente amb;
    auto &c = amb.conexao();
    cadastraProdutos(c);
    poeEstoque(c, kPrimario, "100");
    guardaRun(c, 2, {"P:601:40"});
    auto *w = abre(amb);
    bool aberta = false;
    // First opening: with nothing typed, closing asks no question.
    testsupport::quandoAbrir<FrmItensProduzidos>([&](FrmItensProduzidos *d) {
        QTRY_VERIFY(d->Grid_Itens->temFoco());
        // nothing typed: it closes without a word
        Mensagens m;
        d->close();
        QCOMPARE(m.quantas(), 0);
    });
    w->Lancar_Produtos->trigger();
    testsupport::quandoAbrir<FrmItensProduzidos>([&](FrmItensProduzidos *d) {
        QTRY_VERIFY(d->Grid_Itens->temFoco());
        w->Tb_Itens->setValue("CD_PRODUTO", kQueijo);
        w->Tb_Itens->setValue("QUANTIDADE", 7);
        Mensagens m;
        // Answers are queued in order: No to the first close, Yes to the second.
        m.responde({QMessageBox::No, QMessageBox::Yes});
        d->close();
        // Read right after the answer No, which must keep the dialog open.
        aberta = d->isVisible();
        QCOMPARE(m.textos(), QStringList({app::FormCadastro::perguntaCancelamento()}));
        d->close();
        QCOMPARE(m.quantas(), 2);
    });
    w->Lancar_Produtos->trigger();
    // The answer Yes gave the item up: nothing was written and no data set is left with pending
    // changes.
    QVERIFY(aberta); // No kept it open
    QCOMPARE(conta(c, "select count(*) as N from ITENS_PRODUCAO"), 0);
    QVERIFY(!w->Tb_Itens->hasPendingChanges());
    QVERIFY(!w->Tb_Producao->hasPendingChanges());
    QVERIFY(!w->editando());
}

void TestSaidaProducao::butterRunYieldsBulkButterOnly()
{
    Ambiente amb;
    auto &c = amb.conexao();
    cadastraProdutos(c);
    poeEstoque(c, kPrimario, "100");
    guardaRun(c, 1, {"P:601:40"}); // butter (the demo's CDTIPOMANT 1, bulk butter 3)
    auto *w = abre(amb);
    QStringList oferecidos;
    testsupport::quandoAbrir<FrmItensProduzidos>([&](FrmItensProduzidos *d) {
        QTRY_VERIFY(d->Grid_Itens->temFoco());
        testsupport::quandoAbrir<production::FrmEscolheProduto>([&](production::FrmEscolheProduto *e) {
            for (int i = 0; i < e->Q_Produto->recordCount(); ++i)
                oferecidos << e->Q_Produto->value(i, "CD_PRODUTO").toString();
            // Bt_Sair closes the chooser without picking anything. Only the offered codes matter
            // here.
            e->Bt_Sair->click();
        });
        tecla(d, Qt::Key_Space);
        d->close();
    });
    w->Lancar_Produtos->trigger();
    // The butter run's chooser offers exactly one product.
    QCOMPARE(oferecidos, QStringList({"3"}));
    w->close();
    // The test waits until the window is gone, so the next abre creates a fresh window that reads
    // the changed configuration.
    QTRY_VERIFY(!app::janela<FrmSaidaProducao>());

    // without the bulk-butter product configured the window still opens;
    // the chooser of a butter run names what is missing
    c.execute("update CONFIGURACAO set CDMANTEIGAGR = null");
    w = abre(amb);
    QVERIFY(w);
    QStringList textos;
    testsupport::quandoAbrir<FrmItensProduzidos>([&](FrmItensProduzidos *d) {
        QTRY_VERIFY(d->Grid_Itens->temFoco());
        Mensagens m;
        tecla(d, Qt::Key_Space);
        textos = m.textos();
        d->close();
    });
    w->Lancar_Produtos->trigger();
    // The message is built by textoFaltaConfiguracao and quotes the missing setting's label.
    QCOMPARE(textos, QStringList({production::textoFaltaConfiguracao("CODIGO MANTEIGA GRANEL")}));
    QVERIFY(textos.first().contains("\"CODIGO MANTEIGA GRANEL\""));
}

void TestSaidaProducao::deletingARunGivesEverythingBack()
{
    Ambiente amb;
    auto &c = amb.conexao();
    cadastraProdutos(c);
    poeEstoque(c, kPrimario, "100");
    poeEstoque(c, kSecundario, "10");
    guardaRun(c, 2, {"P:601:40", "S:602:1"});
    // The item is inserted directly. The check that follows shows the database raising the cheese
    // stock to 6.
    c.execute("insert into ITENS_PRODUCAO (CD_ITENSPRODUZIDOS, CD_PRODUCAO, CD_PRODUTO, QUANTIDADE) values (1, :K, :P, 6)",
              {{"K", kRun}, {"P", kQueijo}});
    QCOMPARE(estoque(c, kQueijo), QString("6.00/0.00"));
    auto *w = abre(amb);
    // Both passes ask both questions because the run already has produced items. Only the pass
    // that answers Yes the second time deletes the run.
    for (const bool apaga : {false, true}) {
        Mensagens m;
        m.responde({QMessageBox::Yes, apaga ? QMessageBox::Yes : QMessageBox::No});
        tecla(w, Qt::Key_F6);
        QCOMPARE(m.textos(), QStringList({"Deseja realmente deletar o registro ?",
                                          "JÁ EXISTE PRODUÇÃO LANÇADA PARA ESTA SAIDA! Deseja realmente deletar?"}));
        QCOMPARE(conta(c, "select count(*) as N from PRODUCAO"), apaga ? 0 : 1);
    }
    // Deleting the run removes its lines and items and restores the stock: 601 returns to 100 and
    // 602 to 10, and the cheese loses the 6 it gained.
    QCOMPARE(conta(c, "select count(*) as N from SAIDA_PRODUCAO"), 0);
    QCOMPARE(conta(c, "select count(*) as N from ITENS_PRODUCAO"), 0);
    QCOMPARE(estoque(c, kPrimario), QString("100.00/0.00"));
    QCOMPARE(estoque(c, kSecundario), QString("10.00/0.00"));
    QCOMPARE(estoque(c, kQueijo), QString("0.00/0.00"));
    QVERIFY(w->Tb_Producao->isEmpty());
}

void TestSaidaProducao::weightAndYieldTypedInTheList()
{
    Ambiente amb;
    auto &c = amb.conexao();
    cadastraProdutos(c);
    poeEstoque(c, kPrimario, "100");
    guardaRun(c, 2, {"P:601:40"});
    auto *w = abre(amb);
    w->Grid_Consulta->setFocus();
    // Weight and yield are typed straight into the consultation grid. Each Return writes the value
    // to PRODUCAO without starting edit mode.
    w->Grid_Consulta->vaiParaColuna("PESO");
    digitaNoFoco("12,5");
    tecla(w, Qt::Key_Return);
    w->Grid_Consulta->vaiParaColuna("RENDIMENTO");
    digitaNoFoco("8");
    tecla(w, Qt::Key_Return);
    const db::Result r = c.execute("select PESO, RENDIMENTO from PRODUCAO");
    QCOMPARE(db::Decimal::fromVariant(r.value("PESO")), dec("12.5"));
    QCOMPARE(db::Decimal::fromVariant(r.value("RENDIMENTO")), dec("8"));
    QVERIFY(!w->editando());
    QVERIFY(!w->Tb_Producao->hasPendingChanges());
}

QTEST_MAIN(TestSaidaProducao)
#include "test_saida_producao.moc"
