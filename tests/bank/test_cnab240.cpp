// The CNAB 240 file of payments field by field, as FEBRABAN's layout
// places them, and the bank's return read back or refused.

#include "bank/cnab240.h"
#include "bank/occurrences.h"

#include <QTest>

#include <random>

using namespace Qt::StringLiterals;

namespace {

// Gives n spaces, the filler the writer leaves in the blank fields of a line; the row's size check
// in fieldsAtTheirPositions holds it to the field's width.
QString brancos(int n)
{
    return QString(n, u' ');
}

// Gives n zeros, what numeric fields hold when there is nothing to put in them, such as a PIX's
// bank, branch and account.
QString zeros(int n)
{
    return QString(n, u'0');
}

// Pads t with spaces on the right to the given width. leftJustified here never cuts a longer text,
// so a text that is too long keeps its length and fails the width check rather than passing cut
// short.
QString texto(const QString &t, int largura)
{
    return t.leftJustified(largura, u' ');
}

// The payer's name as the writer must put it: upper case, accents dropped, cut to 30. The name's
// 34 characters lose "Ltda", and the 30th is the space before it, so the field ends in a blank.
const QString kEmpresa = texto(u"LATICINIO ZUZORO DA REVUZOVOD "_s, 30);
// The agreement code, left-justified in its 20-character field, both in the file header and in
// each batch header.
const QString kConvenio = texto(u"123456"_s, 20);

// The dairy pays three suppliers and a fourth without a CPF: by PIX on a
// telephone and on an e-mail, a credit in its own bank (Banco do Brasil)
// and a TED to a savings account at Itaú.
bank::Remittance remessaConhecida()
{
    // Fields in order: bank code, CNPJ, name, agreement, branch, branch digit, account, account
    // digit, street, city, CEP and UF. The header rows expect branch 1584 as "01584" and account
    // 210169 as "000000210169", zero-filled on the left.
    bank::Remittance r;
    r.payer = {u"001"_s, u"11222333000181"_s, u"Laticínio Zuzoro da Revuzovod Ltda"_s, u"123456"_s, u"1584"_s,
               u"9"_s, u"210169"_s, u"6"_s, u"Rua da Fábrica, 100"_s, u"Revuzovod"_s, u"37550000"_s, u"MG"_s};
    // Becomes the NSA "000042" in the header and the "_000042" at the end of the file name.
    r.sequence = 42;
    // The writer takes the header's date field (ddMMyyyy) and hour field (hhmmss, "083005") from
    // this.
    r.generated = QDateTime(QDate(2026, 3, 16), QTime(8, 30, 5));
    // Goes into every segment A's payment date and every segment B's due date.
    r.paymentDate = QDate(2026, 3, 17);
    // Written in each batch header's 40-character message field, padded with spaces.
    r.batchMessage = u"FORNECEDORES FOLHA 15/03/2026 LEITE"_s;

    // A PIX by telephone key with a CPF, so it lands in the PIX batch, and its segment B carries
    // inscription type 1, the CPF zero-filled to 14 and the key in the 99-character field.
    bank::Payment jose;
    jose.yourNumber = u"000042-00001"_s;
    jose.name = u"José Aparecido da Silva"_s;
    jose.taxNumber = u"52998224725"_s;
    jose.keyType = bank::PixKeyType::Phone;
    jose.key = u"+5535991234567"_s;
    // 123456 units at scale 2 is 1234.56; the value field holds the units, "000000000123456".
    jose.amount = db::Decimal(123456, 2);
    jose.payeeCode = u"1"_s;
    jose.message = u"FOLHA 15/03/2026 LEITE"_s;

    // Bank 341 is not the payer's bank, so this is the TED to a savings account: batch 3, form 41,
    // clearing 018 and "PP" in the account-type field.
    bank::Payment sebastiao;
    sebastiao.yourNumber = u"000042-00002"_s;
    sebastiao.name = u"Sebastião Ribeiro"_s;
    sebastiao.taxNumber = u"11144477735"_s;
    sebastiao.bank = u"341"_s;
    sebastiao.branch = u"0057"_s;
    sebastiao.account = u"12345"_s;
    sebastiao.accountDigit = u"7"_s;
    sebastiao.accountType = bank::AccountType::Savings;
    sebastiao.amount = db::Decimal(9999, 2);
    sebastiao.payeeCode = u"3"_s;
    sebastiao.street = u"Estrada do Capão"_s;
    sebastiao.city = u"Serrania"_s;

    // Same bank as the payer (001) and no account type set, so it goes by credit in account: batch
    // 2, form 01, clearing 000.
    bank::Payment maria;
    maria.yourNumber = u"000042-00003"_s;
    maria.name = u"Maria das Graças Pereira"_s;
    maria.taxNumber = u"12345678909"_s;
    maria.bank = u"001"_s;
    maria.branch = u"1584"_s;
    maria.branchDigit = u"9"_s;
    maria.account = u"00012345"_s;
    maria.accountDigit = u"5"_s;
    maria.amount = db::Decimal(50000, 2);
    maria.payeeCode = u"2"_s;
    maria.street = u"Córrego Fundo, km 3"_s;
    maria.city = u"Revuzovod"_s;

    bank::Payment dorival;
    dorival.yourNumber = u"000042-00004"_s;
    dorival.name = u"Dorival"_s;
    dorival.keyType = bank::PixKeyType::Email;
    dorival.key = u"dorival@fazenda.com.br"_s;
    dorival.amount = db::Decimal(1000, 2);
    dorival.payeeCode = u"4"_s;

    // The order here is not the file's: the writer groups by kind, so the file holds jose and
    // dorival in batch 1, maria in batch 2 and sebastiao in batch 3. Batch 1's sum is 123456 +
    // 1000 = 124456.
    r.payments = {jose, sebastiao, maria, dorival};
    return r;
}

// Splits a file into its lines. Each byte decodes to one character in Latin-1, so string indices
// are byte positions. The final CRLF leaves an empty last piece, and that piece is dropped.
QStringList linhasDe(const QByteArray &arquivo)
{
    QStringList linhas = QString::fromLatin1(arquivo).split(u"\r\n"_s);
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The file of a remittance turned into the return a bank gives back: the
// header's code 2, each payment with its occurrences (and, when paid, the
// date and amount the bank paid).
QByteArray comoRetorno(const bank::Remittance &r, const QStringList &ocorrencias)
{
    QStringList linhas = linhasDe(bank::writeRemittance(r));
    // Index 142 is position 143, the header's remittance/return code: "1" for a remittance becomes
    // "2" for a return.
    linhas[0].replace(142, 1, u"2"_s);
    int pagamento = 0;
    for (QString &l : linhas) {
        // Index 7 is position 8, the record type (3 = detail), and index 13 is position 14, the
        // segment; only segment A lines carry occurrences and paid values.
        if (l.at(7) != u'3' || l.at(13) != u'A')
            continue;
        // Occurrences are taken in file order, one per segment A; payments beyond the given list
        // get "BD".
        const QString o = ocorrencias.value(pagamento++, u"BD"_s);
        // Positions 231-240, the occurrences field, take up to five two-character codes, so "ANAT"
        // stands for AN and AT.
        l.replace(230, 10, texto(o, 10));
        // Only a code list starting with "00" counts as paid here. Such a line gets a real date at
        // positions 155-162, and a real amount at 163-177 copied from the value field at 120-134
        // (index 119).
        if (o.startsWith(u"00"_s)) {
            l.replace(154, 8, u"17032026"_s);
            l.replace(162, 15, l.mid(119, 15));
        }
    }
    // Rejoined with the trailing CRLF the reader expects after the last line.
    return (linhas.join(u"\r\n"_s) + u"\r\n"_s).toLatin1();
}

} // namespace

// Each slot checks one side of bank/cnab240.h: where the writer puts each field, line shape and
// totals, the file name, reading a return and refusing a damaged one, occurrence codes, account
// check digits and PIX keys.
class TestCnab240 : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAtTheirPositions_data();
    void fieldsAtTheirPositions();
    void linesOf240EndingInCrLf();
    void trailersCountAndSumThePayments();
    void fileName();
    void returnReadBack();
    void damagedReturnRefused_data();
    void damagedReturnRefused();
    void occurrences_data();
    void occurrences();
    void checkDigits_data();
    void checkDigits();
    void pixKeys_data();
    void pixKeys();
};

