// Times the sale window, the sales maintenance list and the deletion of a
// sale on a dairy of 10,000 customers, 2,000 products and a year of sales,
// each beside a floor measured in the same run on the same database:
//
// - opening "Venda de Produtos" from the menu (a sale started in it), and
//   a new sale; floor: the customer list's SELECT through the database
//   layer, which both read again;
// - INSERIR of a line for a customer with special prices (his special
//   price rewritten and committed at once), and deleting a sale of the
//   open day and one of a closed day a month back (its cash book posted
//   again); floor: the smallest write action, one row of CAIXA updated and
//   committed;
// - closing (recording) a sale of 10 lines; floor: one row in each table
//   a sale writes, committed: with forced writes, the commit's page writes
//   are most of a sale's cost;
// - "Manutenção de Vendas" over a month, to its first page; floor: the
//   list's SELECT of the same month.
//
//   bench_vendas [customers [products [sales a day]]]   10000 2000 30 by default
//
// The database is a real one with forced writes, in a temporary folder;
// a year of closed days, each posted into the cash book, and today open;
// the windows run on the offscreen platform.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "db/database.h"
#include "db/dataset.h"
#include "sales/caixavendas.h"
#include "sales/campocliente.h"
#include "sales/frmpedido.h"
#include "sales/frmverpedido.h"
#include "sales/telavenda.h"
#include "sales/vendas.h"
#include "support/gui.h"
#include "support/medida.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <vector>

using testsupport::Figures;

