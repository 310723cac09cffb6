// The line-entry grid driven by keys and clicks over a scratch table of its
// own: Enter across the typed columns, new rows, blank rows dropped,
// refusals keeping the row and the cursor, leaving the grid and the window,
// the chooser column's selection dialog, rows recorded as the cursor leaves
// them, and a grid that only edits the rows it has.

#include "app/campos.h"
#include "app/gradelancamento.h"
#include "db/dataset.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using app::GradeLancamento;
using testsupport::Mensagens;
using testsupport::digitaLinha;
using testsupport::digitaNoFoco;
using testsupport::tecla;

namespace {

const QString kNegativa = QStringLiteral("Quantidade negativa!");
const QString kRepetido = QStringLiteral("Nome repetido!");
const QString kSalva = QStringLiteral(" Salva Ultimas Alterações ?");

// The action of the scratch window: a line stored or altered in one
// transaction; a name used by another line is refused, a quantity of zero
// is not stored.
int gravaLinha(db::Transaction &tx, int chave, const db::Dataset &linha)
{
    const db::Result repetido = tx.execute(
        "select count(*) as N from LINHA_TESTE where NOME = :N and CD_LINHA <> :K",
        {{"N", linha.value("NOME")}, {"K", chave}});
    if (repetido.value("N").toInt() > 0)
        throw app::Recusa(kRepetido, "NOME");
    const db::Params valores = {{"N", linha.value("NOME")},
                                {"D", linha.value("DIA")},
                                {"P", linha.value("CD_PRODUTO")},
                                {"Q", linha.value("QUANT")},
                                {"K", chave}};
    if (chave > 0) {
        tx.execute("update LINHA_TESTE set NOME = :N, DIA = :D, CD_PRODUTO = :P, QUANT = :Q where CD_LINHA = :K",
                   valores);
        return chave;
    }
    const int nova = tx.execute("select coalesce(max(CD_LINHA), 0) + 1 as K from LINHA_TESTE").value("K").toInt();
    db::Params comChave = valores;
    comChave.back().value = nova;
    tx.execute("insert into LINHA_TESTE (CD_LINHA, NOME, DIA, CD_PRODUTO, QUANT) values (:K, :N, :D, :P, :Q)",
               comChave);
    return nova;
}

// A window with one line grid over the scratch table and a field to leave
// the grid for.
class JanelaLinhas : public app::Janela
{
    Q_OBJECT

public:
    explicit JanelaLinhas(db::Connection *c)
    {
        setObjectName("JanelaLinhas");
        Tb_produto = new db::Dataset(c, "SELECT CD_PRODUTO, NOME, UNIDADE FROM PRODUTO ORDER BY NOME", this);
        Tb_linha = new db::Dataset(c, "SELECT * FROM LINHA_TESTE ORDER BY CD_LINHA", this);
        Tb_linha->addLookupField("PRODUTO", "CD_PRODUTO", Tb_produto, "CD_PRODUTO", "NOME");
        Tb_linha->addLookupField("UNIDADE", "CD_PRODUTO", Tb_produto, "CD_PRODUTO", "UNIDADE");
        Tb_linha->model()->setColumns({{"NOME", "NOME", 20},
                                       {"DIA", "DIA", 10},
                                       {"PRODUTO", "PRODUTO", 20},
                                       {"UNIDADE", "UNIDADE", 4},
                                       {"QUANT", "QUANT", 10}});
        auto *l = new QVBoxLayout(this);
        Outro = new QLineEdit(this);
        Outro->setObjectName("Outro");
        l->addWidget(Outro);
        Grid_Linhas = new GradeLancamento(this);
        Grid_Linhas->setObjectName("Grid_Linhas");
        Grid_Linhas->setDataset(Tb_linha);
        Grid_Linhas->setSelectionBehavior(QAbstractItemView::SelectItems);
        l->addWidget(Grid_Linhas);
        using Coluna = GradeLancamento::Coluna;
        Grid_Linhas->setColunas({Coluna::texto("NOME"), Coluna::data("DIA"),
                                 Coluna::escolha("PRODUTO", "CD_PRODUTO", Tb_produto, "CD_PRODUTO",
                                                 "Escolha o Produto", {{"NOME", "NOME"}, {"UNIDADE", "UNIDADE"}}),
                                 Coluna::decimal("QUANT", 3)});
        Grid_Linhas->linhaCompleta = [](const db::Dataset &linha) {
            return !linha.text("NOME").isEmpty() && !linha.isNull("QUANT");
        };
        Grid_Linhas->recusaLinha = [](const db::Dataset &linha) -> std::optional<app::Recusa> {
            if (linha.decimal("QUANT").isNegative())
                return app::Recusa(kNegativa, "QUANT");
            return std::nullopt;
        };
        Grid_Linhas->gravaLinha = [c](db::Dataset &linha) {
            if (!linha.isNull("QUANT") && linha.decimal("QUANT").isZero())
                return false;
            const int chave = linha.state() == db::Dataset::State::Insert ? 0 : linha.value("CD_LINHA").toInt();
            linha.setValue("CD_LINHA", c->transaction([&](db::Transaction &tx) { return gravaLinha(tx, chave, linha); }));
            return true;
        };
        Grid_Linhas->depoisDeGravar = [this](bool gravada) { depois << gravada; };
        Tb_produto->open();
        Tb_linha->open();
        resize(700, 400);
    }

