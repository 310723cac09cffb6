// The record of who did what: every action that moves money or stock, run
// as the windows run it (one transaction), leaves its row (one for each
// voucher of those issued together) naming the action, the user, the
// workstation, its keys (a supplier, customer, product or account by its
// code and its name of that day) and amounts, an alteration's amounts from
// what they were to what they are; an action refused half-way, after some
// of its writes, leaves none (nor anything else); the database itself
// refuses to change or delete a row; an office's database of release 1.0.0
// gets the table and the menu item's access rows by its upgrade.

#include "app/globais.h"
#include "app/recusa.h"
#include "app/registrooperacoes.h"
#include "cashbook/lancamentos.h"
#include "cheques/lancamento.h"
#include "db/database.h"
#include "db/upgrade.h"
#include "production/compras.h"
#include "production/creme.h"
#include "sales/caixavendas.h"
#include "sales/devolucoes.h"
#include "sales/recebimentos.h"
#include "sales/vendas.h"
#include "suppliers/entregas.h"
#include "suppliers/estrada_folha.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/vales.h"
#include "support/testdb.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QDate kDia(2024, 5, 20);

db::Decimal d(const char *texto)
{
    return *db::Decimal::parse(QString::fromLatin1(texto));
}

int linhas(db::Connection &c)
{
    return c.execute(u"SELECT COUNT(*) AS N FROM REGISTRO_OPERACAO"_s).value(u"N"_s).toInt();
}

// The last row: "ACAO | LOGIN CDUSUARIO | ESTACAO | CHAVES | VALORES".
QString ultima(db::Connection &c)
{
    const db::Result r = c.execute(u"SELECT FIRST 1 * FROM REGISTRO_OPERACAO ORDER BY DATA_HORA DESC, RDB$DB_KEY DESC"_s);
    return u"%1 | %2 %3 | %4 | %5 | %6"_s.arg(r.value(u"ACAO"_s).toString(), r.value(u"LOGIN"_s).toString(),
                                           r.value(u"CDUSUARIO"_s).toString(), r.value(u"ESTACAO"_s).toString(),
                                           r.value(u"CHAVES"_s).toString(), r.value(u"VALORES"_s).toString());
}

// What the actions below move, to see that a refused one moved nothing.
QString estado(db::Connection &c)
{
    return c.execute(u"SELECT (SELECT COUNT(*) FROM PEDIDO) || ' ' || (SELECT COUNT(*) FROM PAGAMENTO) || ' ' || "
                     "(SELECT COUNT(*) FROM ENTRADA_PRODUTO) || ' ' || (SELECT COUNT(*) FROM MOVIMENTO) || ' ' || "
                     "(SELECT LIST(VENDAAVISTA || '/' || VENDAAPRAZO || '/' || RECEBIMENTO) FROM CAIXA) || ' ' || "
                     "(SELECT LIST(DEBITO) FROM CLIENTE) || ' ' || (SELECT LIST(ESTOQUE_ATUAL) FROM PRODUTO) "
                     "AS E FROM RDB$DATABASE"_s)
        .value(u"E"_s)
        .toString();
}

sales::Venda venda(db::Connection &c, const QString &metodo, int forma, int cliente)
{
    const sales::ChavesVenda k = c.transaction([](db::Transaction &tx) { return sales::novasChaves(tx); });
    sales::Venda v;
    v.pedido = k.pedido;
    v.pagamento = k.pagamento;
    v.dia = kDia;
    v.cliente = cliente;
    v.formaPagamento = forma;
    v.metodo = metodo;
    // MANTEIGA 200G: one pack of 0,2 kg at 34,50 a kilo
    v.itens = {{4, d("34.500"), d("1"), d("0.20")}};
    v.vencimento = metodo == u"NT"_s ? kDia.addDays(30) : QDate();
    return v;
}

// A step of the tests below, in one transaction, knowing the sale on the
// note they start from.
using Passo = std::function<void(db::Transaction &, db::Connection &, const sales::Venda &)>;

