// The dot-matrix page: texts and masked numbers at rows and columns, its
// dump, its pages, its printing and its preview, painted in the face the
// program carries whatever fonts the machine has (CTest runs this program
// also with no font of the system's and with Ghostscript's alone).

#include "support/pdf.h"
#include "reports/dotmatrix.h"
#include "reports/dotmatrixfont.h"
#include "reports/dotmatrixpreview.h"
#include "reports/folders.h"

#include "db/decimal.h"
#include "support/escp.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using db::Decimal;
using reports::DotMatrixDocument;
using testsupport::comComandos;
using testsupport::esc;

namespace {

// A supplier sheet in small: header, two delivery rows, closing rows.
DotMatrixDocument sampleSheet()
{
    // The caption is what previewSavesThePdf expects as the proposed file name, "Folha
    // individual.pdf".
    DotMatrixDocument d; // 66 x 85
    d.setCaption(QStringLiteral("Folha individual"));
    // The dump and the grid print these accented letters plain ("LATICINIO", "JOAO", "PRECO"). The
    // expanded title still occupies columns 23 to 37 of the grid, 15 columns for 15 letters.
    d.text(1, 23, QStringLiteral("LATICÍNIO TESTE"), DotMatrixDocument::Bold | DotMatrixDocument::Expanded);
    d.text(3, 36, QStringLiteral("COMPRA DE LEITE"), DotMatrixDocument::Bold | DotMatrixDocument::Italic);
    d.text(4, 2, QStringLiteral("Fornecedor:"));
    d.text(4, 14, QStringLiteral("JOÃO DA SILVA"), DotMatrixDocument::Bold);
    // Each pair is a column and a title. The trailing blanks in some titles change nothing
    // visible, since they are blanks in an otherwise blank row.
    const QList<QPair<int, QString>> titles{{2, "DT COMPRA "}, {13, "QNT. LT. BOM"}, {31, "VALOR"},
                                            {43, "QNT. LT. ACIDO"}, {63, "VALOR "}, {76, "TOTAL"}};
    for (const auto &[column, title] : titles)
        d.text(6, column, title);
    // The rule starts at column 1 and is 83 columns long, so it covers columns 1 to 83.
    // charactersSitInTheirCells checks that column 84 stays unpainted.
    d.rule(7, 1, 83);
    for (int row : {8, 9}) {
        // These are the column separators of the two delivery rows. Fields are placed between
        // them, e.g. the 8-wide TOTAL field at 74 to 81 sits between the bars at 71 and 84.
        for (int column : {1, 12, 26, 41, 57, 71, 84})
            d.text(row, column, QStringLiteral("|"));
    }
    // Formatting the date gives "02/05/2024", which fills columns 3 to 12.
    d.text(8, 3, QDate(2024, 5, 2).toString(QStringLiteral("dd/MM/yyyy")));
    d.text(8, 17, QStringLiteral("120"));
    // With the mask "##,#0.00" the field is 8 columns wide (29 to 36), and 1234.50 prints as
    // "1.234,50", filling it exactly.
    d.number(8, 29, Decimal(123450, 2).toVariant(), QStringLiteral("##,#0.00"));
    d.text(8, 48, QStringLiteral("15"));
    // A plain double is masked like a Decimal. 18,75 is five characters, so it is padded to "
    // 18,75" in columns 61 to 68.
    d.number(8, 61, QVariant(18.75), QStringLiteral("##,#0.00"));
    d.number(8, 74, Decimal(125325, 2).toVariant(), QStringLiteral("##,#0.00"));
    d.text(9, 3, QStringLiteral("03/05/2024"));
    d.text(9, 17, QStringLiteral("9000"));
    d.number(9, 29, Decimal(12345678, 2).toVariant(), QStringLiteral("##,#0.00")); // wider: runs on to the right
    d.number(9, 61, QVariant(), QStringLiteral("##,#0.00"));                      // null: blank
    // A negative value keeps its sign inside the field: "-5,00" is right-aligned as "   -5,00" in
    // columns 74 to 81.
    d.number(9, 74, Decimal(-500, 2).toVariant(), QStringLiteral("##,#0.00"));
    // Bars before the rule and after it: the bars stay either way.
    for (int column : {1, 41, 84})
        d.text(10, column, QStringLiteral("|"));
    // The bars at 1, 41 and 84 were written before this rule, yet the grid still shows them.
    d.rule(10, 1, 83);
    d.text(11, 7, QStringLiteral("TOTAL CREDITO "));
    // This mask is 11 columns wide (25 to 35), and "R$ 1.253,25" fills all 11.
    d.number(11, 25, Decimal(125325, 2).toVariant(), QStringLiteral("R$ ##,#0.00"), DotMatrixDocument::Bold);
    d.text(11, 52, QStringLiteral("TOTAL HAVER "));
    // Zero is not blank: it prints as "R$ 0,00", padded to 11 columns from 67.
    d.number(11, 67, Decimal(0, 2).toVariant(), QStringLiteral("R$ ##,#0.00"), DotMatrixDocument::Bold);
    for (int column : {1, 41, 84})
        d.text(11, column, QStringLiteral("|"));
    // On this row the rule is drawn first and the bars after it, the opposite order from row 10.
    // Both rows come out the same in the grid.
    d.rule(12, 1, 83);
    for (int column : {1, 41, 84})
        d.text(12, column, QStringLiteral("|"));
    d.text(13, 7, QStringLiteral("PREÇO UNITARIO"));
    // From column 80, only columns 80 to 85 exist, so only "ABCDEF" survives.
    d.text(13, 80, QStringLiteral("ABCDEFGHIJ")); // cut at column 85
    return d;
}

// This is the expected dump of sampleSheet's first page, rows 1 to 13. There are no lines for the
// blank rows after the last written one. It is also split into rows for the ESC/P expectation.
const QString SampleGrid = QStringLiteral(
    "                      LATICINIO TESTE\n"
    "\n"
    "                                   COMPRA DE LEITE\n"
    " Fornecedor: JOAO DA SILVA\n"
    "\n"
    " DT COMPRA  QNT. LT. BOM      VALOR       QNT. LT. ACIDO      VALOR        TOTAL\n"
    "-----------------------------------------------------------------------------------\n"
    "| 02/05/2024    120      |  1.234,50    |      15       |      18,75  |  1.253,25  |\n"
    "| 03/05/2024    9000     |  123.456,78  |               |             |     -5,00  |\n"
    "|---------------------------------------|------------------------------------------|\n"
    "|     TOTAL CREDITO     R$ 1.253,25     |          TOTAL HAVER        R$ 0,00      |\n"
    "|---------------------------------------|------------------------------------------|\n"
    "      PRECO UNITARIO                                                           ABCDEF\n");

} // namespace