    db::Dataset *Tb_produto;
    db::Dataset *Tb_linha;
    QLineEdit *Outro;
    GradeLancamento *Grid_Linhas;
    QList<bool> depois; // what depoisDeGravar was told, in order
};

// "name|day|product|quantity" of every stored line.
QStringList linhas(db::Connection &c)
{
    const db::Result r = c.execute("select * from LINHA_TESTE order by CD_LINHA");
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
        l << QStringLiteral("%1|%2|%3|%4")
                 .arg(r.value(i, "NOME").toString(), r.value(i, "DIA").toDate().toString("dd/MM/yyyy"),
                      r.value(i, "CD_PRODUTO").toString(),
                      db::Decimal::fromVariant(r.value(i, "QUANT"), 3).toString());
    return l;
}

QString celula(GradeLancamento *g, int linha, const QString &campo)
{
    auto *m = g->modelo();
    return m->data(m->index(linha, m->columnOf(campo)), Qt::DisplayRole).toString();
}

} // namespace

class TestGradeLancamento : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void enterWalksTheTypedColumnsAndStartsRows();
    void blankRowsGoWithoutAWord();
    void refusalsKeepTheRowAndTheCursor_data();
    void refusalsKeepTheRowAndTheCursor();
    void rowNotStoredIsWithdrawn();
    void leavingTheGridAsks_data();
    void leavingTheGridAsks();
    void leavingTheWindowAsksOnce();
    void chooserColumnOpensTheSelectionDialog();
    void leavingARowRecordsIt();
    void newRowsAtTheTop();
    void aGridThatNeverAddsRows();

private:
    // A window over a fresh scratch table, shown, the grid with the focus.
    JanelaLinhas *abre(const QStringList &guardadas = {});

    std::unique_ptr<db::Connection> m_conexao;
    QPointer<JanelaLinhas> m_janela;
};

void TestGradeLancamento::init()
{
    m_conexao = testsupport::freshDatabase(true);
    m_conexao->executeImmediate("create table LINHA_TESTE (CD_LINHA integer not null primary key, NOME varchar(20), "
                                "DIA date, CD_PRODUTO integer, QUANT numeric(15,3))");
}

void TestGradeLancamento::cleanup()
{
    if (m_janela) {
        Mensagens m;
        m.responde({QMessageBox::Yes, QMessageBox::Yes});
        delete m_janela.data();
    }
    m_conexao.reset();
}

JanelaLinhas *TestGradeLancamento::abre(const QStringList &guardadas)
{
    for (int i = 0; i < guardadas.size(); ++i)
        m_conexao->execute("insert into LINHA_TESTE (CD_LINHA, NOME, QUANT) values (:K, :N, 1)",
                           {{"K", i + 1}, {"N", guardadas[i]}});
    m_janela = new JanelaLinhas(m_conexao.get());
    m_janela->show();
    m_janela->activateWindow();
    if (!QTest::qWaitForWindowActive(m_janela))
        qWarning("the window did not become active");
    m_janela->Grid_Linhas->setFocus();
    return m_janela;
}