// A row stored, its key returned; then altered (or deleted) by its key.
using Grava = std::function<int(db::Transaction &)>;
using Altera = std::function<void(db::Transaction &, int)>;

} // namespace

Q_DECLARE_METATYPE(Passo)
Q_DECLARE_METATYPE(Grava)
Q_DECLARE_METATYPE(Altera)

class TestRegistroOperacoes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void eachCommittedActionLeavesItsRows();
    void alterationsRecordWhatWasAndWhatIs_data();
    void alterationsRecordWhatWasAndWhatIs();
    void keysKeepTheNamesOfTheirDay();
    void sheetAndChequeActionsAreRecorded();
    void refusedHalfWayLeavesNoRow_data();
    void refusedHalfWayLeavesNoRow();
    void rowsAreNeverChangedNorDeleted();
    void longTextsAreCutToTheirColumns();
    void upgradeOfAnOfficesDatabase();
};

void TestRegistroOperacoes::init()
{
    app::zeraGlobais();
    app::UsuarioCodigo = 1;
    app::UsuarioLogin = u"ADMIN"_s;
}

void TestRegistroOperacoes::eachCommittedActionLeavesItsRows()
{
    auto c = testsupport::freshDatabase(true);
    const QString quem = u"ADMIN 1 | "_s + app::estacao() + u" | "_s;
    int entrega = 0, vale = 0, movimento = 0;
    sales::Venda aVista = venda(*c, u"DI"_s, 1, 0), naNota = venda(*c, u"NT"_s, 3, 1);
    sales::Recebido recebido;
    struct Caso
    {
        const char *nome;
        std::function<void(db::Transaction &)> acao;
        QString esperado; // the last row, from the keys on; "*" only the action
        int linhas = 1;   // the rows it leaves
    };
    const QList<Caso> casos = {
        {"cash day opened", [&](db::Transaction &tx) { sales::abreCaixa(tx, kDia); },
         u"CAIXA ABERTO | "_s + quem + u"CAIXA 20/05/2024 | "_s},
        {"milk delivery", [&](db::Transaction &tx) { entrega = suppliers::gravaEntrega(tx, {1, kDia, true, d("100")}); },
         u"*"_s},
        {"milk delivery altered",
         [&](db::Transaction &tx) { suppliers::alteraEntrega(tx, entrega, {1, kDia, false, d("120.5")}); }, u"*"_s},
        {"sale in cash", [&](db::Transaction &tx) { sales::gravaVenda(tx, aVista); },
         u"VENDA GRAVADA | "_s + quem + u"PEDIDO %1, PAGAMENTO %2, CLIENTE 0 | TOTAL 6,90; NOTA 0,00; DINHEIRO 6,90; CHEQUE 0,00"_s
                                           .arg(aVista.pedido)
                                           .arg(aVista.pagamento)},
        {"sale on the note", [&](db::Transaction &tx) { sales::gravaVenda(tx, naNota); }, u"*"_s},
        {"receipt",
         [&](db::Transaction &tx) {
             sales::Recebimento r;
             r.pedido = naNota.pedido;
             r.formaPagamento = 1;
             r.pago = d("6.90");
             r.dia = kDia;
             recebido = sales::recebe(tx, r);
         },
         u"*"_s},
        {"receipt reversed", [&](db::Transaction &tx) { sales::estornaRecebimento(tx, recebido.pagamento); }, u"*"_s},
        {"sale deleted", [&](db::Transaction &tx) { sales::apagaVenda(tx, aVista.pedido); }, u"*"_s},
        {"return", [&](db::Transaction &tx) { sales::gravaDevolucao(tx, {kDia, 4, d("1"), d("1")}); }, u"*"_s},
        // its debit in the cash book is part of it, not an entry of its own
        {"voucher", [&](db::Transaction &tx) { vale = suppliers::lancaVale(tx, {1, d("50")}, kDia, kDia); },
         u"*"_s},
        {"voucher reversed", [&](db::Transaction &tx) { suppliers::estornaVale(tx, vale, kDia); }, u"*"_s},
        // a row for each voucher issued (none for the one of nothing)
        {"vouchers issued together",
         [&](db::Transaction &tx) { suppliers::lancaValesMarcados(tx, {{1, d("10")}, {2, d("0")}, {3, d("20")}}, kDia, kDia); },
         u"*"_s, 2},
        {"cash-book entry",
         [&](db::Transaction &tx) {
             movimento = cashbook::gravaLancamento(tx, kDia, cashbook::Natureza::Debito, {1, u"LUZ"_s, d("80")});
         },
         u"*"_s},
        {"cash-book entry altered",
         [&](db::Transaction &tx) { cashbook::alteraLancamento(tx, movimento, {1, u"LUZ"_s, d("85")}); }, u"*"_s},
        {"cash-book entry deleted", [&](db::Transaction &tx) { cashbook::apagaLancamento(tx, movimento); }, u"*"_s},
        // two entries in the cash book, one action
        {"cash day closed", [&](db::Transaction &tx) { sales::encerraCaixa(tx, kDia); }, u"*"_s},
        {"cash day altered", [&](db::Transaction &tx) { sales::repostaCaixa(tx, kDia); }, u"*"_s},
        {"purchase",
         [&](db::Transaction &tx) {
             production::gravaCompra(tx, {kDia, 1, 4, d("10"), d("2"), d("30")});
         },
         u"*"_s},
        {"payment sheet", [&](db::Transaction &tx) { suppliers::criaFolha(tx, kDia); }, u"*"_s},
        {"payment sheet deleted", [&](db::Transaction &tx) { suppliers::apagaFolha(tx, kDia); }, u"*"_s},
    };
    const QStringList acoes = {u"CAIXA ABERTO"_s, u"ENTRADA DE LEITE GRAVADA"_s, u"ENTRADA DE LEITE ALTERADA"_s,
                               u"VENDA GRAVADA"_s, u"VENDA GRAVADA"_s, u"RECEBIMENTO"_s, u"RECEBIMENTO ESTORNADO"_s,
                               u"VENDA APAGADA"_s, u"DEVOLUÇÃO GRAVADA"_s, u"VALE LANÇADO"_s, u"VALE ESTORNADO"_s,
                               u"VALE LANÇADO"_s, u"LANÇAMENTO INCLUÍDO"_s, u"LANÇAMENTO ALTERADO"_s,
                               u"LANÇAMENTO APAGADO"_s, u"CAIXA ENCERRADO"_s, u"CAIXA ALTERADO"_s,
                               u"COMPRA GRAVADA"_s, u"FOLHA CRIADA"_s, u"FOLHA APAGADA"_s};
    QCOMPARE(acoes.size(), casos.size());
    for (int i = 0; i < casos.size(); ++i) {
        const int antes = linhas(*c);
        c->transaction(casos[i].acao);
        QVERIFY2(linhas(*c) == antes + casos[i].linhas, casos[i].nome);
        const QString feito = ultima(*c);
        QVERIFY2(feito.startsWith(acoes[i] + u" | "_s + quem), qPrintable(feito));
        if (casos[i].esperado != u"*"_s)
            QCOMPARE(feito, casos[i].esperado);
    }
    // the keys and amounts of a few, as the rows hold them
    const db::Result r = c->execute(u"SELECT ACAO, CHAVES, VALORES FROM REGISTRO_OPERACAO ORDER BY DATA_HORA, RDB$DB_KEY"_s);
    auto linha = [&](int i) { return r.value(i, u"CHAVES"_s).toString() + u" | "_s + r.value(i, u"VALORES"_s).toString(); };
    const QString jose = u"FORNECEDOR 1 JOSE APARECIDO DA SILVA"_s;
    QCOMPARE(linha(1), u"ENTRADA %1, %2, 20/05/2024, BOM | LITROS 100,00"_s.arg(entrega).arg(jose));
    QCOMPARE(linha(2), u"ENTRADA %1, %2, 20/05/2024, DE BOM PARA ACIDO | LITROS DE 100,00 PARA 120,50"_s.arg(entrega)
                           .arg(jose));
    QCOMPARE(linha(5), u"PAGAMENTO %1, CLIENTE 1 MERCEARIA CENTRAL, PEDIDO %2 | PAGO 6,90; DESCONTO 0,00; CHEQUE 0,00"_s
                           .arg(recebido.pagamento)
                           .arg(naNota.pedido));
    QVERIFY2(linha(11).endsWith(u" (FORNECEDOR 1 JOSE APARECIDO DA SILVA) | VALOR 10,00"_s), qPrintable(linha(11)));
    QVERIFY2(linha(12).endsWith(u" (FORNECEDOR 3 SEBASTIÃO RIBEIRO) | VALOR 20,00"_s), qPrintable(linha(12)));
    QCOMPARE(linha(14), u"MOVIMENTO %1, CONTA 1 FORNECEDORES | VALOR DE 80,00 PARA 85,00"_s.arg(movimento));
    QCOMPARE(linha(15), u"MOVIMENTO %1, CONTA 1 FORNECEDORES | VALOR 85,00"_s.arg(movimento));
}