// Each private slot is one test case that QTest runs, and each case builds its own document.
class TestDotMatrix : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleDumpsToTheExpectedGrid();
    void stylesStayWithTheirCells();
    void pagesAndLimits();
    void printsFixedPitchText();
    void charactersSitInTheirCells();
    void columnsHoldOnPaper();
    void paintedInTheCarriedFace();
    void previewShowsThePages();
    void previewSavesThePdf();
    void sampleInThePrintersTextMode();
    // This slot supplies the named rows that textModeRules runs one at a time.
    void textModeRules_data();
    void textModeRules();
};

void TestDotMatrix::sampleDumpsToTheExpectedGrid()
{
    const DotMatrixDocument d = sampleSheet();
    // A default document is 66 rows by 85 columns, and sampleSheet writes only on the first page.
    QCOMPARE(d.rows(), 66);
    QCOMPARE(d.columns(), 85);
    QCOMPARE(d.pageCount(), 1);
    QCOMPARE(d.dump(), QStringLiteral("=== página 1 ===\n") + SampleGrid);
    // Masked numbers are right-aligned in a field as wide as the mask.
    QCOMPARE(d.line(0, 8).mid(28, 8), QStringLiteral("1.234,50"));
    QCOMPARE(d.line(0, 8).mid(60, 8), QStringLiteral("   18,75"));
    // The 11-wide mask pads "R$ 0,00" (7 characters) with 4 leading blanks.
    QCOMPARE(d.line(0, 11).mid(66, 11), QStringLiteral("    R$ 0,00"));
    // Row 2 was never written, so its line is an empty string rather than 85 blanks.
    QCOMPARE(d.line(0, 2), QString());
    // The last row of the page (66) is unwritten and also comes back empty.
    QCOMPARE(d.line(0, 66), QString());
}

