// The writes of the supplier payment sheets without a window: creating and
// building a sheet in both price modes, price corrections, voucher marks,
// the totals summed from the lines, posting the milk and the products,
// removal from the products payment, deletion, and the refusals when a
// side was posted or the sheet deleted at another workstation.

#include "app/rotinas.h"
#include "db/backup.h"
#include "db/upgrade.h"
#include "suppliers/entregas.h"
#include "suppliers/estrada_folha.h"
#include "suppliers/folhapagamento.h"
#include "support/testdb.h"

#include <QtTest>

#include <functional>
#include <thread>

using namespace estrada;
using suppliers::LadoFolha;
using suppliers::TipoLeite;

namespace {

// The text of a refusal (an action's or the database's), empty when none.
QString recusa(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const app::Recusa &r) {
        return r.texto();
    } catch (const db::Error &e) {
        return e.userText();
    }
    return {};
}

const QString kDesatualizada = "Entradas de leite ou vales desta folha mudaram depois que ela foi montada. Monte a "
                               "folha de novo (Preço Individual) antes de lançar.";

class Laticinio
{
public:
    Laticinio() : c(testsupport::freshDatabase()) { prepara(*c); }

    template <class F>
    void acao(F &&f)
    {
        c->transaction([&](db::Transaction &tx) { f(tx); });
    }
    void cria(const QDate &data = kFolha)
    {
        acao([&](db::Transaction &tx) { suppliers::criaFolha(tx, data); });
    }
    void monta(bool individual)
    {
        acao([&](db::Transaction &tx) { suppliers::montaFolha(tx, kFolha, individual); });
    }
    bool corrige(int fornecedor, TipoLeite tipo, std::optional<db::Decimal> preco)
    {
        const int linha = chaveDaLinha(*c, fornecedor);
        return c->transaction([&](db::Transaction &tx) {
            return suppliers::corrigePreco(tx, {kFolha, linha, tipo, preco});
        });
    }
    int vale(int fornecedor, const char *dia)
    {
        return c->execute("SELECT CD_ADIANTAMENTO FROM ADIANTAMENTO WHERE CD_FORNECEDOR = :F AND DTVALE = :D",
                          {{"F", fornecedor}, {"D", QDate::fromString(dia, Qt::ISODate)}})
            .value("CD_ADIANTAMENTO")
            .toInt();
    }
    void marca(LadoFolha lado, int fornecedor, const char *dia, bool marcado)
    {
        const int linha = chaveDaLinha(*c, fornecedor), v = vale(fornecedor, dia);
        acao([&](db::Transaction &tx) { suppliers::marcaVale(tx, lado, kFolha, linha, v, marcado); });
    }
    void marcaTodos(LadoFolha lado, int fornecedor, bool marcado)
    {
        const int linha = chaveDaLinha(*c, fornecedor);
        acao([&](db::Transaction &tx) { suppliers::marcaTodosVales(tx, lado, kFolha, linha, marcado); });
    }
    void lancaLeite()
    {
        acao([&](db::Transaction &tx) { suppliers::lancaLeite(tx, kFolha, QDate(2026, 3, 16)); });
    }
    void lancaProdutos()
    {
        acao([&](db::Transaction &tx) { suppliers::lancaProdutos(tx, kFolha); });
    }

    std::unique_ptr<db::Connection> c;
};

db::Decimal preco(const char *texto)
{
    return *db::Decimal::parse(QString::fromLatin1(texto));
}

// The lines and the voucher the steps below work on.
struct Linhas
{
    int antonio = 0, dorival = 0, vale = 0;
};
// A step of one workstation, in one transaction.
using Passo = std::function<void(db::Transaction &, const Linhas &)>;

// A case of the sheet: set up on the dairy (with another workstation's
// connection), it gives what is then tried; and what is checked after.
using Prepara = std::function<std::function<void()>(Laticinio &, db::Connection &)>;
using Confere = std::function<void(Laticinio &)>;

} // namespace

Q_DECLARE_METATYPE(Passo)
Q_DECLARE_METATYPE(Prepara)
Q_DECLARE_METATYPE(Confere)

