// The login and a sale on a server where the server judges who is working,
// on a private server (tools/firebird-server.sh) with a database of 20
// users of the program, each a user of the server:
//
// - a login as a workstation makes it (accesscontrol::entra): the door's
//   connection, open since the program started, counts the try
//   (TENTA_ENTRADA), the workstation enters again as the user (a new
//   attachment: the server checks his password by SRP) and the database
//   admits him (ENTRADA_ADMITIDA). Floor: the same door's work without the
//   user's attachment, a try counted and ended (TENTA_ENTRADA,
//   ENTRADA_RECUSADA) on the door's connection: the ratio is what the
//   server's check of the password and the new attachment cost. Goal: a
//   login under 0,5 s.
// - a sale of 3 lines recorded (sales::gravaVenda, its row of the record of
//   operations written) through the user's own connection (his server
//   account, the users' role), against the same sale through a connection
//   the record's trigger knows at once, as every connection was before the
//   server judged (the server's administrator: the trigger neither looks
//   the user up nor checks him). Goal: within 5 % of it.
//
//   bench_entrada_servidor        20 runs of each
//   bench_entrada_servidor N      N runs

#include "access/entrada.h"
#include "app/globais.h"
#include "db/account.h"
#include "db/database.h"
#include "sales/caixavendas.h"
#include "sales/vendas.h"
#include "support/medida.h"
#include "support/servidor.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

using namespace testsupport;

namespace {

constexpr int kUsuarios = 20;

// A sale of today, its keys drawn: 3 lines, cash.
sales::Venda venda(db::Connection &c, const QList<int> &produtos, int cliente)
{
    sales::Venda v;
    const sales::ChavesVenda k = c.transaction([](db::Transaction &tx) { return sales::novasChaves(tx); });
    v.pedido = k.pedido;
    v.pagamento = k.pagamento;
    v.dia = QDate::currentDate();
    v.cliente = cliente;
    v.metodo = QStringLiteral("DI");
    v.formaPagamento = 1;
    for (int produto : produtos) {
        sales::ItemVenda item;
        item.produto = produto;
        item.preco = db::Decimal(10500, 3);
        item.quantidade = db::Decimal(300, 2);
        item.peso = db::Decimal(150, 2);
        v.itens.append(item);
    }
    return v;
}

Figures vendas(db::Connection &c, int runs, const QList<int> &produtos, int cliente)
{
    std::vector<sales::Venda> fila;
    for (int i = 0; i < runs; ++i)
        fila.push_back(venda(c, produtos, cliente));
    size_t n = 0;
    return time(runs, {}, [&] {
        const sales::Venda &v = fila[n++];
        c.transaction([&](db::Transaction &tx) { sales::gravaVenda(tx, v); });
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? std::max(3, args[1].toInt()) : 20;

    ServidorPrivado servidor;
    if (const QString erro = servidor.inicia(); !erro.isEmpty())
        qFatal("the private server did not start: %s", qPrintable(erro));
    const QString banco = servidor.banco(QStringLiteral("entrada"));
    const db::Account admin = servidor.administrador();
    QList<int> produtos;
    int cliente = 0;
    {
        auto c = db::Connection::open(banco);
        // 20 users: the demo's two and 18 more, each a user of the server
        for (int i = 3; i <= kUsuarios; ++i) {
            const QString login = QStringLiteral("CAIXA%1").arg(i);
            const QString conta = db::serverUserOf(login);
            c->execute(QStringLiteral("INSERT INTO USUARIO (CDUSUARIO, NOME, LOGIN, MASTER, CDGRUPO, CONTA) "
                                      "VALUES (:C, :N, :L, 'N', 2, :S)"),
                       {{QStringLiteral("C"), i}, {QStringLiteral("N"), login}, {QStringLiteral("L"), login},
                        {QStringLiteral("S"), conta}});
            db::saveServerUser(banco, conta, QStringLiteral("SENHA%1").arg(i), false);
            db::grantProgramUser(*c, conta, false);
        }
        const db::Result r = c->execute(QStringLiteral("SELECT FIRST 3 CD_PRODUTO FROM PRODUTO ORDER BY 1"));
        for (const auto &linha : r.rows())
            produtos << linha[0].toInt();
        cliente = c->execute(QStringLiteral("SELECT MIN(CD_CLIENTE) AS C FROM CLIENTE")).value(QStringLiteral("C")).toInt();
        c->transaction([](db::Transaction &tx) { sales::abreCaixa(tx, QDate::currentDate()); });
    }
    const db::Account porta = servidor.contaDasEstacoes();

    // the floor: a try counted and ended by the door, a login of its own
    // each time (no wait builds up)
    auto doPorta = comConta(banco, porta);
    int piso = 0;
    const Figures contagem = time(runs, {}, [&] {
        const QString login = QStringLiteral("PISO%1").arg(++piso);
        doPorta->transaction([&](db::Transaction &tx) {
            tx.execute(QStringLiteral("EXECUTE PROCEDURE TENTA_ENTRADA(:L, 'BENCH')"), {{QStringLiteral("L"), login}});
        });
        doPorta->transaction([&](db::Transaction &tx) {
            tx.execute(QStringLiteral("EXECUTE PROCEDURE ENTRADA_RECUSADA(:L, 'BENCH')"), {{QStringLiteral("L"), login}});
        });
    });

    // the login of each of the 20 users in turn, on a door's connection
    // opened before (as the program has it since it started)
    std::unique_ptr<db::Connection> estacao;
    int vez = 0;
    const Figures entrada = time(
        runs, [&] { estacao = comConta(banco, porta); },
        [&] {
            const int u = 3 + vez++ % (kUsuarios - 2);
            const auto e = accesscontrol::entra(*estacao, QStringLiteral("CAIXA%1").arg(u), QStringLiteral("SENHA%1").arg(u));
            confere(e.admitido(), "the user was admitted");
        });

    // a sale through the user's own connection, and through the
    // administrator's
    db::setServerAccount(admin);
    app::UsuarioCodigo = 3; // who the record names
    app::UsuarioLogin = QStringLiteral("CAIXA3");
    auto doAdmin = db::Connection::open(banco);
    auto doUsuario = comConta(banco, ServidorPrivado::contaDoUsuario(QStringLiteral("CAIXA3"), QStringLiteral("SENHA3")));
    vendas(*doUsuario, 3, produtos, cliente); // both warmed up
    vendas(*doAdmin, 3, produtos, cliente);
    const Figures antiga = vendas(*doAdmin, runs, produtos, cliente);
    const Figures nova = vendas(*doUsuario, runs, produtos, cliente);

    print("contar uma tentativa na porta (piso da entrada)", contagem, contagem);
    print("entrar (a vez contada, a senha conferida pelo servidor, a admissão)", entrada, contagem, "< 0,5 s");
    print("gravar uma venda de 3 itens, conexão antiga (piso)", antiga, antiga);
    print("gravar uma venda de 3 itens, conexão do usuário", nova, antiga, "até 5 % acima do piso");
    confere(entrada.median < 500.0, "the login within 0,5 s");
    confere(nova.median <= antiga.median * 1.05, "the user's sale within 5 % of the old connection's");
    doPorta.reset();
    estacao.reset();
    doAdmin.reset();
    doUsuario.reset();
    if (const QString erro = servidor.para(); !erro.isEmpty())
        qFatal("the private server did not stop: %s", qPrintable(erro));
    return falhas() > 0 ? 1 : 0;
}