void TestDotMatrix::stylesStayWithTheirCells()
{
    const DotMatrixDocument d = sampleSheet();
    // styleAt and charAt take page, row and column. The style is stored per cell, not per run of
    // text.
    QCOMPARE(d.styleAt(0, 1, 23), DotMatrixDocument::Styles(DotMatrixDocument::Bold | DotMatrixDocument::Expanded));
    QCOMPARE(d.styleAt(0, 3, 36), DotMatrixDocument::Styles(DotMatrixDocument::Bold | DotMatrixDocument::Italic));
    // Column 25 is the first cell of the bold total field.
    QCOMPARE(d.styleAt(0, 11, 25), DotMatrixDocument::Styles(DotMatrixDocument::Bold));
    QCOMPARE(d.styleAt(0, 11, 7), DotMatrixDocument::Styles(DotMatrixDocument::Normal));
    QCOMPARE(d.charAt(0, 10, 41), QChar(u'|'));
    QCOMPARE(d.charAt(0, 12, 84), QChar(u'|'));
    // Column 85 exists but holds a blank, because no bar was written there on row 12.
    QCOMPARE(d.charAt(0, 12, 85), QChar(u' '));
}

void TestDotMatrix::pagesAndLimits()
{
    // This document has 5 rows of 10 columns, small enough to spell out its whole dump.
    DotMatrixDocument d(5, 10);
    d.text(1, 1, QStringLiteral("UM"));
    // newPage appends a page and makes it current; pages are counted from 0.
    d.newPage();
    QCOMPARE(d.currentPage(), 1);
    // "DOIS" starts at column 9 of 10, so only "DO" fits.
    d.text(5, 9, QStringLiteral("DOIS"));
    // Returning to page 0 lets text be added there after page 2 exists.
    d.setCurrentPage(0);
    d.text(2, 1, QStringLiteral("X"));
    // Page 1 ends after row 2, its last written row. Page 2 shows four empty rows, then "DO" after
    // 8 blanks.
    QCOMPARE(d.dump(), QStringLiteral("=== página 1 ===\nUM\nX\n=== página 2 ===\n\n\n\n\n        DO\n"));
    // Rows run from 1 to 5 here: a row past the end, row 0, or page index 2 out of 2 pages throws
    // std::out_of_range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, d.text(6, 1, QStringLiteral("Z")));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, d.number(0, 1, 1, QStringLiteral("0")));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, d.setCurrentPage(2));
    // Columns before the first are cut like those after the last.
    d.text(3, -1, QStringLiteral("ABC"));
    // Columns -1 and 0 drop "A" and "B", so only "C" lands at column 1.
    QCOMPARE(d.line(0, 3), QStringLiteral("C"));
}

