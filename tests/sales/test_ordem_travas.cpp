// The order of the locks (app/travas.h) as another workstation meets it:
// an action that waits for a row another workstation holds has not taken,
// meanwhile, any row that comes later in the order. The other workstation,
// taking that row next, finds it free, and neither waits for the other
// (before, a sale holding the day and a receipt holding the customer each
// waited for the other until one of them was refused "em uso").

#include "db/database.h"
#include "sales/dados.h"
#include "sales/recebimentos.h"
#include "sales/vendas.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QtTest>

#include <functional>
#include <thread>

using namespace dados;

namespace {

const QDate kDia(2026, 3, 10);

const QString kSegura = "UPDATE CAIXA SET VENDAAVISTA = VENDAAVISTA + 1 WHERE DATA = :D"; // a sale's first step
const QString kSeguraProduto = "UPDATE PRODUTO SET ESTOQUE_ATUAL = ESTOQUE_ATUAL - 1 WHERE CD_PRODUTO = 10";
const QString kCliente = "SELECT CD_CLIENTE FROM CLIENTE WHERE CD_CLIENTE = 1 WITH LOCK";
const QString kProduto20 = "SELECT CD_PRODUTO FROM PRODUTO WHERE CD_PRODUTO = 20 WITH LOCK";

// What there is before the action: ANA owing a note of 100,00 (4 units of
// product 10), the day open, products 10 and 20.
struct Loja
{
    std::unique_ptr<db::Connection> c = testsupport::freshDatabase();
    sales::Venda nota;

    Loja()
    {
        cliente(*c, 1, "ANA");
        produto(*c, 10, "QUEIJO", "1", "10", "100");
        produto(*c, 20, "MANTEIGA", "1", "20", "100");
        dia(*c, kDia);
        nota = venda(*c, kDia, "NT", 1);
        grava(*c, nota);
    }
    // 40,00 of the note (mode N) or of all ANA's notes (mode T), in cash.
    sales::Recebimento recebimento(sales::Recebimento::Modo modo)
    {
        sales::Recebimento r;
        r.modo = modo;
        r.pedido = nota.pedido;
        r.cliente = 1;
        r.formaPagamento = forma("DI");
        r.pago = d("40");
        r.dia = kDia;
        return r;
    }
    int forma(const QString &codigo)
    {
        return c->execute("SELECT CD_FORMAPAGAMENTO FROM FORMA_PAGAMENTO WHERE LANCAMENTO = :L", {{"L", codigo}})
            .value("CD_FORMAPAGAMENTO")
            .toInt();
    }
};

using Acao = std::function<void(db::Transaction &)>;

// The action that waits, the row another workstation holds meanwhile (the
// first the action takes), and the row it would take after that.
struct Travada
{
    Acao acao;
    QString segura = kSegura;
    QString sonda = kCliente;
};
using Preparo = std::function<Travada(Loja &)>;

// A cash sale of products 20 and 10, in that order.
sales::Venda vendaDeDois(Loja &l)
{
    sales::Venda v = venda(*l.c, kDia, "DI");
    v.itens = {item(20, "20", "1", "1"), item(10, "10", "1", "1")};
    return v;
}

} // namespace

Q_DECLARE_METATYPE(Preparo)

class TestOrdemTravas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitingHoldsNothingLater_data();
    void waitingHoldsNothingLater();
};

void TestOrdemTravas::waitingHoldsNothingLater_data()
{
    QTest::addColumn<Preparo>("prepara");
    const auto recebe = [](sales::Recebimento::Modo modo) {
        return Preparo([modo](Loja &l) {
            const sales::Recebimento r = l.recebimento(modo);
            return Travada{[r](db::Transaction &tx) { sales::recebe(tx, r); }};
        });
    };
    QTest::newRow("receipt of all notes, the day held") << recebe(sales::Recebimento::Modo::Todas);
    QTest::newRow("receipt of one note, the day held") << recebe(sales::Recebimento::Modo::Nota);
    QTest::newRow("receipt reversed, the day held") << Preparo([](Loja &l) {
        const sales::Recebimento r = l.recebimento(sales::Recebimento::Modo::Nota);
        const int pagamento = l.c->transaction([&](db::Transaction &tx) { return sales::recebe(tx, r); }).pagamento;
        return Travada{[pagamento](db::Transaction &tx) { sales::estornaRecebimento(tx, pagamento); }};
    });
    QTest::newRow("sale deleted, the day held") << Preparo([](Loja &l) {
        const int pedido = l.nota.pedido;
        return Travada{[pedido](db::Transaction &tx) { sales::apagaVenda(tx, pedido); }};
    });
    QTest::newRow("sale of products 20 and 10, product 10 held") << Preparo([](Loja &l) {
        const sales::Venda v = vendaDeDois(l);
        return Travada{[v](db::Transaction &tx) { sales::gravaVenda(tx, v); }, kSeguraProduto, kProduto20};
    });
    QTest::newRow("sale of products 20 and 10 deleted, product 10 held") << Preparo([](Loja &l) {
        const sales::Venda v = vendaDeDois(l);
        grava(*l.c, v);
        return Travada{[v](db::Transaction &tx) { sales::apagaVenda(tx, v.pedido); }, kSeguraProduto, kProduto20};
    });
}

void TestOrdemTravas::waitingHoldsNothingLater()
{
    QFETCH(Preparo, prepara);
    Loja l;
    const Travada travada = prepara(l);
    const Acao &acao = travada.acao;
    const QString &segura = travada.segura;
    const QString &sonda = travada.sonda;

    // another workstation holds the row (its action not yet ended)
    auto outra = db::Connection::open(l.c->databaseName());
    db::Transaction segurando(*outra);
    segurando.execute(segura, segura.contains(":D") ? db::Params{{"D", kDia}} : db::Params{});

    // the action waits for it, on a workstation of its own
    auto estacao = db::Connection::open(l.c->databaseName());
    QString resultado = "esperando";
    std::thread t([&] {
        try {
            estacao->transaction(acao);
            resultado = QString();
        } catch (const app::Recusa &r) {
            resultado = r.texto();
        } catch (const db::Error &e) {
            resultado = e.message();
        }
    });
    QTest::qWait(1000);

    // a third workstation takes the row the holder would take next: free
    auto terceira = db::Connection::open(l.c->databaseName());
    QString sondada;
    QElapsedTimer relogio;
    relogio.start();
    try {
        terceira->transaction([&](db::Transaction &tx) { tx.execute(sonda); });
    } catch (const db::Error &e) {
        sondada = e.message();
    }
    const qint64 esperou = relogio.elapsed();
    segurando.commit();
    t.join();
    QCOMPARE(sondada, QString());
    QVERIFY2(esperou < 2000, qPrintable(QString::number(esperou)));
    // the action went on once the row was let go
    QCOMPARE(resultado, QString());
}

QTEST_GUILESS_MAIN(TestOrdemTravas)
#include "test_ordem_travas.moc"
