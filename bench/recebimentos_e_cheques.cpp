// Times receipts and the cheque search, each beside a floor measured in the
// same run on the same database:
//
// - a receipt of all notes of a customer with 500 open notes (mode "T",
//   every note settled, its links written); floor: the smallest write
//   action, one row of CAIXA updated and committed;
// - opening "Recebimento" with 20,000 open notes among 100,000 notes;
//   floor: the window's notes SELECT through the database layer;
// - each of the ten criteria of "Alteração e Baixa de Cheques" over 100,000
//   cheques ("&Localizar": the list read, its totals); floor: the
//   criterion's own SELECT through the database layer;
// - "Relatório de Recebimento" and "Consulta de Cheques" over a year, from
//   "&Localizar" to the printout laid out; floor: the report's SELECT.
//
//   bench_recebimentos_e_cheques [cheques]     100000 by default
//
// The database is a real one with forced writes, in a temporary folder;
// the windows run on the offscreen platform.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "cheques/consulta.h"
#include "cheques/frmalteracheque.h"
#include "cheques/frmconsultacheque.h"
#include "cheques/impconsultacheque.h"
#include "cheques/painelcriterios.h"
#include "db/database.h"
#include "db/dataset.h"
#include "reports/document.h"
#include "reports/pagereport.h"
#include "sales/frmrecebimento.h"
#include "sales/frmrelrecebimento.h"
#include "sales/imprecebimento.h"
#include "sales/recebimentos.h"
#include "support/gui.h"
#include "support/medida.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <cstdlib>
#include <vector>

using cheques::Criterio;
using testsupport::Figures;

namespace {

// Each timing repeats nine times. It is also the number of payers: each receipt run takes the next
// payer, so more runs than kRuns would find no prepared customer.
const int kRuns = 9;
const int kNotesPerCustomer = 500;
const int kOpenNotes = 20000;
const int kClosedNotes = 80000;
const int kCustomers = 2000;
// Payers get codes 9001 to 9009, above the ordinary customers 1 to 2000, so their notes and debits
// never mix with the others'.
const int kFirstPayer = 9001; // kRuns customers with kNotesPerCustomer open notes each

using testsupport::print;
using testsupport::time;

void block(db::Connection &c, const QString &body)
{
    c.executeImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE D DATE; DECLARE V NUMERIC(15,2); BEGIN "
                       + body + " END");
}