void TestCnab240::fieldsAtTheirPositions_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("fim");
    QTest::addColumn<QString>("esperado");
    const auto campo = [](const char *nome, int linha, int inicio, int fim, const QString &esperado) {
        QTest::newRow(nome) << linha << inicio << fim << esperado;
    };
    // file header
    campo("0 banco", 0, 1, 3, u"001"_s);
    campo("0 lote", 0, 4, 7, u"0000"_s);
    campo("0 registro", 0, 8, 8, u"0"_s);
    campo("0 cnab 9-17", 0, 9, 17, brancos(9));
    campo("0 tipo inscrição", 0, 18, 18, u"2"_s);
    campo("0 cnpj", 0, 19, 32, u"11222333000181"_s);
    campo("0 convênio", 0, 33, 52, kConvenio);
    campo("0 agência", 0, 53, 57, u"01584"_s);
    campo("0 dv agência", 0, 58, 58, u"9"_s);
    campo("0 conta", 0, 59, 70, u"000000210169"_s);
    campo("0 dv conta", 0, 71, 71, u"6"_s);
    // Only the agency and account digits are given, so the combined digit stays blank.
    campo("0 dv ag/conta", 0, 72, 72, u" "_s);
    campo("0 empresa", 0, 73, 102, kEmpresa);
    campo("0 nome do banco", 0, 103, 132, texto(u"BANCO DO BRASIL S.A."_s, 30));
    campo("0 cnab 133-142", 0, 133, 142, brancos(10));
    campo("0 remessa", 0, 143, 143, u"1"_s);
    campo("0 data", 0, 144, 151, u"16032026"_s);
    campo("0 hora", 0, 152, 157, u"083005"_s);
    campo("0 nsa", 0, 158, 163, u"000042"_s);
    campo("0 layout", 0, 164, 166, u"103"_s);
    campo("0 densidade", 0, 167, 171, u"00000"_s);
    campo("0 reservado 172-240", 0, 172, 240, brancos(69));
    // batch 1: PIX
    campo("1 banco", 1, 1, 3, u"001"_s);
    campo("1 lote", 1, 4, 7, u"0001"_s);
    campo("1 registro", 1, 8, 8, u"1"_s);
    campo("1 operação", 1, 9, 9, u"C"_s);
    campo("1 serviço", 1, 10, 11, u"20"_s);
    campo("1 forma PIX", 1, 12, 13, u"45"_s);
    campo("1 layout do lote", 1, 14, 16, u"046"_s);
    campo("1 cnab 17", 1, 17, 17, u" "_s);
    campo("1 tipo inscrição", 1, 18, 18, u"2"_s);
    campo("1 cnpj", 1, 19, 32, u"11222333000181"_s);
    campo("1 convênio", 1, 33, 52, kConvenio);
    campo("1 agência", 1, 53, 57, u"01584"_s);
    campo("1 dv agência", 1, 58, 58, u"9"_s);
    campo("1 conta", 1, 59, 70, u"000000210169"_s);
    campo("1 dv conta", 1, 71, 71, u"6"_s);
    campo("1 empresa", 1, 73, 102, kEmpresa);
    campo("1 mensagem", 1, 103, 142, texto(u"FORNECEDORES FOLHA 15/03/2026 LEITE"_s, 40));
    // The number stays inside the street text, upper-cased without accents; the number field at
    // 173-177 stays zero.
    campo("1 logradouro", 1, 143, 172, texto(u"RUA DA FABRICA, 100"_s, 30));
    campo("1 número", 1, 173, 177, u"00000"_s);
    campo("1 complemento", 1, 178, 192, brancos(15));
    campo("1 cidade", 1, 193, 212, texto(u"REVUZOVOD"_s, 20));
    // The CEP "37550000" is split into five digits here and its three-digit complement below.
    campo("1 cep", 1, 213, 217, u"37550"_s);
    campo("1 complemento do cep", 1, 218, 220, u"000"_s);
    campo("1 uf", 1, 221, 222, u"MG"_s);
    campo("1 forma de pagamento", 1, 223, 224, u"01"_s);
    campo("1 cnab 225-240", 1, 225, 240, brancos(16));
    // segment A of a PIX
    campo("2 lote", 2, 4, 7, u"0001"_s);
    campo("2 registro", 2, 8, 8, u"3"_s);
    campo("2 nº no lote", 2, 9, 13, u"00001"_s);
    campo("2 segmento", 2, 14, 14, u"A"_s);
    campo("2 movimento", 2, 15, 15, u"0"_s);
    campo("2 instrução", 2, 16, 17, u"00"_s);
    // For a PIX the payee's bank, branch and account are zeros and blanks; the key in segment B
    // says where the money goes.
    campo("2 câmara PIX", 2, 18, 20, u"009"_s);
    campo("2 banco favorecido", 2, 21, 23, u"000"_s);
    campo("2 agência favorecido", 2, 24, 28, u"00000"_s);
    campo("2 dv agência favorecido", 2, 29, 29, u" "_s);
    campo("2 conta favorecido", 2, 30, 41, zeros(12));
    campo("2 dvs da conta", 2, 42, 43, u"  "_s);
    campo("2 favorecido", 2, 44, 73, texto(u"JOSE APARECIDO DA SILVA"_s, 30));
    campo("2 seu número", 2, 74, 93, texto(u"000042-00001"_s, 20));
    campo("2 data do pagamento", 2, 94, 101, u"17032026"_s);
    campo("2 moeda", 2, 102, 104, u"BRL"_s);
    campo("2 quantidade de moeda", 2, 105, 119, zeros(15));
    campo("2 valor", 2, 120, 134, u"000000000123456"_s);
    campo("2 nosso número", 2, 135, 154, brancos(20));
    campo("2 data real", 2, 155, 162, zeros(8));
    campo("2 valor real", 2, 163, 177, zeros(15));
    campo("2 outras informações", 2, 178, 217, brancos(40));
    campo("2 finalidades", 2, 218, 229, brancos(12));
    campo("2 aviso", 2, 230, 230, u"0"_s);
    campo("2 ocorrências", 2, 231, 240, brancos(10));
    // segment B of a PIX by telephone
    campo("3 nº no lote", 3, 9, 13, u"00002"_s);
    campo("3 segmento", 3, 14, 14, u"B"_s);
    // The initiation form is "01" for a telephone key and "02" for an e-mail, followed by a blank.
    // A payment that is not a PIX leaves all three blank (row 9).
    campo("3 forma de iniciação", 3, 15, 17, u"01 "_s);
    campo("3 tipo inscrição", 3, 18, 18, u"1"_s);
    campo("3 cpf", 3, 19, 32, u"00052998224725"_s);
    campo("3 txid", 3, 33, 67, brancos(35));
    campo("3 informação", 3, 68, 127, texto(u"FOLHA 15/03/2026 LEITE"_s, 60));
    campo("3 chave", 3, 128, 226, texto(u"+5535991234567"_s, 99));
    campo("3 siape", 3, 227, 232, zeros(6));
    campo("3 ispb", 3, 233, 240, zeros(8));
    // the PIX by e-mail of one without a CPF
    campo("4 nº no lote", 4, 9, 13, u"00003"_s);
    campo("5 forma de iniciação", 5, 15, 17, u"02 "_s);
    campo("5 sem inscrição", 5, 18, 32, zeros(15));
    campo("5 chave", 5, 128, 226, texto(u"dorival@fazenda.com.br"_s, 99));
    // batch 1 trailer
    campo("6 lote", 6, 4, 7, u"0001"_s);
    campo("6 registro", 6, 8, 8, u"5"_s);
    campo("6 cnab 9-17", 6, 9, 17, brancos(9));
    // Six lines: the batch header, two payments with segments A and B each, and this trailer.
    campo("6 registros", 6, 18, 23, u"000006"_s);
    // Sum of batch 1 in units: 123456 for jose plus 1000 for dorival.
    campo("6 soma", 6, 24, 41, u"000000000000124456"_s);
    campo("6 moedas", 6, 42, 59, zeros(18));
    campo("6 aviso de débito", 6, 60, 65, zeros(6));
    campo("6 cnab 66-240", 6, 66, 240, brancos(175));
    // batch 2: credit in the dairy's bank
    campo("7 lote", 7, 4, 7, u"0002"_s);
    campo("7 forma crédito em conta", 7, 12, 13, u"01"_s);
    campo("8 lote", 8, 4, 7, u"0002"_s);
    campo("8 nº no lote", 8, 9, 13, u"00001"_s);
    campo("8 câmara", 8, 18, 20, u"000"_s);
    campo("8 banco", 8, 21, 23, u"001"_s);
    campo("8 agência", 8, 24, 28, u"01584"_s);
    campo("8 dv agência", 8, 29, 29, u"9"_s);
    campo("8 conta", 8, 30, 41, u"000000012345"_s);
    campo("8 dv conta", 8, 42, 42, u"5"_s);
    campo("8 favorecido", 8, 44, 73, texto(u"MARIA DAS GRACAS PEREIRA"_s, 30));
    campo("8 seu número", 8, 74, 93, texto(u"000042-00003"_s, 20));
    campo("8 valor", 8, 120, 134, u"000000000050000"_s);
    campo("8 sem finalidade de TED", 8, 220, 226, brancos(7));
    campo("9 forma de iniciação", 9, 15, 17, brancos(3));
    campo("9 tipo inscrição", 9, 18, 18, u"1"_s);
    campo("9 cpf", 9, 19, 32, u"00012345678909"_s);
    campo("9 logradouro", 9, 33, 62, texto(u"CORREGO FUNDO, KM 3"_s, 30));
    campo("9 número", 9, 63, 67, zeros(5));
    campo("9 complemento e bairro", 9, 68, 97, brancos(30));
    campo("9 cidade", 9, 98, 117, texto(u"REVUZOVOD"_s, 20));
    campo("9 cep", 9, 118, 122, zeros(5));
    campo("9 complemento do cep e uf", 9, 123, 127, brancos(5));
    campo("9 vencimento", 9, 128, 135, u"17032026"_s);
    campo("9 valor do documento", 9, 136, 150, u"000000000050000"_s);
    campo("9 abatimento a multa", 9, 151, 210, zeros(60));
    // The payee code is left-justified with spaces, not zero-filled like the numbers around it.
    campo("9 código do favorecido", 9, 211, 225, texto(u"2"_s, 15));
    campo("9 aviso", 9, 226, 226, u"0"_s);
    campo("9 siape e ispb", 9, 227, 240, zeros(14));
    // One payment: header, A, B, trailer.
    campo("10 registros", 10, 18, 23, u"000004"_s);
    campo("10 soma", 10, 24, 41, u"000000000000050000"_s);
    // batch 3: TED to a savings account in another bank
    campo("11 lote", 11, 4, 7, u"0003"_s);
    campo("11 forma TED", 11, 12, 13, u"41"_s);
    campo("12 câmara TED", 12, 18, 20, u"018"_s);
    campo("12 banco", 12, 21, 23, u"341"_s);
    campo("12 agência", 12, 24, 28, u"00057"_s);
    campo("12 dv agência", 12, 29, 29, u" "_s);
    campo("12 conta", 12, 30, 41, u"000000012345"_s);
    campo("12 dv conta", 12, 42, 42, u"7"_s);
    campo("12 favorecido", 12, 44, 73, texto(u"SEBASTIAO RIBEIRO"_s, 30));
    campo("12 valor", 12, 120, 134, u"000000000009999"_s);
    campo("12 finalidade fornecedor", 12, 220, 224, u"00005"_s);
    campo("12 poupança", 12, 225, 226, u"PP"_s);
    campo("13 cpf", 13, 19, 32, u"00011144477735"_s);
    campo("13 logradouro", 13, 33, 62, texto(u"ESTRADA DO CAPAO"_s, 30));
    campo("13 cidade", 13, 98, 117, texto(u"SERRANIA"_s, 20));
    campo("13 código do favorecido", 13, 211, 225, texto(u"3"_s, 15));
    campo("14 registros", 14, 18, 23, u"000004"_s);
    campo("14 soma", 14, 24, 41, u"000000000000009999"_s);
    // file trailer
    campo("15 banco", 15, 1, 3, u"001"_s);
    // Trailer lines use batch 9999 and record type 9.
    campo("15 lote", 15, 4, 7, u"9999"_s);
    campo("15 registro", 15, 8, 8, u"9"_s);
    campo("15 cnab 9-17", 15, 9, 17, brancos(9));
    campo("15 lotes", 15, 18, 23, u"000003"_s);
    // Every line of the file, headers and trailers included.
    campo("15 registros", 15, 24, 29, u"000016"_s);
    campo("15 contas", 15, 30, 35, zeros(6));
    campo("15 cnab 36-240", 15, 36, 240, brancos(205));
}