class TestFolhaPagamento : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generalThenIndividualThenCorrected();
    void priceCorrectionsRefusedOrIdle_data();
    void priceCorrectionsRefusedOrIdle();
    void oneSheetBeingBuilt();
    void postingMilk();
    void cases_data();
    void cases();
    void productsSide();
    void sideClosedAtAnotherWorkstation_data();
    void sideClosedAtAnotherWorkstation();
    void changeAfterARestoreStillSeen_data();
    void changeAfterARestoreStillSeen();
};

void TestFolhaPagamento::generalThenIndividualThenCorrected()
{
    Laticinio l;
    QCOMPARE(recusa([&] { l.cria(QDate()); }), QString("Escolha a data da Folha!"));
    l.cria();
    // the period's milk at 2.00 / 1.00, however old; the vouchers up to the
    // date; nothing after it
    QCOMPARE(linhas(*l.c), QStringList({
                               "ANTONIO 150.50+20.00 @2.000/1.000 C321.00 H40.00 L281.00 | P0.00 H0.00 L0.00",
                               "BENEDITO 10.00+0.00 @2.000/1.000 C20.00 H80.00 L-60.00 | P0.00 H0.00 L0.00",
                               "CICERO 0.00+0.00 @2.000/1.000 C0.00 H0.00 L0.00 | P60.00 H0.00 L60.00",
                               "DORIVAL 80.00+0.00 @2.000/1.000 C160.00 H15.00 L145.00 | P35.50 H0.00 L35.50",
                           }));
    QCOMPARE(folha(*l.c), QString("501.00 135.00 366.00 95.50 0.00 95.50 N N N"));

    // each supplier's own price for good milk; acid milk stays at 1.00
    l.monta(true);
    QCOMPARE(linha(*l.c, "ANTONIO"), QString("ANTONIO 150.50+20.00 @2.200/1.000 C351.10 H40.00 L311.10 | P0.00 H0.00 L0.00"));
    QCOMPARE(linha(*l.c, "BENEDITO"), QString("BENEDITO 10.00+0.00 @2.100/1.000 C21.00 H80.00 L-59.00 | P0.00 H0.00 L0.00"));
    QCOMPARE(folha(*l.c), QString("552.10 135.00 417.10 95.50 0.00 95.50 N N S"));

    // a corrected price: the credit rounded to cents, the net, the sheet
    QVERIFY(l.corrige(1, TipoLeite::Bom, preco("2.345")));
    QCOMPARE(linha(*l.c, "ANTONIO"), QString("ANTONIO 150.50+20.00 @2.345/1.000 C372.92 H40.00 L332.92 | P0.00 H0.00 L0.00"));
    QVERIFY(l.corrige(1, TipoLeite::Acido, preco("0.9")));
    QCOMPARE(linha(*l.c, "ANTONIO"), QString("ANTONIO 150.50+20.00 @2.345/0.900 C370.92 H40.00 L330.92 | P0.00 H0.00 L0.00"));
    QCOMPARE(folha(*l.c), QString("571.92 135.00 436.92 95.50 0.00 95.50 N N S"));

    // rebuilding discards the corrections
    l.monta(true);
    QCOMPARE(folha(*l.c), QString("552.10 135.00 417.10 95.50 0.00 95.50 N N S"));
}

void TestFolhaPagamento::priceCorrectionsRefusedOrIdle_data()
{
    QTest::addColumn<int>("fornecedor");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QString>("texto"); // as typed
    QTest::addColumn<QString>("resultado");
    const QString invalido = suppliers::textoPrecoInvalido();
    QTest::newRow("empty") << 1 << true << "" << invalido;
    QTest::newRow("not a number") << 1 << true << "2,3-4" << invalido;
    QTest::newRow("negative") << 1 << true << "-2,5" << invalido;
    QTest::newRow("the same price") << 1 << true << "2,20" << "sem mudança";
    QTest::newRow("no acid litres") << 2 << false << "3" << "sem mudança";
    // ANTONIO's 150,50 litres with his acid 20 at 1,00: no credit past
    // 9.999.999.999.999,99
    QTest::newRow("a credit past its limit")
        << 1 << true << "99.999.999.999,999"
        << "Valor acima do limite do campo LEITE BOM.\nO maior valor aceito é 66.445.182.724,119.";
}