// Customers, notes open and settled, a year of receipts, the open day,
// three years of cheques.
void fill(db::Connection &c, int cheques)
{
    // Ordinary customers 1 to kCustomers, each with DEBITO 0. Their debits grow below as open
    // notes are added.
    block(c, QStringLiteral("WHILE (I < %1) DO BEGIN "
                            "  INSERT INTO CLIENTE (CD_CLIENTE, NOME, MUNICIPIO, DEBITO) "
                            "  VALUES (:I + 1, 'CLIENTE ' || (:I + 1), 'LAVRAS', 0); I = I + 1; END")
                 .arg(kCustomers));
    block(c, QStringLiteral("WHILE (I < %1) DO BEGIN "
                            "  INSERT INTO CLIENTE (CD_CLIENTE, NOME, MUNICIPIO, DEBITO) "
                            "  VALUES (%2 + :I, 'PAGADOR ' || :I, 'LAVRAS', 0); I = I + 1; END")
                 .arg(kRuns)
                 .arg(kFirstPayer));
    // settled notes, then the open ones: the payers' first, the rest spread
    block(c, QStringLiteral("WHILE (I < %1) DO BEGIN "
                            "  INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, DESCONTO, FALTA, TIPO, PAGO) "
                            "  VALUES (GEN_ID(GEN_PEDIDO, 1), CURRENT_DATE - MOD(:I, 1000), MOD(:I, %2) + 1, 50, 0, 0, "
                            "          'NT', 'S'); I = I + 1; END")
                 .arg(kClosedNotes)
                 .arg(kCustomers));
    const int payerNotes = kRuns * kNotesPerCustomer;
    // V runs from 10 to 99 and is both the note's total and its FALTA, so each note is wholly
    // open. The UPDATE repeats the INSERT's IIF so that each customer's DEBITO equals the sum of
    // its open notes.
    block(c, QStringLiteral("WHILE (I < %1) DO BEGIN "
                            "  V = 10 + MOD(:I, 90); "
                            "  INSERT INTO PEDIDO (CD_PEDIDO, DATA, CD_CLIENTE, VALOR_TOTAL, DESCONTO, FALTA, TIPO, PAGO) "
                            "  VALUES (GEN_ID(GEN_PEDIDO, 1), CURRENT_DATE - MOD(:I, 300), "
                            "          IIF(:I < %2, %3 + :I / %4, MOD(:I, %5) + 1), :V, 0, :V, 'NT', 'N'); "
                            "  UPDATE CLIENTE SET DEBITO = DEBITO + :V "
                            "  WHERE CD_CLIENTE = IIF(:I < %2, %3 + :I / %4, MOD(:I, %5) + 1); "
                            "  I = I + 1; END")
                 .arg(kOpenNotes)
                 .arg(payerNotes)
                 .arg(kFirstPayer)
                 .arg(kNotesPerCustomer)
                 .arg(kCustomers));
    // a year of receipts, 30 a day, each settling one settled note
    block(c, QStringLiteral("WHILE (I < 365 * 30) DO BEGIN "
                            "  INSERT INTO PAGAMENTO (CD_PAGAMENTO, DATA, CD_CLIENTE, CD_FORMAPAGAMENTO, VALORTOTAL, "
                            "    VALOR_DN, DESCONTO, OBS, PEDIDO) VALUES (GEN_ID(GEN_PAGAMENTO, 1), CURRENT_DATE - 1 - "
                            "    :I / 30, MOD(:I, %1) + 1, 1, 50, 50, 0, 'RECEBIMENTO', 'N'); "
                            "  INSERT INTO ITENSPAGAMENTO (CDITENS, CD_PAGAMENTO, CD_PEDIDO, VALOR) VALUES "
                            "    (GEN_ID(GEN_ITENSPAGAMENTO, 1), GEN_ID(GEN_PAGAMENTO, 0), :I + 1, 50); "
                            "  I = I + 1; END")
                 .arg(kCustomers));
    // The open day's CAIXA row. The write floor updates it by today's date, so it must exist.
    c.execute("INSERT INTO CAIXA (DATA, LANCADO) VALUES (CURRENT_DATE, 'N')");
    // Types 1 to 3 exist so that written-off cheques (type 1 + MOD(I, 3)) and the TipoSaida search
    // (type 2) refer to real rows.
    for (int t = 1; t <= 3; ++t)
        c.execute("INSERT INTO TIPOSAIDA (CD_TIPOSAIDA, NOME) VALUES (:T, 'TIPO ' || :T)", {{"T", t}});
    // three years of cheques; those due more than a month ago written off
    block(c, QStringLiteral("WHILE (I < %1) DO BEGIN "
                            "  D = CURRENT_DATE - MOD(:I, 1095); "
                            "  INSERT INTO CHEQUE (CD_CHEQUE, CD_CLIENTE, EMITENTE, BANCO, CONTA, NUM_CHEQUE, VALOR, "
                            "    DT_RECEBIMENTO, DT_VENCIMENTO, CD_TIPOSAIDA, DTBAIXA, MARCOU) "
                            "  VALUES (1, MOD(:I, %2) + 1, 'EMITENTE ' || MOD(:I, 3000), 'BANCO', '' || (10000 + MOD(:I, "
                            "    5000)), 100 + :I, 50 + MOD(:I, 500), :D, :D + MOD(:I * 7, 61), "
                            "    IIF(:D + MOD(:I * 7, 61) < CURRENT_DATE - 30, 1 + MOD(:I, 3), NULL), "
                            "    IIF(:D + MOD(:I * 7, 61) < CURRENT_DATE - 30, :D + MOD(:I * 7, 61) + 2, NULL), 'N'); "
                            "  I = I + 1; END")
                 .arg(cheques)
                 .arg(kCustomers));
    // Recomputes the FALTA index's selectivity after the bulk load, so FALTA > 0 is planned with
    // the filled table's figures.
    c.executeImmediate("SET STATISTICS INDEX IX_PEDIDO_FALTA");
}