void TestRegistroOperacoes::alterationsRecordWhatWasAndWhatIs_data()
{
    // each stores a row, then alters (or deletes) it in the next action;
    // the row that action leaves, from the keys on, the row's key as "%1"
    QTest::addColumn<Grava>("grava");
    QTest::addColumn<Altera>("altera");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("milk delivery to another supplier")
        << Grava([](db::Transaction &tx) { return suppliers::gravaEntrega(tx, {1, kDia, true, d("100")}); })
        << Altera([](db::Transaction &tx, int k) { suppliers::alteraEntrega(tx, k, {2, kDia, true, d("90")}); })
        << u"ENTRADA %1, DE FORNECEDOR 1 JOSE APARECIDO DA SILVA PARA FORNECEDOR 2 MARIA DAS GRAÇAS PEREIRA, "
           "20/05/2024, BOM | LITROS DE 100,00 PARA 90,00"_s;
    // whose delivery went, not only its key
    QTest::newRow("milk delivery deleted")
        << Grava([](db::Transaction &tx) { return suppliers::gravaEntrega(tx, {2, kDia, false, d("30")}); })
        << Altera([](db::Transaction &tx, int k) { suppliers::apagaEntrega(tx, k); })
        << u"ENTRADA %1, FORNECEDOR 2 MARIA DAS GRAÇAS PEREIRA, 20/05/2024, ACIDO | LITROS 30,00"_s;
    QTest::newRow("cream intake")
        << Grava([](db::Transaction &tx) { return production::gravaEntradaCreme(tx, 2, {kDia, d("10")}); })
        << Altera([](db::Transaction &tx, int k) { production::alteraEntradaCreme(tx, 2, k, {kDia, d("12.5")}); })
        << u"ENTRADA %1 | PESO DE 10,00 PARA 12,50"_s;
    QTest::newRow("purchase of another product, the same amount")
        << Grava([](db::Transaction &tx) { return production::gravaCompra(tx, {kDia, 1, 4, d("10"), d("2"), d("30")}); })
        << Altera([](db::Transaction &tx, int k) {
               production::alteraCompra(tx, k, {kDia, 1, 5, d("8"), d("2"), d("30")});
           })
        << u"ENTRADA %1, FORNECEDOR 1 JOSE APARECIDO DA SILVA, DE PRODUTO 4 MANTEIGA 200G PARA PRODUTO 5 MANTEIGA 500G "
           "| QUANTIDADE DE 10,00 PARA 8,00; TOTAL A PAGAR 60,00"_s;
    QTest::newRow("return")
        << Grava([](db::Transaction &tx) { return sales::gravaDevolucao(tx, {kDia, 4, d("1"), d("1")}); })
        << Altera([](db::Transaction &tx, int k) { sales::alteraDevolucao(tx, k, {kDia, 4, d("2"), d("1")}); })
        << u"DEVOLUCAO %1, PRODUTO 4 MANTEIGA 200G | DEVOLVIDA DE 1,00 PARA 2,00; REAPROVEITADA 1,00"_s;
    QTest::newRow("cash-book entry to another account")
        << Grava([](db::Transaction &tx) {
               return cashbook::gravaLancamento(tx, kDia, cashbook::Natureza::Debito, {1, u"LUZ"_s, d("80")});
           })
        << Altera([](db::Transaction &tx, int k) { cashbook::alteraLancamento(tx, k, {5, u"LUZ"_s, d("85")}); })
        << u"MOVIMENTO %1, DE CONTA 1 FORNECEDORES PARA CONTA 5 ENERGIA ELETRICA | VALOR DE 80,00 PARA 85,00"_s;
    QTest::newRow("voucher corrected")
        << Grava([](db::Transaction &tx) { return suppliers::lancaVale(tx, {3, d("50")}, kDia, kDia); })
        << Altera([](db::Transaction &tx, int k) { suppliers::corrigeVale(tx, k, u"ADIANTAMENTO"_s, kDia.addDays(1)); })
        << u"VALE %1 (FORNECEDOR 3 SEBASTIÃO RIBEIRO), DATA DE 20/05/2024 PARA 21/05/2024, DESCRIÇÃO DE \""_s
               + suppliers::descricaoVale(u"SEBASTIÃO RIBEIRO"_s, kDia).trimmed() + u"\" PARA \"ADIANTAMENTO\" | "_s;
}

