// The shared routines, case by case.

#include "app/acao.h"
#include "app/rotinas.h"
#include "app/mensagens.h"
#include "db/dataset.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QtTest>

class TestRotinas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formataNumero_data();
    void formataNumero();
    void valorDoTexto_data();
    void valorDoTexto();
    void esquerdaETemBranco();
    void validaCNPJ_data();
    void validaCNPJ();
    void aplicaAlteracoes();
    void aplicaMestreEDetalhes();
    void recusaDizSeuMotivo_data();
    void recusaDizSeuMotivo();
    void recusaMantendoPendentes();
    void celulasAlteradasEmOutraEstacao();
};

// Each row's name is the label QtTest prints on failure; the rows pin the output format: comma as
// decimal mark, no thousands grouping, no minus sign on a value that rounds to zero, and a
// two-character minimum width when there are no decimals (5 becomes " 5").
void TestRotinas::formataNumero_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("decimais");
    QTest::addColumn<QString>("texto");
    QTest::newRow("two decimals") << 1234.5 << 2 << "1234,50";
    QTest::newRow("small") << 7.0 << 2 << "7,00";
    QTest::newRow("no thousands") << 1234567.891 << 2 << "1234567,89";
    // 2.345 is stored as a double slightly below 2.345, so a plain rounding of the binary value
    // would give 2,34; the expected 2,35 requires rounding of the decimal value as written.
    QTest::newRow("rounded half up") << 2.345 << 2 << "2,35";
    QTest::newRow("negative") << -0.5 << 1 << "-0,5";
    QTest::newRow("two wide") << 5.0 << 0 << " 5";
    QTest::newRow("three decimals") << 1.5 << 3 << "1,500";
    QTest::newRow("negative rounding to zero") << -0.001 << 2 << "0,00";
}

void TestRotinas::formataNumero()
{
    QFETCH(double, valor);
    QFETCH(int, decimais);
    QFETCH(QString, texto);
    // QCOMPARE on QString needs an exact match, so the leading blank in the " 5" row counts.
    QCOMPARE(app::FormataNumero(valor, decimais), texto);
}

// Rows cover Brazilian notation (point for thousands, comma for decimals), plain point decimals
// and a currency prefix; a string mixing both separators or carrying a sign after the first digit
// is refused.
void TestRotinas::valorDoTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    // Rows marked false still expect ValorDoTexto to give 0.0, so the lenient readers fall back to
    // zero instead of failing.
    QTest::addColumn<bool>("numero"); // the strict reading finds a number
    QTest::newRow("brazilian") << "1.234,56" << 1234.56 << true;
    QTest::newRow("plain") << "1234.56" << 1234.56 << true;
    QTest::newRow("currency") << "R$ 12,5" << 12.5 << true;
    QTest::newRow("mixed refused") << "1,234.56" << 0.0 << false;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("letters only") << "abc" << 0.0 << false;
    QTest::newRow("negative") << "-7,25" << -7.25 << true;
    QTest::newRow("millions") << "1.234.567,8" << 1234567.8 << true;
    QTest::newRow("sign inside") << "1,2-3" << 0.0 << false;
    QTest::newRow("zero") << "0" << 0.0 << true;
    QTest::newRow("every typed decimal") << "0,12345" << 0.12345 << true;
    QTest::newRow("sign inside refused") << "12-3" << 0.0 << false;
    QTest::newRow("point alone") << "." << 0.0 << false;
}

void TestRotinas::valorDoTexto()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QFETCH(bool, numero);
    // ValorDoTexto and DecimalDoTexto are checked on every row, refused ones included, while
    // LeDecimal is the only reader whose refusal is visible, through an empty optional.
    QCOMPARE(app::ValorDoTexto(texto), valor);
    // Both sides use scale 2, so "0,12345" compares equal to fromDouble(0.12345, 2) however that
    // scale rounds.
    QCOMPARE(app::DecimalDoTexto(texto, 2), db::Decimal::fromDouble(valor, 2));
    const std::optional<db::Decimal> lido = app::LeDecimal(texto, 3);
    QCOMPARE(lido.has_value(), numero);
    // The value is compared only when the strict reading found a number; dereferencing an empty
    // optional would be undefined.
    if (numero)
        QCOMPARE(*lido, db::Decimal::fromDouble(valor, 3));
}