void TestGradeLancamento::enterWalksTheTypedColumnsAndStartsRows()
{
    auto *w = abre();
    auto *g = w->Grid_Linhas;
    Mensagens msg;
    tecla(w, Qt::Key_Return); // an empty grid starts a row
    QCOMPARE(w->Tb_linha->state(), db::Dataset::State::Insert);
    QCOMPARE(g->campoAtual(), QString("NOME"));
    digitaNoFoco("queijo minas");
    tecla(w, Qt::Key_Return);
    QCOMPARE(g->campoAtual(), QString("DIA"));
    QCOMPARE(w->Tb_linha->text("NOME"), QString("QUEIJO MINAS"));
    digitaNoFoco("010324");
    tecla(w, Qt::Key_Return);
    QCOMPARE(w->Tb_linha->value("DIA").toDate(), QDate(2024, 3, 1));
    QCOMPARE(g->campoAtual(), QString("PRODUTO"));
    tecla(w, Qt::Key_Return); // the chooser left alone; UNIDADE is not typed
    QCOMPARE(g->campoAtual(), QString("QUANT"));
    // an incomplete row goes back to its first column, recording nothing
    tecla(w, Qt::Key_Return);
    QCOMPARE(g->campoAtual(), QString("NOME"));
    QCOMPARE(linhas(*m_conexao), QStringList());
    // from a column not typed, Enter goes to the next typed one
    g->vaiParaColuna("UNIDADE");
    tecla(w, Qt::Key_Return);
    QCOMPARE(g->campoAtual(), QString("QUANT"));
    digitaNoFoco("1.5");
    tecla(w, Qt::Key_Return);
    // recorded by the action, kept in the list as stored, a new row at the end
    QCOMPARE(linhas(*m_conexao), QStringList({"QUEIJO MINAS|01/03/2024||1.500"}));
    QCOMPARE(w->Tb_linha->recordCount(), 2);
    QCOMPARE(w->Tb_linha->value(0, "CD_LINHA").toInt(), 1);
    QCOMPARE(celula(g, 0, "QUANT"), QString("1,500"));
    QCOMPARE(w->Tb_linha->changeCount(), 0);
    QCOMPARE(w->Tb_linha->recNo(), 1);
    QCOMPARE(w->Tb_linha->state(), db::Dataset::State::Insert);
    QCOMPARE(g->currentIndex().row(), 1);
    QCOMPARE(g->campoAtual(), QString("NOME"));
    QCOMPARE(w->depois, QList<bool>({true}));
    // typing on a stored row alters it
    tecla(w, Qt::Key_Up);
    QCOMPARE(w->Tb_linha->recordCount(), 1); // the untouched new row went
    g->vaiParaColuna("QUANT");
    digitaNoFoco("2");
    tecla(w, Qt::Key_Return);
    QCOMPARE(linhas(*m_conexao), QStringList({"QUEIJO MINAS|01/03/2024||2.000"}));
    QCOMPARE(w->Tb_linha->recordCount(), 2);
    QCOMPARE(msg.quantas(), 0);
}

void TestGradeLancamento::blankRowsGoWithoutAWord()
{
    auto *w = abre({"GUARDADA"});
    Mensagens msg;
    tecla(w, Qt::Key_Insert);
    tecla(w, Qt::Key_Insert); // the untouched row makes way for the next
    QCOMPARE(w->Tb_linha->recordCount(), 2);
    tecla(w, Qt::Key_Return); // walked across, still untouched
    tecla(w, Qt::Key_Return);
    w->Outro->setFocus();
    QTRY_COMPARE(w->Tb_linha->state(), db::Dataset::State::Browse);
    QCOMPARE(w->Tb_linha->recordCount(), 1);
    // closing the window with one asks nothing either
    w->Grid_Linhas->setFocus();
    tecla(w, Qt::Key_Insert);
    QVERIFY(GradeLancamento::abandona({w->Grid_Linhas}));
    QCOMPARE(w->Tb_linha->recordCount(), 1);
    QTest::qWait(20);
    QCOMPARE(msg.quantas(), 0);
    QCOMPARE(linhas(*m_conexao), QStringList({"GUARDADA|||1.000"}));
    QCOMPARE(w->depois, QList<bool>());
}