void TestRegistroOperacoes::alterationsRecordWhatWasAndWhatIs()
{
    QFETCH(Grava, grava);
    QFETCH(Altera, altera);
    QFETCH(QString, esperado);
    auto c = testsupport::freshDatabase(true);
    const int chave = c->transaction([&](db::Transaction &tx) { return grava(tx); });
    const int antes = linhas(*c);
    c->transaction([&](db::Transaction &tx) { altera(tx, chave); });
    QCOMPARE(linhas(*c), antes + 1);
    QCOMPARE(ultima(*c).section(u" | "_s, 3), esperado.arg(chave));
}

void TestRegistroOperacoes::keysKeepTheNamesOfTheirDay()
{
    // the supplier renamed after his delivery: its row keeps the name of
    // its day, the next delivery's row has the new one
    auto c = testsupport::freshDatabase(true);
    c->transaction([](db::Transaction &tx) { suppliers::gravaEntrega(tx, {1, kDia, true, d("100")}); });
    c->execute(u"UPDATE FORNECEDOR SET NOME = 'JOSE A. SILVA' WHERE CD_FORNECEDOR = 1"_s);
    c->transaction([](db::Transaction &tx) { suppliers::gravaEntrega(tx, {1, kDia.addDays(1), true, d("50")}); });
    const db::Result r = c->execute(u"SELECT CHAVES FROM REGISTRO_OPERACAO ORDER BY DATA_HORA, RDB$DB_KEY"_s);
    QCOMPARE(r.rowCount(), 2);
    QVERIFY2(r.value(0, u"CHAVES"_s).toString().contains(u", FORNECEDOR 1 JOSE APARECIDO DA SILVA, 20/05/2024"_s),
             qPrintable(r.value(0, u"CHAVES"_s).toString()));
    QVERIFY2(r.value(1, u"CHAVES"_s).toString().contains(u", FORNECEDOR 1 JOSE A. SILVA, 21/05/2024"_s),
             qPrintable(r.value(1, u"CHAVES"_s).toString()));
}

