// Times the voucher window and the three correction grids on a dairy of
// 1,000 active suppliers with a year of weekly vouchers and 2,000 products,
// each figure beside a floor measured in the same run on the same
// database:
//
//   opening "Manutenção de Vale"            floor: the issuing list read alone
//   issuing 300 marked vouchers at once      floor: 300 bare voucher inserts, one transaction
//   the bulk price change, 1,000 ticked      floor: 1,000 bare price updates, one transaction
//   opening "Alteração de Estoque"           floor: the product list read alone
//   closing it after 50 changed rows         floor: 50 bare stock updates, one transaction
//
//   bench_vales_e_correcoes [runs]
//
// The windows run on the offscreen platform over a fresh database (the
// tests' template). Each figure: min / median / max of the runs, and the
// median's ratio to its floor's median.

#include "app/frmprincipal.h"
#include "app/janela.h"
#include "db/dataset.h"
#include "production/frmconcerta_prod.h"
#include "suppliers/frmconcerta_fornec_preco.h"
#include "suppliers/frmmontavale.h"
#include "suppliers/listafornecedores.h"
#include "support/gui.h"
#include "support/medida.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <vector>

using testsupport::Figures;
using testsupport::figures;
using testsupport::milliseconds;

namespace {

constexpr int kFornecedores = 1000;
constexpr int kProdutos = 2000;

void preenche(db::Connection &c)
{
    c.transaction([&](db::Transaction &tx) {
        tx.execute("delete from PRODUTO");
        for (int s = 1; s <= kFornecedores; ++s)
            tx.execute("insert into FORNECEDOR (CD_FORNECEDOR, NOME, FAZENDA, CIDADE, PRECO, TOTAL_DEBITO, VALORVALE, "
                       "MONTAVALE, ATIVO) values (:C, :N, 'FAZENDA', 'REVUZOVOD', 2.40, 0, 0, 'N', 'S')",
                       {{"C", s}, {"N", QStringLiteral("PRODUTOR %1").arg((s * 7919) % 100000, 5, 10, QChar('0'))}});
        for (int p = 1; p <= kProdutos; ++p)
            tx.execute("insert into PRODUTO (CD_PRODUTO, NOME, UNIDADE, PESO, PRECO_VENDA, ESTOQUE_ATUAL, "
                       "QUANT_DEVOLVIDA, CATEGORIA) values (:C, :N, 'UN', 0.5, 7.9, 100, 0, 'P')",
                       {{"C", p}, {"N", QStringLiteral("PRODUTO %1").arg((p * 7907) % 100000, 5, 10, QChar('0'))}});
        // a year of weekly vouchers; the last month's are open
        const QDate hoje = QDate::currentDate();
        for (int semana = 52; semana >= 1; --semana)
            tx.execute("insert into ADIANTAMENTO (CD_ADIANTAMENTO, CD_FORNECEDOR, VALOR, DTVALE, DESCRICAO, ACAO, "
                       "LANCADO, IMPRESSO, PAGO) select 1, CD_FORNECEDOR, 50, CAST(:D AS DATE), 'VALE', 'S', 'S', "
                       "'N', CAST(:P AS CHAR(1)) from FORNECEDOR",
                       {{"D", hoje.addDays(-7 * semana)}, {"P", semana > 4 ? "S" : "N"}});
        tx.execute("update FORNECEDOR F set TOTAL_DEBITO = (select sum(VALOR) from ADIANTAMENTO V "
                   "where V.CD_FORNECEDOR = F.CD_FORNECEDOR and V.PAGO = 'N')");
    });
}

void mostra(const char *oQue, const Figures &f, const Figures &piso)
{
    std::printf("  %-46s min %8.2f  mediana %8.2f  max %8.2f ms  (%.2fx o piso)\n", oQue, f.min, f.median, f.max,
                f.median / piso.median);
}

// Answers the next input dialog with the text as soon as it shows.
void respondeEntrada(const QString &texto)
{
    auto *t = new QTimer;
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, [t, texto] {
        if (auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            t->deleteLater();
            d->setTextValue(texto);
            d->accept();
        }
    });
    t->start();
}

