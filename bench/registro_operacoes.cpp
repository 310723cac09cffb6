// What the record of who did what costs an action: a sale at the counter
// and a milk delivery, each recorded in its own transaction as the windows
// do it, timed with the record and without it, in turns, in the same run
// (the runs without it are the floor). The goal: at most 10 % more.
//
//   bench_registro_operacoes          200 of each, either way
//   bench_registro_operacoes N        N of each, either way
//
// The database is a real one (forced writes) made with the demo data in a
// temporary folder, its record already holding 20.000 rows. Last, the
// window's reading of one day of the record, which has no index.

#include "app/globais.h"
#include "app/registrooperacoes.h"
#include "db/database.h"
#include "db/schema.h"
#include "sales/caixavendas.h"
#include "sales/vendas.h"
#include "suppliers/entregas.h"
#include "support/medida.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QDate kDia(2026, 6, 1);

// The record's history: many rows already there.
void historico(db::Connection &c, int linhas)
{
    c.transaction([&](db::Transaction &tx) {
        for (int i = 0; i < linhas; ++i)
            app::registraOperacao(tx, app::operacao::VendaGravada, QStringLiteral("PEDIDO %1").arg(i),
                                  {{QStringLiteral("TOTAL"), db::Decimal(690, 2)}});
    });
}

sales::Venda novaVenda(db::Connection &c)
{
    const sales::ChavesVenda k = c.transaction([](db::Transaction &tx) { return sales::novasChaves(tx); });
    sales::Venda v;
    v.pedido = k.pedido;
    v.pagamento = k.pagamento;
    v.dia = kDia;
    v.formaPagamento = 1;
    v.metodo = QStringLiteral("DI");
    // MANTEIGA 200G: one pack of 0,2 kg at 34,50 a kilo
    v.itens = {{4, db::Decimal(34500, 3), db::Decimal(100, 2), db::Decimal(20, 2)}};
    return v;
}

// Times `acao` `n` times with the record and `n` times without it, in
// turns, so that the machine's noise falls on both alike.
std::pair<testsupport::Figures, testsupport::Figures> mede(int n, const std::function<void()> &antes,
                                                            const std::function<void()> &acao)
{
    std::vector<double> com, sem;
    for (int i = 0; i < 2 * n; ++i) {
        const bool registrando = i % 2 == 0;
        app::ligaRegistro(registrando);
        antes();
        (registrando ? com : sem).push_back(testsupport::milliseconds(acao));
    }
    app::ligaRegistro(true);
    return {testsupport::figures(com), testsupport::figures(sem)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("bench.fdb"));
    try {
        auto c = db::schema::createDatabase(banco, true, true);
        app::UsuarioCodigo = 1;
        app::UsuarioLogin = QStringLiteral("ADMIN");
        historico(*c, 20000);
        c->execute(QStringLiteral("UPDATE PRODUTO SET ESTOQUE_ATUAL = 1000000 WHERE CD_PRODUTO = 4"));
        c->transaction([](db::Transaction &tx) { sales::abreCaixa(tx, kDia); });
        std::printf("%d de cada, com e sem o registro, alternados (forced writes)\n", n);

        sales::Venda venda;
        const auto [vendaCom, vendaSem] = mede(
            n, [&] { venda = novaVenda(*c); },
            [&] { c->transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, venda); }); });
        testsupport::print("venda sem o registro (o piso)", vendaSem, vendaSem);
        testsupport::print("venda com o registro", vendaCom, vendaSem, "(meta: até 1,1x)");

        int fornecedor = 0;
        QDate dia = kDia;
        const auto [leiteCom, leiteSem] = mede(
            n,
            [&] {
                // a supplier of the demo's four each time, a new day after them
                if (++fornecedor > 4) {
                    fornecedor = 1;
                    dia = dia.addDays(1);
                }
            },
            [&] {
                c->transaction([&](db::Transaction &tx) {
                    suppliers::gravaEntrega(tx, {fornecedor, dia, true, db::Decimal(12050, 2)});
                });
            });
        testsupport::print("entrada de leite sem o registro (o piso)", leiteSem, leiteSem);
        testsupport::print("entrada de leite com o registro", leiteCom, leiteSem, "(meta: até 1,1x)");
        // what the table's having no index costs the one who reads it: a
        // day of the record read through, as the window asks for it
        const QDate hoje = QDate::currentDate();
        const testsupport::Figures consulta = testsupport::time(20, {}, [&] {
            c->execute(QStringLiteral("SELECT R.DATA_HORA, R.LOGIN, U.NOME, R.ESTACAO, R.ACAO, R.CHAVES, R.VALORES "
                                      "FROM REGISTRO_OPERACAO R LEFT JOIN USUARIO U ON U.CDUSUARIO = R.CDUSUARIO "
                                      "WHERE R.DATA_HORA >= :I AND R.DATA_HORA < :F ORDER BY R.DATA_HORA, R.RDB$DB_KEY"),
                       {{QStringLiteral("I"), QDateTime(hoje, QTime(0, 0))},
                        {QStringLiteral("F"), QDateTime(hoje.addDays(1), QTime(0, 0))}});
        });
        testsupport::print("um dia do registro lido pela janela (sem indice)", consulta, vendaSem,
                           "(em relacao a uma venda)");
        const bool dentro = vendaCom.median <= 1.1 * vendaSem.median && leiteCom.median <= 1.1 * leiteSem.median;
        std::printf("%s\n", dentro ? "dentro da meta" : "FORA DA META");
        return dentro ? 0 : 1;
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    } catch (const app::Recusa &r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.texto()));
        return 2;
    }
}