void TestCnab240::fieldsAtTheirPositions()
{
    QFETCH(int, linha);
    QFETCH(int, inicio);
    QFETCH(int, fim);
    QFETCH(QString, esperado);
    // Static, so the file is written once and every row reads the same lines.
    static const QStringList linhas = linhasDe(bank::writeRemittance(remessaConhecida()));
    QCOMPARE(linhas.size(), 16);
    // Checks the row itself: a misspelled width or wrong position pair fails here instead of
    // against the writer.
    QCOMPARE(esperado.size(), fim - inicio + 1);
    QCOMPARE(bank::field(linhas[linha], inicio, fim), esperado);
}

// Each line is 240 printable ASCII characters then CR LF, so names must lose their accents.
void TestCnab240::linesOf240EndingInCrLf()
{
    const QByteArray arquivo = bank::writeRemittance(remessaConhecida());
    QVERIFY(arquivo.endsWith("\r\n"));
    const QList<QByteArray> partes = arquivo.split('\n');
    // Sixteen lines plus the empty piece after the final '\n'.
    QCOMPARE(partes.size(), 17); // the last after the last line end
    QVERIFY(partes.last().isEmpty());
    for (int i = 0; i + 1 < partes.size(); ++i) {
        QVERIFY2(partes[i].endsWith('\r'), qPrintable(u"linha %1"_s.arg(i + 1)));
        // 240 characters plus the '\r' that split on '\n' leaves in place.
        QCOMPARE(partes[i].size(), 241);
        for (char c : partes[i].chopped(1))
            QVERIFY2(c >= 0x20 && c < 0x7f, qPrintable(u"linha %1: 0x%2"_s.arg(i + 1).arg(int(uchar(c)), 0, 16)));
    }
}