void TestFolhaPagamento::priceCorrectionsRefusedOrIdle()
{
    QFETCH(int, fornecedor);
    QFETCH(bool, bom);
    QFETCH(QString, texto);
    QFETCH(QString, resultado);
    Laticinio l;
    l.cria();
    l.monta(true);
    const QString antes = tudo(*l.c);
    bool mudou = true;
    const QString r = recusa([&] {
        mudou = l.corrige(fornecedor, bom ? TipoLeite::Bom : TipoLeite::Acido, app::LeDecimal(texto, 3));
    });
    QCOMPARE(r.isEmpty() && !mudou ? QString("sem mudança") : r, resultado);
    QCOMPARE(tudo(*l.c), antes);
}

void TestFolhaPagamento::oneSheetBeingBuilt()
{
    Laticinio l;
    l.cria();
    // another date while this one is being built, or the same date again
    for (const QDate &d : {QDate(2026, 3, 31), kFolha})
        QCOMPARE(recusa([&] { l.cria(d); }), suppliers::textoFolhaExistente());
    l.monta(true);
    l.lancaLeite();
    // Two workstations create a sheet at the same moment: the second one's
    // check cannot see the first one's sheet yet, and waits on the
    // database's unique index until the first commits.
    auto primeira = db::Connection::open(l.c->databaseName());
    db::Transaction criando(*primeira);
    suppliers::criaFolha(criando, QDate(2026, 3, 31));
    QString segunda;
    std::thread estacao([&] {
        auto c = db::Connection::open(l.c->databaseName());
        segunda = recusa([&] {
            c->transaction([&](db::Transaction &tx) { suppliers::criaFolha(tx, QDate(2026, 4, 15)); });
        });
    });
    QTest::qWait(500);
    criando.commit();
    estacao.join();
    QCOMPARE(segunda, suppliers::textoFolhaExistente());
    QCOMPARE(l.c->execute("SELECT COUNT(*) AS N FROM FOLHAPGTO").value("N").toInt(), 2);
}

void TestFolhaPagamento::postingMilk()
{
    Laticinio l;
    l.cria();
    QCOMPARE(recusa([&] { l.lancaLeite(); }), suppliers::textoSoPrecoIndividual());
    QCOMPARE(caixa(*l.c), QStringList());
    l.monta(true);
    QCOMPARE(debitos(*l.c), QString("65.00 80.00 0.00 15.00"));
    l.lancaLeite();
    const QString antonio = QString::number(chaveDaLinha(*l.c, 1)), benedito = QString::number(chaveDaLinha(*l.c, 2)),
                  dorival = QString::number(chaveDaLinha(*l.c, 4));
    // the vouchers come back, the whole milk goes out, on the posting's day
    QCOMPARE(caixa(*l.c), QStringList({"1 16/03/2026 RECEBIMENTO DE VALES 135.00 C",
                                       "1 16/03/2026 PAGAMENTO FORNECEDORES 552.10 D"}));
    QCOMPARE(entradas(*l.c), QStringList({"1 01/03 S=" + antonio, "1 10/03 S=" + antonio, "1 10/03 S=" + antonio,
                                          "1 16/03 N", "2 12/03 S=" + benedito, "3 11/03 P N", "3 18/03 P N",
                                          "4 02/03 S=" + dorival, "4 09/03 P N"}));
    QCOMPARE(vales(*l.c), QStringList({"1 05/03 SS=" + antonio, "1 20/03 SN", "2 08/03 SS=" + benedito,
                                       "2 14/03 SS=" + benedito, "4 03/03 SS=" + dorival}));
    QCOMPARE(debitos(*l.c), QString("25.00 0.00 0.00 0.00"));
    QCOMPARE(folha(*l.c), QString("552.10 135.00 417.10 95.50 0.00 95.50 S N S"));
    QCOMPARE(recusa([&] { l.lancaLeite(); }), suppliers::textoJaLancada());
    QCOMPARE(caixa(*l.c).size(), 2);
    // a sheet without lines has nothing to post
    const QDate vazia(2026, 1, 31);
    l.cria(vazia);
    l.acao([&](db::Transaction &tx) { suppliers::montaFolha(tx, vazia, true); });
    QCOMPARE(recusa([&] {
                 l.acao([&](db::Transaction &tx) { suppliers::lancaLeite(tx, vazia, QDate(2026, 3, 16)); });
             }),
             suppliers::textoSemDados());
}

