// The printouts of the payment sheets through their windows: the milk
// slips cell by cell (no deliveries, good and acid on one day, a negative
// net, prices with a third decimal, more deliveries than a page holds),
// "Todos" one job per supplier with what a posted sheet settled, the milk's
// general list in the grid's order with the window's totals, the products
// slip in its preview and the products' general list; each general list
// once as a PDF read back.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "reports/document.h"
#include "reports/dotmatrix.h"
#include "reports/dotmatrixpreview.h"
#include "reports/previewdialog.h"
#include "suppliers/estrada_fichas.h"
#include "suppliers/estrada_janelas.h"
#include "suppliers/fichasfolha.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/frmmontafpgproduto.h"
#include "support/pdf.h"
#include "support/previa.h"
#include "support/testdb.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace estrada;
using reports::DotMatrixDocument;
using suppliers::FrmMontaFPG;
using suppliers::FrmMontaFPGproduto;
using testsupport::Ambiente;
using testsupport::Mensagens;

namespace {

const QString kEmpresa = QStringLiteral("LATICÍNIO SÃO JOÃO LTDA");
const QString kEmpresaNaFicha = QStringLiteral("LATICINIO SAO JOAO LTDA");

// The slips sent to the printer while it lives, in order.
struct Impressora
{
    QList<DotMatrixDocument> fichas;
    suppliers::RedirecionaFichas desvio{[this](const DotMatrixDocument &d) {
        fichas.append(d);
        return true;
    }};
};

// Rows `de` to `ate` of a page of the slip.
QStringList linhas(const DotMatrixDocument &d, int pagina, int de, int ate)
{
    QStringList l;
    for (int r = de; r <= ate; ++r)
        l << d.line(pagina, r);
    return l;
}

// The heading of a milk slip page.
void confereTopoLeite(const DotMatrixDocument &d, int pagina, const QString &nome)
{
    QCOMPARE(d.line(pagina, 1), em({{23, kEmpresaNaFicha}}));
    QCOMPARE(d.styleAt(pagina, 1, 23), DotMatrixDocument::Bold | DotMatrixDocument::Expanded);
    QCOMPARE(d.line(pagina, 3), em({{36, "COMPRA DE LEITE"}}));
    QCOMPARE(d.styleAt(pagina, 3, 36), DotMatrixDocument::Bold | DotMatrixDocument::Italic);
    QCOMPARE(d.line(pagina, 4), em({{2, "Fornecedor:"}, {14, nome}}));
    QCOMPARE(d.styleAt(pagina, 4, 14), DotMatrixDocument::Styles(DotMatrixDocument::Bold));
    QCOMPARE(d.line(pagina, 6), em({{2, "DT COMPRA "}, {13, "QNT. LT. BOM"}, {31, "VALOR"}, {43, "QNT. LT. ACIDO"},
                                    {63, "VALOR "}, {76, "TOTAL"}}));
    QCOMPARE(d.line(pagina, 7), QString(83, u'-'));
}

QStringList semCabecalho(const QString &dump)
{
    QStringList l = dump.split(u'\n', Qt::SkipEmptyParts);
    static const QRegularExpression topo("^cabeçalho: Data \\| \\d\\d/\\d\\d/\\d{4} \\| (.*) \\| Hora \\| "
                                         "\\d\\d:\\d\\d:\\d\\d$");
    for (QString &s : l) {
        const auto m = topo.match(s);
        if (m.hasMatch())
            s = "cabeçalho: " + m.captured(1);
    }
    return l;
}

} // namespace

class TestImpressaoFolha : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void milkSlips();
    void milkSlipsOfEveryLine();
    void milkGeneralList();
    void productsPrintouts();
};