void TestGradeLancamento::refusalsKeepTheRowAndTheCursor_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("quant");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("campo");
    QTest::newRow("refused before writing") << "nova" << "-2" << kNegativa << "QUANT";
    QTest::newRow("refused by the action") << "guardada" << "3" << kRepetido << "NOME";
}

void TestGradeLancamento::refusalsKeepTheRowAndTheCursor()
{
    QFETCH(QString, nome);
    QFETCH(QString, quant);
    QFETCH(QString, texto);
    QFETCH(QString, campo);
    auto *w = abre({"GUARDADA"});
    auto *g = w->Grid_Linhas;
    tecla(w, Qt::Key_Insert);
    digitaNoFoco(nome);
    g->vaiParaColuna("QUANT");
    digitaNoFoco(quant);
    Mensagens msg;
    tecla(w, Qt::Key_Return);
    QCOMPARE(msg.textos(), QStringList({texto}));
    QCOMPARE(msg.vistas()[0].icone, QMessageBox::Information);
    QCOMPARE(w->Tb_linha->state(), db::Dataset::State::Insert);
    QCOMPARE(w->Tb_linha->text("NOME"), nome.toUpper());
    QCOMPARE(g->campoAtual(), campo);
    QCOMPARE(w->Tb_linha->recordCount(), 2);
    // the arrow keys and a click on another row are held back as well
    tecla(w, Qt::Key_Up);
    QCOMPARE(w->Tb_linha->recNo(), 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->modelo()->index(0, 0)).center());
    QCOMPARE(w->Tb_linha->recNo(), 1);
    QCOMPARE(msg.quantas(), 3);
    QCOMPARE(linhas(*m_conexao), QStringList({"GUARDADA|||1.000"}));
    QCOMPARE(w->depois, QList<bool>());
}

void TestGradeLancamento::rowNotStoredIsWithdrawn()
{
    // the action stores no line of quantity zero: a new one goes, an
    // altered one shows what it held
    auto *w = abre({"GUARDADA"});
    auto *g = w->Grid_Linhas;
    Mensagens msg;
    g->vaiParaColuna("QUANT");
    digitaNoFoco("0");
    tecla(w, Qt::Key_Return);
    QCOMPARE(db::Decimal::fromVariant(w->Tb_linha->value(0, "QUANT"), 3), db::Decimal(1000, 3));
    QCOMPARE(w->Tb_linha->state(), db::Dataset::State::Insert); // and a new row started
    digitaNoFoco("nova");
    g->vaiParaColuna("QUANT");
    digitaNoFoco("0");
    tecla(w, Qt::Key_Return);
    QCOMPARE(w->Tb_linha->recordCount(), 2); // the one started after it
    QCOMPARE(w->Tb_linha->value(0, "NOME").toString(), QString("GUARDADA"));
    QCOMPARE(w->depois, QList<bool>({false, false}));
    QCOMPARE(linhas(*m_conexao), QStringList({"GUARDADA|||1.000"}));
    QCOMPARE(msg.quantas(), 0);
}

void TestGradeLancamento::leavingTheGridAsks_data()
{
    QTest::addColumn<QString>("pergunta");
    QTest::addColumn<bool>("sim");
    QTest::newRow("yes records") << kSalva << true;
    QTest::newRow("no discards") << kSalva << false;
    QTest::newRow("no question: recorded") << QString() << true;
}

void TestGradeLancamento::leavingTheGridAsks()
{
    QFETCH(QString, pergunta);
    QFETCH(bool, sim);
    auto *w = abre();
    w->Grid_Linhas->opcoes.perguntaAoSair = pergunta;
    tecla(w, Qt::Key_Return);
    digitaNoFoco("deixada");
    Mensagens msg;
    msg.responde(sim ? QMessageBox::Yes : QMessageBox::No);
    w->Outro->setFocus(); // the typed text goes with the cell
    QTRY_COMPARE(w->Tb_linha->state(), db::Dataset::State::Browse);
    QCOMPARE(msg.textos(), pergunta.isEmpty() ? QStringList() : QStringList({pergunta}));
    if (!pergunta.isEmpty())
        QCOMPARE(msg.vistas()[0].icone, QMessageBox::Information);
    QCOMPARE(linhas(*m_conexao), sim ? QStringList({"DEIXADA|||0.000"}) : QStringList());
    QCOMPARE(w->Tb_linha->recordCount(), sim ? 1 : 0);
    if (sim)
        QTRY_VERIFY(w->Outro->hasFocus());
    else
        QTRY_VERIFY(w->Grid_Linhas->temFoco()); // back to the grid
    QTest::qWait(20);
    QCOMPARE(msg.quantas(), pergunta.isEmpty() ? 0 : 1);
}