// Each case starts from the sheet built at the individual prices.
void TestFolhaPagamento::cases_data()
{
    QTest::addColumn<Prepara>("prepara"); // sets the case up; returns what is tried
    QTest::addColumn<Confere>("depois");  // checked at the end, when anything more
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QString>("fornecedor"); // whose line is checked
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("folha");
    QTest::newRow("price confirmed twice")
        << Prepara([](Laticinio &l, db::Connection &) -> std::function<void()> {
               // a second Enter on the same price
               return [&l] {
                   QVERIFY(l.corrige(1, TipoLeite::Bom, preco("2.345")));
                   QVERIFY(!l.corrige(1, TipoLeite::Bom, preco("2.345")));
               };
           })
        << Confere() << "" << "ANTONIO"
        << "ANTONIO 150.50+20.00 @2.345/1.000 C372.92 H40.00 L332.92 | P0.00 H0.00 L0.00"
        << "573.92 135.00 438.92 95.50 0.00 95.50 N N S";
    QTest::newRow("Marcar Este twice")
        << Prepara([](Laticinio &l, db::Connection &) -> std::function<void()> {
               l.marcaTodos(LadoFolha::Leite, 2, false);
               return [&l] {
                   l.marca(LadoFolha::Leite, 2, "2026-03-14", true);
                   l.marca(LadoFolha::Leite, 2, "2026-03-14", true);
               };
           })
        << Confere() << "" << "BENEDITO"
        << "BENEDITO 10.00+0.00 @2.100/1.000 C21.00 H30.00 L-9.00 | P0.00 H0.00 L0.00"
        << "552.10 85.00 467.10 95.50 0.00 95.50 N N S";
    QTest::newRow("untick all")
        << Prepara([](Laticinio &l, db::Connection &) -> std::function<void()> {
               return [&l] { l.marcaTodos(LadoFolha::Leite, 2, false); };
           })
        << Confere() << "" << "BENEDITO"
        << "BENEDITO 10.00+0.00 @2.100/1.000 C21.00 H0.00 L21.00 | P0.00 H0.00 L0.00"
        << "552.10 55.00 497.10 95.50 0.00 95.50 N N S";
    QTest::newRow("mode switch keeps paid products")
        << Prepara([](Laticinio &l, db::Connection &) -> std::function<void()> {
               l.lancaProdutos();
               return [&l] { l.monta(false); };
           })
        << Confere() << "" << "DORIVAL"
        << "DORIVAL 80.00+0.00 @2.000/1.000 C160.00 H15.00 L145.00 | P35.50 H0.00 L35.50"
        << "501.00 135.00 366.00 95.50 0.00 95.50 N S N";
    QTest::newRow("delivery stored elsewhere after the build")
        << Prepara([](Laticinio &l, db::Connection &outra) -> std::function<void()> {
               leite(outra, 1, "2026-03-14", 7, 0);
               return [&l] { l.lancaLeite(); };
           })
        << Confere() << kDesatualizada << "ANTONIO"
        << "ANTONIO 150.50+20.00 @2.200/1.000 C351.10 H40.00 L311.10 | P0.00 H0.00 L0.00"
        << "552.10 135.00 417.10 95.50 0.00 95.50 N N S";
    QTest::newRow("voucher reversed elsewhere after the build")
        << Prepara([](Laticinio &l, db::Connection &outra) -> std::function<void()> {
               outra.execute("DELETE FROM ADIANTAMENTO WHERE CD_FORNECEDOR = 4");
               return [&l] { l.lancaLeite(); };
           })
        << Confere() << kDesatualizada << "DORIVAL"
        << "DORIVAL 80.00+0.00 @2.250/1.000 C180.00 H15.00 L165.00 | P35.50 H0.00 L35.50"
        << "552.10 135.00 417.10 95.50 0.00 95.50 N N S";
    QTest::newRow("deleting a posted sheet")
        << Prepara([](Laticinio &l, db::Connection &) -> std::function<void()> {
               l.lancaLeite();
               return [&l] { l.acao([](db::Transaction &tx) { suppliers::apagaFolha(tx, kFolha); }); };
           })
        << Confere() << "Esta folha já foi lançada e não pode ser apagada." << "CICERO"
        << "CICERO 0.00+0.00 @2.300/1.000 C0.00 H0.00 L0.00 | P60.00 H0.00 L60.00"
        << "552.10 135.00 417.10 95.50 0.00 95.50 S N S";
    QTest::newRow("deleting a sheet whose products alone were paid")
        << Prepara([](Laticinio &l, db::Connection &) -> std::function<void()> {
               l.lancaProdutos();
               return [&l] { l.acao([](db::Transaction &tx) { suppliers::apagaFolha(tx, kFolha); }); };
           })
        << Confere() << "Esta folha já foi lançada e não pode ser apagada." << "DORIVAL"
        << "DORIVAL 80.00+0.00 @2.250/1.000 C180.00 H15.00 L165.00 | P35.50 H0.00 L35.50"
        << "552.10 135.00 417.10 95.50 0.00 95.50 N S S";
    QTest::newRow("deleting a sheet being built") 
        << Prepara([](Laticinio &l, db::Connection &) -> std::function<void()> {
               return [&l] { l.acao([](db::Transaction &tx) { suppliers::apagaFolha(tx, kFolha); }); };
           })
        << Confere([](Laticinio &l) {
               QCOMPARE(linhas(*l.c), QStringList());
               // a sheet created again for the date is built afresh: its
               // first build ticks the open vouchers again
               l.c->execute("UPDATE ADIANTAMENTO SET ACAO = 'N'");
               l.cria();
               QCOMPARE(estrada::folha(*l.c), QString("501.00 135.00 366.00 95.50 0.00 95.50 N N N"));
           }) << "" << "ANTONIO" << "" << "";
}