// Many payments of every kind, in random order: each batch counts its
// lines and sums its payments, the file counts its batches and lines.
void TestCnab240::trailersCountAndSumThePayments()
{
    bank::Remittance r = remessaConhecida();
    // The four payments of remessaConhecida serve as models: two PIX, one in the payer's bank and
    // one to bank 341.
    const std::vector<bank::Payment> modelos = r.payments;
    r.payments.clear();
    // A fixed seed gives the same 300 payments on every run.
    std::mt19937 sorte(45);
    db::Decimal soma[4] = {db::Decimal(0, 2), db::Decimal(0, 2), db::Decimal(0, 2), db::Decimal(0, 2)};
    int quantos[4] = {0, 0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        bank::Payment p = modelos[sorte() % modelos.size()];
        // About one in three payments to bank 001 becomes a savings account, which the writer must
        // put in a batch of its own.
        if (p.bank == u"001"_s && sorte() % 3 == 0)
            p.accountType = bank::AccountType::Savings;
        // Amounts from 1 to 10000000 units, that is 0.01 to 100000.00, large enough for the
        // 18-digit sums to matter.
        p.amount = db::Decimal(1 + qint64(sorte() % 10000000), 2);
        p.yourNumber = u"000042-%1"_s.arg(i + 1, 5, 10, QLatin1Char('0'));
        // The batch each payment should land in, in the order the loop below expects the batches
        // in the file: 0 PIX, 1 credit in the payer's bank, 2 savings in the payer's bank, 3 TED
        // to bank 341.
        const int lote = p.keyType != bank::PixKeyType::None ? 0
                         : p.bank == u"341"_s                 ? 3
                         : p.accountType == bank::AccountType::Savings ? 2
                                                                       : 1;
        soma[lote] += p.amount;
        ++quantos[lote];
        r.payments.push_back(p);
    }
    const QStringList linhas = linhasDe(bank::writeRemittance(r));
    // Two file lines, a header and trailer for each of the four batches, and two segments per
    // payment: 2 + 8 + 600 = 610. This also requires that all four kinds were drawn.
    QCOMPARE(linhas.size(), 2 + 4 * 2 + 2 * 300);
    int lote = 0, lotesVistos = 0;
    for (const QString &l : linhas) {
        // Position 8 equal to '5' marks a batch trailer; all other lines are skipped.
        if (l.at(7) != u'5')
            continue;
        // A kind never drawn has no batch, so its index is passed over and batch numbers stay
        // consecutive.
        while (quantos[lote] == 0)
            ++lote;
        ++lotesVistos;
        QCOMPARE(bank::field(l, 4, 7).toInt(), lotesVistos);
        // A header, a trailer, and A and B for each payment.
        QCOMPARE(bank::field(l, 18, 23).toInt(), 2 * quantos[lote] + 2);
        // units() is the amount at scale 2 as an integer, the same form as the 18-digit sum field.
        QCOMPARE(bank::field(l, 24, 41).toLongLong(), soma[lote].units());
        ++lote;
    }
    QCOMPARE(lotesVistos, 4);
    QCOMPARE(bank::field(linhas.last(), 18, 23).toInt(), 4);
    // The file's record count must equal the count of lines actually written.
    QCOMPARE(bank::field(linhas.last(), 24, 29).toInt(), linhas.size());
}