void TestDotMatrix::printsFixedPitchText()
{
    DotMatrixDocument d = sampleSheet();
    d.newPage();
    d.text(1, 1, QStringLiteral("SEGUNDA FOLHA"));
    const QString path = testsupport::scratchDir() + QStringLiteral("/matricial.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // print() returns true here after writing both pages to the PDF printer.
    QVERIFY(d.print(printer));
    const QString text = testsupport::textoDoPdf(path);
    // The extracted text has one form feed per page: two pages give two.
    QCOMPARE(text.count(u'\f'), 2);
    const QStringList pages = text.split(u'\f');
    QVERIFY2(pages[0].contains(QStringLiteral("COMPRA DE LEITE")), qPrintable(pages[0]));
    QVERIFY(pages[0].contains(QStringLiteral("Fornecedor: JOAO DA SILVA")));
    QVERIFY(pages[0].contains(QStringLiteral("1.234,50")));
    QVERIFY(pages[0].contains(QStringLiteral("R$ 1.253,25")));
    QVERIFY(pages[0].contains(QStringLiteral("PRECO UNITARIO")));
    QVERIFY(pages[1].contains(QStringLiteral("SEGUNDA FOLHA")));
    // Any run of blanks is accepted between fields. The row's values and bars must appear in
    // order, but the exact spacing of the extracted text is not checked.
    static const QRegularExpression deliveryRow(
        QStringLiteral("\\| 02/05/2024 +120 +\\| +1\\.234,50 +\\| +15 +\\| +18,75 +\\| +1\\.253,25 +\\|"));
    QVERIFY2(deliveryRow.match(pages[0]).hasMatch(), qPrintable(pages[0]));
}

void TestDotMatrix::charactersSitInTheirCells()
{
    // At 120 dots per inch a cell of 12 cpi x 6 lpi is 10 x 20 dots; the
    // page starts 6 mm from the left edge.
    const DotMatrixDocument d = sampleSheet();
    // At 120 dpi, 1020 by 1320 dots is 8.5 by 11 inches: 66 rows of 20 dots fill the height
    // exactly.
    QImage image(1020, 1320, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        d.paintPage(painter, 0, 120);
    }
    // 6 mm at 120 dpi is about 28.35 dots. Column 1 therefore starts at dot 28, and column 84 at
    // qRound(28.35 + 830) = 858.
    const double left = 6 / 25.4 * 120;
    auto inked = [&](int row, int column) {
        const int x0 = qRound(left + (column - 1) * 10), y0 = (row - 1) * 20;
        int dark = 0;
        // Only the inside of the cell is sampled, one dot in from each edge, so ink from a
        // neighbouring cell doesn't count. A single dark pixel marks the cell inked.
        for (int y = y0 + 1; y < y0 + 19; ++y) {
            for (int x = x0 + 1; x < x0 + 9; ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        }
        return dark > 0;
    };
    // The row of the first delivery: "|" at 1, 12, ..., 84, blanks between.
    QVERIFY(inked(8, 1));
    QVERIFY(!inked(8, 2));
    QVERIFY(inked(8, 3));  // 02/05/2024
    QVERIFY(inked(8, 12));
    // Columns 82 and 83 lie between the end of the 8-wide TOTAL field (74 to 81) and the bar at
    // 84.
    QVERIFY(!inked(8, 82));
    QVERIFY(!inked(8, 83));
    QVERIFY(inked(8, 84));
    QVERIFY(!inked(8, 85));
    QVERIFY(!inked(2, 40)); // an empty row
    // The rule fills its 83 columns and no more.
    QVERIFY(inked(7, 1));
    QVERIFY(inked(7, 83));
    QVERIFY(!inked(7, 84));
}

void TestDotMatrix::columnsHoldOnPaper()
{
    // 12 characters per inch: a column is 6 points, column 1 starts 6 mm
    // from the paper's edge; a letter lands on its column whether its run
    // starts at column 1 or at the letter itself, in every face
    DotMatrixDocument d;
    d.text(1, 1, QString(84, u'X'));
    d.text(2, 84, QStringLiteral("X"));
    // The 10 bold X's at columns 1 to 10 join the 74 plain ones from column 11 to make a single
    // word ending at column 84.
    d.text(3, 1, QString(10, u'X'), DotMatrixDocument::Bold);
    d.text(3, 11, QString(74, u'X'));
    d.text(4, 1, QString(40, u'X'), DotMatrixDocument::Bold | DotMatrixDocument::Italic);
    // Twenty expanded letters take two columns each, covering columns 1 to 40. The next row's text
    // from column 41 becomes a separate word.
    d.text(5, 1, QString(20, u'X'), DotMatrixDocument::Bold | DotMatrixDocument::Expanded);
    d.text(5, 41, QString(44, u'X'));
    const QString path = testsupport::scratchDir() + QStringLiteral("/colunas.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY(d.print(printer));
    const QList<testsupport::PalavraDoPdf> words = testsupport::palavrasDoPdf(path);
    QString seen;
    for (const auto &w : words)
        seen += QStringLiteral("%1 %2-%3; ").arg(w.texto).arg(w.x0).arg(w.x1);
    // the expanded letters and the ones after them are two words
    QVERIFY2(words.size() == 6, qPrintable(seen));
    // 6 mm in points is about 17.01. Column 41 therefore starts near 17.01 + 240 = 257.01, and
    // column 84 ends near 17.01 + 504 = 521.01.
    const double left = 6 / 25.4 * 72;
    // each word from its first column to the end of its last one
    const struct
    {
        int first, last;
    } columns[] = {{1, 84}, {84, 84}, {1, 84}, {1, 40}, {1, 40}, {41, 84}};
    for (int w = 0; w < 6; ++w) {
        // The tolerance is 0.3 points, one twentieth of a column.
        QVERIFY2(std::abs(words[w].x0 - (left + (columns[w].first - 1) * 6)) < 0.3, qPrintable(seen));
        QVERIFY2(std::abs(words[w].x1 - (left + columns[w].last * 6)) < 0.3, qPrintable(seen));
    }
}

void TestDotMatrix::paintedInTheCarriedFace()
{
    // the face resolves to the carried family, fixed-pitch, in every style
    QCOMPARE(reports::dotMatrixFontProblem(), QString());
    // and it is the only face a painted page holds (each style of it)
    const QString path = testsupport::scratchDir() + QStringLiteral("/faces.pdf");
    // writePdf returns true here after writing the sample to the scratch path.
    QVERIFY(sampleSheet().writePdf(path));
    QProcess pdffonts;
    pdffonts.start(QStringLiteral("pdffonts"), {path});
    // pdffonts is allowed up to 30 seconds; if it has not finished by then, the test fails.
    QVERIFY(pdffonts.waitForFinished(30000));
    const QStringList lines = QString::fromLocal8Bit(pdffonts.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() > 2, qPrintable(lines.join(u'\n')));
    // Each line after the heading lists one embedded font, and its first field, the font name,
    // must name the carried face.
    for (const QString &line : lines.mid(2)) // under the heading and its rule
        QVERIFY2(line.section(u' ', 0, 0).contains(QStringLiteral("DejaVuSansMono")), qPrintable(line));
    // the same pages as a printer paints them
    QVERIFY(sampleSheet().pdf().startsWith("%PDF"));
}

void TestDotMatrix::previewShowsThePages()
{
    DotMatrixDocument d = sampleSheet();
    d.newPage();
    d.text(2, 3, QStringLiteral("OUTRA"));
    // The preview opens on the first page.
    reports::DotMatrixPreview preview(d);
    preview.show();
    auto *text = preview.findChild<QPlainTextEdit *>(QStringLiteral("txtPagina"));
    auto *label = preview.findChild<QLabel *>(QStringLiteral("lbPagina"));
    auto *next = preview.findChild<QPushButton *>(QStringLiteral("btProxima"));
    auto *previous = preview.findChild<QPushButton *>(QStringLiteral("btAnterior"));
    QVERIFY(text && label && next && previous);
    QVERIFY(text->isReadOnly());
    QVERIFY(QFontInfo(text->font()).fixedPitch());
    QCOMPARE(QFontInfo(text->font()).family(), reports::dotMatrixFontFamily());
    // The text view shows all 66 rows of a page, blank ones included, unlike dump().
    QCOMPARE(text->document()->blockCount(), 66);
    QVERIFY(text->toPlainText().startsWith(SampleGrid));
    QCOMPARE(label->text(), QStringLiteral("Página 1 de 2"));
    QVERIFY(!previous->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    // shownPage counts from 0, while the label counts from 1.
    QCOMPARE(preview.shownPage(), 1);
    QCOMPARE(label->text(), QStringLiteral("Página 2 de 2"));
    // Page 2's row 1 is blank, and "OUTRA" sits after two blanks at column 3.
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("\n  OUTRA\n")));
    QVERIFY(!next->isEnabled());
    QVERIFY(previous->isEnabled());
    preview.close();

    // preview() shows it modally until it is closed.
    bool shown = false;
    // With a delay of 0, this runs once the event loop turns inside the modal dialog that
    // preview() opens. It checks that the dialog holds both pages, then clicks close so preview()
    // returns.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<reports::DotMatrixPreview *>(QApplication::activeModalWidget())) {
            shown = dialog->document().pageCount() == 2;
            dialog->findChild<QPushButton *>(QStringLiteral("btFechar"))->click();
        }
    });
    reports::preview(d);
    QVERIFY(shown);
}