void TestGradeLancamento::leavingTheWindowAsksOnce()
{
    auto *w = abre();
    tecla(w, Qt::Key_Return);
    digitaNoFoco("pendente");
    for (bool sim : {false, true}) {
        Mensagens msg;
        msg.responde(sim ? QMessageBox::Yes : QMessageBox::No);
        QCOMPARE(GradeLancamento::abandona({w->Grid_Linhas}), sim);
        QCOMPARE(msg.textos(), QStringList({"Os dados estão sendo alterados no momento !\n"
                                            "Deseja realmente cancelar as alterações feitas ?"}));
        QCOMPARE(w->Tb_linha->isEditing(), !sim);
    }
    QCOMPARE(w->Tb_linha->recordCount(), 0);
    QCOMPARE(linhas(*m_conexao), QStringList());
}

void TestGradeLancamento::chooserColumnOpensTheSelectionDialog()
{
    auto *w = abre();
    auto *g = w->Grid_Linhas;
    QStringList vistos;
    testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
        vistos << d->windowTitle();
        testsupport::digita(d->busca(), "man");
        vistos << d->grade()->dataset()->text("NOME");
        d->accept();
    });
    // a blank on an empty grid: a row, and the chooser on its first column
    g->setColunas({g->colunas()[2], g->colunas()[0], g->colunas()[3]});
    tecla(w, Qt::Key_Space);
    QCOMPARE(vistos.size(), 2);
    QCOMPARE(vistos[0], QString("Escolha o Produto"));
    QVERIFY(vistos[1].startsWith("MANTEIGA"));
    const QVariant escolhido = w->Tb_produto->lookup("NOME", vistos[1], "CD_PRODUTO");
    QCOMPARE(w->Tb_linha->value("CD_PRODUTO"), escolhido);
    QCOMPARE(celula(g, 0, "PRODUTO"), vistos[1]);
    QCOMPARE(celula(g, 0, "UNIDADE"), w->Tb_produto->lookup("NOME", vistos[1], "UNIDADE").toString());
    QTRY_VERIFY(g->temFoco());
    // letters are not typed into it; F2 opens it on the product chosen, and
    // leaving it changes nothing
    digitaNoFoco("abc");
    QVERIFY(!g->indexWidget(g->currentIndex()));
    QVariant mostrado;
    testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
        mostrado = d->grade()->dataset()->value("CD_PRODUTO");
        d->reject();
    });
    tecla(w, Qt::Key_F2);
    QCOMPARE(mostrado, escolhido);
    QCOMPARE(w->Tb_linha->value("CD_PRODUTO"), escolhido);
    QTRY_VERIFY(g->temFoco());
    // the row goes on to be typed and recorded with its product
    tecla(w, Qt::Key_Return);
    digitaLinha(w, {"com produto", "4"});
    QCOMPARE(linhas(*m_conexao), QStringList({"COM PRODUTO||" + escolhido.toString() + "|4.000"}));
}

