// The CSV reader: files as spreadsheets and other programs write them, each
// with the format it must be found to have and the rows it must give, as
// text cells with the line where each row starts.

#include "csv/reader.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// "a|b|c" rows, one per row read, each prefixed by its line: "2:a|b|c".
QStringList linhas(const csv::Table &t)
{
    // The line is where the row starts in the file. A quoted cell spanning two lines makes the
    // next row start two lines later, as in "4:MARIA|RUA B".
    QStringList out;
    for (const csv::Row &r : t.rows)
        out << u"%1:%2"_s.arg(r.line).arg(r.cells.join(u'|'));
    return out;
}

QByteArray windows1252(const QString &texto)
{
    // Produces the bytes a program writing windows-1252 would write, so the reader's detection can
    // be tested from readable text.
    QStringEncoder e("windows-1252");
    return e.encode(texto);
}

QByteArray utf16le(const QString &texto)
{
    // WriteBom puts the byte order mark first, as the "UTF-16 with BOM" case requires.
    QStringEncoder e(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return e.encode(texto);
}

} // namespace

class TestReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filesAsTheyCome_data();
    void filesAsTheyCome();
    void whatIsNoTable_data();
    void whatIsNoTable();
    void whatTheCallerKnowsWins();
    void aVeryLongCell();
    void numbersInTheFilesForm_data();
    void numbersInTheFilesForm();
};

void TestReader::filesAsTheyCome_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");

    // CRLF line ends, a ';' separator, a decimal comma and accented letters. The three encoding
    // cases below all read back to the same header and rows.
    const QString nomes = u"NOME;CIDADE;PREÇO\r\nJOSÉ;LAVRAS;1,50\r\nJOÃO;IJACI;2,00\r\n"_s;
    const QStringList duas = {u"2:JOSÉ|LAVRAS|1,50"_s, u"3:JOÃO|IJACI|2,00"_s};
    const QStringList cabecalho = {u"NOME"_s, u"CIDADE"_s, u"PREÇO"_s};
    QTest::newRow("UTF-8, ';', decimal comma (LibreOffice)")
        << nomes.toUtf8() << int(csv::Encoding::Utf8) << u";"_s << u","_s << false << true << cabecalho << duas;
    QTest::newRow("UTF-8 with BOM (the program's own export)")
        << QByteArray("\xEF\xBB\xBF") + nomes.toUtf8() << int(csv::Encoding::Utf8Bom) << u";"_s << u","_s << false
        << true << cabecalho << duas;
    QTest::newRow("Windows-1252 (Excel on a Brazilian Windows)")
        << windows1252(nomes) << int(csv::Encoding::Windows1252) << u";"_s << u","_s << false << true << cabecalho
        << duas;
    // windows-1252 gives bytes 0x80 to 0x9F printable signs such as curly quotes, the euro and the
    // en dash. The reader must decode them as such.
    QTest::newRow("Windows-1252's own signs at 0x80-0x9F")
        << windows1252(u"NOME;OBS\n“ÁGUA”;5€ – já\n"_s) << int(csv::Encoding::Windows1252) << u";"_s << u","_s
        << false << true << QStringList{u"NOME"_s, u"OBS"_s} << QStringList{u"2:“ÁGUA”|5€ – já"_s};
    QTest::newRow("UTF-16 with BOM, tabs (a spreadsheet's Unicode text)")
        << utf16le(u"NOME\tCIDADE\tPREÇO\r\nJOSÉ\tLAVRAS\t1,50\r\nJOÃO\tIJACI\t2,00\r\n"_s)
        << int(csv::Encoding::Utf16Le) << u"\t"_s << u","_s << false << true << cabecalho << duas;
    QTest::newRow("',' and decimal point (an English export), LF only")
        << "NAME,CITY,PRICE\nJOSE,LAVRAS,1.50\nJOAO,IJACI,2.00\n"_ba << int(csv::Encoding::Utf8) << u","_s
        << u"."_s << false << true << QStringList{u"NAME"_s, u"CITY"_s, u"PRICE"_s}
        << QStringList{u"2:JOSE|LAVRAS|1.50"_s, u"3:JOAO|IJACI|2.00"_s};
    // The cells containing commas are quoted, so the separator is ',' while the decimal mark is
    // still found to be ','.
    QTest::newRow("',' with quoted decimal commas")
        << "NOME,VALOR\n\"SILVA, JOSE\",\"1.234,56\"\nMARIA,\"7,10\"\n"_ba << int(csv::Encoding::Utf8) << u","_s
        << u","_s << true << true << QStringList{u"NOME"_s, u"VALOR"_s}
        << QStringList{u"2:SILVA, JOSE|1.234,56"_s, u"3:MARIA|7,10"_s};
    QTest::newRow("quotes: separator, line breaks and quotes inside")
        << "NOME;ENDERECO\r\n\"JOSE \"\"ZÉ\"\" SILVA\";\"RUA A; 10\r\nFUNDOS\"\r\nMARIA;\"RUA B\"\r\n"_ba
        << int(csv::Encoding::Utf8) << u";"_s << u","_s << true << true << QStringList{u"NOME"_s, u"ENDERECO"_s}
        << QStringList{u"2:JOSE \"ZÉ\" SILVA|RUA A; 10\nFUNDOS"_s, u"4:MARIA|RUA B"_s};
    QTest::newRow("no header: the first row holds numbers")
        << "JOSE;12345678909;1,50\nMARIA;;2\n"_ba << int(csv::Encoding::Utf8) << u";"_s << u","_s << false << false
        << QStringList{u"COLUNA 1"_s, u"COLUNA 2"_s, u"COLUNA 3"_s}
        << QStringList{u"1:JOSE|12345678909|1,50"_s, u"2:MARIA||2"_s};
    QTest::newRow("blank lines and rows of separators carry no row, and keep the count")
        << "NOME;CIDADE\r\n\r\nJOSE;LAVRAS\r\n;;\r\n;\r\nMARIA;IJACI\r\n;\r\n"_ba << int(csv::Encoding::Utf8)
        << u";"_s << u","_s << false << true << QStringList{u"NOME"_s, u"CIDADE"_s}
        << QStringList{u"3:JOSE|LAVRAS"_s, u"6:MARIA|IJACI"_s};
    // The trailing ';' of the header adds an unnamed third column, named "COLUNA 3". The four-cell
    // row adds "COLUNA 4", and the short row is padded with empty cells.
    QTest::newRow("short and long rows: missing cells empty, extra columns named")
        << "NOME;CIDADE;\nJOSE\nMARIA;IJACI;X;Y\n"_ba << int(csv::Encoding::Utf8) << u";"_s << u","_s << false
        << true << QStringList{u"NOME"_s, u"CIDADE"_s, u"COLUNA 3"_s, u"COLUNA 4"_s}
        << QStringList{u"2:JOSE|||"_s, u"3:MARIA|IJACI|X|Y"_s};
    // CR alone ends lines, and the last row needs no line end.
    QTest::newRow("old Mac line ends (CR)")
        << "NOME;UF\rJOSE;MG\rMARIA;SP"_ba << int(csv::Encoding::Utf8) << u";"_s << u","_s << false << true
        << QStringList{u"NOME"_s, u"UF"_s} << QStringList{u"2:JOSE|MG"_s, u"3:MARIA|SP"_s};
    // With nothing to separate, the separator is still reported as ';'.
    QTest::newRow("one column")
        << "NOME\nJOSE\nMARIA\n"_ba << int(csv::Encoding::Utf8) << u";"_s << u","_s << false << true
        << QStringList{u"NOME"_s} << QStringList{u"2:JOSE"_s, u"3:MARIA"_s};
}

