// Times a year of product purchases and production: saving a purchase in
// its window, and each report (the purchases of the year, the production
// runs of the year, the stock of every product) from "Localizar" (or the
// opening, for the stock) to its first page drawn. Each beside a floor
// measured in the same run on the same database: one row inserted in a
// transaction of its own for the saving, and the bare statement reading the
// same rows for each report.
//
//   bench_compras_relatorios                2,000 products, 20,000 purchases, 3,650 runs
//   bench_compras_relatorios P C R          P products, C purchases, R runs (10 a day)
//
// The database is a real one (forced writes) in a temporary folder; the
// windows run on the offscreen platform. Figures: min / median / max in
// milliseconds, and the median's ratio to the floor's median.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/configuracao_ini.h"
#include "app/frmprincipal.h"
#include "app/janela.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/schema.h"
#include "production/compras.h"
#include "production/frmentradaprodutos.h"
#include "production/frmrelcompra.h"
#include "production/frmrelestoque.h"
#include "production/frmrelsaidaproducao.h"
#include "production/imprelcompra.h"
#include "production/imprelestoque.h"
#include "production/imprelproducao.h"
#include "reports/document.h"
#include "reports/pagereport.h"
#include "support/medida.h"
#include "programa.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

QTextStream out(stdout);

// A year of work: suppliers, products of three types, purchases spread
// over the days, ten runs a day with two items each.
void preenche(db::Connection &c, int produtos, int compras, int producoes, const QDate &primeiro)
{
    c.executeImmediate("INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL) VALUES (1, 'LATICINIO DE TESTE LTDA')");
    for (int t = 1; t <= 3; ++t)
        c.execute("INSERT INTO TIPO_PRODUTOS_FABRICADOS (CD_TIPO_FABRICADOS, NOME) VALUES (:T, :N)",
                  {{"T", t}, {"N", QStringLiteral("TIPO %1").arg(t)}});
    const QString bloco = QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < 300) DO BEGIN I = I + 1; "
        "INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, FAZENDA, PRECO, TOTAL_DEBITO, ATIVO) "
        "VALUES (:I, 'FORNECEDOR ' || LPAD(:I, 4, '0'), 'FAZENDA', 2.4, 0, 'S'); END "
        "I = 1; WHILE (I < %1 + 1) DO BEGIN I = I + 1; "
        "INSERT INTO PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, PRECO_VENDA, ESTOQUE_ATUAL, QUANT_DEVOLVIDA, "
        "CD_TIPO_FABRICADOS) VALUES (:I, 'PRODUTO ' || LPAD(MOD(:I * 7919, 100000), 5, '0'), 'UN', "
        "IIF(MOD(:I, 10) = 0, NULL, 0.25 * MOD(:I, 8)), 3.5, MOD(:I, 50) - 5, 0, MOD(:I, 3) + 1); END "
        "I = 0; WHILE (I < %2) DO BEGIN I = I + 1; "
        "INSERT INTO ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, DTENTRADA, QUANT, TOTALKG, VLRUNIT, "
        "VLRTOTAL, PAGO) VALUES (1, MOD(:I, 300) + 1, MOD(:I * 13, %1) + 2, DATEADD(MOD(:I, 365) DAY TO DATE '%4'), "
        "10, 5, 8, 40, 'N'); END "
        "I = 0; WHILE (I < %3) DO BEGIN I = I + 1; "
        "INSERT INTO PRODUCAO (CD_PRODUCAO, DT_PRODUCAO, CD_TIPO_FABRICADOS, TOTAL_PRIMARIO, TOTAL_SECUNDARIO, "
        "TOTAL_REAPROVEITADO, TOTAL_FABRICADO, TOTAL_LANCADO, PESO, RENDIMENTO) VALUES (:I, "
        "DATEADD((:I - 1) / 10 DAY TO DATE '%4'), MOD(:I, 3) + 1, 100, 5, 1, 40, 40, 40, 8.5); "
        "INSERT INTO ITENS_PRODUCAO (CD_ITENSPRODUZIDOS, CD_PRODUCAO, CD_PRODUTO, QUANTIDADE) "
        "VALUES (2 * :I, :I, MOD(:I, %1) + 2, 20); "
        "INSERT INTO ITENS_PRODUCAO (CD_ITENSPRODUZIDOS, CD_PRODUCAO, CD_PRODUTO, QUANTIDADE) "
        "VALUES (2 * :I + 1, :I, MOD(:I + 7, %1) + 2, 20); END END");
    c.executeImmediate(bloco.arg(produtos).arg(compras).arg(producoes).arg(primeiro.toString(Qt::ISODate)));
}

