// The action runner: refusals carry their kind, severity and field as data,
// and the runner shows them by that data alone.

#include "app/acao.h"
#include "app/rotinas.h"
#include "db/database.h"
#include "db/dataset.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QtTest>

// Tests that touch the database each open their own with testsupport::freshDatabase, so no rows
// carry over from one slot to the next.
class TestAcao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recusaDoBancoTemSeuTipo();
    void iconeDaGravidade_data();
    void iconeDaGravidade();
    void regraDesfazTudoEFocaOCampo();
    void regraDosDatasetsMantemOQueFoiDigitado();
};

// The insert of TIPOSAIDA key 1 is expected to collide with a row of the seeded database
// (freshDatabase(true)), so the refusal must come from the database, of kind Regra with severity
// Aviso and the shared text of textoRelacionamentos.
void TestAcao::recusaDoBancoTemSeuTipo()
{
    auto c = testsupport::freshDatabase(true);
    // a key taken: the database's refusal in the user's words, nothing stored
    const std::optional<app::Recusa> chave = app::tentaAcao(*c, [](db::Transaction &tx) {
        // The update runs first so that the failing insert sits in a transaction that already has
        // work in it.
        tx.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 5 where CD_PRODUTO = 1");
        tx.execute("insert into TIPOSAIDA (CD_TIPOSAIDA, NOME) values (1, 'OUTRO')");
    });
    QVERIFY(chave);
    QVERIFY(chave->doBanco());
    QCOMPARE(chave->tipo(), app::Recusa::Tipo::Regra);
    QCOMPARE(chave->gravidade(), app::Recusa::Gravidade::Aviso);
    QCOMPARE(chave->texto(), app::textoRelacionamentos());
    // Counting the 'OUTRO' rows shows that the refused insert left nothing behind.
    QCOMPARE(c->execute("select count(*) N from TIPOSAIDA where NOME = 'OUTRO'").value("N").toInt(), 0);
    // a value its field cannot hold
    const app::Recusa grande = app::Recusa::doBanco(db::Error::outOfRange("O número 1e30 é grande demais."));
    QCOMPARE(grande.tipo(), app::Recusa::Tipo::NaoCabe);
    QCOMPARE(grande.texto(), QString("O número 1e30 é grande demais."));
    // a row another workstation deleted meanwhile
    const app::Recusa sumiu = app::Recusa::doBanco(db::Error::rowGone("PRODUTO"));
    QCOMPARE(sumiu.tipo(), app::Recusa::Tipo::Conflito);
    QCOMPARE(sumiu.texto(), app::textoAlteradoEmOutraEstacao());
    // the window's own text keeps the kind
    QCOMPARE(app::Recusa::doBanco(db::Error::rowGone("PRODUTO"), "PROPRIO").texto(), QString("PROPRIO"));
    // a failure of the database that the window takes for an error of the
    // program is thrown on
    QVERIFY_THROWS_EXCEPTION(db::Error, app::tentaAcao(
                                            *c, [](db::Transaction &) { throw db::Error::rowGone("PRODUTO"); },
                                            app::FalhaDoBanco::Erro));
    // stored: no refusal
    QVERIFY(!app::tentaAcao(*c, [](db::Transaction &tx) { tx.execute("select 1 from RDB$DATABASE"); }));
}

// Severity and expected QMessageBox icon are carried as int, so the data table needs no registered
// type for either enum.
void TestAcao::iconeDaGravidade_data()
{
    QTest::addColumn<int>("gravidade");
    QTest::addColumn<int>("icone");
    QTest::newRow("information") << int(app::Recusa::Gravidade::Informacao) << int(QMessageBox::Information);
    QTest::newRow("warning") << int(app::Recusa::Gravidade::Aviso) << int(QMessageBox::Warning);
    QTest::newRow("error") << int(app::Recusa::Gravidade::Erro) << int(QMessageBox::Critical);
}

