// The payment sheet as its user works it, through the windows, on a dairy
// of 1,000 suppliers x 90 days (or N x D): creating a sheet in the selector
// until the milk sheet shows its first line, each switch of the price mode,
// moving to another line, and posting (cash rows, LANCAFOLHA, the sheet
// read again). Every figure is min / median / max with its ratio to floors
// measured in the same run on the same database:
//   - the read floor: the aggregate SELECT any build must read;
//   - for posting, the write floor: one UPDATE marking the same deliveries
//     and vouchers paid and linked, plus the commit, with the change-log
//     triggers off (the physical limit for the same results), and the same
//     with them on.
// Posting changes the database for good, so each posting and each write
// floor runs on its own copy of the same database file.
//
//   bench_payment_sheet_window [N D] [sem-sync]

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/janela.h"
#include "db/dataset.h"
#include "db/schema.h"
#include "folha_dados.h"
#include "programa.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/frmchamafpg.h"
#include "suppliers/frmmontafpg.h"
#include "support/gui.h"
#include "support/medida.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using testsupport::Figures;
using testsupport::figures;
using testsupport::milliseconds;

namespace {

constexpr int kRodadas = 5;

// The time of the process on the processors: the embedded engine works in
// this process, so this is the work done, whatever else the machine runs.
double cpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall-clock and processor times of the runs of one step.
struct Tempos
{
    std::vector<double> relogio, processador;
    void mede(const std::function<void()> &trabalho)
    {
        const double c = cpu();
        relogio.push_back(milliseconds(trabalho));
        processador.push_back(cpu() - c);
    }
    double mediana() const { return figures(relogio).median; }
    double medianaCpu() const { return figures(processador).median; }
};

void leituraPiso(Tempos &t, db::Connection &c, const db::Params &data, int vezes)
{
    for (int i = 0; i < vezes; ++i)
        t.mede([&] { c.execute(QString::fromLatin1(bench::kPisoLeitura), data); });
}

// Record versions left behind by the previous round, swept before timing.
void varre(db::Connection &c)
{
    for (const char *t : {"PAGAMENTO_FORNECEDOR", "FOLHAPGTO", "ADIANTAMENTO", "FOLHA_MUDANCA"})
        c.execute(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(t)));
}