void TestImpressaoFolha::milkSlips()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    prepara(c);
    empresa(amb, kEmpresa);
    // 60 deliveries: more than a page holds
    c.execute("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) VALUES (5, 'EDUARDO', 2.3, 0, "
              "'S')");
    for (int i = 0; i < 60; ++i)
        leite(c, 5, qPrintable(QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate)), 10, 0);
    c.transaction([&](db::Transaction &tx) { suppliers::criaFolha(tx, kFolha); });
    c.transaction([&](db::Transaction &tx) {
        // a price with a third decimal: each delivery's value rounded to the cent
        suppliers::corrigePreco(tx, {kFolha, chaveDaLinha(c, 1), suppliers::TipoLeite::Bom, db::Decimal(2155, 3)});
    });
    auto *w = abre<FrmMontaFPG>(amb, kFolha, false);
    QVERIFY(w);

    const struct
    {
        QString nome;
        int paginas;
        QStringList corpo;      // the delivery rows from row 8 of the last page
        QStringList fechamento; // the closing rows that follow
    } casos[] = {
        {"ANTONIO", 1,
         {entrega("01/03/26", "100,5", "216,58", "0", "0,00", "216,58"),
          entrega("10/03/26", "50", "107,75", "0", "0,00", "107,75"),
          entrega("10/03/26", "0", "0,00", "20", "20,00", "20,00")},
         fechamento("R$ 344,33", "R$ 40,00", "150,5", "20", "R$ 2,16", "R$ 1,00", "R$ 304,33")},
        // vouchers above the milk: the net with its minus
        {"BENEDITO", 1,
         {entrega("12/03/26", "10", "20,00", "0", "0,00", "20,00")},
         fechamento("R$ 20,00", "R$ 80,00", "10", "0", "R$ 2,00", "R$ 1,00", "-R$ 60,00")},
        // no deliveries: the closing rows from row 8
        {"CICERO", 1, {}, fechamento("R$ 0,00", "R$ 0,00", "0", "0", "R$ 2,00", "R$ 1,00", "R$ 0,00")},
        // 59 rows on the first page, the 60th and the closing rows on the second
        {"EDUARDO", 2,
         {entrega("01/03/26", "10", "20,00", "0", "0,00", "20,00")},
         fechamento("R$ 1.200,00", "R$ 0,00", "600", "0", "R$ 2,00", "R$ 1,00", "R$ 1.200,00")},
    };
    for (const auto &caso : casos) {
        vaiPara(w, caso.nome);
        Impressora impressora;
        w->Imprimir_Lista_Individual->trigger();
        QCOMPARE(impressora.fichas.size(), 1);
        const DotMatrixDocument &d = impressora.fichas[0];
        QCOMPARE(d.rows(), 66);
        QCOMPARE(d.columns(), 85);
        QCOMPARE(d.pageCount(), caso.paginas);
        const int ultima = caso.paginas - 1;
        for (int p = 0; p < caso.paginas; ++p)
            confereTopoLeite(d, p, caso.nome);
        const int b = 8 + static_cast<int>(caso.corpo.size());
        QCOMPARE(linhas(d, ultima, 8, b + 8), caso.corpo + caso.fechamento);
        QCOMPARE(d.pageText(ultima).count(u'\n') + 1, b + 8); // nothing after the contact line
        // values in bold, their labels not
        QCOMPARE(d.styleAt(ultima, b + 1, 35), DotMatrixDocument::Styles(DotMatrixDocument::Bold));
        QCOMPARE(d.styleAt(ultima, b + 6, 52), DotMatrixDocument::Styles(DotMatrixDocument::Bold));
        QCOMPARE(d.styleAt(ultima, b + 1, 7), DotMatrixDocument::Styles());
    }

    // the long slip: the first page full of deliveries down to row 66, no
    // closing rows there
    vaiPara(w, "EDUARDO");
    Impressora impressora;
    w->Imprimir_Lista_Individual->trigger();
    const DotMatrixDocument &d = impressora.fichas[0];
    QCOMPARE(d.line(0, 8), entrega("01/01/26", "10", "20,00", "0", "0,00", "20,00"));
    QCOMPARE(d.line(0, 66), entrega("28/02/26", "10", "20,00", "0", "0,00", "20,00"));
    QVERIFY(!d.dump().section("=== página 2 ===", 0, 0).contains("TOTAL CREDITO"));
    QCOMPARE(d.dump().count("TOTAL CREDITO"), 1);
    // the window stays on the line
    QCOMPARE(w->Q_Linhas->text("NOME"), QString("EDUARDO"));
}