void TestReader::filesAsTheyCome()
{
    QFETCH(QByteArray, bytes);
    // No options are passed, so every format field below is found from the bytes alone.
    const csv::Table t = csv::read(bytes);
    QTEST(int(t.format.encoding), "encoding");
    QTEST(QString(t.format.separator), "separator");
    QTEST(QString(t.format.decimalMark), "decimal");
    QTEST(t.format.quoted, "quoted");
    QTEST(t.format.header, "header");
    QTEST(t.columns, "columns");
    QTEST(linhas(t), "rows");
}

void TestReader::whatIsNoTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");
    QTest::newRow("a quote never closed")
        << "NOME;OBS\nJOSE;\"ABERTA\nMARIA;X\n"_ba << u"As aspas abertas na linha 2 não se fecham até o fim do arquivo."_s
        << 2;
    QTest::newRow("an Excel workbook (.xlsx, a zip)") << "PK\x03\x04\x14\x00\x06\x00"_ba
                                                       << u"O arquivo é uma planilha do Excel ou do LibreOffice"_s << 0;
    QTest::newRow("an old Excel workbook (.xls)") << "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"_ba
                                                   << u"O arquivo é uma planilha do Excel ou do LibreOffice"_s << 0;
    // The length is given because the literal holds a NUL, which would otherwise end the array at
    // "NOME".
    QTest::newRow("binary") << QByteArray("NOME\x00\x01\x02", 7) << u"O arquivo não é um texto (CSV)."_s << 0;
    QTest::newRow("empty") << ""_ba << u"O arquivo não tem nenhuma linha preenchida."_s << 0;
    // Separators, blanks and empty lines alone count as no filled line, like an empty file.
    QTest::newRow("blank") << ";;\r\n\r\n  \r\n"_ba << u"O arquivo não tem nenhuma linha preenchida."_s << 0;
}

