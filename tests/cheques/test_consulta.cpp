// The ten criteria of the cheque search, each against the fixed set with
// the cheques expected in the expected order; inputs missing leave no
// search; a number that is not a whole number is refused; the account is
// compared as text; the issuer's text is a prefix, never a pattern.

#include "app/recusa.h"
#include "cheques/consulta.h"
#include "cheques/lancamento.h"
#include "cheques_fixos.h"
#include "support/testdb.h"

#include <QtTest>

using cheques::Busca;
using cheques::Criterio;

// Registers Busca with Qt's meta-type system, so that QTest::addColumn<Busca> and QFETCH can carry
// it through the data table of criteria().
Q_DECLARE_METATYPE(cheques::Busca)

namespace {

// The numbers of the cheques the search finds, in its order; "nenhuma"
// when there is no search.
QString encontrados(db::Connection &c, const Busca &b)
{
    // An empty optional means the criterion's required inputs are missing, so no search exists.
    // That case maps to the word "nenhuma", which stays distinct from an empty string. An empty
    // string is a search that ran and found no cheque, as in the "%" row.
    const std::optional<cheques::Consulta> consulta = cheques::consultaCheques(b);
    if (!consulta)
        return "nenhuma";
    // The generated SQL and its named parameters run as they are, so the order of the rows is
    // whatever order the query itself imposes.
    const db::Result r = c.execute(consulta->sql, consulta->params);
    QStringList l;
    // Each row's NUM_CHEQUE is joined with single spaces, giving text such as "105 101 103 102".
    for (int i = 0; i < r.rowCount(); ++i)
        l << r.value(i, "NUM_CHEQUE").toString();
    return l.join(' ');
}

// Sets only the criterion and its date range. A defaulted QDate is invalid, which is how a row
// such as "0 without the final date" leaves a limit out. Every other field keeps Busca's default.
Busca busca(Criterio criterio, const QDate &inicial = {}, const QDate &final = {})
{
    Busca b;
    b.criterio = criterio;
    b.inicial = inicial;
    b.final = final;
    return b;
}

} // namespace

class TestConsulta : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void criteria_data();
    void criteria();
    void aNumberThatIsNoWholeNumber();
    void panelsAndPrintedDates();
};

void TestConsulta::criteria_data()
{
    using fixos::dia;
    QTest::addColumn<Busca>("busca");
    QTest::addColumn<QString>("cheques");
    // Takes the Busca by value, lets the lambda set the criterion's own input, and returns the
    // altered copy. This lets each data row stay a single streamed expression.
    const auto com = [](Busca b, auto &&altera) {
        altera(b);
        return b;
    };
    // The expected lists give the query's order, not ascending numbers: under this criterion 105
    // comes before 101.
    QTest::newRow("0 due, limits included") << busca(Criterio::Vencimento, dia(1), dia(10)) << "105 101 103 102";
    // With only the initial date given, no search is built.
    QTest::newRow("0 without the final date") << busca(Criterio::Vencimento, dia(1)) << "nenhuma";
    QTest::newRow("1 received") << busca(Criterio::Recebimento, dia(1), dia(5)) << "101 103 102 106";
    QTest::newRow("2 customer") << com(busca(Criterio::Portador, dia(1), dia(31)), [](Busca &b) { b.cliente = 901; })
                                << "101 103 106";
    QTest::newRow("2 without customer") << busca(Criterio::Portador, dia(1), dia(31)) << "nenhuma";
    QTest::newRow("3 issuer begins with") << com(busca(Criterio::Emitente, dia(1), dia(31)),
                                                 [](Busca &b) { b.emitente = "JOSE"; })
                                          << "101 103 106";
    QTest::newRow("3 an issuer with a quote") << com(busca(Criterio::Emitente, dia(1), dia(31)),
                                                     [](Busca &b) { b.emitente = "D'A"; })
                                              << "102";
    // "%" is matched literally as a prefix, so no issuer matches. The search still runs, which
    // gives an empty string rather than "nenhuma".
    QTest::newRow("3 a pattern is no pattern") << com(busca(Criterio::Emitente, dia(1), dia(31)),
                                                      [](Busca &b) { b.emitente = "%"; })
                                               << "";
    // An issuer made only of blanks counts as missing input, not as a prefix of two blanks.
    QTest::newRow("3 blanks only") << com(busca(Criterio::Emitente, dia(1), dia(31)),
                                          [](Busca &b) { b.emitente = "  "; })
                                   << "nenhuma";
    QTest::newRow("4 type, written off between") << com(busca(Criterio::TipoSaida, dia(1), dia(31)),
                                                        [](Busca &b) { b.tipoSaida = 1; })
                                                 << "103";
    QTest::newRow("4 type, limits included") << com(busca(Criterio::TipoSaida, dia(5), dia(5)),
                                                    [](Busca &b) { b.tipoSaida = 2; })
                                             << "105";
    QTest::newRow("4 without type") << busca(Criterio::TipoSaida, dia(1), dia(31)) << "nenhuma";
    // Blanks around the typed number are accepted: " 104 " finds cheque 104.
    QTest::newRow("5 number") << com(busca(Criterio::Numero), [](Busca &b) { b.numero = " 104 "; }) << "104";
    QTest::newRow("5 no number") << busca(Criterio::Numero) << "nenhuma";
    // Because the account is compared as text, "0123" and "123" find different cheques.
    QTest::newRow("6 account 0123") << com(busca(Criterio::Conta), [](Busca &b) { b.conta = "0123"; }) << "101 106";
    QTest::newRow("6 account 123") << com(busca(Criterio::Conta), [](Busca &b) { b.conta = "123"; }) << "102";
    QTest::newRow("6 no account") << busca(Criterio::Conta) << "nenhuma";
    // This criterion reads ateAData instead of the initial and final dates.
    QTest::newRow("7 falling due, never written off")
        << com(busca(Criterio::AVencer), [](Busca &b) { b.ateAData = fixos::dia(10); }) << "101 102";
    QTest::newRow("7 without the date") << busca(Criterio::AVencer) << "nenhuma";
    QTest::newRow("8 written off between") << busca(Criterio::BaixadosPorData, dia(1), dia(31)) << "105 103";
    // A one-day range includes that day at both ends: 1 to 31 gave "105 103", and day 9 alone
    // keeps 103.
    QTest::newRow("8 one day") << busca(Criterio::BaixadosPorData, dia(9), dia(9)) << "103";
    // the other inputs of a criterion play no part
    QTest::newRow("9 every one written off")
        << com(busca(Criterio::BaixadosTodos, dia(9), dia(9)), [](Busca &b) { b.cliente = 901; }) << "105 103";
}

