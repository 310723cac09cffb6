// Times production and cream against floors measured in the same run on
// the same database:
//
//   - loading a date in "Saida Para Produção" (its runs, the current run's
//     lines and items, the grids) against the three statements alone;
//   - saving a run of 20 output lines and 5 produced items from the window
//     (one action with the stock check, the products read again) against
//     the same rows inserted by plain statements in one transaction;
//   - saving a cream intake from "Entrada de Creme" (intake and stock, the
//     day read again) against its two statements;
//   - the cream report over a year, read and laid out, against its rows read.
//
//   bench_producao                   2,000 products, 365 days of 10 runs a day
//   bench_producao P D               P products, D days
//   bench_producao [P D] sem-sync    the database without forced writes
//
// The database is a real one (forced writes, unless "sem-sync") in a
// temporary folder; the
// windows run on the offscreen platform. Each figure is timed 9 times:
// min / median / max, and the median's ratio to its floor's median.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/janela.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/schema.h"
#include "production/frmentproduto.h"
#include "production/frmsaidaproducao.h"
#include "production/impentcreme.h"
#include "reports/document.h"
#include "reports/pagereport.h"
#include "app/campos.h"
#include "support/medida.h"
#include "programa.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Product codes the benchmark inserts start here and run up to this plus P minus 1, so the code
// arithmetic in preenche and produtoP adds this offset back after working modulo the product
// count.
constexpr int kPrimeiroProduto = 11;
// Each seeded day gets exactly this many PRODUCAO rows, and the load check after carregaDia
// expects the window to show that count.
constexpr int kRunsPorDia = 10;
// Every figure is timed this many times, and the save checks expect exactly this many new rows
// after each window save.
constexpr int kVezes = 9;

// prepara runs untimed before each timed run of medido, so setup such as picking another day or
// typing into the grids stays out of the figures.
testsupport::Figures mede(const std::function<void()> &prepara, const std::function<void()> &medido)
{
    std::vector<double> tempos;
    for (int i = 0; i < kVezes; ++i) {
        prepara();
        tempos.push_back(testsupport::milliseconds(medido));
    }
    return testsupport::figures(tempos);
}

// The limit is an absolute number of milliseconds checked against the median alone; the ratio to
// the floor is only printed.
void mostra(const char *oque, const testsupport::Figures &f, const testsupport::Figures &piso, double limite)
{
    std::printf("  %-50s min %8.2f  mediana %8.2f  max %8.2f ms  (%.2fx o piso)  limite %.0f ms: %s\n", oque, f.min,
                f.median, f.max, f.median / piso.median, limite, f.median < limite ? "OK" : "EXCEDIDO");
}

void mostraPiso(const char *oque, const testsupport::Figures &f)
{
    std::printf("  %-50s min %8.2f  mediana %8.2f  max %8.2f ms\n", oque, f.min, f.median, f.max);
}