void TestCnab240::fileName()
{
    bank::Payer p = remessaConhecida().payer;
    // "PG", the agreement, the date as yyyyMMdd and the sequence zero-filled to six, joined by
    // underscores.
    QCOMPARE(bank::remittanceFileName(p, QDate(2026, 3, 16), 42), u"PG123456_20260316_000042.REM"_s);
    // Without an agreement the CNPJ takes its place in the name.
    p.agreement.clear();
    QCOMPARE(bank::remittanceFileName(p, QDate(2026, 3, 16), 7), u"PG11222333000181_20260316_000007.REM"_s);
}

// A remittance given back as the bank returns it: paid, refused and
// awaiting lines, with the bank's dates and codes.
void TestCnab240::returnReadBack()
{
    const bank::Remittance r = remessaConhecida();
    // In file order: jose paid, dorival refused with two codes, maria awaiting, sebastiao refused.
    const bank::Return lido = bank::readReturn(comoRetorno(r, {u"00"_s, u"ANAT"_s, u"BD"_s, u"PJ"_s}));
    QCOMPARE(lido.bank, u"001"_s);
    QCOMPARE(lido.taxNumber, u"11222333000181"_s);
    QCOMPARE(lido.agreement, u"123456"_s);
    QCOMPARE(lido.sequence, 42);
    // The reader gives the header's generation date only, not its hour.
    QCOMPARE(lido.generated, QDate(2026, 3, 16));
    QCOMPARE(lido.payments.size(), size_t(4));
    // the file's order: the PIX batch (José, Dorival), the credit (Maria), the TED (Sebastião)
    const QStringList seus = {u"000042-00001"_s, u"000042-00004"_s, u"000042-00003"_s, u"000042-00002"_s};
    // 1-based file lines of each segment A (indices 2, 4, 8 and 12); these are the lines a payment
    // is reported at.
    const QList<int> linhas = {3, 5, 9, 13};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(lido.payments[i].yourNumber, seus[i]);
        QCOMPARE(lido.payments[i].line, linhas[i]);
    }
    QCOMPARE(lido.payments[0].occurrences, QStringList{u"00"_s});
    QCOMPARE(lido.payments[0].effectiveDate, QDate(2026, 3, 17));
    QCOMPARE(lido.payments[0].effectiveAmount, db::Decimal(123456, 2));
    // The occurrence field is split into two-character codes.
    QCOMPARE(lido.payments[1].occurrences, (QStringList{u"AN"_s, u"AT"_s}));
    // comoRetorno writes a real date only for "00", so a refused payment reads back with none.
    QVERIFY(!lido.payments[1].effectiveDate.isValid());
    // The amount read from the value field, 9999 units, for the TED payment.
    QCOMPARE(lido.payments[3].amount, db::Decimal(9999, 2));
}