void TestRotinas::esquerdaETemBranco()
{
    // Esquerda keeps the first n characters, and a string shorter than n comes back whole.
    QCOMPARE(app::Esquerda("VALE DE ADIANTAMENTO", 4), QString("VALE"));
    QCOMPARE(app::Esquerda("ABC", 10), QString("ABC"));
    // TemBranco looks only at the first n characters: in the last case the blank is the 14th
    // character, outside the first 13, so the answer is false.
    QVERIFY(app::TemBranco("1122233 000181", 14));
    QVERIFY(!app::TemBranco("11222333000181", 14));
    QVERIFY(!app::TemBranco("1122233300018 ", 13));
}

// Only bare 14-digit strings pass; punctuation, 13 digits or a letter fail even where the digits
// themselves would be valid.
void TestRotinas::validaCNPJ_data()
{
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<bool>("valido");
    QTest::newRow("published 1") << "11222333000181" << true;
    QTest::newRow("published, zero check digit") << "33000167000101" << true;
    QTest::newRow("published 3") << "04252011000110" << true;
    QTest::newRow("published 4") << "11444777000161" << true;
    QTest::newRow("wrong first digit") << "11222333000191" << false;
    QTest::newRow("wrong second digit") << "11222333000182" << false;
    QTest::newRow("punctuation") << "11.222.333/0001-81" << false;
    QTest::newRow("short") << "1122233300018" << false;
    QTest::newRow("letter") << "1122233300018A" << false;
}

void TestRotinas::validaCNPJ()
{
    QFETCH(QString, cnpj);
    QFETCH(bool, valido);
    QCOMPARE(app::ValidaCNPJ(cnpj), valido);
}