// Products of the three categories (and none), with stock enough for
// everything the benchmark takes; a year of runs with three lines and an
// item each, and of cream.
void preenche(db::Connection &c, int produtos, int dias, const QDate &primeiro)
{
    c.transaction([&](db::Transaction &tx) {
        // Product i gets code 11 + i and category P, S or NULL by i % 3, so a code whose offset
        // from 11 is a multiple of 3 is always a "P" product, the next one an "S" and the one
        // after has none.
        static const char *categorias[] = {"P", "S", nullptr};
        for (int i = 0; i < produtos; ++i)
            tx.execute("INSERT INTO PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, PRECO_VENDA, ESTOQUE_ATUAL, "
                       "QUANT_DEVOLVIDA, CATEGORIA, CD_TIPO_FABRICADOS) VALUES (:C, :N, 'UN', 1, 5, 1000000, 1000, :CAT, :T)",
                       {{"C", kPrimeiroProduto + i},
                        {"N", QStringLiteral("PRODUTO %1").arg(i, 5, 10, QLatin1Char('0'))},
                        {"CAT", categorias[i % 3] ? QVariant(QString::fromLatin1(categorias[i % 3])) : QVariant()},
                        {"T", 1 + i % 3}});
    });
    // These counters carry over from day to day; they supply the keys the seed writes and the
    // sequence restarts after the loop.
    int run = 0, saida = 0, item = 0;
    for (int d = 0; d < dias; ++d) {
        const QDate dia = primeiro.addDays(d);
        // One transaction per day, ten runs with three output lines and one item each, plus two
        // cream intakes.
        c.transaction([&](db::Transaction &tx) {
            for (int r = 0; r < kRunsPorDia; ++r) {
                ++run;
                tx.execute("INSERT INTO PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS, TOTAL_PRIMARIO, "
                           "TOTAL_SECUNDARIO, TOTAL_REAPROVEITADO, TOTAL_FABRICADO, TOTAL_LANCADO) "
                           "VALUES (:K, :D, :T, 30, 2, 1, 0, 12)",
                           {{"K", run}, {"D", dia}, {"T", 1 + r % 3}});
                // Rounding base down to a multiple of 3 from 11 makes p a "P" product. For
                // example, with 2,000 products and run 700, 2100 % 1997 = 103, base = 114, 103 % 3
                // = 1, so p = 113, and p + 2 never passes the last code.
                const int base = kPrimeiroProduto + (run * 3) % (produtos - 3);
                const int p = base - (base - kPrimeiroProduto) % 3; // a "P" product
                const struct
                {
                    int produto;
                    const char *categoria;
                    int quant;
                } linhas[] = {{p, "P", 30}, {p + 1, "S", 2}, {p + 2, "R", 1}};
                for (const auto &l : linhas)
                    tx.execute("INSERT INTO SAIDA_PRODUCAO (CD_SAIDA, CD_PRODUCAO, CD_PRODUTO, CATEGORIA, QUANT) "
                               "VALUES (:S, :K, :P, :C, :Q)",
                               {{"S", ++saida}, {"K", run}, {"P", l.produto}, {"C", QString::fromLatin1(l.categoria)},
                                {"Q", l.quant}});
                tx.execute("INSERT INTO ITENS_PRODUCAO (CD_ITENSPRODUZIDOS, CD_PRODUCAO, CD_PRODUTO, QUANTIDADE) "
                           "VALUES (:I, :K, :P, 12)",
                           {{"I", ++item}, {"K", run}, {"P", p + 2}});
            }
            // The raw amount handed to db::Decimal cycles through 3000 to 4999 with the day and k,
            // so the cream weights vary across the year.
            for (int k = 0; k < 2; ++k)
                tx.execute("INSERT INTO ENTRADA_CREME (CD_ENTRADACREME, DTENTRADA, PESO) VALUES (1, :D, :P)",
                           {{"D", dia}, {"P", db::Decimal(3000 + (d * 7 + k * 13) % 2000, 2).toVariant()}});
        });
    }
    // The sequences are tied to the last keys the seed wrote, because the floor and the window
    // take their keys from NEXT VALUE on these sequences.
    c.executeImmediate(QStringLiteral("ALTER SEQUENCE GEN_PRODUCAO RESTART WITH %1").arg(run));
    c.executeImmediate(QStringLiteral("ALTER SEQUENCE GEN_SAIDA_PRODUCAO RESTART WITH %1").arg(saida));
    c.executeImmediate(QStringLiteral("ALTER SEQUENCE GEN_ITENS_PRODUCAO RESTART WITH %1").arg(item));
}