void TestRegistroOperacoes::sheetAndChequeActionsAreRecorded()
{
    // what changes what a supplier is paid on a sheet, and the cheques
    // entered or deleted in the entry dialog
    auto c = testsupport::freshDatabase();
    estrada::prepara(*c);
    const QString quem = u"ADMIN 1 | "_s + app::estacao() + u" | "_s;
    c->transaction([](db::Transaction &tx) { suppliers::criaFolha(tx, estrada::kFolha); });
    const int antonio = estrada::chaveDaLinha(*c, 1), dorival = estrada::chaveDaLinha(*c, 4);
    const int vale = c->execute(u"SELECT CD_ADIANTAMENTO FROM ADIANTAMENTO WHERE CD_FORNECEDOR = 1 AND DTVALE = '2026-03-05'"_s)
                         .value(u"CD_ADIANTAMENTO"_s)
                         .toInt();
    const QString linhaAntonio = u"FOLHA 15/03/2026, LINHA %1, FORNECEDOR 1 ANTONIO"_s.arg(antonio);
    int cheque = 0;
    struct Caso
    {
        const char *nome;
        std::function<void(db::Transaction &)> acao;
        QString esperado; // the last row, from the keys on; empty: no row
    };
    const QList<Caso> casos = {
        {"rebuilt", [](db::Transaction &tx) { suppliers::montaFolha(tx, estrada::kFolha, true); },
         u"FOLHA REFEITA | "_s + quem + u"FOLHA 15/03/2026, PREÇO INDIVIDUAL | "_s},
        // the price and the line's credit, from what they were
        {"price corrected",
         [&](db::Transaction &tx) {
             suppliers::corrigePreco(tx, {estrada::kFolha, antonio, suppliers::TipoLeite::Bom, d("2.3")});
         },
         u"PREÇO CORRIGIDO | "_s + quem + linhaAntonio
             + u", LEITE BOM | PRECO DE 2,200 PARA 2,300; CREDITO DE 351,10 PARA 366,15"_s},
        {"voucher unticked",
         [&](db::Transaction &tx) {
             suppliers::marcaVale(tx, suppliers::LadoFolha::Leite, estrada::kFolha, antonio, vale, false);
         },
         u"VALE DESMARCADO NA FOLHA | "_s + quem + linhaAntonio + u", VALE %1 | HAVER 0,00"_s.arg(vale)},
        // as it was already: nothing changed, nothing recorded
        {"voucher unticked again",
         [&](db::Transaction &tx) {
             suppliers::marcaVale(tx, suppliers::LadoFolha::Leite, estrada::kFolha, antonio, vale, false);
         },
         QString()},
        {"all vouchers ticked",
         [&](db::Transaction &tx) {
             suppliers::marcaTodosVales(tx, suppliers::LadoFolha::Leite, estrada::kFolha, antonio, true);
         },
         u"VALE MARCADO NA FOLHA | "_s + quem + linhaAntonio + u", TODOS OS VALES | HAVER 40,00"_s},
        {"supplier taken out of the products payment",
         [&](db::Transaction &tx) { suppliers::removeDoPagamento(tx, estrada::kFolha, dorival); },
         u"FORNECEDOR RETIRADO DA FOLHA | "_s + quem
             + u"FOLHA 15/03/2026 PRODUTOS, LINHA %1, FORNECEDOR 4 DORIVAL | "_s.arg(dorival)},
        {"cheque entered",
         [&](db::Transaction &tx) {
             cheques::Cheque ch;
             ch.numero = 555;
             ch.banco = u"001"_s;
             ch.emitente = u"MARIA"_s;
             ch.valor = d("75.50");
             ch.recebimento = estrada::kFolha;
             cheque = cheques::gravaCheques(tx, {0, {ch}, {}}).value(0);
         },
         u"*"_s},
        {"cheque deleted",
         [&](db::Transaction &tx) { cheques::gravaCheques(tx, {0, {}, {cheque}}); },
         u"*"_s},
    };
    for (const Caso &caso : casos) {
        const int antes = linhas(*c);
        c->transaction(caso.acao);
        QVERIFY2(linhas(*c) == antes + (caso.esperado.isEmpty() ? 0 : 1), caso.nome);
        if (!caso.esperado.isEmpty() && caso.esperado != u"*"_s)
            QCOMPARE(ultima(*c), caso.esperado);
    }
    const QString lancado = u"CHEQUE LANÇADO | "_s + quem + u"CHEQUES %1 | TOTAL 75,50"_s.arg(cheque);
    const QString apagado = u"CHEQUE APAGADO | "_s + quem + u"APAGADOS %1 | "_s.arg(cheque);
    const db::Result r = c->execute(u"SELECT ACAO FROM REGISTRO_OPERACAO ORDER BY DATA_HORA DESC, RDB$DB_KEY DESC"_s);
    QCOMPARE(r.value(0, u"ACAO"_s).toString(), u"CHEQUE APAGADO"_s);
    QCOMPARE(r.value(1, u"ACAO"_s).toString(), u"CHEQUE LANÇADO"_s);
    QCOMPARE(ultima(*c), apagado);
    QVERIFY(c->execute(u"SELECT COUNT(*) AS N FROM REGISTRO_OPERACAO WHERE ACAO || ' | ' || LOGIN || ' ' || CDUSUARIO "
                       "|| ' | ' || ESTACAO || ' | ' || CHAVES || ' | ' || VALORES = :L"_s,
                       {{u"L"_s, lancado}})
                .value(u"N"_s)
                .toInt()
            == 1);
}