void TestImpressaoFolha::milkSlipsOfEveryLine()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    empresa(amb, kEmpresa);
    c.execute("UPDATE CONFIGURACAO SET PRECO_LEITE = 2.00, PRECOLEITEACIDO = 1.00");
    const char *nomes[] = {"ANA", "BRUNO", "CARLA"};
    for (int i = 0; i < 3; ++i)
        c.execute("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) VALUES (:C, :N, 2.5, 0, 'S')",
                  {{"C", i + 1}, {"N", nomes[i]}});
    leite(c, 1, "2026-03-01", 10, 0);
    leite(c, 1, "2026-03-02", 11, 0);
    leite(c, 2, "2026-03-03", 12, 0);
    leite(c, 3, "2026-03-04", 0, 13);
    c.transaction([&](db::Transaction &tx) { suppliers::criaFolha(tx, kFolha); });
    c.transaction([&](db::Transaction &tx) {
        suppliers::montaFolha(tx, kFolha, true);
        suppliers::lancaLeite(tx, kFolha, kFolha);
    });
    // delivered before the sheet's date but typed after it was posted: not
    // what the sheet settled
    leite(c, 1, "2026-03-05", 99, 0);

    auto *w = abre<FrmMontaFPG>(amb, kFolha, false);
    QVERIFY(w && w->somenteLeitura());
    vaiPara(w, "BRUNO");
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/ficha.pdf");
    QList<DotMatrixDocument> fichas;
    suppliers::RedirecionaFichas emPdf([&](const DotMatrixDocument &d) {
        // the first job also on paper (a PDF file), the way it is printed
        if (fichas.isEmpty()) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            if (!d.print(printer))
                return false;
        }
        fichas.append(d);
        return true;
    });
    {
        // the count at the end
        Mensagens m;
        w->Imprimir_Lista_Individual_Todos->trigger();
        QCOMPARE(m.textos(), QStringList{suppliers::textoFichasEnviadas(3, {})});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(fichas.size(), 3);
    const QStringList corpos[] = {
        {entrega("01/03/26", "10", "25,00", "0", "0,00", "25,00"),
         entrega("02/03/26", "11", "27,50", "0", "0,00", "27,50")},
        {entrega("03/03/26", "12", "30,00", "0", "0,00", "30,00")},
        // acid milk at the sheet's acid price
        {entrega("04/03/26", "0", "0,00", "13", "13,00", "13,00")},
    };
    for (int i = 0; i < 3; ++i) {
        const DotMatrixDocument &d = fichas[i];
        confereTopoLeite(d, 0, nomes[i]);
        QCOMPARE(linhas(d, 0, 8, 7 + static_cast<int>(corpos[i].size())), corpos[i]);
        QCOMPARE(d.line(0, 8 + static_cast<int>(corpos[i].size())), regua({1, 41, 84}));
    }
    QCOMPARE(w->Q_Linhas->text("NOME"), QString("BRUNO"));

    const QString texto = testsupport::textoDoPdf(pdf);
    QCOMPARE(texto.count(u'\f'), 1);
    // expanded letters, twice as wide
    QVERIFY2(texto.contains(QRegularExpression("LATICINIO +SAO +JOAO +LTDA")), qPrintable(texto));
    for (const QString &parte : {QString("COMPRA DE LEITE"), QString("Fornecedor: ANA"),
                                 QString("R$ 52,50"), QString("PRECO UNITARIO"), kContato.trimmed()})
        QVERIFY2(texto.contains(parte), qPrintable(parte));
    // painted as laid out: the date in 8 columns, every bar standing
    static const QRegularExpression linha("\\| 02/03/26 +\\| +11 +\\| +27,50 +\\| +0 +\\| +0,00 +\\| +27,50 +\\|");
    QVERIFY2(linha.match(texto).hasMatch(), qPrintable(texto));

    // the printer refuses the second job: the user is told which and how
    // many went before it, the third is not sent
    {
        Mensagens m;
        int enviados = 0;
        suppliers::RedirecionaFichas recusa([&](const DotMatrixDocument &) { return ++enviados < 2; });
        w->Imprimir_Lista_Individual_Todos->trigger();
        QCOMPARE(enviados, 2);
        QCOMPARE(m.textos(), QStringList{suppliers::textoFichaNaoImpressa("BRUNO", {}, 1, 3)});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
    }

    // the general list of the next sheet shows that sheet's litres
    const auto dumpDe = [&](FrmMontaFPG *janela) {
        return testsupport::previaDe([&] { janela->Bt_Imprimir->click(); });
    };
    QVERIFY(dumpDe(w).contains("resumo: QUANT LT BOM............... | 33"));
    w->close();
    QTRY_VERIFY(!app::janela<FrmMontaFPG>());
    auto *proxima = criaFolha(amb, QDate(2026, 3, 31));
    QVERIFY(proxima);
    QCOMPARE(proxima->lb_TotalLtBom->text(), QString("99"));
    const QString dump = dumpDe(proxima);
    QVERIFY2(dump.contains("resumo: QUANT LT BOM............... | 99"), qPrintable(dump));
    QVERIFY(dump.contains("resumo: QUANT LT ACIDO........... | 0"));
}