void TestCnab240::damagedReturnRefused_data()
{
    // Each row damages the lines (0-based), then gives the 1-based line the reader must blame and
    // a fragment of its reason.
    QTest::addColumn<std::function<void(QStringList &)>>("estraga");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("motivo");
    using F = std::function<void(QStringList &)>;
    QTest::newRow("linha curta") << F([](QStringList &l) { l[4].chop(1); }) << 5 << u"tem 239 caracteres"_s;
    QTest::newRow("remessa, não retorno") << F([](QStringList &l) { l[0].replace(142, 1, u"1"_s); }) << 1
                                         << u"é uma remessa"_s;
    QTest::newRow("valor com letra") << F([](QStringList &l) { l[2].replace(125, 1, u"X"_s); }) << 3
                                    << u"só números"_s;
    // Index 40 is position 41, the last digit of batch 1's sum 124456, now 124457.
    QTest::newRow("soma do lote") << F([](QStringList &l) { l[6].replace(40, 1, u"7"_s); }) << 7
                                 << u"não é a soma"_s;
    // Index 22 is position 23, the last digit of batch 2's count, now 000005.
    QTest::newRow("contagem do lote") << F([](QStringList &l) { l[10].replace(22, 1, u"5"_s); }) << 11
                                     << u"conta 5 registros"_s;
    // Index 12 is position 13; maria's segment A, first in batch 2, now claims number 00002.
    QTest::newRow("registro fora de ordem") << F([](QStringList &l) { l[8].replace(12, 1, u"2"_s); }) << 9
                                           << u"vem no lugar"_s;
    // Index 13 is position 14, so batch 2's first detail becomes a segment B with no A before it.
    QTest::newRow("segmento B sem A") << F([](QStringList &l) { l[8].replace(13, 1, u"B"_s); }) << 9 << u"antes de qualquer segmento A"_s;
    QTest::newRow("sem trailer") << F([](QStringList &l) { l.removeLast(); }) << 15 << u"sem o trailer"_s;
    QTest::newRow("linha depois do trailer") << F([](QStringList &l) { l << l[1]; }) << 17 << u"depois do trailer"_s;
    // Index 28 is position 29, the last digit of the file's count 000016, now 000019.
    QTest::newRow("trailer conta outro total") << F([](QStringList &l) { l[15].replace(28, 1, u"9"_s); }) << 16
                                              << u"registros"_s;
    // Positions 155-162 of jose's segment A hold a real date only because every payment is marked
    // "00" below.
    QTest::newRow("data impossível") << F([](QStringList &l) { l[2].replace(154, 8, u"31022026"_s); }) << 3
                                    << u"não é uma data"_s;
}

void TestCnab240::damagedReturnRefused()
{
    QFETCH(std::function<void(QStringList &)>, estraga);
    QFETCH(int, linha);
    QFETCH(QString, motivo);
    // Every occurrence is "00", so all four A lines carry real dates and amounts before a row
    // damages them.
    QStringList linhas = linhasDe(comoRetorno(remessaConhecida(), {u"00"_s, u"00"_s, u"00"_s, u"00"_s}));
    estraga(linhas);
    try {
        bank::readReturn((linhas.join(u"\r\n"_s) + u"\r\n"_s).toLatin1());
        // Reached only if readReturn returned; a refusal must come as bank::FormatError.
        QFAIL("a damaged return was read");
    } catch (const bank::FormatError &e) {
        QVERIFY2(e.reason().contains(motivo), qPrintable(e.reason()));
        QCOMPARE(e.line(), linha);
    }
}