// The search of each criterion, over the last month or year.
cheques::Busca busca(Criterio criterio)
{
    // By default a search covers the last 30 days up to today. Portador, Emitente and TipoSaida
    // widen it to a year.
    const QDate hoje = QDate::currentDate();
    cheques::Busca b;
    b.criterio = criterio;
    b.inicial = hoje.addDays(-30);
    b.final = hoje;
    switch (criterio) {
    // Cheques' customers cycle through MOD(I, 2000) + 1, so customer 17 holds about one cheque in
    // 2000.
    case Criterio::Portador:
        b.cliente = 17;
        b.inicial = hoje.addDays(-365);
        break;
    // Matches cheques whose MOD(I, 3000) is 12.
    case Criterio::Emitente:
        b.emitente = "EMITENTE 12";
        b.inicial = hoje.addDays(-365);
        break;
    case Criterio::TipoSaida:
        b.tipoSaida = 2;
        b.inicial = hoje.addDays(-365);
        break;
    // NUM_CHEQUE is 100 + I, so "12345" is cheque I = 12245. It exists only when more than 12245
    // cheques were made.
    case Criterio::Numero:
        b.numero = "12345";
        break;
    case Criterio::Conta:
        b.conta = "10123";
        break;
    case Criterio::AVencer:
        b.ateAData = hoje;
        break;
    // The other criteria use only the 30-day range.
    default:
        break;
    }
    return b;
}