void TestImpressaoFolha::milkGeneralList()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    prepara(c);
    empresa(amb, kEmpresa);
    c.transaction([&](db::Transaction &tx) { suppliers::criaFolha(tx, kFolha); });
    c.transaction([&](db::Transaction &tx) {
        suppliers::corrigePreco(tx, {kFolha, chaveDaLinha(c, 1), suppliers::TipoLeite::Bom, db::Decimal(2155, 3)});
    });
    auto *w = abre<FrmMontaFPG>(amb, kFolha, false);
    QVERIFY(w);
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/lista_geral.pdf");
    const QStringList l = semCabecalho(testsupport::previaDe([&] { w->Bt_Imprimir->click(); }, pdf));
    const QStringList esperado = {"=== página 1 ===",
                                  "cabeçalho: " + kEmpresa,
                                  "título: FOLHA DE PAGAMENTO FORNECEDORES",
                                  "título: Data Folha | 15/03/2026",
                                  "colunas: Fornecedor | Preço | Quant Lt Bom | Quant Lt Acido | Tot. Credito | "
                                  "Tot. Haver | Total a pagar",
                                  "detalhe: ANTONIO | 2,16 | 150,5 | 20 | 344,33 | 40,00 | 304,33",
                                  // a negative net without its minus, as on the screen
                                  "detalhe: BENEDITO | 2,00 | 10 | 0 | 20,00 | 80,00 | 60,00",
                                  "detalhe: CICERO | 2,00 | 0 | 0 | 0,00 | 0,00 | 0,00",
                                  "detalhe: DORIVAL | 2,00 | 80 | 0 | 160,00 | 15,00 | 145,00",
                                  "resumo: TOTAL CREDITO............. | R$ 524,33",
                                  "resumo: TOTAL HAVER................. | R$ 135,00",
                                  "resumo: LIQUIDO.............................. | R$ 389,33",
                                  "resumo: QUANT LT BOM............... | 240,5",
                                  "resumo: QUANT LT ACIDO........... | 20"};
    QCOMPARE(l, esperado);
    QCOMPARE(folha(c).section(u' ', 0, 2), QString("524.33 135.00 389.33"));
    QCOMPARE(w->lb_TotalLtBom->text(), QString("240,5"));

    const QString texto = testsupport::textoDoPdf(pdf);
    QCOMPARE(texto.count(u'\f'), 1);
    for (const QString &parte : {kEmpresa, QString("FOLHA DE PAGAMENTO FORNECEDORES"), QString("BENEDITO"),
                                 QString("344,33"), QString("R$ 389,33"), QString("240,5")})
        QVERIFY2(texto.contains(parte), qPrintable(parte));

    // in the order the grid shows, once sorted by a column title
    Q_EMIT w->Grid_Fornecedores->tituloClicado("QUANTLTBOM");
    QStringList ordem;
    for (const QString &s : semCabecalho(testsupport::previaDe([&] { w->Imprimir_Lista_Geral->trigger(); }))) {
        if (s.startsWith("detalhe: "))
            ordem << s.section(" | ", 0, 0).mid(9);
    }
    QCOMPARE(ordem, QStringList({"CICERO", "BENEDITO", "DORIVAL", "ANTONIO"}));
}