void TestFolhaPagamento::cases()
{
    QFETCH(Prepara, prepara);
    QFETCH(Confere, depois);
    QFETCH(QString, recusa);
    QFETCH(QString, fornecedor);
    QFETCH(QString, linha);
    QFETCH(QString, folha);
    Laticinio l;
    l.cria();
    l.monta(true);
    auto other = db::Connection::open(l.c->databaseName());
    const std::function<void()> acao = prepara(l, *other);
    const QString antes = tudo(*l.c);
    QCOMPARE(::recusa(acao), recusa);
    if (!recusa.isEmpty())
        QCOMPARE(tudo(*l.c), antes); // nothing stored, the cash rows included
    QCOMPARE(estrada::linha(*l.c, fornecedor), linha);
    QCOMPARE(estrada::folha(*l.c), folha);
    if (depois)
        depois(l);
}

void TestFolhaPagamento::productsSide()
{
    Laticinio l;
    l.cria();
    // CICERO has a line only for his purchases; ANTONIO and BENEDITO none here
    const auto produtos = [&] {
        QStringList nomes;
        const auto r = l.c->execute("SELECT NOME FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :PDTPAGAMENTO "
                                    "AND TOTALOUTROS > 0 ORDER BY NOME",
                                    {{"PDTPAGAMENTO", kFolha}});
        for (const auto &row : r.rows())
            nomes << row[0].toString();
        return nomes;
    };
    QCOMPARE(produtos(), QStringList({"CICERO", "DORIVAL"}));

    // the voucher marks are the milk's until the milk is posted
    const QString antes = tudo(*l.c);
    QCOMPARE(recusa([&] { l.marca(LadoFolha::Produtos, 4, "2026-03-03", false); }), suppliers::textoValesDoLeite());
    QCOMPARE(recusa([&] { l.marcaTodos(LadoFolha::Produtos, 4, true); }), suppliers::textoValesDoLeite());
    QCOMPARE(tudo(*l.c), antes);

    // taken out of the products payment: only the product columns change
    const int dorival = chaveDaLinha(*l.c, 4);
    l.acao([&](db::Transaction &tx) { suppliers::removeDoPagamento(tx, kFolha, dorival); });
    QCOMPARE(linha(*l.c, "DORIVAL"), QString("DORIVAL 80.00+0.00 @2.000/1.000 C160.00 H15.00 L145.00 | P0.00 H0.00 L0.00"));
    QCOMPARE(folha(*l.c), QString("501.00 135.00 366.00 60.00 0.00 60.00 N N N"));
    QCOMPARE(produtos(), QStringList({"CICERO"}));

    // products posted while the milk is still being built: no cash rows, the
    // milk side stays open
    l.lancaProdutos();
    const QString cicero = QString::number(chaveDaLinha(*l.c, 3));
    QVERIFY(entradas(*l.c).contains("3 11/03 P S=" + cicero));
    QVERIFY(entradas(*l.c).contains("3 18/03 P N"));
    QVERIFY(entradas(*l.c).contains("4 09/03 P N")); // removed: for the next sheet
    QVERIFY(entradas(*l.c).contains("1 01/03 N"));
    QCOMPARE(caixa(*l.c), QStringList());
    QCOMPARE(folha(*l.c), QString("501.00 135.00 366.00 60.00 0.00 60.00 N S N"));
    QCOMPARE(recusa([&] { l.lancaProdutos(); }), suppliers::textoJaLancada());
}