void TestRotinas::aplicaAlteracoes()
{
    // A second Connection opens the same file later to act as another workstation, so the path is
    // kept, not only the connection.
    const QString caminho = testsupport::freshDatabasePath(true);
    auto c = db::Connection::open(caminho);
    db::Dataset ds(c.get(), "SELECT * FROM TIPOSAIDA ORDER BY CD_TIPOSAIDA");
    ds.open();
    {
        // nothing pending: nothing shown, success
        testsupport::Mensagens m;
        // With no pending changes the call succeeds without showing anything.
        QVERIFY(app::AplicaAlteracoes(ds));
        QCOMPARE(m.quantas(), 0);
    }
    ds.edit();
    ds.setValue("NOME", "MUDADO");
    ds.post();
    ds.append();
    ds.setValue("CD_TIPOSAIDA", 4);
    ds.setValue("NOME", "NOVO");
    ds.post();
    auto outra = db::Connection::open(caminho);
    // The other workstation stores key 4 first, so the pending insert of key 4 becomes a duplicate
    // and the whole apply is refused.
    outra->execute("insert into TIPOSAIDA (CD_TIPOSAIDA, NOME) values (4, 'PRIMEIRO')");
    testsupport::Mensagens m;
    QVERIFY(!app::AplicaAlteracoes(ds));
    QCOMPARE(m.quantas(), 1);
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    QCOMPARE(m.ultimo(), app::textoRelacionamentos());
    QVERIFY(m.ultimo().startsWith("Não foi possível completar a operação!\nVocê está tentando remover ou alterar"));
    // both edits withdrawn, the first workstation's row kept
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(ds.recordCount(), 3);
    ds.first();
    QCOMPARE(ds.text("NOME"), QString("DEPOSITADO"));
    QCOMPARE(c->execute("select NOME from TIPOSAIDA where CD_TIPOSAIDA = 4").value("NOME").toString(), QString("PRIMEIRO"));
    // the extra writes of the same action are undone with the refusal
    ds.edit();
    ds.setValue("NOME", "OUTRO");
    ds.post();
    // The second argument runs extra statements in the same transaction; its failing CONTA insert
    // refuses the action, and the checks below show the stock update and the name edit both rolled
    // back.
    QVERIFY(!app::AplicaAlteracoes(ds, [](db::Transaction &tx) {
        tx.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 5 where CD_PRODUTO = 1");
        tx.execute("insert into CONTA (CD_CONTA) values (1)");
    }));
    QCOMPARE(c->execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = 1").value("ESTOQUE_ATUAL").toDouble(), 0.0);
    QCOMPARE(c->execute("select NOME from TIPOSAIDA where CD_TIPOSAIDA = 1").value("NOME").toString(), QString("DEPOSITADO"));
}

void TestRotinas::aplicaMestreEDetalhes()
{
    auto c = testsupport::freshDatabase();
    testsupport::createNoteTables(*c);
    testsupport::NoteEntry nova(c.get());
    db::Dataset &notas = nova.notas;
    db::Dataset &itens = nova.itens;
    // Reads the stored stock through the first connection, so it sees only committed data.
    auto estoque = [&] {
        return c->execute("select ESTOQUE_ATUAL from PRODUTO where CD_PRODUTO = 1").value("ESTOQUE_ATUAL").toDouble();
    };
    auto somaEstoque = [](db::Transaction &tx) {
        tx.execute("update PRODUTO set ESTOQUE_ATUAL = ESTOQUE_ATUAL + 1 where CD_PRODUTO = 1");
    };

    // a refusal in a detail: nothing stored, the action's other writes
    // undone, every pending row withdrawn
    nova.type({2, 0});
    {
        testsupport::Mensagens m;
        // The master is listed before its details; the accepted run below shows the new note's key
        // carried into each item row.
        QVERIFY(!app::AplicaAlteracoes({&notas, &itens}, somaEstoque));
        QCOMPARE(m.textos(), QStringList{app::textoRelacionamentos()});
    }
    // The counts stay at 1, the rows present before this test typed anything, so the refused note
    // and items were not partly stored.
    QCOMPARE(c->execute("select count(*) as N from NOTA").value("N").toInt(), 1);
    QCOMPARE(c->execute("select count(*) as N from ITEM_NOTA").value("N").toInt(), 1);
    QCOMPARE(estoque(), 0.0);
    QCOMPARE(notas.changeCount() + itens.changeCount(), 0);
    QCOMPARE(notas.recordCount(), 1);
    QCOMPARE(itens.recordCount(), 0);

    // accepted: the new note's key in its items, everything merged
    nova.type({2, 3});
    testsupport::Mensagens m;
    QVERIFY(app::AplicaAlteracoes({&notas, &itens}, somaEstoque));
    QCOMPARE(m.quantas(), 0);
    const int nota = notas.value("CD_NOTA").toInt();
    // The note already stored has key 1, so a key above 1 shows the new note got its own key, not
    // a typed or copied one.
    QVERIFY(nota > 1);
    QCOMPARE(c->execute("select count(*) as N from ITEM_NOTA where CD_NOTA = :N", {{"N", nota}}).value("N").toInt(), 2);
    QCOMPARE(itens.value(0, "CD_NOTA").toInt(), nota);
    QCOMPARE(itens.value(1, "CD_NOTA").toInt(), nota);
    // The extra statement ran once, in the accepted run only: stock 0 becomes 1.
    QCOMPARE(estoque(), 1.0);
    QCOMPARE(notas.changeCount() + itens.changeCount(), 0);
}

namespace {

// Each value picks a way to provoke a refusal in recusaDizSeuMotivo; ChaveRepetida and
// ChaveEstrangeira lead to the same message.
enum class Recusa { ChaveEstrangeira, RegraDoBanco, TextoDaJanela, ApagadoEmOutraEstacao, ChaveRepetida };

} // namespace

// Needed for QTest::addColumn<Recusa> and QFETCH to carry the enum through QVariant.
Q_DECLARE_METATYPE(Recusa)

void TestRotinas::recusaDizSeuMotivo_data()
{
    QTest::addColumn<Recusa>("recusa");
    QTest::addColumn<QString>("texto");
    QTest::newRow("foreign key") << Recusa::ChaveEstrangeira << app::textoRelacionamentos();
    // The expected text is the database's own message, shown as it comes.
    QTest::newRow("the database's rule")
        << Recusa::RegraDoBanco
        << "Esta venda já tem recebimento lançado e não pode ser apagada. Estorne o recebimento antes de apagar a venda.";
    QTest::newRow("the window's own text")
        << Recusa::TextoDaJanela << "Esta venda não pode ser mais apagada, verifique se ela já foi quitada";
    QTest::newRow("row deleted elsewhere") << Recusa::ApagadoEmOutraEstacao << app::textoAlteradoEmOutraEstacao();
    QTest::newRow("duplicate key") << Recusa::ChaveRepetida << app::textoRelacionamentos();
}

void TestRotinas::recusaDizSeuMotivo()
{
    QFETCH(Recusa, recusa);
    QFETCH(QString, texto);
    const QString caminho = testsupport::freshDatabasePath();
    auto c = db::Connection::open(caminho);
    testsupport::createNoteTables(*c);
    // PEDIDO 5 gets a payment item, which is what makes removing that order a refusal by the
    // database.
    c->execute("insert into PEDIDO (CD_PEDIDO, TIPO, CD_PAGAMENTO) values (5, 'NT', 1)");
    c->execute("insert into ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) values (1, 2, 5, 10)");
    // The table follows from the case: NOTA for the foreign-key removal, CONTA for the edit of a
    // deleted row and for the duplicate, PEDIDO otherwise.
    const QString sql = recusa == Recusa::ChaveEstrangeira ? "SELECT * FROM NOTA"
                        : recusa == Recusa::ApagadoEmOutraEstacao || recusa == Recusa::ChaveRepetida
                            ? "SELECT * FROM CONTA ORDER BY CD_CONTA"
                            : "SELECT * FROM PEDIDO";
    db::Dataset ds(c.get(), sql);
    ds.open();
    app::OpcoesAplicacao opcoes;
    switch (recusa) {
    case Recusa::TextoDaJanela:
        // Replaces the message only when the error carries exception text; an empty QString is
        // returned otherwise.
        opcoes.textoRecusa = [](const db::Error &e) {
            return e.exceptionText().isEmpty() ? QString()
                                               : QStringLiteral("Esta venda não pode ser mais apagada, verifique se "
                                                                "ela já foi quitada");
        };
        // The window text case still needs the removal of the order, so it falls into the removal
        // cases.
        [[fallthrough]];
    case Recusa::ChaveEstrangeira:
    case Recusa::RegraDoBanco:
        ds.remove();
        break;
    case Recusa::ApagadoEmOutraEstacao:
        // The dataset's current row after open is the lowest CD_CONTA; another connection deletes
        // key 1, so the edit posted next targets a row that no longer exists.
        db::Connection::open(caminho)->execute("delete from CONTA where CD_CONTA = 1");
        ds.edit();
        ds.setValue("DESCRICAO", "ALTERADA");
        ds.post();
        break;
    case Recusa::ChaveRepetida:
        ds.append();
        // Key 2 already exists in CONTA, so posting the new row gives a duplicate key.
        ds.setValue("CD_CONTA", 2);
        ds.post();
        break;
    }
    testsupport::Mensagens m;
    // An empty callback means no extra writes; the options carry the text override for the
    // TextoDaJanela case.
    QVERIFY(!app::AplicaAlteracoes({&ds}, {}, opcoes));
    QCOMPARE(m.textos(), QStringList{texto});
    QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    QCOMPARE(ds.changeCount(), 0);
}

void TestRotinas::recusaMantendoPendentes()
{
    auto c = testsupport::freshDatabase();
    testsupport::createNoteTables(*c);
    db::Dataset itens(c.get(), "SELECT * FROM ITEM_NOTA ORDER BY CD_ITEM");
    itens.open();
    itens.append();
    itens.setValue("CD_ITEM", 1);
    itens.setValue("CD_NOTA", 1);
    // The row is left in insert state, not posted, with QUANT 0, which the apply refuses.
    itens.setValue("QUANT", 0);
    // still being typed: AplicaAlteracoes posts it
    app::OpcoesAplicacao opcoes;
    // With manterPendentes the refused changes stay in the dataset instead of being withdrawn, as
    // the counts below check.
    opcoes.manterPendentes = true;
    {
        testsupport::Mensagens m;
        QVERIFY(!app::AplicaAlteracoes({&itens}, {}, opcoes));
        QCOMPARE(m.quantas(), 1);
    }
    // what was typed is still there, to be corrected and recorded
    QCOMPARE(itens.changeCount(), 1);
    // 2 is the row already stored plus the typed one, which is still pending.
    QCOMPARE(itens.recordCount(), 2);
    QCOMPARE(itens.value("CD_ITEM").toInt(), 1);
    itens.edit();
    itens.setValue("QUANT", 4);
    testsupport::Mensagens m;
    QVERIFY(app::AplicaAlteracoes({&itens}, {}, opcoes));
    QCOMPARE(m.quantas(), 0);
    // The key read back is not the typed 1, so the stored row's key comes from the apply and is
    // used for the lookup below.
    QVERIFY(itens.value("CD_ITEM").toInt() > 1);
    QCOMPARE(c->execute("select QUANT from ITEM_NOTA where CD_ITEM = :I", {{"I", itens.value("CD_ITEM")}})
                 .value("QUANT")
                 .toDouble(),
             4.0);
    // a conflict with another workstation, after its retries, is told as such
    QCOMPARE(app::textoDaRecusa(db::Error("conflito", {335544336})), app::textoAlteradoEmOutraEstacao()); // isc_deadlock
}

void TestRotinas::celulasAlteradasEmOutraEstacao()
{
    const QString path = testsupport::freshDatabasePath();
    auto c = db::Connection::open(path);
    c->execute("insert into PRODUTO (CD_PRODUTO, NOME, PRECO_VENDA) values (2, 'QUEIJO', 10)");
    c->execute("insert into PRODUTO (CD_PRODUTO, NOME, PRECO_VENDA) values (3, 'NATA', 20)");
    db::Dataset ds(c.get(), "SELECT CD_PRODUTO, NOME, PRECO_VENDA FROM PRODUTO ORDER BY CD_PRODUTO");
    // Set before open so that the apply can compare each edited cell with what is stored.
    ds.setCheckChangedCells(true);
    ds.open();
    for (const int p : {2, 3}) {
        QVERIFY(ds.locate("CD_PRODUTO", p));
        ds.edit();
        ds.setValue("PRECO_VENDA", 30);
        ds.post();
    }
    // Only product 3 changes elsewhere; product 2 keeps the value that was read.
    db::Connection::open(path)->execute("update PRODUTO set PRECO_VENDA = 15 where CD_PRODUTO = 3");
    app::OpcoesAplicacao opcoes;
    opcoes.manterPendentes = true;
    // Names the conflicting row in the message by its NOME column.
    opcoes.nomeDaLinha = [](const db::RowView &r) { return r.value("NOME").toString(); };
    {
        testsupport::Mensagens m;
        QVERIFY(!app::AplicaAlteracoes({&ds}, {}, opcoes));
        QCOMPARE(m.textos(), QStringList{app::textoLinhasAlteradas({"NATA"})});
        QVERIFY(m.ultimo().startsWith("Os dados de NATA foram alterados em outra estação"));
    }
    // NATA shows what is stored; QUEIJO's price is still pending and goes in
    QVERIFY(ds.locate("CD_PRODUTO", 3));
    QCOMPARE(ds.decimal("PRECO_VENDA").toDouble(), 15.0);
    // Only QUEIJO's edit is left pending; NATA's was dropped and reloaded.
    QCOMPARE(ds.changeCount(), 1);
    testsupport::Mensagens m;
    QVERIFY(app::AplicaAlteracoes({&ds}, {}, opcoes));
    // QUEIJO's 30 is stored and NATA keeps the other workstation's 15: 30 + 15 = 45.
    QCOMPARE(c->execute("select sum(PRECO_VENDA) as S from PRODUTO where CD_PRODUTO in (2, 3)").value("S").toDouble(),
             45.0);
}

// QTEST_MAIN builds a full QApplication, so the message boxes caught by testsupport::Mensagens
// have a GUI application.
QTEST_MAIN(TestRotinas)
#include "test_rotinas.moc"