// One step: its wall-clock min / median / max and the median's ratio to
// the floor's median, then the same ratio of processor times.
void imprime(const char *oque, const Tempos &t, const Tempos &piso, const char *nomePiso)
{
    const Figures f = figures(t.relogio);
    std::printf("  %-46s %8.1f %8.1f %8.1f ms  %5.2f x %-16s | cpu %7.1f ms %5.2f x\n", oque, f.min, f.median, f.max,
                f.median / piso.mediana(), nomePiso, t.medianaCpu(), t.medianaCpu() / piso.medianaCpu());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList args = application.arguments();
    const bool forcedWrites = !args.removeAll(QStringLiteral("sem-sync"));
    const int fornecedores = args.size() >= 3 ? args[1].toInt() : 1000;
    const int dias = args.size() >= 3 ? args[2].toInt() : 90;

    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("folha.fdb"));
    const QDate primeiro(2026, 1, 1);
    const QDate data = primeiro.addDays(dias - 2); // the last day's milk stays out
    const db::Params pData = {{"PDTPAGAMENTO", data}};
    {
        auto c = db::schema::createDatabase(banco, false, forcedWrites);
        bench::preencheLaticinio(*c, fornecedores, dias, primeiro);
    }
    std::printf("%d fornecedores x %d dias (%s): folha de %s\n", fornecedores, dias,
                forcedWrites ? "forced writes" : "sem forced writes", qPrintable(data.toString("dd/MM/yyyy")));

    Tempos piso, cria, individual, geral, move;
    {
        auto p = bench::programa(banco);
        db::Connection &c = *p->DB_Corvena;
        leituraPiso(piso, c, pData, 7);
        for (int r = 0; r < kRodadas; ++r) {
            // a sheet created in the selector, until the milk sheet shows its first line
            c.transaction([&](db::Transaction &tx) {
                if (!c.execute("SELECT 1 FROM FOLHAPGTO WHERE DATA = :PDTPAGAMENTO", pData).isEmpty())
                    suppliers::apagaFolha(tx, data);
            });
            varre(c);
            auto *s = app::abreJanela<suppliers::FrmChamaFPG>();
            s->EDIT_DATA->setData(data);
            QApplication::processEvents();
            suppliers::FrmMontaFPG *w = nullptr;
            cria.mede([&] {
                s->Bt_CriarFolha->click();
                QApplication::processEvents();
                w = app::janela<suppliers::FrmMontaFPG>();
            });
            if (!w || w->Q_Linhas->recordCount() != fornecedores || w->Q_Linhas->recNo() != 0
                || w->Q_Entradas->recordCount() != dias - 1)
                qFatal("the milk sheet did not show its first line");
            bench::fecha(nullptr);
            // the price modes, back and forth
            const std::pair<QPushButton *, Tempos *> modos[] = {{w->Bt_PrecoIndividual, &individual},
                                                                {w->Bt_PrecoGeral, &geral}};
            for (const auto &[botao, tempos] : modos) {
                varre(c);
                tempos->mede([&] {
                    botao->click();
                    QApplication::processEvents();
                });
            }
            // moving down the lines, key by key
            w->Grid_Fornecedores->setFocus();
            for (int i = 0; i < 20; ++i)
                move.mede([&] {
                    QTest::keyClick(w->Grid_Fornecedores, Qt::Key_Down);
                    QApplication::processEvents();
                });
            if (w->Q_Linhas->recNo() != 20 || w->Q_Entradas->recordCount() != dias - 1)
                qFatal("moving down the lines failed");
            bench::fecha(w);
        }
        // left built at the individual prices, for the postings
        c.transaction([&](db::Transaction &tx) { suppliers::montaFolha(tx, data, true); });
        varre(c);
    }
    QApplication::processEvents();

    // Each round: posting through the window on one copy (the read floor
    // measured there first), the write floors on two others.
    Tempos pisoLeitura, pisoEscrita, pisoComGatilhos, lancamento;
    int pagas = 0;
    const QString marca = "UPDATE ENTRADA_PRODUTO SET PAGO = 'S', CD_PAG_FORNECEDOR = CD_FORNECEDOR "
                          "WHERE CD_PRODUTO = 1 AND PAGO = 'N' AND DTENTRADA <= :PDTPAGAMENTO";
    const QString marcaVales = "UPDATE ADIANTAMENTO SET PAGO = 'S', CD_PAG_FORNECEDOR = CD_FORNECEDOR "
                               "WHERE ACAO = 'S' AND PAGO = 'N' AND DTVALE <= :PDTPAGAMENTO";
    auto copia = [&](const QString &nome) {
        const QString destino = pasta.filePath(nome);
        QFile::remove(destino);
        if (!QFile::copy(banco, destino))
            qFatal("cannot copy the database");
        return destino;
    };
    for (int r = 0; r < kRodadas; ++r) {
        {
            auto p = bench::programa(copia(QStringLiteral("lancamento.fdb")));
            db::Connection &c = *p->DB_Corvena;
            varre(c);
            leituraPiso(pisoLeitura, c, pData, 3);
            app::DataFolhaAtual = data;
            app::FolhaJaLancada = false;
            auto *w = app::abreJanela<suppliers::FrmMontaFPG>();
            QApplication::processEvents();
            bool feito = false;
            lancamento.mede([&] { feito = w->efetuaPagamento(); });
            pagas = c.execute("SELECT COUNT(*) AS N FROM ENTRADA_PRODUTO WHERE PAGO = 'S' AND CD_PAG_FORNECEDOR IS NOT NULL")
                        .value("N")
                        .toInt();
            if (!feito || pagas != fornecedores * (dias - 1) || !w->somenteLeitura())
                qFatal("the posting did not settle the sheet");
            bench::fecha(w);
        }
        for (bool gatilhos : {false, true}) {
            auto c = db::Connection::open(copia(QStringLiteral("piso.fdb")));
            if (!gatilhos) {
                c->executeImmediate("ALTER TRIGGER ENTRADA_PRODUTO_FOLHA INACTIVE");
                c->executeImmediate("ALTER TRIGGER ADIANTAMENTO_FOLHA INACTIVE");
            }
            varre(*c);
            (gatilhos ? pisoComGatilhos : pisoEscrita).mede([&] {
                c->transaction([&](db::Transaction &tx) {
                    tx.execute(marca, pData);
                    tx.execute(marcaVales, pData);
                });
            });
        }
    }

    std::printf("  %-46s %8s %8s %8s\n", "", "min", "mediana", "max");
    imprime("piso de leitura (SELECT agregado)", piso, piso, "piso de leitura");
    imprime("criar folha + FrmMontaFPG na 1a linha", cria, piso, "piso de leitura");
    imprime("\"Preço Individual\"", individual, piso, "piso de leitura");
    imprime("\"Preço Geral\"", geral, piso, "piso de leitura");
    imprime("mudar de linha (seta para baixo)", move, piso, "piso de leitura");
    std::printf("  lançamento (%d entregas marcadas em cada cópia):\n", pagas);
    imprime("piso de leitura, nas cópias", pisoLeitura, pisoLeitura, "piso de leitura");
    imprime("piso de escrita (UPDATE + commit)", pisoEscrita, pisoLeitura, "piso de leitura");
    imprime("piso de escrita, gatilhos do registro ligados", pisoComGatilhos, pisoEscrita, "piso de escrita");
    imprime("PAGAR na janela (caixa, LANCAFOLHA, releitura)", lancamento, pisoEscrita, "piso de escrita");
    imprime("PAGAR na janela", lancamento, pisoLeitura, "piso de leitura");
    return 0;
}