// Returns the process exit status: 1 when any check below does not match the database, else 0.
int executa(int produtos, int dias, bool forcedWrites)
{
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("bench.fdb"));
    const QDate hoje = QDate::currentDate();
    // The seeded days end today, so with 365 days the first is 364 days ago, the same span the
    // cream report covers later.
    const QDate primeiro = hoje.addDays(-dias + 1);
    {
        auto c = db::schema::createDatabase(banco, true, forcedWrites);
        preenche(*c, produtos, dias, primeiro);
    }

    int falhas = 0;
    const auto programa = bench::programa(banco);
    app::FrmPrincipal &principal = *programa;
    db::Connection &c = *principal.DB_Corvena;
    std::printf("%d produtos, %d dias de %d corridas: %d corridas, %d saídas, %d entradas de creme (%s)\n",
                produtos, dias, kRunsPorDia,
                c.execute("SELECT COUNT(*) AS N FROM PRODUCAO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM SAIDA_PRODUCAO").value("N").toInt(),
                c.execute("SELECT COUNT(*) AS N FROM ENTRADA_CREME").value("N").toInt(),
                forcedWrites ? "forced writes" : "sem forced writes");

    // --- loading a date ---------------------------------------------------------
    auto *w = app::abreJanela<production::FrmSaidaProducao>();
    // Steps of 37 days modulo the day count. With 365 days the timed days are 37, 74, … 333,
    // because prepara moves before each run, and the floor and the window visit the same days.
    int dia = 0;
    auto outroDia = [&] { dia = (dia + 37) % dias; };
    // The floor reads the lines and items of a single run, the one whose CD_PRODUCAO the runs
    // result yields.
    const auto pisoDia = mede(outroDia, [&] {
        const db::Result runs = c.execute(QStringLiteral("SELECT * FROM PRODUCAO WHERE DT_PRODUCAO = :D"),
                                          {{"D", primeiro.addDays(dia)}});
        const db::Params k = {{"K", runs.value("CD_PRODUCAO")}};
        c.execute(QStringLiteral("SELECT * FROM SAIDA_PRODUCAO WHERE CD_PRODUCAO = :K"), k);
        c.execute(QStringLiteral("SELECT * FROM ITENS_PRODUCAO WHERE CD_PRODUCAO = :K"), k);
    });
    const auto carregaDia = mede(outroDia, [&] {
        w->abreDia(primeiro.addDays(dia));
        QApplication::processEvents();
    });
    // Checked only on the last day loaded: ten runs, and three lines for the run the window has
    // current.
    if (w->Tb_Producao->recordCount() != kRunsPorDia || w->Tb_Saida->recordCount() != 3)
        ++falhas;

    // --- saving a run of 20 lines and 5 items ------------------------------------
    w->abreDia(hoje);
    int vez = 0;
    // Always a "P" product code. k = (vez * 25 + i) % (P / 3 - 1) moves 25 slots each round; with
    // 2,000 products k stays at most 664, so the item code produtoP(i) + 2 is at most 2005.
    auto produtoP = [&](int i) { return kPrimeiroProduto + 3 * ((vez * 25 + i) % (produtos / 3 - 1)); };
    const auto pisoRun = mede([&] { ++vez; }, [&] {
        c.transaction([&](db::Transaction &tx) {
            const int k = tx.execute("SELECT NEXT VALUE FOR GEN_PRODUCAO AS K FROM RDB$DATABASE").value("K").toInt();
            tx.execute("INSERT INTO PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS, TOTAL_PRIMARIO, "
                       "TOTAL_SECUNDARIO, TOTAL_REAPROVEITADO, TOTAL_FABRICADO, TOTAL_LANCADO) "
                       "VALUES (:K, :D, 2, 20, 0, 0, 0, 5)",
                       {{"K", k}, {"D", hoje.addDays(1)}});
            for (int i = 0; i < 20; ++i)
                tx.execute("INSERT INTO SAIDA_PRODUCAO (CD_SAIDA, CD_PRODUCAO, CD_PRODUTO, CATEGORIA, QUANT) "
                           "VALUES (NEXT VALUE FOR GEN_SAIDA_PRODUCAO, :K, :P, 'P', 1)",
                           {{"K", k}, {"P", produtoP(i)}});
            for (int i = 0; i < 5; ++i)
                tx.execute("INSERT INTO ITENS_PRODUCAO (CD_ITENSPRODUZIDOS, CD_PRODUCAO, CD_PRODUTO, QUANTIDADE) "
                           "VALUES (NEXT VALUE FOR GEN_ITENS_PRODUCAO, :K, :P, 1)",
                           {{"K", k}, {"P", produtoP(i) + 2}});
        });
    });
    // Baseline for the check that each timed save added exactly one run.
    const int antes = c.execute("SELECT COUNT(*) AS N FROM PRODUCAO").value("N").toInt();
    const auto gravaRun = mede(
        [&] {
            // typed as the window's grids type them, not timed
            ++vez;
            w->AdicionarClick();
            w->Tb_Producao->setValue("CD_TIPO_FABRICADOS", 2);
            for (int i = 0; i < 20; ++i) {
                w->Tb_Saida->append();
                w->Tb_Saida->setValue("CD_PRODUTO", produtoP(i));
                w->Tb_Saida->setValue("QUANT", 1);
                w->Tb_Saida->post();
            }
            for (int i = 0; i < 5; ++i) {
                w->Tb_Itens->append();
                w->Tb_Itens->setValue("CD_PRODUTO", produtoP(i) + 2);
                w->Tb_Itens->setValue("QUANTIDADE", 1);
                w->Tb_Itens->post();
            }
            QApplication::processEvents();
        },
        [&] {
            w->GravarClick();
            QApplication::processEvents();
        });
    // Counts a failure unless there are exactly kVezes new runs and the window has left edit mode.
    if (c.execute("SELECT COUNT(*) AS N FROM PRODUCAO").value("N").toInt() != antes + kVezes || w->editando())
        ++falhas;
    w->close();

    // --- a cream save --------------------------------------------------------------
    const auto pisoCreme = mede([] {}, [&] {
        c.transaction([&](db::Transaction &tx) {
            tx.execute("INSERT INTO ENTRADA_CREME (CD_ENTRADACREME, DTENTRADA, PESO) VALUES (1, :D, 10)",
                       {{"D", hoje.addDays(1)}});
            tx.execute("UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL + 10 WHERE CD_PRODUTO = 2");
        });
    });
    auto *creme = app::abreJanela<production::FrmEntProduto>();
    const int cremes = c.execute("SELECT COUNT(*) AS N FROM ENTRADA_CREME").value("N").toInt();
    const auto gravaCreme = mede(
        [&] {
            // Each round starts a new intake and types the weight with a decimal comma; only the
            // save click is timed.
            creme->EntradaClick();
            creme->Edit_Peso->setText(QStringLiteral("120,5"));
        },
        [&] { creme->GravarClick(); });
    if (c.execute("SELECT COUNT(*) AS N FROM ENTRADA_CREME").value("N").toInt() != cremes + kVezes)
        ++falhas;
    creme->close();

    // --- the cream report over a year --------------------------------------------
    const QDate inicio = hoje.addDays(-364);
    // The floor only runs the report's query for the period; the figure below also builds the rows
    // and lays out the pages.
    const auto pisoRelatorio = mede([] {}, [&] {
        c.execute(production::sqlEntradasCreme(), {{"PDTINICIAL", inicio}, {"PDTFINAL", hoje}});
    });
    int paginas = 0;
    const auto relatorio = mede([] {}, [&] {
        const production::EntradasCreme periodo = production::leEntradasCreme(c, inicio, hoje);
        reports::PageReport r;
        production::montaRelatorioCreme(r, periodo, principal.razaoSocial());
        // The page count kept is that of the last run.
        paginas = r.layout().pageCount();
    });

    mostraPiso("piso: as três consultas de uma data", pisoDia);
    mostra("carregar uma data na janela de produção", carregaDia, pisoDia, 100);
    mostraPiso("piso: corrida, 20 saídas e 5 itens por INSERTs", pisoRun);
    mostra("gravar uma corrida de 20 saídas e 5 itens", gravaRun, pisoRun, 100);
    mostraPiso("piso: INSERT da entrada e UPDATE do estoque", pisoCreme);
    mostra("gravar uma entrada de creme", gravaCreme, pisoCreme, 50);
    mostraPiso("piso: as entradas de creme do ano lidas", pisoRelatorio);
    mostra("relatório de creme de um ano, lido e paginado", relatorio, pisoRelatorio, 2000);
    std::printf("  (%d páginas no relatório)\n", paginas);
    if (falhas)
        std::printf("  ERRO: %d verificações não conferem com o banco\n", falhas);
    return falhas ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The windows need a platform even without a display, so offscreen is used unless the
    // environment names another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    QStringList args = aplicacao.arguments();
    // "sem-sync" may appear anywhere and is removed first, so P and D are read as the first two
    // arguments left after the program name.
    const bool forcedWrites = !args.removeAll(QStringLiteral("sem-sync"));
    try {
        if (args.size() >= 3)
            return executa(args[1].toInt(), args[2].toInt(), forcedWrites);
        return executa(2000, 365, forcedWrites);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