void TestRegistroOperacoes::refusedHalfWayLeavesNoRow_data()
{
    // each runs after a sale on the note of customer 1 (`nota`)
    QTest::addColumn<Passo>("antes");
    QTest::addColumn<Passo>("acao");
    const Passo nada;
    // the day's sums are raised before the note finds no customer
    QTest::newRow("sale on the note of a customer gone")
        << nada << Passo([](db::Transaction &tx, db::Connection &c, const sales::Venda &) {
               sales::gravaVenda(tx, venda(c, u"NT"_s, 3, 999));
           });
    // the day is raised before the amount is found too large
    QTest::newRow("receipt above what is owed")
        << nada << Passo([](db::Transaction &tx, db::Connection &, const sales::Venda &nota) {
               sales::Recebimento r;
               r.pedido = nota.pedido;
               r.formaPagamento = 1;
               r.pago = d("500");
               r.dia = kDia;
               sales::recebe(tx, r);
           });
    // a whole action recorded, then the transaction refused after it
    QTest::newRow("delivery, then refused in the same transaction")
        << nada << Passo([](db::Transaction &tx, db::Connection &, const sales::Venda &) {
               suppliers::gravaEntrega(tx, {1, kDia, true, d("100")});
               throw app::Recusa(u"recusada"_s);
           });
    // the day's row locked, then found closed already
    const Passo encerra = [](db::Transaction &tx, db::Connection &, const sales::Venda &) {
        sales::encerraCaixa(tx, kDia);
    };
    QTest::newRow("cash day closed twice") << encerra << encerra;
    // the first of two vouchers issued, the second refused
    QTest::newRow("second voucher of a supplier gone")
        << nada << Passo([](db::Transaction &tx, db::Connection &, const sales::Venda &) {
               suppliers::lancaValesMarcados(tx, {{1, d("10")}, {999, d("20")}}, kDia, kDia);
           });
}