void linha(const QString &o_que, const testsupport::Figures &f, const testsupport::Figures &piso)
{
    out << QStringLiteral("  %1 min %2  mediana %3  max %4 ms  (%5x o piso)\n")
               .arg(o_que, -46)
               .arg(f.min, 8, 'f', 2)
               .arg(f.median, 8, 'f', 2)
               .arg(f.max, 8, 'f', 2)
               .arg(f.median / piso.median, 0, 'f', 2);
}

void linhaPiso(const QString &o_que, const testsupport::Figures &f)
{
    out << QStringLiteral("  %1 min %2  mediana %3  max %4 ms\n")
               .arg(o_que, -46)
               .arg(f.min, 8, 'f', 2)
               .arg(f.median, 8, 'f', 2)
               .arg(f.max, 8, 'f', 2);
}

testsupport::Figures vezes(int n, const std::function<void()> &trabalho)
{
    std::vector<double> t;
    for (int i = 0; i < n; ++i)
        t.push_back(testsupport::milliseconds(trabalho));
    return testsupport::figures(t);
}

// The report laid out and its first page drawn, as the preview shows it.
int primeiraPagina(const reports::PageReport &r)
{
    const reports::Document d = r.layout();
    QImage pagina(816, 1056, QImage::Format_RGB32); // Letter at 96 dpi
    pagina.fill(Qt::white);
    QPainter p(&pagina);
    d.paintPage(p, 0, 96 / 25.4);
    return d.pageCount();
}