void TestFolhaPagamento::sideClosedAtAnotherWorkstation_data()
{
    QTest::addColumn<Passo>("outra"); // what the other workstation did
    QTest::addColumn<Passo>("acao");  // what this one tries then
    const QList<std::pair<const char *, Passo>> outras = {
        {"posted the milk",
         [](db::Transaction &tx, const Linhas &) { suppliers::lancaLeite(tx, kFolha, QDate(2026, 3, 16)); }},
        {"deleted the sheet", [](db::Transaction &tx, const Linhas &) { suppliers::apagaFolha(tx, kFolha); }},
    };
    const auto somaTotais = [](LadoFolha lado) {
        return Passo([lado](db::Transaction &tx, const Linhas &) { suppliers::somaTotais(tx, lado, kFolha); });
    };
    const QList<std::pair<const char *, Passo>> acoes = {
        {"price",
         [](db::Transaction &tx, const Linhas &l) {
             suppliers::corrigePreco(tx, {kFolha, l.antonio, TipoLeite::Bom, preco("3")});
         }},
        {"mark",
         [](db::Transaction &tx, const Linhas &l) {
             suppliers::marcaVale(tx, LadoFolha::Leite, kFolha, l.antonio, l.vale, false);
         }},
        {"untick all",
         [](db::Transaction &tx, const Linhas &l) {
             suppliers::marcaTodosVales(tx, LadoFolha::Leite, kFolha, l.antonio, false);
         }},
        {"totals", somaTotais(LadoFolha::Leite)},
        {"prices mode", [](db::Transaction &tx, const Linhas &) { suppliers::montaFolha(tx, kFolha, false); }},
    };
    for (const auto &[outra, feito] : outras) {
        for (const auto &[acao, tentado] : acoes)
            QTest::addRow("%s, %s", outra, acao) << feito << tentado;
    }
    const Passo produtosPagos = [](db::Transaction &tx, const Linhas &) { suppliers::lancaProdutos(tx, kFolha); };
    QTest::newRow("posted the products, remove")
        << produtosPagos
        << Passo([](db::Transaction &tx, const Linhas &l) { suppliers::removeDoPagamento(tx, kFolha, l.dorival); });
    QTest::newRow("posted the products, totals") << produtosPagos << somaTotais(LadoFolha::Produtos);
}