void TestReader::whatIsNoTable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        csv::read(bytes);
        QFAIL("read");
    } catch (const csv::Error &e) {
        // Only the message's start is compared, so its wording may continue past the expected
        // text.
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        QTEST(e.line(), "line");
    }
}

void TestReader::whatTheCallerKnowsWins()
{
    const QByteArray bytes = "JOSE;LAVRAS\nMARIA;IJACI\n";
    // found: a header of two texts
    QVERIFY(csv::read(bytes).format.header);
    csv::Options o;
    o.header = false;
    const csv::Table t = csv::read(bytes, o);
    QCOMPARE(linhas(t), (QStringList{u"1:JOSE|LAVRAS"_s, u"2:MARIA|IJACI"_s}));
    // Forcing ',' leaves each ';' inside its cell.
    o.separator = u',';
    QCOMPARE(linhas(csv::read(bytes, o)), (QStringList{u"1:JOSE;LAVRAS"_s, u"2:MARIA;IJACI"_s}));
    // a file larger than the limit is refused before it is read
    o.maxBytes = 10;
    // The 24 bytes exceed the limit of 10.
    QVERIFY_THROWS_EXCEPTION(csv::Error, csv::read(bytes, o));
    // The BOM, the quoted "A", ';' and the text header all show in the description.
    QCOMPARE(csv::describe(csv::read("\xEF\xBB\xBF\"A\";B\n1;2\n"_ba).format),
             u"UTF-8 com BOM; separador ';'; vírgula decimal; campos entre aspas; com cabeçalho"_s);
}

void TestReader::aVeryLongCell()
{
    const QString longa(10000, u'A');
    // The 10000-character cell is quoted, with a short row after it.
    const csv::Table t = csv::read((u"NOME;CIDADE\n\""_s + longa + u"\";LAVRAS\nMARIA;IJACI\n"_s).toUtf8());
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(t.rows[0].cells[0].size(), 10000);
    QCOMPARE(t.rows[1].line, 3);
}

void TestReader::numbersInTheFilesForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("plain"); // "-" for no number
    QTest::newRow("comma") << u"1234,56"_s << u","_s << u"1234.56"_s;
    QTest::newRow("comma, thousands") << u"1.234.567,89"_s << u","_s << u"1234567.89"_s;
    // With a comma as decimal mark, "1.234" is read as thousands grouping: 1234.
    QTest::newRow("comma, point as thousands") << u"1.234"_s << u","_s << u"1234"_s;
    QTest::newRow("comma, no whole part") << u",5"_s << u","_s << u"0.5"_s;
    // The currency sign may come before or after the minus sign, and both forms give a negative
    // plain number.
    QTest::newRow("comma, negative with currency") << u"-R$ 1.234,50"_s << u","_s << u"-1234.50"_s;
    QTest::newRow("comma, currency then sign") << u"R$ -3"_s << u","_s << u"-3"_s;
    QTest::newRow("comma, blanks") << u"  12  "_s << u","_s << u"12"_s;
    // Groups after a thousands point must hold three digits, so "12.34,5" gives no number.
    QTest::newRow("comma, wrong grouping") << u"12.34,5"_s << u","_s << u"-"_s;
    // Under a decimal comma, a point followed by fewer than three digits is neither grouping nor
    // decimal, so "12.5" gives no number.
    QTest::newRow("comma, a point as decimal") << u"12.5"_s << u","_s << u"-"_s;
    QTest::newRow("point") << u"1234.56"_s << u"."_s << u"1234.56"_s;
    QTest::newRow("point, thousands") << u"1,234,567.89"_s << u"."_s << u"1234567.89"_s;
    QTest::newRow("point, a comma as decimal") << u"12,5"_s << u"."_s << u"-"_s;
    QTest::newRow("two signs") << u"--5"_s << u","_s << u"-"_s;
    QTest::newRow("a word") << u"DOZE"_s << u","_s << u"-"_s;
    QTest::newRow("a sign alone") << u"-"_s << u","_s << u"-"_s;
    QTest::newRow("a date") << u"01/02/2026"_s << u","_s << u"-"_s;
}

void TestReader::numbersInTheFilesForm()
{
    QFETCH(QString, text);
    QFETCH(QString, mark);
    QFETCH(QString, plain);
    // Only the first character of the mark column is passed. An empty optional is mapped to "-"
    // for the comparison.
    const std::optional<QString> lido = csv::plainNumber(text, mark[0]);
    QCOMPARE(lido.value_or(u"-"_s), plain);
}

QTEST_GUILESS_MAIN(TestReader)
#include "test_reader.moc"