void TestDotMatrix::previewSavesThePdf()
{
    // one document: a file, named by its caption, its folder remembered
    reports::setFolderStorePath(testsupport::scratchDir() + QStringLiteral("/pastas.ini"));
    const QString path = testsupport::scratchDir() + QStringLiteral("/salva/folha.pdf");
    QDir().mkpath(QFileInfo(path).absolutePath());
    reports::DotMatrixPreview preview(sampleSheet());
    preview.show();
    QString proposed;
    // This runs once the file dialog is open and modal. It records the file name the dialog
    // proposes, then chooses the target path.
    QTimer::singleShot(0, &preview, [&] {
        if (auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            proposed = files->selectedFiles().value(0);
            testsupport::escolheArquivo(files, path);
        }
    });
    preview.findChild<QPushButton *>(QStringLiteral("btSalvarPdf"))->click();
    // The proposed name is the caption plus ".pdf".
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("Folha individual.pdf"));
    const QString text = testsupport::textoDoPdf(path);
    QVERIFY2(text.contains(QStringLiteral("Fornecedor: JOAO DA SILVA")), qPrintable(text));
    // After saving, the folder of the saved file becomes the folder proposed next time.
    QCOMPARE(reports::proposedFolder(), QFileInfo(path).absolutePath());
    QVERIFY(preview.findChild<QLabel *>(QStringLiteral("lbSituacao"))->text().contains(path));
}