namespace {

const int kRuns = 9;
const int kDays = 365;

using testsupport::print;
using testsupport::time;

// Customers (every fifth with special prices on 5 products), products with
// stock for the year, a year of days with their sales, each closed and
// posted, and today open.
void fill(db::Connection &c, int customers, int products, int perDay)
{
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO CLIENTE (CD_CLIENTE, NOME, ENDERECO, MUNICIPIO, UF, PRAZO, DEBITO) "
        "  VALUES (:I, 'CLIENTE ' || LPAD(CAST(:I AS VARCHAR(6)), 6, '0'), 'RUA ' || :I, 'POUSO ALEGRE', 'MG', MOD(:I, 30), 0); "
        "  I = I + 1; END END")
                           .arg(customers));
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 2; BEGIN "
        "WHILE (I <= %1 + 1) DO BEGIN "
        "  INSERT INTO PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, PRECO_VENDA, ESTOQUE_ATUAL, QUANT_DEVOLVIDA) "
        "  VALUES (:I, 'PRODUTO ' || LPAD(CAST(:I AS VARCHAR(5)), 5, '0'), 'UN', 0.5, 10 + MOD(:I, 17), 1000000, 0); "
        "  I = I + 1; END END")
                           .arg(products));
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 5; DECLARE P INTEGER; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  P = 0; WHILE (P < 5) DO BEGIN "
        "    INSERT INTO CLIENTE_PRODUTO_DESCONTO (CD_CLIENTE, CD_PRODUTO, PRECO) VALUES (:I, 2 + MOD(:I + :P * 37, %2), 9.5); "
        "    P = P + 1; END "
        "  I = I + 5; END END")
                           .arg(customers)
                           .arg(products));
    const QDate today = QDate::currentDate();
    // the days of the year, closed; posted once their sales are in
    c.transaction([&](db::Transaction &tx) {
        for (int d = kDays; d >= 1; --d)
            tx.execute("INSERT INTO CAIXA (DATA, VENDAAVISTA, VENDAAPRAZO, RECEBIMENTO, LANCADO, MOV_VENDAAVISTA, "
                       "MOV_RECEBIMENTO) VALUES (:D, 0, 0, 0, 'S', 0, 0)",
                       {{"D", today.addDays(-d)}});
    });
    // a year of sales on account and in cash, three lines each, with the
    // day's sums as the sale window adds them up
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE D INTEGER = %1; DECLARE I INTEGER; DECLARE P INTEGER; DECLARE G INTEGER; "
        "DECLARE C INTEGER; DECLARE L INTEGER; DECLARE NT INTEGER; BEGIN "
        "WHILE (D >= 1) DO BEGIN "
        "  I = 0; WHILE (I < %2) DO BEGIN "
        "    P = GEN_ID(GEN_PEDIDO, 1); G = GEN_ID(GEN_PAGAMENTO, 1); C = 1 + MOD(D * 97 + I * 13, %3); "
        "    NT = MOD(I, 2); "
        "    INSERT INTO PAGAMENTO (CD_PAGAMENTO, CD_FORMAPAGAMENTO, DATA, CD_CLIENTE, VALOR_CH, VALOR_DN, VALORTOTAL, PEDIDO) "
        "    VALUES (:G, IIF(:NT = 1, 3, 1), CURRENT_DATE - :D, :C, 0, IIF(:NT = 1, 0, 30), 30, 'S'); "
        "    INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, CD_PAGAMENTO, VALOR_TOTAL, DESCONTO, FALTA, DT_VENCIMENTO, TIPO, PAGO) "
        "    VALUES (:P, CURRENT_DATE - :D, :C, :G, 30, 0, IIF(:NT = 1, 30, 0), CURRENT_DATE - :D + 10, "
        "            IIF(:NT = 1, 'NT', 'DI'), IIF(:NT = 1, 'N', 'S')); "
        "    L = 0; WHILE (L < 3) DO BEGIN "
        "      INSERT INTO ITENS_PEDIDOS (CD_ITENS_PEDIDOS, CD_PEDIDO, CD_PRODUTO, VALOR_UNITARIO, QUANTIDADE, PESO) "
        "      VALUES (1, :P, 2 + MOD(:P * 7 + :L, %4), 10, 2, 1); "
        "      L = L + 1; END "
        "    INSERT INTO ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) "
        "    VALUES (GEN_ID(GEN_ITENSPAGAMENTO, 1), :G, :P, 30); "
        "    UPDATE CLIENTE SET DEBITO = DEBITO + IIF(:NT = 1, 30, 0) WHERE CD_CLIENTE = :C; "
        "    UPDATE CAIXA SET VENDAAVISTA = VENDAAVISTA + IIF(:NT = 1, 0, 30), "
        "      VENDAAPRAZO = VENDAAPRAZO + IIF(:NT = 1, 30, 0) WHERE DATA = CURRENT_DATE - :D; "
        "    I = I + 1; END "
        "  D = D - 1; END END")
                           .arg(kDays)
                           .arg(perDay)
                           .arg(customers)
                           .arg(products));
    c.transaction([&](db::Transaction &tx) {
        for (int d = kDays; d >= 1; --d)
            sales::repostaCaixa(tx, today.addDays(-d));
        sales::abreCaixa(tx, today);
    });
}

// A sale of today with its keys drawn: `lines` lines, cash.
sales::Venda sale(db::Connection &c, int lines, int customer)
{
    sales::Venda v;
    const sales::ChavesVenda k = c.transaction([](db::Transaction &tx) { return sales::novasChaves(tx); });
    v.pedido = k.pedido;
    v.pagamento = k.pagamento;
    v.dia = QDate::currentDate();
    v.cliente = customer;
    v.metodo = "DI";
    v.formaPagamento = 1;
    for (int i = 0; i < lines; ++i) {
        sales::ItemVenda item;
        item.produto = 2 + i * 31;
        item.preco = db::Decimal(10500, 3);
        item.quantidade = db::Decimal(300, 2);
        item.peso = db::Decimal(150, 2);
        v.itens.append(item);
    }
    return v;
}