void TestConsulta::criteria()
{
    QFETCH(Busca, busca);
    QFETCH(QString, cheques);
    // Each row gets a fresh database filled with the same fixed cheques, so no row can affect
    // another.
    auto c = testsupport::freshDatabase();
    fixos::prepara(*c);
    QCOMPARE(encontrados(*c, busca), cheques);
}

void TestConsulta::aNumberThatIsNoWholeNumber()
{
    // The cases are letters, a decimal comma, a sign, and a value beyond a 32-bit int's maximum of
    // 2147483647. Each must throw app::Recusa carrying the invalid-number text. If nothing is
    // thrown, recusa stays empty and the comparison fails.
    for (const char *numero : {"10A", "1,5", "-3", "99999999999"}) {
        Busca b = busca(Criterio::Numero);
        b.numero = numero;
        QString recusa;
        try {
            // The returned optional is ignored, because only the exception is under test.
            cheques::consultaCheques(b);
        } catch (const app::Recusa &r) {
            recusa = r.texto();
        }
        QCOMPARE(recusa, cheques::textoNumeroInvalido());
    }
}

void TestConsulta::panelsAndPrintedDates()
{
    using fixos::dia;
    // date panels, and the dates a printout names
    QStringList comDatas, semDatas;
    // Walks every criterion by casting each index from 0 to kCriterios - 1 to Criterio. Every
    // search gets both a date range and a limit date, so the result shows which dates each
    // criterion keeps.
    for (int i = 0; i < cheques::kCriterios; ++i) {
        const auto c = static_cast<Criterio>(i);
        Busca b = busca(c, dia(1), dia(31));
        b.ateAData = dia(10);
        // datasDaBusca gives the dates a printout names. It returns the range when the criterion's
        // panel shows dates, only ateAData as the final date for AVencer, and no valid date
        // otherwise.
        const auto [inicial, final] = cheques::datasDaBusca(b);
        (cheques::paineisDo(c).datas ? comDatas : semDatas) << QString::number(i);
        if (cheques::paineisDo(c).datas)
            QVERIFY(inicial == dia(1) && final == dia(31));
        else if (c == Criterio::AVencer)
            QVERIFY(!inicial.isValid() && final == dia(10));
        else
            QVERIFY(!inicial.isValid() && !final.isValid());
    }
    // Criteria 0 to 4 and 8 show the date panel; 5, 6, 7 and 9 do not.
    QCOMPARE(comDatas, QStringList({"0", "1", "2", "3", "4", "8"}));
}

QTEST_GUILESS_MAIN(TestConsulta)
#include "test_consulta.moc"