// Writes the statement in one transaction for every key from 1 to n.
void emUmaTransacao(db::Connection &c, const QString &sql, int n)
{
    c.transaction([&](db::Transaction &tx) {
        for (int k = 1; k <= n; ++k)
            tx.execute(sql, {{"K", k}});
    });
}

// A small transaction of its own, so that what the server still does after
// the last commit is not counted in the next figure.
void assenta(db::Connection &c)
{
    c.transaction([](db::Transaction &tx) { tx.execute("select 1 from RDB$DATABASE"); });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    const int rodadas = argc > 1 ? std::atoi(argv[1]) : 9;

    // a message means a refusal: the figures would mean nothing
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [] {
        if (auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            qFatal("refused: %s", qPrintable(m->text()));
    });
    vigia.start(50);

    testsupport::Ambiente amb(false);
    db::Connection &c = amb.conexao();
    preenche(c);
    std::printf("%d fornecedores ativos, %d vales (um ano), %d produtos; %d rodadas\n", kFornecedores,
                c.execute("select count(*) as N from ADIANTAMENTO").value("N").toInt(), kProdutos, rodadas);

    // --- the voucher window -------------------------------------------------
    std::vector<double> pisos, tempos;
    for (int i = 0; i < rodadas; ++i) {
        pisos.push_back(milliseconds([&] {
            db::Dataset lista(&c, "SELECT * FROM FORNECEDOR WHERE ATIVO ='S' ORDER BY NOME");
            lista.open();
        }));
        tempos.push_back(milliseconds([&] { app::abreJanela<suppliers::FrmMontaVale>(); }));
        app::janela<suppliers::FrmMontaVale>()->close();
        QApplication::processEvents();
    }
    const Figures pisoLista = figures(pisos);
    const Figures abrirVales = figures(tempos);

    pisos.clear();
    tempos.clear();
    auto *vales = app::abreJanela<suppliers::FrmMontaVale>();
    db::Dataset *lista = vales->Tb_Fornecedor;
    vales->EDIT_DATA->setData(QDate::currentDate());
    for (int i = 0; i < rodadas; ++i) {
        assenta(c);
        pisos.push_back(milliseconds([&] {
            emUmaTransacao(c,
                           "insert into ADIANTAMENTO (CD_ADIANTAMENTO, CD_FORNECEDOR, VALOR, DTVALE, DESCRICAO, ACAO, "
                           "LANCADO, IMPRESSO, PAGO) values (1, :K, 10, CURRENT_DATE, 'PISO', 'N', 'S', 'N', 'S')",
                           300);
        }));
        // 300 suppliers marked with their amounts, as typed
        for (int linha = 0; linha < 300; ++linha) {
            lista->setRecNo(linha * 3);
            lista->edit();
            lista->setValue("MONTAVALE", "S");
            lista->setValue("VALORVALE", db::Decimal(2000 + linha, 2).toVariant());
            lista->post();
        }
        const int antes = c.execute("select count(*) as N from ADIANTAMENTO").value("N").toInt();
        assenta(c);
        tempos.push_back(milliseconds([&] { vales->Lancar_vales_marcadosClick(); }));
        if (c.execute("select count(*) as N from ADIANTAMENTO").value("N").toInt() != antes + 300)
            qFatal("the marked vouchers were not issued");
    }
    vales->close();
    const Figures pisoVales = figures(pisos);
    const Figures lancarVales = figures(tempos);

    // --- the bulk price change ----------------------------------------------
    pisos.clear();
    tempos.clear();
    auto *precos = app::abreJanela<suppliers::FrmConcerta_Fornec_Preco>();
    for (int i = 0; i < rodadas; ++i) {
        assenta(c);
        pisos.push_back(milliseconds([&] {
            emUmaTransacao(c, "update FORNECEDOR set PRECO = PRECO + 0.01 where CD_FORNECEDOR = :K", kFornecedores);
        }));
        precos->Tb_Fornecedor->refresh(); // the prices the floor wrote
        precos->CB_MarcarTodos->click();
        respondeEntrada(QStringLiteral("2,%1").arg(50 + i));
        assenta(c);
        tempos.push_back(milliseconds([&] { precos->Mudar_PrecoClick(); }));
        if (c.execute("select count(*) as N from FORNECEDOR where PRECO = :P and MONTAVALE = 'N'",
                      {{"P", db::Decimal(250 + i, 2).toVariant()}})
                .value("N")
                .toInt()
            != kFornecedores)
            qFatal("the bulk price change did not reach every supplier");
    }
    precos->close();
    const Figures pisoPrecos = figures(pisos);
    const Figures mudarPrecos = figures(tempos);

    // --- the stock adjustment -----------------------------------------------
    std::vector<double> pisosAbrir, abrir, pisosFechar, fechar;
    for (int i = 0; i < rodadas; ++i) {
        pisosAbrir.push_back(milliseconds([&] {
            db::Dataset produtos(&c, "SELECT * FROM PRODUTO ORDER BY NOME");
            produtos.open();
        }));
        production::FrmConcerta_Prod *estoque = nullptr;
        abrir.push_back(milliseconds([&] { estoque = app::abreJanela<production::FrmConcerta_Prod>(); }));
        QList<QVariant> chaves;
        for (int linha = 0; linha < 50; ++linha) {
            chaves << estoque->Tb_Produto->value(linha * 40, "CD_PRODUTO");
            estoque->Tb_Produto->setRecNo(linha * 40);
            estoque->Tb_Produto->edit();
            estoque->Tb_Produto->setValue("ESTOQUE_ATUAL", db::Decimal(1000 * i + linha, 2).toVariant());
            estoque->Tb_Produto->post();
        }
        assenta(c);
        fechar.push_back(milliseconds([&] { estoque->close(); }));
        if (app::janela<production::FrmConcerta_Prod>()
            || c.execute("select count(*) as N from PRODUTO where ESTOQUE_ATUAL >= :A and ESTOQUE_ATUAL < :B",
                         {{"A", db::Decimal(1000 * i, 2).toVariant()}, {"B", db::Decimal(1000 * i + 50, 2).toVariant()}})
                       .value("N")
                       .toInt()
                   != 50)
            qFatal("the stock window did not write its 50 rows on closing");
        QApplication::processEvents();
        // the same rows written bare
        assenta(c);
        pisosFechar.push_back(milliseconds([&] {
            c.transaction([&](db::Transaction &tx) {
                for (int linha = 0; linha < 50; ++linha)
                    tx.execute("update PRODUTO set ESTOQUE_ATUAL = :V where CD_PRODUTO = :K",
                               {{"V", db::Decimal(linha, 2).toVariant()}, {"K", chaves[linha]}});
            });
        }));
    }

    std::printf("  piso: a lista de fornecedores lida sozinha      mediana %8.2f ms\n", pisoLista.median);
    mostra("abrir \"Manutenção de Vale\" (meta 100 ms)", abrirVales, pisoLista);
    std::printf("  piso: 300 vales inseridos, uma transação        mediana %8.2f ms\n", pisoVales.median);
    mostra("lançar 300 vales marcados (meta 1 s)", lancarVales, pisoVales);
    std::printf("  piso: 1.000 preços atualizados, uma transação   mediana %8.2f ms\n", pisoPrecos.median);
    mostra("mudar o preço de 1.000 marcados (meta 500 ms)", mudarPrecos, pisoPrecos);
    const Figures pisoProdutos = figures(pisosAbrir), pisoGravar = figures(pisosFechar);
    std::printf("  piso: a lista de produtos lida sozinha          mediana %8.2f ms\n", pisoProdutos.median);
    mostra("abrir \"Alteração de Estoque\" (meta 100 ms)", figures(abrir), pisoProdutos);
    std::printf("  piso: 50 produtos atualizados, uma transação    mediana %8.2f ms\n", pisoGravar.median);
    mostra("fechar com 50 linhas alteradas (meta 100 ms)", figures(fechar), pisoGravar);
    return 0;
}