void TestGradeLancamento::leavingARowRecordsIt()
{
    auto *w = abre({"PRIMEIRA", "SEGUNDA", "TERCEIRA"});
    auto *g = w->Grid_Linhas;
    Mensagens msg;
    // a click on another row
    g->vaiParaColuna("QUANT");
    digitaNoFoco("5");
    QVERIFY(g->indexWidget(g->currentIndex())); // the cell is still open
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->modelo()->index(2, 0)).center());
    QCOMPARE(w->Tb_linha->state(), db::Dataset::State::Browse);
    QCOMPARE(w->Tb_linha->recNo(), 2);
    QCOMPARE(g->currentIndex().row(), 2);
    // the arrow keys
    g->vaiParaColuna("QUANT");
    digitaNoFoco("7");
    tecla(w, Qt::Key_Up);
    QCOMPARE(w->Tb_linha->state(), db::Dataset::State::Browse);
    QCOMPARE(w->Tb_linha->recNo(), 1);
    QCOMPARE(linhas(*m_conexao), QStringList({"PRIMEIRA|||5.000", "SEGUNDA|||1.000", "TERCEIRA|||7.000"}));
    QCOMPARE(w->depois, QList<bool>({true, true}));
    // the dataset moved by the window: recorded all the same, and the
    // window told on the next turn
    g->vaiParaColuna("QUANT");
    digitaNoFoco("9");
    g->confirmaEdicao();
    w->Tb_linha->first();
    QCOMPARE(w->Tb_linha->recNo(), 0);
    QCOMPARE(linhas(*m_conexao)[1], QString("SEGUNDA|||9.000"));
    QCOMPARE(w->Tb_linha->changeCount(), 0);
    QTRY_COMPARE(w->depois, QList<bool>({true, true, true}));
    // ... and a refused row stops the move
    g->vaiParaColuna("QUANT");
    digitaNoFoco("-1");
    g->confirmaEdicao();
    QVERIFY_THROWS_EXCEPTION(db::Abort, w->Tb_linha->last());
    QCOMPARE(w->Tb_linha->recNo(), 0);
    QCOMPARE(w->Tb_linha->state(), db::Dataset::State::Edit);
    QCOMPARE(msg.textos(), QStringList({kNegativa}));
}

void TestGradeLancamento::newRowsAtTheTop()
{
    auto *w = abre({"GUARDADA"});
    w->Grid_Linhas->opcoes.novaNoTopo = true;
    w->Tb_linha->last();
    tecla(w, Qt::Key_Insert);
    QCOMPARE(w->Tb_linha->recNo(), 0);
    QCOMPARE(w->Grid_Linhas->currentIndex().row(), 0);
    digitaNoFoco("topo");
    w->Grid_Linhas->vaiParaColuna("QUANT");
    digitaNoFoco("1");
    tecla(w, Qt::Key_Return);
    QCOMPARE(w->Tb_linha->recNo(), 0); // the next one on top again
    QCOMPARE(w->Tb_linha->state(), db::Dataset::State::Insert);
    QCOMPARE(w->Tb_linha->recordCount(), 3);
    QCOMPARE(w->Tb_linha->lookup("NOME", "TOPO", "CD_LINHA").toInt(), 2);
    QCOMPARE(linhas(*m_conexao), QStringList({"GUARDADA|||1.000", "TOPO|||1.000"}));
}

void TestGradeLancamento::aGridThatNeverAddsRows()
{
    auto *w = abre({"PRIMEIRA", "SEGUNDA"});
    auto *g = w->Grid_Linhas;
    g->opcoes.acrescenta = false;
    tecla(w, Qt::Key_Insert);
    QCOMPARE(w->Tb_linha->state(), db::Dataset::State::Browse);
    // Enter at the end of a row records it and goes down a row
    g->vaiParaColuna("QUANT");
    digitaNoFoco("3");
    tecla(w, Qt::Key_Return);
    QCOMPARE(w->Tb_linha->recNo(), 1);
    QCOMPARE(g->campoAtual(), QString("NOME"));
    g->vaiParaColuna("QUANT");
    digitaNoFoco("4");
    tecla(w, Qt::Key_Return); // the last row: recorded, the cursor stays on it
    tecla(w, Qt::Key_Down);
    QCOMPARE(w->Tb_linha->recNo(), 1);
    QCOMPARE(w->Tb_linha->recordCount(), 2);
    QCOMPARE(linhas(*m_conexao), QStringList({"PRIMEIRA|||3.000", "SEGUNDA|||4.000"}));
    // an empty list stays empty whatever is typed
    m_conexao->execute("delete from LINHA_TESTE");
    w->Tb_linha->refresh();
    for (int k : {int(Qt::Key_Return), int(Qt::Key_Space), int(Qt::Key_A), int(Qt::Key_Insert)})
        tecla(w, k);
    QCOMPARE(w->Tb_linha->recordCount(), 0);
    QCOMPARE(w->Tb_linha->state(), db::Dataset::State::Browse);
}

QTEST_MAIN(TestGradeLancamento)
#include "test_grade_lancamento.moc"
