// Times the saving of one milk delivery in the milk intake window, as the
// typist does it all morning: the delivery and its stock correction in one
// transaction, the day's list brought up to date and the totals recomputed,
// the next entry started. Floor, measured in the same run on the same
// database: the same action (suppliers::gravaEntrega) in a transaction of
// its own, without the window (what storing a delivery costs at least).
//
//   bench_entrada_leite            300 suppliers x 365 days
//   bench_entrada_leite N D        N suppliers x D days of deliveries
//
// Two rounds, each on a database of its own:
//   - one workstation: the program on an embedded database (forced
//     writes); the window types a delivery for every supplier. Goal: p95
//     under 10 ms.
//   - three workstations: a private Firebird server (tools/
//     firebird-server.sh); the window types the deliveries of the first
//     third of the suppliers while two other workstations (threads, each a
//     connection of its own) store those of the other two thirds on the same
//     day, keeping pace with it; their deliveries must show in the window's
//     list. Its floor: the action alone while the other two save the same
//     way. Goal: p95 under 20 ms.
// Every supplier delivered good milk every day of the past D days (and acid
// milk now and then, bench/ano.h); the deliveries older than two weeks are
// settled. The window runs on the offscreen platform.

#include "ano.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/janela.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/schema.h"
#include "programa.h"
#include "suppliers/entregas.h"
#include "suppliers/frmentleite.h"
#include "support/medida.h"
#include "support/servidor.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <thread>
#include <vector>

using testsupport::confere;