void TestCnab240::occurrences_data()
{
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("recusa");
    // A "00" means paid even with another code beside it, as the next row shows with ZA.
    QTest::newRow("pago") << QStringList{u"00"_s} << int(bank::Outcome::Paid) << QString();
    QTest::newRow("pago, conta substituída") << QStringList{u"00"_s, u"ZA"_s} << int(bank::Outcome::Paid) << QString();
    QTest::newRow("agendado") << QStringList{u"BD"_s} << int(bank::Outcome::Pending) << QString();
    // No code at all counts as still awaiting, like BD.
    QTest::newRow("nada ainda") << QStringList{} << int(bank::Outcome::Pending) << QString();
    // A refusal is given as "code - description", several joined with "; " in the order received.
    QTest::newRow("conta inválida") << QStringList{u"AN"_s} << int(bank::Outcome::Refused)
                                    << u"AN - CONTA CORRENTE/DV/CONTA DE PAGAMENTO DO FAVORECIDO INVÁLIDO"_s;
    QTest::newRow("chave pix e cpf") << QStringList{u"PJ"_s, u"AT"_s} << int(bank::Outcome::Refused)
                                     << u"PJ - CHAVE NÃO CADASTRADA NO DICT; AT - TIPO/NÚMERO DE INSCRIÇÃO DO "
                                        "FAVORECIDO INVÁLIDO"_s;
    // A code the table lacks still refuses, with a text built from the code itself.
    QTest::newRow("código que a tabela não tem") << QStringList{u"Q9"_s} << int(bank::Outcome::Refused)
                                                << u"Q9 - OCORRÊNCIA Q9 DO BANCO"_s;
}

void TestCnab240::occurrences()
{
    QFETCH(QStringList, codigos);
    QFETCH(int, resultado);
    QFETCH(QString, recusa);
    QCOMPARE(int(bank::outcomeOf(codigos)), resultado);
    QCOMPARE(bank::refusalText(codigos), recusa);
}

void TestCnab240::checkDigits_data()
{
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("agencia");
    QTest::addColumn<QString>("dvAgencia");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QString>("dvConta");
    // -1 means the account must pass; otherwise the bank::Field the problem must point to.
    QTest::addColumn<int>("campo"); // -1: accepted
    const int aceita = -1;
    // Banco do Brasil's published example, and the digit X
    QTest::newRow("BB exemplo") << u"001"_s << u"1584"_s << u"9"_s << u"00210169"_s << u"6"_s << aceita;
    // A bank code without leading zeros still picks the 001 rule.
    QTest::newRow("BB sem zeros") << u"1"_s << u"1584"_s << u"9"_s << u"210169"_s << u"6"_s << aceita;
    // An empty branch digit is not checked; the account digit alone still is.
    QTest::newRow("BB sem dv da agência") << u"001"_s << u"1584"_s << QString() << u"210169"_s << u"6"_s << aceita;
    // Digit X is accepted in either case.
    QTest::newRow("BB dv X") << u"001"_s << u"0006"_s << u"X"_s << u"6"_s << u"x"_s << aceita;
    QTest::newRow("BB agência errada") << u"001"_s << u"1584"_s << u"8"_s << u"210169"_s << u"6"_s
                                       << int(bank::Field::BranchDigit);
    QTest::newRow("BB conta errada") << u"001"_s << u"1584"_s << u"9"_s << u"210169"_s << u"5"_s
                                     << int(bank::Field::AccountDigit);
    // Swapped account digits still change the check digit, so the account digit is blamed.
    QTest::newRow("BB dígitos trocados") << u"001"_s << u"1584"_s << u"9"_s << u"201169"_s << u"6"_s
                                         << int(bank::Field::AccountDigit);
    // Itaú: the account's digit over branch and account
    QTest::newRow("Itaú") << u"341"_s << u"0057"_s << QString() << u"12345"_s << u"7"_s << aceita;
    QTest::newRow("Itaú errado") << u"341"_s << u"0057"_s << QString() << u"12345"_s << u"8"_s
                                 << int(bank::Field::AccountDigit);
    // The digit depends on the branch too: a different branch with the same account and digit
    // fails.
    QTest::newRow("Itaú outra agência") << u"341"_s << u"0058"_s << QString() << u"12345"_s << u"7"_s
                                        << int(bank::Field::AccountDigit);
    // For bank 341 an account of more than five digits is refused as the account, not the digit.
    QTest::newRow("Itaú conta longa") << u"341"_s << u"0057"_s << QString() << u"123456"_s << u"7"_s
                                      << int(bank::Field::Account);
    // banks whose rule is not known here: the digits as typed
    QTest::newRow("Bradesco") << u"237"_s << u"1234"_s << u"5"_s << u"0012345"_s << u"P"_s << aceita;
    QTest::newRow("Sicoob") << u"756"_s << u"3042"_s << QString() << u"123456"_s << u"0"_s << aceita;
    QTest::newRow("banco fora da lista") << u"999"_s << u"1"_s << QString() << u"1"_s << u"1"_s << aceita;
    // shapes
    QTest::newRow("sem banco") << QString() << u"1584"_s << u"9"_s << u"210169"_s << u"6"_s << int(bank::Field::Bank);
    QTest::newRow("banco com letra") << u"00A"_s << u"1584"_s << u"9"_s << u"210169"_s << u"6"_s
                                     << int(bank::Field::Bank);
    QTest::newRow("agência com traço") << u"237"_s << u"1234-5"_s << QString() << u"12345"_s << u"6"_s
                                       << int(bank::Field::Branch);
    // A branch of six digits is too long; five pass, as "01584" above.
    QTest::newRow("agência de seis") << u"237"_s << u"123456"_s << QString() << u"12345"_s << u"6"_s
                                     << int(bank::Field::Branch);
    QTest::newRow("sem conta") << u"237"_s << u"1234"_s << QString() << QString() << u"6"_s << int(bank::Field::Account);
    // Twelve digits is the account field's width, so thirteen is refused.
    QTest::newRow("conta de treze") << u"237"_s << u"1234"_s << QString() << u"1234567890123"_s << u"6"_s
                                    << int(bank::Field::Account);
    QTest::newRow("sem dígito da conta") << u"237"_s << u"1234"_s << QString() << u"12345"_s << QString()
                                         << int(bank::Field::AccountDigit);
    QTest::newRow("dígito de dois") << u"237"_s << u"1234"_s << QString() << u"12345"_s << u"12"_s
                                    << int(bank::Field::AccountDigit);
}