void TestAcao::iconeDaGravidade()
{
    QFETCH(int, gravidade);
    QFETCH(int, icone);
    // Each block below opens its own Mensagens, so vistas()[0] is always the one message that
    // block showed.
    const app::Recusa r("RECUSADA", {}, static_cast<app::Recusa::Gravidade>(gravidade));
    {
        testsupport::Mensagens m;
        app::mostraRecusa(r);
        QCOMPARE(m.quantas(), 1);
        QCOMPARE(int(m.vistas()[0].icone), icone);
        QCOMPARE(m.ultimo(), QString("RECUSADA"));
    }
    {
        // the window's icon for every refusal wins
        testsupport::Mensagens m;
        app::mostraRecusa(r, app::comIcone(QMessageBox::Question));
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Question);
    }
    {
        // the icon of the rules leaves the database's refusals their own
        app::ModoAcao modo;
        modo.iconeDasRegras = QMessageBox::Information;
        testsupport::Mensagens m;
        app::mostraRecusa(r, modo);
        app::mostraRecusa(app::Recusa::doBanco(db::Error::rowGone("PRODUTO")), modo);
        // The first message is r, a refusal of the rules, which takes iconeDasRegras; the second
        // comes from the database and keeps the Warning of its rowGone kind.
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
        QCOMPARE(m.vistas()[1].icone, QMessageBox::Warning);
    }
}

// executaAcao must return false, show a single Critical message, undo the stock update made before
// the throw, and move the focus to the widget that modo.campos maps to the refusal's field name
// "VALOR".
void TestAcao::regraDesfazTudoEFocaOCampo()
{
    auto c = testsupport::freshDatabase();
    QWidget janela;
    auto *valor = new QLineEdit(&janela);
    auto *outro = new QLineEdit(&janela);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // Focus starts on the other edit, so focus landing in valor can only come from the refusal
    // naming its field.
    outro->setFocus();
    app::ModoAcao modo;
    modo.campos = {{"VALOR", valor}};
    testsupport::Mensagens m;
    const bool gravou = app::executaAcao(
        *c,
        [](db::Transaction &tx) {
            tx.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 5 where CD_PRODUTO = 1");
            throw app::Recusa::erro("VALOR INVÁLIDO", "VALOR");
        },
        modo);
    QVERIFY(!gravou);
    QCOMPARE(m.quantas(), 1);
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    QCOMPARE(m.ultimo(), QString("VALOR INVÁLIDO"));
    // Stock 0.0 after the action shows that the update made before the throw was rolled back with
    // it.
    QCOMPARE(c->execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = 1").value("ESTOQUE_ATUAL").toDouble(),
             0.0);
    // QTRY_COMPARE polls, since the focus change may only take effect once events are processed.
    QTRY_COMPARE(QApplication::focusWidget(), valor);
}

// The edited and posted dataset holds one pending change; tentaAplicar writes it in the same
// transaction as the rule, so a Recusa thrown by the rule must leave it pending and the table
// still holding 'DEPOSITADO'.
void TestAcao::regraDosDatasetsMantemOQueFoiDigitado()
{
    auto c = testsupport::freshDatabase(true);
    db::Dataset ds(c.get(), "SELECT * FROM TIPOSAIDA ORDER BY CD_TIPOSAIDA");
    ds.open();
    ds.edit();
    ds.setValue("NOME", "MUDADO");
    ds.post();
    const std::optional<app::Recusa> r =
        app::tentaAplicar({&ds}, [](db::Transaction &) { throw app::Recusa("NÃO PODE"); });
    QVERIFY(r);
    QCOMPARE(r->texto(), QString("NÃO PODE"));
    QVERIFY(!r->doBanco());
    // nothing stored, what was typed still pending
    QCOMPARE(ds.changeCount(), 1);
    QCOMPARE(ds.text("NOME"), QString("MUDADO"));
    ds.first();
    QCOMPARE(c->execute("select NOME from TIPOSAIDA where CD_TIPOSAIDA = 1").value("NOME").toString(),
             QString("DEPOSITADO"));
    // written once the rule lets it
    QVERIFY(!app::tentaAplicar({&ds}));
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(c->execute("select NOME from TIPOSAIDA where CD_TIPOSAIDA = 1").value("NOME").toString(),
             QString("MUDADO"));
}

QTEST_MAIN(TestAcao)
#include "test_acao.moc"