// Sets every field, including the ones the criterion ignores, so values left from the previous
// criterion are overwritten by this search's defaults.
void poeNoPainel(cheques::PainelCriterios *p, const cheques::Busca &b)
{
    p->setCriterio(b.criterio);
    p->EDIT_DATAINICIAL->setData(b.inicial);
    p->EDIT_DATAFINAL->setData(b.final);
    p->LKP_CLIENTE->setChave(b.cliente);
    p->EDIT_EMITENTE->setText(b.emitente);
    p->LKP_TIPOSAIDA->setChave(b.tipoSaida);
    p->EDIT_NUMCHEQUE->setText(b.numero);
    p->EDIT_CONTA->setText(b.conta);
    p->EDIT_ATEDATA->setData(b.ateAData);
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller already chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // atoi gives 0 for a non-number; the cheque block then inserts nothing.
    const int cheques = argc > 1 ? std::atoi(argv[1]) : 100000;

    testsupport::Ambiente amb(false);
    {
        db::Connection::Options o;
        o.database = amb.caminho();
        o.forcedWrites = true;
        db::Connection::open(o);
    }
    db::Connection &c = amb.conexao();
    fill(c, cheques);
    // The counts are read back from the tables rather than taken from the constants, so the line
    // shows what the blocks actually wrote.
    std::printf("%d notes (%d open), %d receipts, %d cheques (%d written off); forced writes\n",
                c.execute("SELECT COUNT(*) AS N FROM PEDIDO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM PEDIDO WHERE FALTA > 0").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM PAGAMENTO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM CHEQUE").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM CHEQUE WHERE CD_TIPOSAIDA IS NOT NULL").value("N").toInt());
    const QDate hoje = QDate::currentDate();

    // --- receipts ------------------------------------------------------------
    const Figures writeFloor = time(kRuns, {}, [&] {
        // Sets LANCADO to itself: one row changed and committed with forced writes, the least a
        // write action can cost.
        c.transaction([&](db::Transaction &tx) {
            tx.execute("UPDATE CAIXA SET LANCADO = LANCADO WHERE DATA = :D", {{"D", hoje}});
        });
    });
    const QString notesSql = "SELECT P.CD_PEDIDO, P.CD_CLIENTE, P.DATA, P.VALOR_TOTAL, P.FALTA FROM PEDIDO P, "
                             "CLIENTE C WHERE P.FALTA > 0 AND C.CD_CLIENTE = P.CD_CLIENTE ORDER BY P.CD_PEDIDO";
    // the same notes with every column of the table, sorted by number and name
    const QString allColumnsSql =
        "SELECT P.cd_pedido,P.CD_CLIENTE,P.CD_PAGAMENTO,P.data,P.valor_total,P.desconto,P.DT_VENCIMENTO,P.TIPO,"
        "P.falta,P.PAGO FROM PEDIDO P, cliente c WHERE FALTA > 0 and C.cd_cliente=P.cd_cliente order by "
        "p.cd_pedido,c.nome";
    // Holds the last run's row count. These timings run before the receipts, so they see all
    // 20,000 open notes.
    int open = 0;
    const Figures notesFloor = time(kRuns, {}, [&] { open = c.execute(notesSql).rowCount(); });
    const Figures allColumns = time(kRuns, {}, [&] { c.execute(allColumnsSql); });
    int listed = 0;
    // Before each run, posted deferred deletes are delivered, so the window closed in the previous
    // run is freed outside the timed part.
    const Figures window = time(
        kRuns, [] { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); },
        [&] {
            auto *w = app::abreJanela<sales::FrmRecebimento>();
            QApplication::processEvents();
            // Read after the pending events have run, still inside the timed part.
            listed = w->Q_Notas->recordCount();
            w->close();
        });

    // Each run settles a different payer, 9001 to 9009, so every run finds 500 open notes.
    int payer = kFirstPayer;
    int settled = 0;
    const Figures pagar = time(kRuns, {}, [&] {
        sales::Recebimento r;
        r.modo = sales::Recebimento::Modo::Todas;
        r.cliente = payer++;
        r.formaPagamento = 1;
        // Pays the customer's DEBITO, which equals the sum of its open notes, so mode Todas can
        // settle all 500.
        r.pago = db::Decimal::fromVariant(
            c.execute("SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = :C", {{"C", r.cliente}}).value("DEBITO"), 2);
        r.dia = hoje;
        settled = c.transaction([&](db::Transaction &tx) { return sales::recebe(tx, r); }).notasPagas;
    });
    // Only the last run's count is checked.
    if (settled != kNotesPerCustomer)
        qFatal("the receipt did not settle every note");

    // --- the receipts report over a year ----------------------------------------
    amb.menu("Relatorio_Pagamentos");
    auto *rel = app::janela<sales::FrmRelRecebimento>();
    // A year back to today, the same range the floor's SELECT is given.
    rel->EDIT_DATAINICIAL->setData(hoje.addDays(-365));
    rel->EDIT_DATAFINAL->setData(hoje);
    const QString relSql = "SELECT P.CD_PAGAMENTO, P.DATA, P.VALORTOTAL, C.NOME, C.CD_CLIENTE, F.TIPO,P.OBS FROM "
                           "PAGAMENTO P, CLIENTE C, FORMA_PAGAMENTO F WHERE (P.CD_CLIENTE = C.CD_CLIENTE) AND "
                           "(P.CD_FORMAPAGAMENTO = F.CD_FORMAPAGAMENTO) AND (P.PEDIDO = 'N') AND (P.DATA >= "
                           ":DATAINICIO) AND (P.DATA <= :DATAFINAL) ORDER BY P.DATA, C.NOME";
    int receipts = 0;
    const Figures relFloor = time(kRuns, {}, [&] {
        receipts = c.execute(relSql, {{"DATAINICIO", hoje.addDays(-365)}, {"DATAFINAL", hoje}}).rowCount();
    });
    int relPages = 0;
    // Each run re-reads the list through "&Localizar", then builds and lays out the printout from
    // the window's dataset and its total label. The page count is the last run's.
    const Figures relReport = time(kRuns, {}, [&] {
        rel->Localizar->click();
        reports::PageReport r;
        sales::montaImpRecebimento(r, sales::impRecebimento(*rel->Q_Pagamentos, "", "", rel->lb_Total->text()),
                                   "EMPRESA");
        relPages = r.layout().pageCount();
    });
    rel->close();

    // --- the cheque criteria -----------------------------------------------------
    amb.menu("Alteracao_e_baixa_de_cheques");
    auto *alt = app::janela<cheques::FrmAlteraCheque>();
    // One printed pair per criterion: its SELECT's rows and floor, and the window's time.
    struct Linha
    {
        QString nome;
        int linhas;
        Figures floor, window;
    };
    std::vector<Linha> criterios;
    // The combo's item i is used as the name of the criterion cast from i.
    for (int i = 0; i < cheques::kCriterios; ++i) {
        const cheques::Busca b = busca(static_cast<Criterio>(i));
        const cheques::Consulta q = *cheques::consultaCheques(b);
        Linha l{alt->Criterios->CB_TipoConsulta->itemText(i), 0, {}, {}};
        // The floor runs first, with the same SQL and parameters the window will use.
        l.floor = time(kRuns, {}, [&] { l.linhas = c.execute(q.sql, q.params).rowCount(); });
        // The panel is filled only after the floor, so the floor does not include the panel's
        // work.
        poeNoPainel(alt->Criterios, b);
        l.window = time(kRuns, {}, [&] { alt->Localizar->click(); });
        // Compares the last window run with the last floor run. A different row count stops the
        // benchmark, since the two timings would not measure the same list.
        if (alt->Q_Cheques->recordCount() != l.linhas)
            qFatal("the window listed other cheques than its SELECT");
        criterios.push_back(l);
    }
    alt->close();

    // --- the cheque report over a year ---------------------------------------------
    amb.menu("Relatorio_Cheques");
    auto *con = app::janela<cheques::FrmConsultaCheque>();
    // Due dates over the last 365 days instead of the default 30.
    cheques::Busca ano = busca(Criterio::Vencimento);
    ano.inicial = hoje.addDays(-365);
    poeNoPainel(con->Criterios, ano);
    const cheques::Consulta anoSql = *cheques::consultaCheques(ano);
    int chequesAno = 0;
    // Keeps the last run's row count for the heading printed below.
    const Figures conFloor = time(kRuns, {}, [&] { chequesAno = c.execute(anoSql.sql, anoSql.params).rowCount(); });
    int conPages = 0;
    const Figures conReport = time(kRuns, {}, [&] {
        con->Localizar->click();
        reports::PageReport r;
        cheques::montaImpConsultaCheque(
            r, cheques::impConsultaCheque(*con->Q_Cheques, con->Criterios->buscaFeita(), con->lb_Total->text()),
            "EMPRESA");
        conPages = r.layout().pageCount();
    });
    con->close();

    // Results are printed only after every timing, so printing does not disturb the measurements.
    // Each line is set against the floor given beside it.
    std::printf("receipts (%d runs)\n", kRuns);
    // A floor is printed against itself, as the reference for the lines below it.
    print("floor: one CAIXA row updated and committed", writeFloor, writeFloor);
    print("PAGAR, mode T, 500 notes settled", pagar, writeFloor, "goal < 100 ms");
    std::printf("\"Recebimento\" with %d open notes (%d listed)\n", open, listed);
    print("floor: the notes SELECT through the database layer", notesFloor, notesFloor);
    print("  the same notes, every column, sorted by number and name", allColumns, notesFloor);
    print("opening the window (notes, customers, methods, the day)", window, notesFloor, "goal < 200 ms");
    std::printf("\"Relatório de Recebimento\" over a year: %d receipts, %d pages\n", receipts, relPages);
    print("floor: the report's SELECT", relFloor, relFloor);
    print("\"&Localizar\" and the printout laid out", relReport, relFloor, "goal < 2000 ms");
    std::printf("\"Alteração e Baixa de Cheques\" over %d cheques, \"&Localizar\" of each criterion\n", cheques);
    // Each criterion prints its floor first, then the window's time against that floor.
    for (const Linha &l : criterios) {
        const QString floor = QStringLiteral("floor: its SELECT (%1 rows)").arg(l.linhas);
        print(qPrintable(floor), l.floor, l.floor);
        print(qPrintable("  " + l.nome), l.window, l.floor, "goal < 500 ms");
    }
    std::printf("\"Consulta de Cheques\" over a year: %d cheques, %d pages\n", chequesAno, conPages);
    print("floor: the criterion's SELECT", conFloor, conFloor);
    print("\"&Localizar\" and the printout laid out", conReport, conFloor, "goal < 2000 ms");
    return 0;
}