void TestFolhaPagamento::sideClosedAtAnotherWorkstation()
{
    QFETCH(Passo, outra);
    QFETCH(Passo, acao);
    Laticinio l;
    l.cria();
    l.monta(true);
    const Linhas linhas{chaveDaLinha(*l.c, 1), chaveDaLinha(*l.c, 4), l.vale(1, "2026-03-05")};
    auto estacao = db::Connection::open(l.c->databaseName());
    estacao->transaction([&](db::Transaction &tx) { outra(tx, linhas); });
    const QString antes = tudo(*l.c);
    const QString r = recusa([&] { l.acao([&](db::Transaction &tx) { acao(tx, linhas); }); });
    QCOMPARE(r, suppliers::textoFolhaFechada());
    QCOMPARE(tudo(*l.c), antes);
}

// A sheet built, the database copied and restored (as an office does after
// a failure, which starts the database's transactions again from the
// first), then a delivery inside the sheet's period stored on the restored
// database: the posting still sees that the sheet no longer matches the
// deliveries, and settles nothing it did not pay; built again, it pays it.
// On a new database and on an office's database of release 1.0.0 upgraded.
void TestFolhaPagamento::changeAfterARestoreStillSeen_data()
{
    QTest::addColumn<bool>("v1");
    QTest::addColumn<QDate>("folha");
    QTest::addColumn<int>("fornecedor"); // one with a line in the sheet
    QTest::newRow("new database") << false << kFolha << 2;
    QTest::newRow("office database upgraded from release 1.0.0") << true << QDate(2026, 3, 22) << 1;
}

void TestFolhaPagamento::changeAfterARestoreStillSeen()
{
    QFETCH(bool, v1);
    QFETCH(QDate, folha);
    QFETCH(int, fornecedor);
    std::unique_ptr<db::Connection> c;
    if (v1) {
        c = db::Connection::open(testsupport::versionOneDatabasePath());
        db::schema::applySteps(*c);
    } else {
        Laticinio l;
        l.cria();
        c = std::move(l.c);
    }
    // a database that has lived a while: its transactions have counted on
    for (int i = 0; i < 300; ++i)
        c->transaction([](db::Transaction &tx) { tx.execute("SELECT 1 FROM RDB$DATABASE"); });
    c->transaction([&](db::Transaction &tx) { suppliers::montaFolha(tx, folha, true); });
    const QString banco = c->databaseName();
    c.reset();
    const QString nome = v1 ? "v1" : "nova";
    const QString copia = testsupport::scratchDir() + "/folha-" + nome + ".fbk";
    const QString restaurado = testsupport::scratchDir() + "/folha-restaurada-" + nome + ".fdb";
    db::backupDatabase(banco, copia);
    db::restoreDatabase(copia, restaurado);
    c = db::Connection::open(restaurado);

    // 33 litres of acid milk of a day the sheet pays
    suppliers::EntregaLeite e{fornecedor, QDate(2026, 1, 2), false, db::Decimal(3300, 2)};
    const int entrega = c->transaction([&](db::Transaction &tx) { return suppliers::gravaEntrega(tx, e); });
    auto lanca = [&] {
        return recusa([&] {
            c->transaction([&](db::Transaction &tx) { suppliers::lancaLeite(tx, folha, folha.addDays(1)); });
        });
    };
    const QString pagas = "SELECT COUNT(*) AS N FROM ENTRADA_PRODUTO WHERE PAGO = 'S'";
    const int antes = c->execute(pagas).value("N").toInt();
    QCOMPARE(lanca(), kDesatualizada);
    QCOMPARE(c->execute(pagas).value("N").toInt(), antes);
    // built again, it pays the delivery on the supplier's line
    c->transaction([&](db::Transaction &tx) { suppliers::montaFolha(tx, folha, true); });
    QCOMPARE(lanca(), QString());
    const db::Result r = c->execute("SELECT E.PAGO, L.CD_FORNECEDOR FROM ENTRADA_PRODUTO E "
                                    "JOIN PAGAMENTO_FORNECEDOR L ON L.CD_PAG_FORNECEDOR = E.CD_PAG_FORNECEDOR "
                                    "WHERE E.CD_ENTRADA = :E",
                                    {{"E", entrega}});
    QCOMPARE(r.value("PAGO").toString(), QString("S"));
    QCOMPARE(r.value("CD_FORNECEDOR").toInt(), fornecedor);
}

QTEST_GUILESS_MAIN(TestFolhaPagamento)
#include "test_folha_pagamento.moc"