// The sales a month back were deleted, and their day posted again.
void checkDeleted(db::Connection &c, const QDate &day, int left)
{
    const int sales = c.execute("SELECT COUNT(*) AS N FROM PEDIDO WHERE DATA = :D", {{"D", day}}).value("N").toInt();
    const db::Result posted = c.execute("SELECT M.VALOR, C.VENDAAVISTA FROM CAIXA C JOIN MOVIMENTO M "
                                        "ON M.CD_MOVIMENTO = C.MOV_VENDAAVISTA WHERE C.DATA = :D",
                                        {{"D", day}});
    if (sales != left || db::Decimal::fromVariant(posted.value("VALOR")) != db::Decimal::fromVariant(posted.value("VENDAAVISTA")))
        qFatal("the sales a month back were not deleted, or their day not posted again");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int customers = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int products = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int perDay = argc > 3 ? std::atoi(argv[3]) : 30;

    testsupport::Ambiente amb(false);
    {
        // a database as the office keeps it: every commit on the disk
        db::Connection::Options o;
        o.database = amb.caminho();
        o.forcedWrites = true;
        db::Connection::open(o);
    }
    db::Connection &c = amb.conexao();
    fill(c, customers, products, perDay);
    const QDate today = QDate::currentDate();
    std::printf("%d customers, %d products, %d special prices, %d sales with %d lines over %d days (forced writes)\n",
                c.execute("SELECT COUNT(*) AS N FROM CLIENTE").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM PRODUTO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM CLIENTE_PRODUTO_DESCONTO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM PEDIDO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM ITENS_PEDIDOS").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM CAIXA").value("N").toInt());

    // --- floors ----------------------------------------------------------------
    const Figures writeFloor = time(kRuns, {}, [&] {
        c.transaction([&](db::Transaction &tx) {
            tx.execute("UPDATE CAIXA SET LANCADO = LANCADO WHERE DATA = :D", {{"D", today}});
        });
    });
    // the same pages a sale writes, with nothing else: one row in each of
    // its four tables and the day's sums
    int shaped = 900000;
    const Figures saleFloor = time(kRuns, {}, [&] {
        ++shaped;
        c.transaction([&](db::Transaction &tx) {
            tx.execute("INSERT INTO PAGAMENTO (CD_PAGAMENTO, DATA, VALORTOTAL, PEDIDO) VALUES (:K, :D, 0, 'S')",
                       {{"K", shaped}, {"D", today}});
            tx.execute("INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_PAGAMENTO, VALOR_TOTAL) VALUES (:K, :D, :K, 0)",
                       {{"K", shaped}, {"D", today}});
            tx.execute("INSERT INTO ITENS_PEDIDOS (CD_ITENS_PEDIDOS, CD_PEDIDO, CD_PRODUTO, QUANTIDADE) "
                       "VALUES (1, :K, 2, 0)",
                       {{"K", shaped}});
            tx.execute("INSERT INTO ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) VALUES (:K, :K, :K, 0)",
                       {{"K", shaped}});
            tx.execute("UPDATE CAIXA SET VENDAAVISTA = VENDAAVISTA + 0 WHERE DATA = :D", {{"D", today}});
        });
    });
    const Figures readFloor = time(kRuns, {}, [&] {
        c.execute("SELECT NOME,CD_CLIENTE,PRAZO,MUNICIPIO,UF,ENDERECO FROM CLIENTE ORDER BY NOME");
    });

    // --- the sale window -------------------------------------------------------
    const Figures opening = time(
        kRuns, [] { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); },
        [&] {
            amb.menu("Vendas_");
            QApplication::processEvents();
            app::janela<sales::Frmpedido>()->close();
        });
    amb.menu("Vendas_");
    sales::TelaVenda *t = app::janela<sales::Frmpedido>()->Venda;
    if (!t->vendaAberta())
        qFatal("no sale started");
    const Figures newSale = time(kRuns, [&] { t->CancelarClick(); }, [&] {
        t->Nova_VendaClick();
        QApplication::processEvents();
    });
    // the customer with special prices, then one line after the other
    t->LKP_CLIENTE->setCurrentText("CLIENTE 000005");
    t->LKP_CLIENTEExit();
    int line = 0;
    const Figures inserir = time(
        kRuns,
        [&] {
            t->LKP_PRODUTO->setChave(2 + (5 + line * 37) % products);
            t->LKP_PRODUTOExit();
            t->EDIT_QUANTIDADE->setText("2");
            t->EDIT_QUANTIDADEExit();
            t->EDIT_PESOExit();
            ++line;
        },
        [&] {
            t->INSERIR->click();
            QApplication::processEvents();
        });
    if (t->Tb_Itens->recordCount() != kRuns)
        qFatal("the lines were not inserted");

    // --- recording and deleting ------------------------------------------------
    std::vector<sales::Venda> toRecord;
    for (int i = 0; i < kRuns; ++i)
        toRecord.push_back(sale(c, 10, 1 + i));
    int recorded = 0;
    const Figures closing = time(kRuns, {}, [&] {
        const sales::Venda &v = toRecord[recorded++];
        c.transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
    });
    std::vector<int> ofToday;
    for (int i = 0; i < kRuns; ++i) {
        const sales::Venda v = sale(c, 3, 100 + i);
        c.transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
        ofToday.push_back(v.pedido);
    }
    const Figures deleting = time(kRuns, {}, [&] {
        const int p = ofToday.back();
        ofToday.pop_back();
        c.transaction([&](db::Transaction &tx) { sales::apagaVenda(tx, p); });
    });
    const db::Result monthBack = c.execute("SELECT FIRST 9 CD_PEDIDO FROM PEDIDO WHERE DATA = :D", {{"D", today.addDays(-30)}});
    int old = 0;
    const Figures deletingOld = time(kRuns, {}, [&] {
        const int p = monthBack.value(old++, "CD_PEDIDO").toInt();
        c.transaction([&](db::Transaction &tx) { sales::apagaVenda(tx, p); });
    });

    checkDeleted(c, today.addDays(-30), perDay - kRuns);

    // --- the maintenance list --------------------------------------------------
    const QDate from = today.addDays(-30);
    const QString monthSql =
        "SELECT P.cd_pedido,P.CD_CLIENTE,P.CD_PAGAMENTO,P.data,P.valor_total,P.desconto,P.DT_VENCIMENTO,P.TIPO,"
        "P.falta FROM PEDIDO P, CLIENTE C WHERE (P.DATA between :PDTINICIAL and :PDTFINAL) and "
        "C.CD_CLIENTE=P.CD_CLIENTE ORDER BY NOME ";
    const Figures listFloor = time(kRuns, {}, [&] { c.execute(monthSql, {{"PDTINICIAL", from}, {"PDTFINAL", today}}); });
    int listed = 0;
    const Figures list = time(
        kRuns, [] { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); },
        [&] {
            amb.menu("Manutencao_de_Vendas");
            auto *w = app::janela<sales::FrmVerpedido>();
            w->EDIT_DTINICIAL->setData(from);
            w->EDIT_DTFINAL->setData(today);
            w->Localizar->click();
            QApplication::processEvents();
            listed = w->Q_Vendas->recordCount();
            w->close();
        });

    std::printf("\"Venda de Produtos\" (%d runs)\n", kRuns);
    print("floor: the customer list's SELECT", readFloor, readFloor);
    print("opening the window from the menu, a sale started", opening, readFloor, "goal < 200 ms");
    print("a new sale (the day, keys and products read again)", newSale, readFloor, "goal < 100 ms");
    print("floor: one CAIXA row updated and committed", writeFloor, writeFloor);
    print("INSERIR of a line (special price rewritten and committed)", inserir, writeFloor, "goal < 50 ms");
    print("floor: a row in each of a sale's tables, committed", saleFloor, saleFloor);
    print("closing (recording) a sale of 10 lines", closing, saleFloor, "goal < 100 ms");
    print("deleting a sale of the open day", deleting, writeFloor, "goal < 100 ms");
    print("deleting a sale of a closed day a month back (re-posted)", deletingOld, writeFloor, "goal < 100 ms");
    std::printf("\"Manutenção de Vendas\" over a month (%d sales listed)\n", listed);
    print("floor: the list's SELECT of the month", listFloor, listFloor);
    print("opening the window and listing the month, first page shown", list, listFloor, "goal < 2000 ms");
    return 0;
}