void TestRegistroOperacoes::refusedHalfWayLeavesNoRow()
{
    QFETCH(Passo, antes);
    QFETCH(Passo, acao);
    auto c = testsupport::freshDatabase(true);
    c->transaction([](db::Transaction &tx) { sales::abreCaixa(tx, kDia); });
    sales::Venda nota = venda(*c, u"NT"_s, 3, 1);
    c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, nota); });
    if (antes)
        c->transaction([&](db::Transaction &tx) { antes(tx, *c, nota); });
    const int linhasAntes = linhas(*c);
    const QString estadoAntes = estado(*c);
    bool recusada = false;
    try {
        c->transaction([&](db::Transaction &tx) { acao(tx, *c, nota); });
    } catch (const app::Recusa &) {
        recusada = true;
    } catch (const db::Error &) {
        recusada = true;
    }
    QVERIFY(recusada);
    QCOMPARE(linhas(*c), linhasAntes);
    QCOMPARE(estado(*c), estadoAntes);
}

void TestRegistroOperacoes::rowsAreNeverChangedNorDeleted()
{
    auto c = testsupport::freshDatabase();
    c->transaction([](db::Transaction &tx) { app::registraOperacao(tx, u"VENDA GRAVADA"_s, u"PEDIDO 1"_s); });
    // the moment is the database's
    QCOMPARE(c->execute(u"SELECT COUNT(*) AS N FROM REGISTRO_OPERACAO WHERE DATA_HORA IS NOT NULL"_s)
                 .value(u"N"_s)
                 .toInt(),
             1);
    for (const QString &sql : {u"UPDATE REGISTRO_OPERACAO SET LOGIN = 'OUTRO'"_s, u"DELETE FROM REGISTRO_OPERACAO"_s}) {
        bool recusado = false;
        try {
            c->execute(sql);
        } catch (const db::Error &e) {
            recusado = e.userText().contains(u"não pode ser alterado nem apagado"_s);
        }
        QVERIFY2(recusado, qPrintable(sql));
    }
    QCOMPARE(ultima(*c), u"VENDA GRAVADA | ADMIN 1 | "_s + app::estacao() + u" | PEDIDO 1 | "_s);
}

