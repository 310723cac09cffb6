// Times the sales cash day and cheque entry, each beside a floor measured in
// the same run on the same database:
//
// - closing a cash day of 5,000 sales, and re-posting it (today, and a
//   day a month back, whose cash-book balances move every later day);
//   floor: the smallest write action, one row of CAIXA updated and
//   committed;
// - opening "Abertura/Fechamento Caixa" over three years of days; floor:
//   the window's SELECT of the same rows through the database layer;
// - "GRAVAR" of a cheque in "LANÇAMENTO DE CHEQUES" with 100,000 cheques
//   stored, its duplicate test included; floor: that duplicate SELECT
//   alone.
//
//   bench_caixa_e_cheques [sales [cheques]]     5000 and 100000 by default
//
// The database is a real one with forced writes, in a temporary folder,
// with three years of closed days (each with its cash-book entries) and
// today open; the windows run on the offscreen platform.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "cheques/frmcadcheque.h"
#include "db/database.h"
#include "db/dataset.h"
#include "sales/caixavendas.h"
#include "sales/frmchamapedido.h"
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
const int kDays = 3 * 365;

using testsupport::print;
using testsupport::time;

// Three years of closed days, each posted and with the day's typed
// entries, and today open with its sales.
void fill(db::Connection &c, int sales, int cheques)
{
    const QDate today = QDate::currentDate();
    c.transaction([&](db::Transaction &tx) {
        for (int d = kDays; d >= 1; --d) {
            const QDate day = today.addDays(-d);
            sales::abreCaixa(tx, day);
            tx.execute("UPDATE CAIXA SET VENDAAVISTA = :A, VENDAAPRAZO = :P, RECEBIMENTO = :R WHERE DATA = :D",
                       {{"A", db::Decimal(100000 + d * 37, 2).toVariant()},
                        {"P", db::Decimal(50000 + d * 11, 2).toVariant()},
                        {"R", db::Decimal(20000 + d * 7, 2).toVariant()},
                        {"D", day}});
            for (int i = 0; i < 6; ++i)
                tx.execute("INSERT INTO MOVIMENTO (CD_MOVIMENTO, CD_CONTA, DESCRICAO, VALOR, DATA, DEBITO_CREDITO) "
                           "VALUES (1, :C, 'LANCAMENTO DO DIA', :V, :D, :DC)",
                           {{"C", 2 + i % 4}, {"V", db::Decimal(1000 + i * 250, 2).toVariant()}, {"D", day},
                            {"DC", i % 2 ? "D" : "C"}});
            sales::encerraCaixa(tx, day);
        }
        sales::abreCaixa(tx, today);
    });
    // today's sales, as the sale window adds them up
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE V NUMERIC(15,2); BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "  V = 5 + MOD(I, 40); "
        "  INSERT INTO PEDIDO (CD_PEDIDO, DATA, VALOR_TOTAL, DESCONTO, FALTA, TIPO, PAGO) "
        "  VALUES (GEN_ID(GEN_PEDIDO, 1), CURRENT_DATE, :V, 0, 0, 'DI', 'S'); "
        "  UPDATE CAIXA SET VENDAAVISTA = VENDAAVISTA + :V WHERE LANCADO = 'N'; "
        "  I = I + 1; END END")
                           .arg(sales));
    c.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "  INSERT INTO CHEQUE (CD_CHEQUE, EMITENTE, BANCO, CONTA, NUM_CHEQUE, VALOR, DT_RECEBIMENTO, DT_VENCIMENTO) "
        "  VALUES (1, 'EMITENTE ' || MOD(:I, 500), 'BANCO', '' || (10000 + MOD(:I, 2000)), 100 + :I / 2000, "
        "          50, CURRENT_DATE, CURRENT_DATE); "
        "  I = I + 1; END END")
                           .arg(cheques));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int sales = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int cheques = argc > 2 ? std::atoi(argv[2]) : 100000;

    testsupport::Ambiente amb(false);
    {
        // a database as the office keeps it: every commit on the disk
        db::Connection::Options o;
        o.database = amb.caminho();
        o.forcedWrites = true;
        db::Connection::open(o);
    }
    db::Connection &c = amb.conexao();
    fill(c, sales, cheques);
    const QDate today = QDate::currentDate();
    const QDate monthBack = today.addDays(-30);
    std::printf("%d days, today open with %d sales; %d cheques; %d cash-book entries (forced writes)\n",
                c.execute("SELECT COUNT(*) AS N FROM CAIXA").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM PEDIDO WHERE DATA = CURRENT_DATE").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM CHEQUE").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM MOVIMENTO").value("N").toInt());

    // --- the cash day --------------------------------------------------------
    const Figures writeFloor = time(kRuns, {}, [&] {
        c.transaction([&](db::Transaction &tx) {
            tx.execute("UPDATE CAIXA SET LANCADO = LANCADO WHERE DATA = :D", {{"D", today}});
        });
    });
    auto reopen = [&] { c.execute("UPDATE CAIXA SET LANCADO = 'N' WHERE DATA = :D", {{"D", today}}); };
    const Figures close = time(kRuns, reopen, [&] {
        c.transaction([&](db::Transaction &tx) { sales::encerraCaixa(tx, today); });
    });
    const Figures repost = time(kRuns, {}, [&] {
        c.transaction([&](db::Transaction &tx) { sales::repostaCaixa(tx, today); });
    });
    const Figures repostOld = time(kRuns, {}, [&] {
        c.transaction([&](db::Transaction &tx) { sales::repostaCaixa(tx, monthBack); });
    });
    if (c.execute("SELECT COUNT(*) AS N FROM MOVIMENTO WHERE DATA = :D AND DESCRICAO IN ('VENDA A VISTA', 'RECEBIMENTO')",
                  {{"D", today}})
            .value("N")
            .toInt()
        != 2)
        qFatal("the day does not have exactly one pair");

    // --- the cash days window ------------------------------------------------
    const QString daysSql = "select * from CAIXA where data > :pdata or LANCADO = 'N' ORDER BY DATA DESC";
    const Figures listFloor = time(kRuns, {}, [&] { c.execute(daysSql, {{"pdata", today.addDays(-60)}}); });
    int listed = 0;
    const Figures window = time(
        kRuns,
        [] { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); },
        [&] {
            auto *w = app::abreJanela<sales::FrmChamaPedido>();
            QApplication::processEvents();
            listed = w->Tb_Caixa->recordCount();
            w->close();
        });

    // --- cheques ---------------------------------------------------------------
    const QString dupSql = "SELECT CD_CHEQUE, EMITENTE FROM CHEQUE WHERE CONTA = :PCONTA AND NUM_CHEQUE = :PNUMCHEQUE";
    int n = 0;
    const Figures dupFloor = time(kRuns, {}, [&] {
        c.execute(dupSql, {{"PCONTA", QString::number(10000 + n % 2000)}, {"PNUMCHEQUE", 900000 + n}});
        ++n;
    });
    amb.menu("Lancar_Cheque");
    auto *d = app::janela<cheques::FrmCadCheque>();
    if (!d)
        qFatal("the cheque dialog did not open");
    d->EDIT_EMITENTE->setText("EMITENTE NOVO");
    int typed = 0;
    const Figures gravar = time(
        kRuns,
        [&] {
            if (d->INSERIR->isEnabled())
                d->INSERIR->click();
            d->EDIT_BANCO->setText("BANCO");
            d->EDIT_CONTA->setText(QString::number(10000 + typed % 2000)); // an account with 50 cheques
            d->EDIT_NUMCHEQUE->setText(QString::number(800000 + typed));
            d->EDIT_VALOR->setText("125,50");
            ++typed;
        },
        [&] { d->GRAVAR->click(); });
    if (d->Tb_Cheque->recordCount() != kRuns)
        qFatal("the cheques were not recorded");
    // and the same test kept off its index, for comparison
    const QString scanSql =
        "SELECT CD_CHEQUE, EMITENTE FROM CHEQUE WHERE CONTA || '' = :PCONTA AND NUM_CHEQUE + 0 = :PNUMCHEQUE";
    const Figures noIndex = time(3, {}, [&] {
        c.execute(scanSql, {{"PCONTA", QString::number(10000 + n % 2000)}, {"PNUMCHEQUE", 900000 + n}});
        ++n;
    });
    d->SAIR->click();

    std::printf("sales cash day, %d sales on the open day (%d runs)\n", sales, kRuns);
    print("floor: one CAIXA row updated and committed", writeFloor, writeFloor);
    print("closing the day (\"Encerrar Este Caixa\")", close, writeFloor, "goal < 1000 ms");
    print("re-posting the day (\"Alterar Este Caixa\")", repost, writeFloor, "goal < 1000 ms");
    print("re-posting a day a month back (30 later days move)", repostOld, writeFloor, "goal < 1000 ms");
    std::printf("\"Abertura/Fechamento Caixa\" over %d days (%d listed)\n", kDays + 1, listed);
    print("floor: the window's SELECT through the database layer", listFloor, listFloor);
    print("opening the window (read, grid, first row)", window, listFloor, "goal < 100 ms");
    std::printf("\"LANÇAMENTO DE CHEQUES\" with %d cheques stored\n", cheques);
    print("floor: the duplicate SELECT alone", dupFloor, dupFloor);
    print("\"GRAVAR\" of a new cheque, duplicate test included", gravar, dupFloor, "goal < 50 ms");
    print("the duplicate SELECT without its index (3 runs)", noIndex, dupFloor);
    return 0;
}