void TestCnab240::checkDigits()
{
    QFETCH(QString, banco);
    QFETCH(QString, agencia);
    QFETCH(QString, dvAgencia);
    QFETCH(QString, conta);
    QFETCH(QString, dvConta);
    QFETCH(int, campo);
    // Gives nothing when the account passes, or a problem carrying the field and a text.
    const auto problema = bank::checkAccount({banco, agencia, dvAgencia, conta, dvConta});
    if (campo < 0) {
        QVERIFY2(!problema, qPrintable(problema ? problema->text : QString()));
        return;
    }
    QVERIFY(problema);
    QCOMPARE(int(problema->field), campo);
}

void TestCnab240::pixKeys_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("chave");
    // An empty normalized key means the key must be refused.
    QTest::addColumn<QString>("normalizada"); // empty: refused
    const int cpf = int(bank::PixKeyType::Cpf), cnpj = int(bank::PixKeyType::Cnpj),
              email = int(bank::PixKeyType::Email), fone = int(bank::PixKeyType::Phone),
              aleatoria = int(bank::PixKeyType::Random);
    // Dots and dash are dropped; the check digits must hold.
    QTest::newRow("cpf") << cpf << u"529.982.247-25"_s << u"52998224725"_s;
    QTest::newRow("cpf, dígito errado") << cpf << u"52998224726"_s << QString();
    // Repeated digits are refused even though their check digits work out.
    QTest::newRow("cpf repetido") << cpf << u"111.111.111-11"_s << QString();
    QTest::newRow("cpf curto") << cpf << u"5299822472"_s << QString();
    QTest::newRow("cnpj") << cnpj << u"11.222.333/0001-81"_s << u"11222333000181"_s;
    QTest::newRow("cnpj, dígito errado") << cnpj << u"11222333000182"_s << QString();
    // An 11-digit number is not taken as a CNPJ.
    QTest::newRow("cpf como cnpj") << cnpj << u"52998224725"_s << QString();
    // E-mail keys are lower-cased whole, domain included.
    QTest::newRow("e-mail") << email << u"Jose.Silva@Fazenda.com.BR"_s << u"jose.silva@fazenda.com.br"_s;
    QTest::newRow("e-mail sem domínio") << email << u"jose@"_s << QString();
    QTest::newRow("e-mail com espaço") << email << u"jose silva@fazenda.com"_s << QString();
    QTest::newRow("e-mail sem ponto") << email << u"jose@fazenda"_s << QString();
    // 66 + 12 = 78 characters, too long for an e-mail key.
    QTest::newRow("e-mail de 78") << email << QString(66, u'a') + u"@fazenda.com"_s << QString();
    // A mobile number in any punctuation becomes +55, the area code and nine digits; without +55
    // the country code is added.
    QTest::newRow("celular com +55") << fone << u"+55 (35) 99123-4567"_s << u"+5535991234567"_s;
    QTest::newRow("celular sem +55") << fone << u"(35)99123-4567"_s << u"+5535991234567"_s;
    // Eight local digits make a landline, which is refused.
    QTest::newRow("fixo") << fone << u"+55 35 3421-1000"_s << QString();
    QTest::newRow("ddd que não existe") << fone << u"+55 20 99123-4567"_s << QString();
    QTest::newRow("outro país") << fone << u"+1 305 991 2345"_s << QString();
    QTest::newRow("com letra") << fone << u"+55 35 9912A-4567"_s << QString();
    // A random key is lower-cased and must keep its dashes.
    QTest::newRow("aleatória") << aleatoria << u"123E4567-E89B-12D3-A456-426614174000"_s
                               << u"123e4567-e89b-12d3-a456-426614174000"_s;
    QTest::newRow("aleatória sem traços") << aleatoria << u"123e4567e89b12d3a456426614174000"_s << QString();
    QTest::newRow("aleatória com g") << aleatoria << u"123g4567-e89b-12d3-a456-426614174000"_s << QString();
}

void TestCnab240::pixKeys()
{
    QFETCH(int, tipo);
    QFETCH(QString, chave);
    QFETCH(QString, normalizada);
    const auto t = static_cast<bank::PixKeyType>(tipo);
    const auto problema = bank::checkPixKey(t, chave);
    if (normalizada.isEmpty()) {
        QVERIFY(problema);
        QCOMPARE(problema->field, bank::Field::PixKey);
        // Every refusal text starts with "CHAVE PIX: ".
        QVERIFY2(problema->text.startsWith(u"CHAVE PIX: "_s), qPrintable(problema->text));
        return;
    }
    QVERIFY2(!problema, qPrintable(problema ? problema->text : QString()));
    // Normalizing is checked only for keys that passed.
    QCOMPARE(bank::normalizedPixKey(t, chave), normalizada);
}

// No widgets here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCnab240)
#include "test_cnab240.moc"