void TestRegistroOperacoes::longTextsAreCutToTheirColumns()
{
    // many vouchers issued together: their keys do not fit, the action is
    // stored all the same
    auto c = testsupport::freshDatabase();
    app::UsuarioLogin = u"ADMINISTRADOR DO SISTEMA"_s;
    const QString chaves(500, u'K');
    QList<app::ValorRegistrado> valores;
    for (int i = 0; i < 40; ++i)
        valores.append({u"VALOR %1"_s.arg(i), d("1234567.89")});
    c->transaction([&](db::Transaction &tx) { app::registraOperacao(tx, u"VALE LANÇADO"_s, chaves, valores); });
    const db::Result r = c->execute(u"SELECT LOGIN, CHAVES, VALORES FROM REGISTRO_OPERACAO"_s);
    QCOMPARE(r.value(u"LOGIN"_s).toString(), u"ADMINIS..."_s);
    QCOMPARE(r.value(u"CHAVES"_s).toString().size(), 200);
    QVERIFY(r.value(u"CHAVES"_s).toString().endsWith(u"..."_s));
    QCOMPARE(r.value(u"VALORES"_s).toString().size(), 300);
    QVERIFY(r.value(u"VALORES"_s).toString().startsWith(u"VALOR 0 1.234.567,89; VALOR 1 "_s));
}

void TestRegistroOperacoes::upgradeOfAnOfficesDatabase()
{
    auto c = db::Connection::open(testsupport::versionOneDatabasePath());
    // no access row is added: like every item added after a group was
    // configured, the new one shows until the group is configured again
    // (and the window itself opens for master users only)
    db::schema::applySteps(*c);
    QCOMPARE(c->execute(u"SELECT COUNT(*) AS N FROM CONFIGACESSO WHERE MENU = 'Registro_de_Operacoes'"_s)
                 .value(u"N"_s)
                 .toInt(),
             0);
    QCOMPARE(linhas(*c), 0);
    // and actions are recorded on it
    const int fornecedor = c->execute(u"SELECT MIN(CD_FORNECEDOR) AS F FROM FORNECEDOR"_s).value(u"F"_s).toInt();
    c->transaction([&](db::Transaction &tx) { suppliers::gravaEntrega(tx, {fornecedor, kDia.addYears(5), true, d("10")}); });
    QVERIFY(ultima(*c).startsWith(u"ENTRADA DE LEITE GRAVADA | ADMIN 1 | "_s));
}

QTEST_GUILESS_MAIN(TestRegistroOperacoes)
#include "test_registro_operacoes.moc"
