// The check digits of the tax numbers (CPF, CNPJ): published numbers
// right, each check digit wrong, repeated digits, the wrong count for the
// kind, punctuation and letters; the one rule that registries, payments
// and imports share.

#include "db/documentformat.h"

#include <QtTest>

using db::Document;

class TestDocumentFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validTaxNumber_data();
    void validTaxNumber();
};

// The kind travels as an int column and is cast back with Document(kind) in validTaxNumber, so one
// column carries every kind, including the ones that have no check digits.
void TestDocumentFormat::validTaxNumber_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("valid");
    // CpfCnpj accepts either length and checks each with its own rule, so a text of 12 digits fits
    // neither and is refused.
    const int cpf = int(Document::Cpf), cnpj = int(Document::Cnpj), ambos = int(Document::CpfCnpj);

    QTest::newRow("CPF") << "52998224725" << cpf << true;
    QTest::newRow("CPF 2") << "11144477735" << cpf << true;
    QTest::newRow("CPF, second digit 10 -> 0") << "12345678909" << cpf << true;
    QTest::newRow("CPF, leading zeros") << "00000000191" << cpf << true;
    QTest::newRow("CPF, first check digit wrong") << "52998224715" << cpf << false;
    QTest::newRow("CPF, second check digit wrong") << "52998224726" << cpf << false;
    QTest::newRow("CPF, two digits swapped") << "25998224725" << cpf << false;
    // A number made of one repeated digit is expected to fail as a rule of its own, whatever its
    // check digits give.
    QTest::newRow("CPF, one digit repeated") << "11111111111" << cpf << false;
    QTest::newRow("CPF, zeros") << "00000000000" << cpf << false;
    QTest::newRow("CPF, one digit short") << "5299822472" << cpf << false;
    QTest::newRow("CPF, one digit more") << "529982247250" << cpf << false;
    // Only bare digits are accepted, so the caller must strip the mask first. Digits of other
    // scripts are refused too, even though QChar::isDigit reports them as digits.
    QTest::newRow("CPF with its punctuation") << "529.982.247-25" << cpf << false;
    QTest::newRow("CPF with a letter") << "5299822472X" << cpf << false;
    QTest::newRow("CPF, Arabic-Indic digits") << QString::fromUtf8("٥٢٩٩٨٢٢٤٧٢٥") << cpf << false;
    // The kind chooses the length, so a valid number of the other kind fails on its count alone.
    QTest::newRow("CNPJ given as a CPF") << "11222333000181" << cpf << false;

    QTest::newRow("CNPJ") << "11222333000181" << cnpj << true;
    QTest::newRow("CNPJ, second digit 0") << "33000167000101" << cnpj << true;
    QTest::newRow("CNPJ 3") << "04252011000110" << cnpj << true;
    QTest::newRow("CNPJ 4") << "11444777000161" << cnpj << true;
    QTest::newRow("CNPJ, first check digit wrong") << "11222333000191" << cnpj << false;
    QTest::newRow("CNPJ, second check digit wrong") << "11222333000182" << cnpj << false;
    QTest::newRow("CNPJ, zeros") << "00000000000000" << cnpj << false;
    QTest::newRow("CNPJ, short") << "1122233300018" << cnpj << false;
    QTest::newRow("CNPJ with its punctuation") << "11.222.333/0001-81" << cnpj << false;
    QTest::newRow("CPF given as a CNPJ") << "52998224725" << cnpj << false;

    QTest::newRow("either: a CPF") << "52998224725" << ambos << true;
    QTest::newRow("either: a CNPJ") << "11222333000181" << ambos << true;
    QTest::newRow("either: a CPF wrong") << "52998224726" << ambos << false;
    QTest::newRow("either: a CNPJ wrong") << "11222333000182" << ambos << false;
    QTest::newRow("either: 12 digits") << "112223330001" << ambos << false;
    // An empty text has neither length and fails for every kind.
    QTest::newRow("either: empty") << "" << ambos << false;

    // Kinds without check digits never pass, even when the text is a valid CPF.
    QTest::newRow("a postal code holds none") << "37500000" << int(Document::Cep) << false;
    QTest::newRow("nor a telephone") << "52998224725" << int(Document::Telefone) << false;
}

// Each QFETCH must name a column and type declared with addColumn; a mismatch aborts the test.
void TestDocumentFormat::validTaxNumber()
{
    QFETCH(QString, digits);
    QFETCH(int, kind);
    QFETCH(bool, valid);
    QCOMPARE(db::validTaxNumber(digits, Document(kind)), valid);
}

// Builds main on a QCoreApplication with no GUI. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDocumentFormat)
#include "test_documentformat.moc"