namespace {

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void linha(const char *oque, const std::vector<double> &t, const std::vector<double> *piso = nullptr,
           double meta = 0)
{
    std::printf("  %-44s min %6.2f  mediana %6.2f  p95 %6.2f  máx %7.2f ms", oque, *std::min_element(t.begin(), t.end()),
                percentil(t, 0.5), percentil(t, 0.95), *std::max_element(t.begin(), t.end()));
    if (piso)
        std::printf("  (p95 %.2fx o piso)", percentil(t, 0.95) / percentil(*piso, 0.95));
    if (meta > 0)
        std::printf("  meta p95 < %.0f ms: %s", meta, percentil(t, 0.95) < meta ? "OK" : "EXCEDIDA");
    std::printf("\n");
}

suppliers::EntregaLeite entrega(int fornecedor, const QDate &dia)
{
    suppliers::EntregaLeite e;
    e.fornecedor = fornecedor;
    e.dia = dia;
    e.bom = fornecedor % 11 != 0;
    e.litros = db::Decimal(4000 + (fornecedor * 37) % 9000, 2);
    return e;
}

// The floor: the action alone, a transaction per delivery, on a day of its
// own (the window's day stays as it was).
std::vector<double> piso(db::Connection &c, int primeiro, int ultimo, const QDate &dia)
{
    std::vector<double> t;
    QElapsedTimer relogio;
    for (int s = primeiro; s <= ultimo; ++s) {
        const suppliers::EntregaLeite e = entrega(s, dia);
        relogio.start();
        c.transaction([&](db::Transaction &tx) { suppliers::gravaEntrega(tx, e); });
        t.push_back(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
    }
    return t;
}

// The window types the deliveries of suppliers primeiro..ultimo of today;
// `antesDaUltima` is called just before the last one is saved; `feitas`,
// when given, counts the saves.
std::vector<double> digita(suppliers::FrmEntLeite *w, int primeiro, int ultimo,
                           const std::function<void()> &antesDaUltima = {}, std::atomic<int> *feitas = nullptr)
{
    w->EntradaClick();
    std::vector<double> t;
    QElapsedTimer relogio;
    for (int s = primeiro; s <= ultimo; ++s) {
        const suppliers::EntregaLeite e = entrega(s, QDate::currentDate());
        (e.bom ? w->RB_Bom : w->RB_Acido)->setChecked(true);
        w->LKP_Fornecedor->setChave(s);
        w->Edit_Quantidade->setText(e.litros.toBrazilian());
        if (s == ultimo && antesDaUltima)
            antesDaUltima();
        relogio.start();
        w->GravarClick();
        t.push_back(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
        if (feitas)
            ++*feitas;
        confere(w->modo() == suppliers::FrmEntLeite::Modo::Inserindo && w->Edit_Quantidade->text().isEmpty(),
                "a janela não voltou à entrada");
    }
    return t;
}

int doDia(db::Connection &c, const QDate &dia)
{
    return c.execute("SELECT COUNT(*) AS N FROM ENTRADA_PRODUTO WHERE DTENTRADA = :D AND CD_PRODUTO = 1", {{"D", dia}})
        .value("N")
        .toInt();
}

void preenche(db::Connection &c, int fornecedores, int dias)
{
    bench::Ano ano;
    ano.inicio = QDate::currentDate().addDays(-dias);
    ano.dias = dias;
    ano.fornecedores = fornecedores;
    ano.pagoAntesDe = QDate::currentDate().addDays(-14);
    bench::preencheAno(c, ano);
}

void umaEstacao(int fornecedores, int dias)
{
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("bench.fdb"));
    {
        auto c = db::schema::createDatabase(banco, false, true);
        preenche(*c, fornecedores, dias);
    }
    const auto programa = bench::programa(banco);
    db::Connection &c = *programa->DB_Corvena;
    std::printf("uma estação, banco local (forced writes): %d entradas de leite, %d gravações\n",
                c.execute("SELECT COUNT(*) AS N FROM ENTRADA_PRODUTO").value("N").toInt(), fornecedores);
    const std::vector<double> p = piso(c, 1, fornecedores, QDate::currentDate().addDays(1));
    auto *w = app::abreJanela<suppliers::FrmEntLeite>();
    const std::vector<double> t = digita(w, 1, fornecedores);
    confere(w->Q_Entradas->recordCount() == fornecedores && doDia(c, QDate::currentDate()) == fornecedores,
            "a lista do dia não confere");
    linha("piso: a ação sozinha, uma transação", p);
    linha("gravar na janela (até a próxima entrada)", t, &p, 10);
    w->CancelarClick();
    bench::fecha(w);
}

// The deliveries of the first third of the suppliers on `dia`, saved by
// `primeira` (which counts its saves in `feitas` and calls `antesDaUltima`
// just before its last one), while two other workstations (threads, each a
// connection of its own) save those of the other two thirds on the same
// day, each keeping pace with the first (a delivery for each of its own,
// the first as soon as it starts). Returns the first one's times, and in
// `antes` what the others had saved before its last save.
using Primeira = std::function<std::vector<double>(std::atomic<int> &feitas, const std::function<void()> &antesDaUltima)>;

std::vector<double> comOutras(const QString &banco, int fornecedores, const QDate &dia, const Primeira &primeira,
                              int *antes, int *gravadasAoTodo)
{
    const int terco = fornecedores / 3;
    std::atomic<bool> comecar = false, parar = false;
    std::atomic<int> gravadas = 0, daPrimeira = 0;
    std::vector<std::thread> outras;
    for (int e = 1; e <= 2; ++e) {
        outras.emplace_back([&, e] {
            auto outra = db::Connection::open(banco);
            while (!comecar)
                std::this_thread::yield();
            const int fim = e == 2 ? fornecedores : (e + 1) * terco;
            int feitas = 0;
            for (int s = e * terco + 1; s <= fim && !parar; ++s) {
                while (!parar && feitas > daPrimeira)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                outra->transaction([&](db::Transaction &tx) { suppliers::gravaEntrega(tx, entrega(s, dia)); });
                ++feitas;
                ++gravadas;
            }
        });
    }
    comecar = true;
    const std::vector<double> t = primeira(daPrimeira, [&] { *antes = gravadas; });
    parar = true;
    for (std::thread &o : outras)
        o.join();
    *gravadasAoTodo = gravadas;
    return t;
}

void tresEstacoes(int fornecedores, int dias)
{
    testsupport::ServidorPrivado servidor;
    const QString erro = servidor.inicia();
    if (!erro.isEmpty()) {
        std::printf("três estações: o servidor não iniciou (%s)\n", qPrintable(erro));
        testsupport::falhou();
        return;
    }
    const QString banco = servidor.banco(QStringLiteral("estacoes"), false);
    {
        auto c = db::Connection::open(banco);
        preenche(*c, fornecedores, dias);
    }
    const int terco = fornecedores / 3;
    std::vector<double> p, pCom, t;
    {
        const auto programa = bench::programa(banco);
        db::Connection &c = *programa->DB_Corvena;
        std::printf("três estações, servidor privado: a janela grava %d entradas enquanto duas outras gravam %d\n",
                    terco, fornecedores - terco);
        // the floors, on days of their own: the action alone, then the
        // action alone while the others save too
        p = piso(c, 1, terco, QDate::currentDate().addDays(1));
        int antes = 0, gravadas = 0;
        const QDate outroDia = QDate::currentDate().addDays(2);
        pCom = comOutras(banco, fornecedores, outroDia, [&](std::atomic<int> &feitas, const std::function<void()> &) {
            std::vector<double> r;
            for (int s = 1; s <= terco; ++s) {
                r.push_back(piso(c, s, s, outroDia).front());
                ++feitas;
            }
            return r;
        }, &antes, &gravadas);
        auto *w = app::abreJanela<suppliers::FrmEntLeite>();
        t = comOutras(banco, fornecedores, QDate::currentDate(), [&](std::atomic<int> &feitas, const std::function<void()> &antesDaUltima) {
            return digita(w, 1, terco, antesDaUltima, &feitas);
        }, &antes, &gravadas);
        // what the others stored before the window's last save shows in its list
        confere(w->Q_Entradas->recordCount() >= terco + antes, "a lista não mostra as entradas das outras estações");
        std::printf("  (as outras gravaram %d entradas enquanto isso; a lista mostrava %d depois da última gravação)\n",
                    gravadas, w->Q_Entradas->recordCount());
        w->CancelarClick();
        bench::fecha(w);
    }
    linha("piso: a ação sozinha, uma transação", p);
    linha("piso: a ação sozinha, as outras gravando", pCom);
    linha("gravar na janela, as outras gravando", t, &pCom, 20);
    servidor.para();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    const QStringList args = aplicacao.arguments();
    const int fornecedores = args.size() >= 3 ? args[1].toInt() : 300;
    const int dias = args.size() >= 3 ? args[2].toInt() : 365;
    try {
        umaEstacao(fornecedores, dias);
        tresEstacoes(fornecedores, dias);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    if (testsupport::falhas())
        std::printf("ERRO: %d resultados não conferem\n", testsupport::falhas());
    return testsupport::falhas() ? 1 : 0;
}