void TestDotMatrix::sampleInThePrintersTextMode()
{
    // The trailing newline of SampleGrid gives an empty last element, so grid[12] is the last
    // written row.
    const QStringList grid = SampleGrid.split(u'\n');
    const QByteArray expected =
        esc("^@^2^CB^M") // initialise, 1/6" lines, a page of 66 of them, 12 cpi
        + comComandos(grid[0], {{23, "^E^W1"}, {38, "^W0^F"}}) + "\r\n" // bold expanded
        + "\r\n"
        + comComandos(grid[2], {{36, "^E^4"}, {51, "^5^F"}}) + "\r\n" // bold italic
        + comComandos(grid[3], {{14, "^E"}, {27, "^F"}}) + "\r\n"
        + "\r\n"
        + grid[5].toLatin1() + "\r\n" + grid[6].toLatin1() + "\r\n" + grid[7].toLatin1() + "\r\n"
        + grid[8].toLatin1() + "\r\n" + grid[9].toLatin1() + "\r\n"
        // the blanks after a bold value stay bold until the next letter
        + comComandos(grid[10], {{25, "^E"}, {41, "^F"}, {71, "^E"}, {84, "^F"}}) + "\r\n"
        + grid[11].toLatin1() + "\r\n"
        + grid[12].toLatin1() + "\r\f"; // the last row, then the form feed
    QCOMPARE(sampleSheet().escP(), expected);
}

