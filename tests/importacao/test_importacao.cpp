// The import of a spreadsheet as the action stores it, without a window:
// every accepted row in one transaction with codes from the generators, an
// opening balance through the same actions as one typed by hand (the
// running totals right afterwards), one row in the record of operations,
// and a failure at any point leaving nothing behind.

#include "app/globais.h"
#include "app/recusa.h"
#include "app/registrooperacoes.h"
#include "db/database.h"
#include "db/upgrade.h"
#include "importacao/importacao.h"
#include "support/testdb.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace Qt::StringLiterals;
using importacao::Especie;

namespace {

// The bytes are written to a scratch file, so each import goes through lePlanilha reading a real
// path.
QString arquivo(const QString &nome, const QByteArray &conteudo)
{
    return testsupport::scratchFile(nome, conteudo);
}

// The mapping is always the proposed one and no adjustments are made. deNovo lets a file already
// imported be imported again. Anything thrown leaves the transaction call, so nothing of the
// import is committed.
importacao::Importados importa(db::Connection &c, Especie e, const QString &caminho, bool deNovo = false)
{
    const importacao::Planilha p = importacao::lePlanilha(caminho);
    const importacao::Mapeamento m = importacao::propoeMapeamento(e, p.tabela.columns);
    return c.transaction([&](db::Transaction &tx) { return importacao::importa(tx, e, p, m, {}, deNovo); });
}

// The refusal of an import (the database's with the database's own words),
// or none.
std::optional<app::Recusa> recusa(db::Connection &c, Especie e, const QString &caminho)
{
    // app::Recusa is caught before db::Error. A database error is turned into a Recusa with the
    // database's own text, so a trigger's message shows in texto(). A success returns nullopt.
    try {
        importa(c, e, caminho);
    } catch (const app::Recusa &r) {
        return r;
    } catch (const db::Error &e) {
        return app::Recusa::doBanco(e, QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

// Each row becomes its values joined by "|", with NULL shown as "-" and each value trimmed. An
// empty CPF reads "5|ANA|-|...".
QStringList linhas(db::Connection &c, const QString &sql)
{
    QStringList out;
    const db::Result r = c.execute(sql);
    for (const auto &row : r.rows()) {
        QStringList celulas;
        for (const QVariant &v : row)
            celulas << (v.isNull() ? u"-"_s : v.toString().trimmed());
        out << celulas.join(u'|');
    }
    return out;
}

// value(0) gives an empty string when the query returns no rows.
QString um(db::Connection &c, const QString &sql)
{
    return linhas(c, sql).value(0);
}

// Everything an import may touch, counted, with the running totals.
QString estado(db::Connection &c)
{
    // All these counts and sums come back as one row from RDB$DATABASE. If the string is the same
    // before and after, no row was added to any of these tables, nor to the record of operations,
    // and no running total moved.
    return um(c, u"SELECT (SELECT COUNT(*) FROM FORNECEDOR), (SELECT COUNT(*) FROM CLIENTE), "
                 "(SELECT COUNT(*) FROM PRODUTO), (SELECT COUNT(*) FROM ADIANTAMENTO), (SELECT COUNT(*) FROM PEDIDO), "
                 "(SELECT COUNT(*) FROM PAGAMENTO), (SELECT COUNT(*) FROM CAIXA), "
                 "(SELECT COUNT(*) FROM REGISTRO_OPERACAO), (SELECT SUM(TOTAL_DEBITO) FROM FORNECEDOR), "
                 "(SELECT SUM(DEBITO) FROM CLIENTE) FROM RDB$DATABASE"_s);
}

} // namespace

// These tests write, so init builds a new database before each one, and before each data row too.
class TestImportacao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void registriesStoredWhole();
    void codesStepOverThoseTheWindowsGave();
    void onAnOfficesDatabaseOfRelease1();
    void openingBalancesKeepTheRunningTotals();
    void aBalanceFileIsImportedOnce();
    void refusedRowsStoreNothing();
    void aFailureHalfWayLeavesNothing_data();
    void aFailureHalfWayLeavesNothing();

private:
    std::unique_ptr<db::Connection> m_banco;
};

void TestImportacao::init()
{
    m_banco = testsupport::freshDatabase(true);
    // The record of operations stores this user code and login, seen as "1|ADMIN|..." below.
    app::UsuarioCodigo = 1;
    app::UsuarioLogin = u"ADMIN"_s;
}

void TestImportacao::registriesStoredWhole()
{
    db::Connection &c = *m_banco;
    const QByteArray bytes = "NOME;CPF;CIDADE;PREÇO\nana souza;222.333.444-05;Lavras;2,5\nbento;;lavras;\n"_ba;
    const QString caminho = arquivo(u"produtores.csv"_s, bytes);
    const importacao::Importados feito = importa(c, Especie::Fornecedores, caminho);
    QCOMPARE(feito.quantos, 2);
    QCOMPARE(importacao::textoImportados(feito), u"2 fornecedores importados."_s);
    // codes after the demo's 1-4; what a new supplier of the window starts
    // with; the empty price the dairy's
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(linhas(c, u"SELECT CD_FORNECEDOR, NOME, CPF, CIDADE, PRECO, ATIVO, DT_CADASTRO, TOTAL_DEBITO, VALORVALE "
                       "FROM FORNECEDOR WHERE CD_FORNECEDOR > 4 ORDER BY CD_FORNECEDOR"_s),
             (QStringList{u"5|ANA SOUZA|22233344405|LAVRAS|2.50|S|"_s + hoje + u"|0.00|0.00"_s,
                          u"6|BENTO|-|LAVRAS|2.35|S|"_s + hoje + u"|0.00|0.00"_s}));
    // The hash is of the exact bytes of the file. The record keeps it with the file name in
    // CHAVES, and the species and count in VALORES.
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    QCOMPARE(linhas(c, u"SELECT CDUSUARIO, LOGIN, ACAO, CHAVES, VALORES FROM REGISTRO_OPERACAO"_s),
             QStringList{u"1|ADMIN|PLANILHA IMPORTADA|SHA-256 "_s + sha + u", ARQUIVO produtores.csv|FORNECEDORES 2"_s});

    // customers and products alike
    QCOMPARE(importa(c, Especie::Clientes, arquivo(u"clientes.csv"_s, "NOME;CNPJ;PRAZO\nEMPORIO;11.222.333/0001-81;30\n"_ba))
                 .quantos,
             1);
    // The CNPJ is stored as digits only: "11.222.333/0001-81" becomes "11222333000181". The code 4
    // follows the three stored customers.
    QCOMPARE(um(c, u"SELECT CD_CLIENTE, NOME, CPF_CGC, PRAZO, DEBITO FROM CLIENTE WHERE NOME = 'EMPORIO'"_s),
             u"4|EMPORIO|11222333000181|30|0.00"_s);
    QCOMPARE(importa(c, Especie::Produtos,
                     arquivo(u"produtos.csv"_s, "PRODUTO;UN;TIPO;PESO\nQUEIJO PRATO;KG;queijo;0,250\n"_ba))
                 .quantos,
             1);
    // The type "queijo" is stored as its code 2. Stock and returned quantity start at zero.
    QCOMPARE(um(c, u"SELECT NOME, UNIDADE, CD_TIPO_FABRICADOS, PESO, ESTOQUE_ATUAL, QUANT_DEVOLVIDA FROM PRODUTO "
                   "WHERE NOME = 'QUEIJO PRATO'"_s),
             u"QUEIJO PRATO|KG|2|0.250|0.00|0.00"_s);
    // One record is written for each import, so the three imports above leave three.
    QCOMPARE(um(c, u"SELECT COUNT(*) FROM REGISTRO_OPERACAO WHERE ACAO = 'PLANILHA IMPORTADA'"_s), u"3"_s);
}

void TestImportacao::codesStepOverThoseTheWindowsGave()
{
    db::Connection &c = *m_banco;
    // "A" takes code 4, the one after the stored customers.
    importa(c, Especie::Clientes, arquivo(u"a.csv"_s, "NOME\nA\n"_ba));
    // a window gives the largest code plus one, past the generator
    c.execute(u"INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (5, 'DA JANELA', 0)"_s);
    c.execute(u"INSERT INTO CLIENTE (CD_CLIENTE, NOME, DEBITO) VALUES (9, 'OUTRA', 0)"_s);
    // After codes 5 and 9 were inserted by hand, the import gives 10 and 11. It steps past the
    // largest stored code.
    importa(c, Especie::Clientes, arquivo(u"b.csv"_s, "NOME\nB\nC\n"_ba));
    QCOMPARE(linhas(c, u"SELECT CD_CLIENTE, NOME FROM CLIENTE WHERE CD_CLIENTE > 3 ORDER BY CD_CLIENTE"_s),
             (QStringList{u"4|A"_s, u"5|DA JANELA"_s, u"9|OUTRA"_s, u"10|B"_s, u"11|C"_s}));
}

// An office's database of release 1.0.0, upgraded: its generators start
// past the codes its windows gave, and the workstations' role may draw them.
void TestImportacao::onAnOfficesDatabaseOfRelease1()
{
    // The old database is upgraded before anything is read. The largest codes are taken after the
    // upgrade, and each import must give exactly that plus one.
    auto c = db::Connection::open(testsupport::versionOneDatabasePath());
    db::schema::applySteps(*c);
    const QStringList maiores = linhas(
        *c, u"SELECT (SELECT MAX(CD_FORNECEDOR) FROM FORNECEDOR), (SELECT MAX(CD_CLIENTE) FROM CLIENTE), "
            "(SELECT MAX(CD_PRODUTO) FROM PRODUTO) FROM RDB$DATABASE"_s)
                                   .value(0)
                                   .split(u'|');
    importa(*c, Especie::Fornecedores, arquivo(u"f.csv"_s, "NOME;CIDADE\nNOVO PRODUTOR;LUGAR NENHUM\n"_ba));
    importa(*c, Especie::Clientes, arquivo(u"c.csv"_s, "NOME;CIDADE\nNOVO CLIENTE;LUGAR NENHUM\n"_ba));
    importa(*c, Especie::Produtos, arquivo(u"p.csv"_s, "NOME;UNIDADE;TIPO\nNOVO PRODUTO;UN;1\n"_ba));
    QCOMPARE(linhas(*c, u"SELECT (SELECT CD_FORNECEDOR FROM FORNECEDOR WHERE NOME = 'NOVO PRODUTOR'), "
                        "(SELECT CD_CLIENTE FROM CLIENTE WHERE NOME = 'NOVO CLIENTE'), "
                        "(SELECT CD_PRODUTO FROM PRODUTO WHERE NOME = 'NOVO PRODUTO') FROM RDB$DATABASE"_s),
             QStringList{u"%1|%2|%3"_s.arg(maiores.value(0).toInt() + 1)
                             .arg(maiores.value(1).toInt() + 1)
                             .arg(maiores.value(2).toInt() + 1)});
    // G is expected as the privilege on each of the three generators for the role named in the
    // query.
    QCOMPARE(linhas(*c, u"SELECT TRIM(RDB$RELATION_NAME), RDB$PRIVILEGE FROM RDB$USER_PRIVILEGES "
                        "WHERE RDB$USER = 'CORVENA_ESTACAO' AND RDB$RELATION_NAME STARTING WITH 'GEN_' "
                        "AND RDB$RELATION_NAME IN ('GEN_FORNECEDOR', 'GEN_CLIENTE', 'GEN_PRODUTO') ORDER BY 1"_s),
             (QStringList{u"GEN_CLIENTE|G"_s, u"GEN_FORNECEDOR|G"_s, u"GEN_PRODUTO|G"_s}));
}

// The count in CAIXA is taken before the import, to show below that vouchers add nothing to it.
void TestImportacao::openingBalancesKeepTheRunningTotals()
{
    db::Connection &c = *m_banco;
    const QString caixaAntes = um(c, u"SELECT COUNT(*) FROM CAIXA"_s);
    const importacao::Importados vales = importa(
        c, Especie::Vales,
        arquivo(u"vales.csv"_s, "CODIGO;CPF;DATA;VALOR;DESCRICAO\n1;;01/03/2026;150,00;VALE ANTIGO\n;987.654.321-00;"
                                "02/03/2026;80\n1;;03/03/2026;20,50;\n"_ba));
    QCOMPARE(importacao::textoImportados(vales), u"3 vales em aberto importados, total 250,50."_s);
    // Supplier 1 gets 150,00 and 20,50, for 170.50. The supplier found by CPF gets 80.00. Together
    // that is the 250,50 of the summary.
    QCOMPARE(linhas(c, u"SELECT CD_FORNECEDOR, TOTAL_DEBITO FROM FORNECEDOR WHERE TOTAL_DEBITO <> 0 ORDER BY 1"_s),
             (QStringList{u"1|170.50"_s, u"2|80.00"_s}));
    // Only the first voucher is compared. Its date is stored from the file's day-first form.
    QCOMPARE(linhas(c, u"SELECT CD_FORNECEDOR, DTVALE, VALOR, DESCRICAO FROM ADIANTAMENTO ORDER BY CD_ADIANTAMENTO"_s)
                 .mid(0, 1),
             QStringList{u"1|2026-03-01|150.00|VALE ANTIGO"_s});
    // the vouchers' money left the cash before the cash book was kept here
    QCOMPARE(um(c, u"SELECT COUNT(*) FROM CAIXA"_s), caixaAntes);

    // The largest order code before the import is kept, so the query below sees only the orders
    // this import made. ":U" is replaced in the text, not bound as a parameter.
    const QString ultimoPedido = um(c, u"SELECT COALESCE(MAX(CD_PEDIDO), 0) FROM PEDIDO"_s);
    const QStringList debitosAntes = linhas(c, u"SELECT CD_CLIENTE, DEBITO FROM CLIENTE ORDER BY 1"_s);
    const importacao::Importados notas = importa(
        c, Especie::Notas,
        arquivo(u"notas.csv"_s, "CLIENTE;CNPJ;EMISSAO;VENCIMENTO;SALDO\n;04.252.011/0001-10;10/02/2026;;300,00\n"
                                "PADARIA PAO DOURADO;;11/02/2026;01/04/2026;45,5\n"_ba));
    QCOMPARE(notas.quantos, 2);
    // Every customer starts with no debt, so each debt afterwards is just the balance imported.
    QCOMPARE(debitosAntes, (QStringList{u"1|0.00"_s, u"2|0.00"_s, u"3|0.00"_s}));
    QCOMPARE(linhas(c, u"SELECT CD_CLIENTE, DEBITO FROM CLIENTE ORDER BY 1"_s),
             (QStringList{u"1|300.00"_s, u"2|45.50"_s, u"3|0.00"_s}));
    // each an open note as a sale on the note leaves it, its debt what is
    // still owed, due on its customer's term when the file gives no date
    QCOMPARE(linhas(c, u"SELECT P.CD_CLIENTE, P.DATA, P.DT_VENCIMENTO, P.VALOR_TOTAL, P.FALTA, P.TIPO, P.PAGO, "
                       "G.VALORTOTAL FROM PEDIDO P JOIN PAGAMENTO G ON G.CD_PAGAMENTO = P.CD_PAGAMENTO "
                       "WHERE P.CD_PEDIDO > :U ORDER BY P.CD_CLIENTE"_s.replace(u":U"_s, ultimoPedido)),
             (QStringList{u"1|2026-02-10|2026-03-12|300.00|300.00|NT|N|300.00"_s,
                          u"2|2026-02-11|2026-04-01|45.50|45.50|NT|N|45.50"_s}));
    // The records are ordered by time, vouchers first. The notes' total is 300,00 plus 45,50.
    QCOMPARE(linhas(c, u"SELECT VALORES FROM REGISTRO_OPERACAO ORDER BY DATA_HORA"_s),
             (QStringList{u"VALES 3; TOTAL 250,50"_s, u"NOTAS 2; TOTAL 345,50"_s}));
}

// Importing the same file a second time is refused as Duplicado, names the user, and changes
// nothing. With deNovo it is imported again, raising supplier 1's debt to 10 plus 10, or 20.00.
void TestImportacao::aBalanceFileIsImportedOnce()
{
    db::Connection &c = *m_banco;
    const QString caminho = arquivo(u"vales.csv"_s, "CODIGO;DATA;VALOR\n1;01/03/2026;10\n"_ba);
    importa(c, Especie::Vales, caminho);
    const QString antes = estado(c);
    const std::optional<app::Recusa> r = recusa(c, Especie::Vales, caminho);
    QVERIFY(r);
    QCOMPARE(r->tipo(), app::Recusa::Tipo::Duplicado);
    QVERIFY2(r->texto().startsWith(u"Este arquivo já foi importado em "_s), qPrintable(r->texto()));
    QVERIFY(r->texto().endsWith(u" por ADMIN."_s));
    QCOMPARE(estado(c), antes);
    // asked for again, on purpose
    QCOMPARE(importa(c, Especie::Vales, caminho, true).quantos, 1);
    QCOMPARE(um(c, u"SELECT TOTAL_DEBITO FROM FORNECEDOR WHERE CD_FORNECEDOR = 1"_s), u"20.00"_s);
}

void TestImportacao::refusedRowsStoreNothing()
{
    db::Connection &c = *m_banco;
    const QString antes = estado(c);
    std::optional<app::Recusa> r =
        recusa(c, Especie::Fornecedores, arquivo(u"r.csv"_s, "NOME;CPF\nANA;222.333.444-05\nBIA;222.333.444-06\n"_ba));
    QVERIFY(r);
    QCOMPARE(r->texto(), importacao::textoLinhasRecusadas(1));
    QCOMPARE(estado(c), antes);
    // every row left out: nothing to import
    const importacao::Planilha p = importacao::lePlanilha(arquivo(u"v.csv"_s, "NOME;CPF\nX;\n"_ba));
    // The only data row, position 0, is left out, so importa must throw. QFAIL is reached only if
    // it returns.
    importacao::Ajustes deixadas;
    deixadas.deixadas = {0};
    try {
        c.transaction([&](db::Transaction &tx) {
            importacao::importa(tx, Especie::Fornecedores, p,
                                importacao::propoeMapeamento(Especie::Fornecedores, p.tabela.columns), deixadas);
        });
        QFAIL("imported nothing");
    } catch (const app::Recusa &nada) {
        QCOMPARE(nada.texto(), importacao::textoNadaAImportar());
    }
    QCOMPARE(estado(c), antes);
}

// Each trigger raises an exception on the third row only, after two rows were already written in
// the same transaction.
void TestImportacao::aFailureHalfWayLeavesNothing_data()
{
    QTest::addColumn<int>("especie");
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("gatilho"); // makes the database refuse the last row's write
    QTest::newRow("customers") << int(Especie::Clientes) << "NOME\nA\nB\nQUEBRA\n"_ba
                               << u"CREATE TRIGGER T_QUEBRA FOR CLIENTE BEFORE INSERT AS BEGIN "
                                  "IF (NEW.NOME = 'QUEBRA') THEN EXCEPTION E_QUEBRA; END"_s;
    QTest::newRow("vouchers") << int(Especie::Vales) << "CODIGO;DATA;VALOR\n1;01/03/2026;10\n2;01/03/2026;20\n3;01/03/2026;99\n"_ba
                              << u"CREATE TRIGGER T_QUEBRA FOR ADIANTAMENTO BEFORE INSERT AS BEGIN "
                                 "IF (NEW.VALOR = 99) THEN EXCEPTION E_QUEBRA; END"_s;
    QTest::newRow("notes") << int(Especie::Notas) << "CODIGO;DATA;VALOR\n1;01/03/2026;10\n2;01/03/2026;20\n3;01/03/2026;99\n"_ba
                           << u"CREATE TRIGGER T_QUEBRA FOR PEDIDO BEFORE INSERT AS BEGIN "
                              "IF (NEW.FALTA = 99) THEN EXCEPTION E_QUEBRA; END"_s;
}

void TestImportacao::aFailureHalfWayLeavesNothing()
{
    QFETCH(int, especie);
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, gatilho);
    db::Connection &c = *m_banco;
    // The exception and the trigger are created before estado is read, so the comparison below
    // looks only at what the import did. A fresh database for each data row keeps the names from
    // clashing.
    c.execute(u"CREATE EXCEPTION E_QUEBRA 'o disco encheu'"_s);
    c.execute(gatilho);
    const QString antes = estado(c);
    const std::optional<app::Recusa> r = recusa(c, static_cast<Especie>(especie), arquivo(u"q.csv"_s, conteudo));
    QVERIFY(r);
    // The text raised by the trigger reaches texto() through the db::Error branch of recusa.
    QVERIFY2(r->texto().contains(u"o disco encheu"_s), qPrintable(r->texto()));
    // Rows written before the failure are gone, and so are their totals and the record of
    // operations.
    QCOMPARE(estado(c), antes);
}

QTEST_GUILESS_MAIN(TestImportacao)
#include "test_importacao.moc"