int executa(int produtos, int compras, int producoes)
{
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("bench.fdb"));
    const QDate primeiro = QDate::currentDate().addDays(-365);
    const QDate ultimo = QDate::currentDate().addDays(-1);
    {
        auto c = db::schema::createDatabase(banco, false, true);
        preenche(*c, produtos, compras, producoes, primeiro);
    }

    int falhas = 0;
    const auto programa = bench::programa(banco);
    app::FrmPrincipal &principal = *programa;
    db::Connection &c = *principal.DB_Corvena;
    const QString empresa = principal.razaoSocial();
    auto conta = [&](const char *tabela) {
        return c.execute(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(tabela))).value("N").toInt();
    };
    out << QStringLiteral("%1 produtos, %2 compras, %3 produções (%4 itens) num ano; banco com forced writes\n")
               .arg(conta("PRODUTO"))
               .arg(conta("ENTRADA_PRODUTO"))
               .arg(conta("PRODUCAO"))
               .arg(conta("ITENS_PRODUCAO"));

    // --- saving a purchase ------------------------------------------------
    // the floor and the saving taken in turns, so that both meet the same
    // moods of a shared disk
    constexpr int kGravacoes = 200;
    c.executeImmediate("CREATE TABLE PISO (N INTEGER)");
    auto *w = app::abreJanela<production::FrmEntradaProdutos>();
    w->Edit_Data->setData(QDate::currentDate());
    w->LKP_Fornecedor->setChave(7);
    w->LocalizarClick();
    w->EntradaClick();
    std::vector<double> pisos, mesmas, acoes, gravacoes;
    for (int i = 0; i < kGravacoes; ++i) {
        pisos.push_back(testsupport::milliseconds(
            [&] { c.transaction([&](db::Transaction &tx) { tx.execute("INSERT INTO PISO (N) VALUES (:N)", {{"N", i}}); }); }));
        // the same writes as a saving, as plain statements
        mesmas.push_back(testsupport::milliseconds([&] {
            c.transaction([&](db::Transaction &tx) {
                const db::Params p = {{"P", 2 + (i * 43) % produtos}};
                tx.execute("UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL + 3 WHERE CD_PRODUTO = :P", p);
                tx.execute("INSERT INTO ENTRADA_PRODUTO (CD_ENTRADA, CD_FORNECEDOR, CD_PRODUTO, DTENTRADA, QUANT, "
                           "TOTALKG, VLRUNIT, VLRTOTAL, PAGO) VALUES (1, 9, :P, CURRENT_DATE + 2, 3, 1.5, 7.25, 10.88, 'N')",
                           p);
            });
        }));
        // the action alone, on another day, without the window
        const production::CompraProduto compra{QDate::currentDate().addDays(1), 8, 2 + (i * 41) % produtos,
                                               db::Decimal(300, 2), db::Decimal(150, 2), db::Decimal(725, 2)};
        acoes.push_back(testsupport::milliseconds(
            [&] { c.transaction([&](db::Transaction &tx) { production::gravaCompra(tx, compra); }); }));
        w->LKP_Produto->setChave(2 + (i * 37) % produtos);
        w->Edit_Quantidade->setText(QStringLiteral("%1").arg(1 + i % 20));
        w->Edit_TotalKg->setText(QStringLiteral("%1,5").arg(1 + i % 9));
        w->Edit_ValorKg->setText(QStringLiteral("7,25"));
        gravacoes.push_back(testsupport::milliseconds([&] { w->GravarClick(); }));
        if (w->modo() != production::FrmEntradaProdutos::Modo::Inserindo || !w->Edit_Quantidade->text().isEmpty())
            ++falhas;
    }
    if (w->Q_Compras->recordCount() != kGravacoes)
        ++falhas;
    w->CancelarClick();
    w->close();
    const testsupport::Figures pisoLinha = testsupport::figures(pisos);
    const testsupport::Figures piso = testsupport::figures(mesmas);
    const testsupport::Figures gravar = testsupport::figures(gravacoes);
    const testsupport::Figures acao = testsupport::figures(acoes);
    out << QStringLiteral("\n  gravar uma compra (estoque, linha, lista do dia relida, próxima), %1 vezes:\n").arg(kGravacoes);
    linhaPiso(QStringLiteral("uma linha numa tabela sem gatilhos"), pisoLinha);
    linhaPiso(QStringLiteral("piso: as mesmas escritas em SQL simples"), piso);
    linha(QStringLiteral("a gravação sozinha (estoque e linha)"), acao, piso);
    linha(QStringLiteral("gravar na janela"), gravar, piso);
    out << QStringLiteral("  meta 50 ms (mediana): %1\n").arg(gravar.median < 50 ? "OK" : "EXCEDIDA");

    // --- the reports --------------------------------------------------------
    constexpr int kVezes = 7;
    out << QStringLiteral("\n  relatórios do ano, busca até a primeira página desenhada, %1 vezes:\n").arg(kVezes);
    // each report: the window's search, the report's own reading and
    // building, its pages laid out and the first one drawn
    struct Etapas
    {
        std::function<int()> busca;                              // rows listed
        std::function<void(reports::PageReport &)> leituraEMontagem;
    };
    auto relatorio = [&](const QString &nome, const QString &sqlPiso, const db::Params &params, int esperadas,
                         const Etapas &etapas) {
        int linhasPiso = 0;
        const testsupport::Figures p = vezes(kVezes, [&] { linhasPiso = c.execute(sqlPiso, params).rowCount(); });
        std::vector<double> total, busca, leitura, paginacao;
        int paginas = 0;
        for (int i = 0; i < kVezes; ++i) {
            reports::PageReport r;
            int listadas = 0;
            busca.push_back(testsupport::milliseconds([&] { listadas = etapas.busca(); }));
            leitura.push_back(testsupport::milliseconds([&] { etapas.leituraEMontagem(r); }));
            paginacao.push_back(testsupport::milliseconds([&] { paginas = primeiraPagina(r); }));
            total.push_back(busca.back() + leitura.back() + paginacao.back());
            if (listadas != esperadas || paginas < 1)
                ++falhas;
        }
        const testsupport::Figures f = testsupport::figures(total);
        linhaPiso(QStringLiteral("piso: %1 linhas lidas").arg(linhasPiso), p);
        linha(QStringLiteral("%1 (%2 páginas)").arg(nome).arg(paginas), f, p);
        linha(QStringLiteral("  a busca da janela"), testsupport::figures(busca), p);
        linha(QStringLiteral("  a leitura do relatório e sua montagem"), testsupport::figures(leitura), p);
        linha(QStringLiteral("  as páginas e a primeira desenhada"), testsupport::figures(paginacao), p);
        out << QStringLiteral("  meta 2 s (máximo): %1\n").arg(f.max < 2000 ? "OK" : "EXCEDIDA");
    };

    auto *rc = app::abreJanela<production::FrmRelcompra>();
    rc->Edit_DataInicial->setData(primeiro);
    rc->Edit_DataFinal->setData(QDate::currentDate());
    const production::FiltroCompras filtroCompras{primeiro, QDate::currentDate(), {}, {}};
    relatorio(QStringLiteral("compras"),
              "SELECT * FROM ENTRADA_PRODUTO WHERE CD_PRODUTO <> 1 AND DTENTRADA BETWEEN :A AND :B",
              {{"A", primeiro}, {"B", QDate::currentDate()}}, compras + kGravacoes,
              {[&] {
                   rc->LocalizarClick();
                   return rc->Q_Compras->recordCount();
               },
               [&](reports::PageReport &r) {
                   production::montaRelatorioCompras(r, production::leComprasDoPeriodo(c, filtroCompras), empresa);
               }});
    rc->close();

    auto *rp = app::abreJanela<production::FrmRelSaidaProducao>();
    rp->Edit_DataInicial->setData(primeiro);
    rp->Edit_DataFinal->setData(ultimo);
    const production::FiltroProducao filtroProducao{primeiro, ultimo, {}, production::FiltroProducao::Ordem::Data};
    relatorio(QStringLiteral("produção"), "SELECT * FROM PRODUCAO WHERE DT_PRODUCAO BETWEEN :A AND :B",
              {{"A", primeiro}, {"B", ultimo}}, producoes,
              {[&] {
                   rp->LocalizarClick();
                   return rp->Q_Producao->recordCount();
               },
               [&](reports::PageReport &r) {
                   production::montaRelatorioProducao(r, production::leProducaoDoPeriodo(c, filtroProducao), empresa);
               }});
    rp->close();

    relatorio(QStringLiteral("estoque"), "SELECT * FROM PRODUTO", {}, produtos + 1,
              {[&] {
                   // the window reads the products as it opens
                   auto *re = app::abreJanela<production::FrmRelEstoque>();
                   const int lidos = re->Q_Estoque->recordCount();
                   re->close();
                   delete re; // closed windows go at the next turn of the event loop, which this loop never takes
                   return lidos;
               },
               [&](reports::PageReport &r) { production::montaRelatorioEstoque(r, production::leEstoque(c), empresa); }});

    if (falhas)
        out << QStringLiteral("  ERRO: %1 resultados não conferem\n").arg(falhas);
    out.flush();
    return falhas ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    const QStringList args = aplicacao.arguments();
    try {
        if (args.size() >= 4)
            return executa(args[1].toInt(), args[2].toInt(), args[3].toInt());
        return executa(2000, 20000, 3650);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