void TestDotMatrix::textModeRules_data()
{
    // Each row stores a function that builds its document, so every run of textModeRules gets a
    // fresh one.
    QTest::addColumn<std::function<DotMatrixDocument()>>("make");
    QTest::addColumn<QByteArray>("expected");
    using D = DotMatrixDocument;
    // These are the setup bytes of a default document; the last two rows change them with the
    // pitch and line spacing.
    const QByteArray start = esc("^@^2^CB^M");

    QTest::newRow("an expanded text keeps the letters that end by the last column")
        << std::function([] {
               D d(66, 20);
               // The expanded letters each take two columns: A takes 15 and 16, B 17 and 18, C 19
               // and 20. D would need 21 of 20 columns, so D to G are dropped.
               d.text(1, 15, QStringLiteral("ABCDEFG"), D::Expanded);
               return d;
           })
        << start + "              " + esc("^W1ABC^W0") + "\r\f";
    QTest::newRow("a letter under an expanded one is not printed; the next keeps its column")
        << std::function([] {
               D d;
               d.text(1, 1, QStringLiteral("AB"), D::Expanded);
               // "x" falls in column 3, under the second half of the expanded "B". Column 5 stays
               // blank, so "Z" keeps column 6.
               d.text(1, 3, QStringLiteral("x"));
               d.text(1, 6, QStringLiteral("Z"));
               return d;
           })
        << start + esc("^W1AB^W0") + " Z\r\f";
    QTest::newRow("control characters are blanks, other letters plain or ?")
        << std::function([] {
               D d;
               // In order, the escape and the tab become blanks, º prints as o, ½ as 1, € as ?,
               // and ñ as n.
               d.text(1, 1, QStringLiteral("A\x1b@\u00ba\u00bd\u20ac\u00f1\tB"));
               return d;
           })
        << start + "A @o1?n B\r\f";
    QTest::newRow("only what changes is switched")
        << std::function([] {
               D d;
               // Going from bold italic to plain italic at column 5 sends one switch. The blank at
               // column 6 keeps italic until "E" switches everything it needs.
               d.text(1, 1, QStringLiteral("AB C"), D::Bold | D::Italic);
               d.text(1, 5, QStringLiteral("D"), D::Italic);
               d.text(1, 7, QStringLiteral("E"), D::Bold | D::Expanded);
               return d;
           })
        << start + esc("^E^4AB C^FD ^5^E^W1E^W0^F") + "\r\f";
    QTest::newRow("rows up to the last written one, a form feed a page")
        << std::function([] {
               D d;
               // The first page ends after row 2, and the empty second page is a bare form feed.
               // On the third page "Y" at column 85 comes after 84 blanks.
               d.text(2, 2, QStringLiteral("X"));
               d.newPage();
               d.newPage();
               d.text(1, 85, QStringLiteral("Y"));
               return d;
           })
        << start + "\r\n X\r\f" + "\f" + QByteArray(84, ' ') + "Y\r\f";
    QTest::newRow("10 cpi at 1/8\", 70 lines")
        << std::function([] {
               // With 70 rows, 10 cpi and 8 lines an inch, the setup bytes differ from the default
               // start.
               D d(70, 80);
               d.setPitch(10);
               d.setLinesPerInch(8);
               d.text(1, 1, QStringLiteral("A"));
               return d;
           })
        << esc("^@^0^CF^P") + "A\r\f";
    QTest::newRow("15 cpi at 3 lines an inch")
        << std::function([] {
               // The page length follows as the byte 20, which is the document's row count.
               D d(20, 100);
               d.setPitch(15);
               d.setLinesPerInch(3);
               d.text(1, 1, QStringLiteral("A"));
               return d;
           })
        << esc("^@^3H^C") + char(20) + esc("^g") + "A\r\f";
}

void TestDotMatrix::textModeRules()
{
    QFETCH(std::function<DotMatrixDocument()>, make);
    QFETCH(QByteArray, expected);
    // escP returns the whole document's printer bytes, compared byte for byte with the row's
    // expectation.
    QCOMPARE(make().escP(), expected);
}

QTEST_MAIN(TestDotMatrix)
#include "test_dot_matrix.moc"