void TestImpressaoFolha::productsPrintouts()
{
    Ambiente amb(false);
    db::Connection &c = amb.conexao();
    prepara(c);
    empresa(amb, kEmpresa);
    compra(c, 4, "2026-03-12", 24.5);
    c.transaction([&](db::Transaction &tx) { suppliers::criaFolha(tx, kFolha); });
    // DORIVAL's voucher left out of the milk, then deducted from the products
    c.execute("UPDATE ADIANTAMENTO SET ACAO = 'N' WHERE CD_FORNECEDOR = 4");
    c.transaction([&](db::Transaction &tx) {
        suppliers::montaFolha(tx, kFolha, true);
        suppliers::lancaLeite(tx, kFolha, kFolha);
    });
    const int vale = c.execute("SELECT CD_ADIANTAMENTO FROM ADIANTAMENTO WHERE CD_FORNECEDOR = 4")
                         .value("CD_ADIANTAMENTO")
                         .toInt();
    c.transaction([&](db::Transaction &tx) {
        suppliers::marcaVale(tx, suppliers::LadoFolha::Produtos, kFolha, chaveDaLinha(c, 4), vale, true);
    });
    QCOMPARE(linha(c, "DORIVAL").section(" | ", 1), QString("P60.00 H15.00 L45.00"));

    auto *w = abre<FrmMontaFPGproduto>(amb, kFolha, true);
    QVERIFY(w);
    vaiPara(w, "DORIVAL");
    DotMatrixDocument ficha;
    testsupport::quandoAbrir<reports::DotMatrixPreview>([&](reports::DotMatrixPreview *p) {
        ficha = p->document();
        p->reject();
    });
    w->Imprimir_Lista_Individual->trigger();
    QCOMPARE(ficha.pageCount(), 1);
    // printed from the preview on the slips' printer, which the preview can
    // also choose
    {
        Impressora impressora;
        bool escolhe = false;
        testsupport::quandoAbrir<reports::DotMatrixPreview>([&](reports::DotMatrixPreview *p) {
            escolhe = p->findChild<QPushButton *>("btImpressora") != nullptr;
            p->findChild<QPushButton *>("btImprimir")->click();
            p->reject();
        });
        w->Imprimir_Lista_Individual->trigger();
        QVERIFY(escolhe);
        QCOMPARE(impressora.fichas.size(), 1);
        QCOMPARE(impressora.fichas[0].pageText(0), ficha.pageText(0));
    }
    QCOMPARE(linhas(ficha, 0, 1, 16),
             QStringList({em({{23, kEmpresaNaFicha}}), "", em({{36, "COMPRA DE PRODUTOS"}}),
                          em({{2, "Fornecedor:"}, {14, "DORIVAL"}}), "", QString(83, u'-'), "",
                          em({{2, "DT ENTRADA "}, {16, "PRODUTO"}, {33, "QNT (UN)"}, {45, "TOTAL KG"},
                              {60, "VALOR KG "}, {72, "VALOR TOTAL"}}),
                          QString(83, u'-'),
                          compraNaFicha("09/03/26", "QUEIJO", "2", "4,00", "8,88", "35,50"),
                          compraNaFicha("12/03/26", "QUEIJO", "2", "4,00", "6,13", "24,50"),
                          regua({1, 42, 84}),
                          em({{1, "|"}, {42, "|"}, {84, "|"}, {7, "TOTAL CREDITO "}, {25, reais("R$ 60,00")},
                              {52, "TOTAL HAVER "}, {67, reais("R$ 15,00")}}),
                          QString(83, u'-'), em({{1, "|"}, {84, "|"}, {33, "LIQUIDO "}, {42, reais("R$ 45,00")}}),
                          QString(83, u'-')}));
    QCOMPARE(ficha.line(0, 17), kContato);
    QCOMPARE(ficha.pageText(0).count(u'\n') + 1, 17);
    QCOMPARE(ficha.styleAt(0, 13, 35), DotMatrixDocument::Styles(DotMatrixDocument::Bold));

    // a long product name stops at its column's bar
    c.execute("UPDATE PRODUTO SET NOME = 'QUEIJO MINAS FRESCAL 500 G ML' WHERE CD_PRODUTO = 2");
    // (the slip reads the purchases again, with their names)
    testsupport::quandoAbrir<reports::DotMatrixPreview>([&](reports::DotMatrixPreview *p) {
        ficha = p->document();
        p->reject();
    });
    w->Imprimir_Lista_Individual->trigger();
    QCOMPARE(ficha.line(0, 10), compraNaFicha("09/03/26", "QUEIJO MINAS FRESCA", "2", "4,00", "8,88", "35,50"));

    // the general list: its total to pay is the sheet's
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/produtos.pdf");
    const QStringList l = semCabecalho(testsupport::previaDe([&] { w->Bt_Imprimir->click(); }, pdf));
    QCOMPARE(l, QStringList({"=== página 1 ===", "cabeçalho: " + kEmpresa, "título: FOLHA DE PAGAMENTO PRODUTOS",
                             "título: Data Folha | 15/03/2026",
                             "colunas: Fornecedor | Total Haver | Total Credito | Total a Pagar",
                             "detalhe: CICERO | R$ 0,00 | R$ 60,00 | R$ 60,00",
                             "detalhe: DORIVAL | R$ 15,00 | R$ 60,00 | R$ 45,00",
                             "resumo: TOTAL A PAGAR.............. | R$ 105,00"}));
    QCOMPARE(folha(c).section(u' ', 5, 5), QString("105.00"));
    const QString texto = testsupport::textoDoPdf(pdf);
    for (const QString &parte : {kEmpresa, QString("FOLHA DE PAGAMENTO PRODUTOS"), QString("DORIVAL"),
                                 QString("R$ 105,00")})
        QVERIFY2(texto.contains(parte), qPrintable(parte));
}

QTEST_MAIN(TestImpressaoFolha)
#include "test_impressao_folha.moc"
