// Times the printouts of the payment sheets and the milk intake report,
// through their windows, each beside floors measured in the same run:
//   - "Imprimir Lista Individual (Todos)" of a month's sheet of 300
//     suppliers x 30 deliveries, every slip painted to a PDF file of its
//     own (one job per supplier); floors: the bare SELECT of the sheet's
//     deliveries, 300 PDF files each holding one page of a generic text in
//     three faces, and 300 PDF files each holding the text of a supplier's
//     own slip in the faces it uses, each row once for each face it holds,
//     both drawn a line at a time (what writing the files costs at least:
//     most of it is embedding the glyphs of every face in every file, so
//     the slips' own texts are the floor); the goal: within 1,3 x the
//     slips' floor. Then the same in the
//     printer's text mode, each slip's ESC/P bytes written to a file, beside
//     the reading floor;
//   - the general list of a 1,000-line sheet, from "IMPRIMIR" until the
//     print preview is open and the first page drawn; floor: the bare
//     SELECT of the lines;
//   - the milk intake report over a year (300 suppliers x 365 days):
//     "&Localizar", then the report made from what the window shows, laid
//     out and its first page drawn; floor: the bare SELECT of its rows. The
//     print preview itself, from "Imprimir" until its first page is drawn,
//     is timed apart.
//
//   bench_impressao_folha            300 suppliers x 365 days, 1,000-line sheet
//   bench_impressao_folha S D L      S suppliers x D days, an L-line sheet
//
// The databases are real ones in a temporary folder (without forced writes:
// nothing measured here writes); the windows run on the offscreen platform.
// Figures: min / median / max in milliseconds, and the median's ratio to
// the floor's median.

#include "app/campos.h"
#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/janela.h"
#include "db/dataset.h"
#include "db/schema.h"
#include "folha_dados.h"
#include "previa.h"
#include "programa.h"
#include "reports/document.h"
#include "reports/dotmatrix.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "suppliers/fichasfolha.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/frmmontafpg.h"
#include "suppliers/frmrelentradaproducao.h"
#include "suppliers/relentradaleite.h"
#include "support/gui.h"
#include "support/medida.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using testsupport::Figures;
using testsupport::figures;
using testsupport::confere;
using testsupport::milliseconds;

namespace {

constexpr int kRodadas = 7;

Figures vezes(int n, const std::function<void()> &trabalho)
{
    std::vector<double> t;
    for (int i = 0; i < n; ++i)
        t.push_back(milliseconds(trabalho));
    return figures(t);
}

void linha(const char *oque, const Figures &f, const Figures *piso = nullptr, const char *nomePiso = "")
{
    std::printf("  %-58s %9.1f %9.1f %9.1f ms", oque, f.min, f.median, f.max);
    if (piso)
        std::printf("  %6.2f x %s", f.median / piso->median, nomePiso);
    std::printf("\n");
}

void meta(const Figures &f)
{
    std::printf("  meta 2 s (mediana): %s\n", f.median < 2000 ? "OK" : "EXCEDIDA");
}

QString criaBanco(const QString &pasta, const QString &nome, int fornecedores, int dias, const QDate &primeiro)
{
    const QString banco = QDir(pasta).filePath(nome);
    auto c = db::schema::createDatabase(banco, false, false);
    c->executeImmediate("INSERT INTO EMPRESA (CDEMPRESA, RAZAOSOCIAL) VALUES (1, 'LATICINIO DE TESTE LTDA')");
    bench::preencheLaticinio(*c, fornecedores, dias, primeiro);
    return banco;
}

// The milk sheet window on a new sheet of the date.
suppliers::FrmMontaFPG *folha(db::Connection &c, const QDate &data)
{
    c.transaction([&](db::Transaction &tx) { suppliers::criaFolha(tx, data); });
    app::DataFolhaAtual = data;
    app::FolhaJaLancada = false;
    return app::abreJanela<suppliers::FrmMontaFPG>();
}

// The first page of a laid-out report drawn as the preview draws it; the
// pages counted.
int primeiraPagina(const reports::Document &d)
{
    QImage pagina(816, 1056, QImage::Format_RGB32); // Letter at 96 dpi
    pagina.fill(Qt::white);
    QPainter p(&pagina);
    d.paintPage(p, 0, 96 / 25.4);
    return d.pageCount();
}

// Runs the click, waits for the print preview, and takes the time when the
// preview has drawn its first page; the pages counted.
double atePrimeiraPagina(const std::function<void()> &clique, int &paginas)
{
    QElapsedTimer relogio;
    double ms = -1;
    relogio.start();
    bench::primeiraPaginaDaPrevia(clique, [&](reports::PreviewDialog *d) {
        ms = static_cast<double>(relogio.nsecsElapsed()) / 1e6;
        paginas = d->document().pageCount();
    });
    return ms;
}

// --- the slips of every line ------------------------------------------------

constexpr int kNegrito = 1, kItalico = 2;

// A line of a floor's page: its row, the column it starts at, its face.
struct LinhaDoPiso
{
    int linha;
    int coluna;
    int faces;
    QString texto;
};

// A slip's first page a line at a time: each row once for each face it
// holds, from that face's first letter, the other faces' letters blank.
std::vector<LinhaDoPiso> linhasDoPiso(const reports::DotMatrixDocument &d)
{
    using S = reports::DotMatrixDocument;
    std::vector<LinhaDoPiso> linhas;
    for (int r = 1; r <= d.rows(); ++r) {
        LinhaDoPiso porFace[4];
        for (int c = 1; c <= d.columns(); ++c) {
            const QChar ch = d.charAt(0, r, c);
            if (ch == u' ')
                continue;
            const S::Styles e = d.styleAt(0, r, c);
            LinhaDoPiso &l = porFace[(e.testFlag(S::Bold) ? kNegrito : 0) | (e.testFlag(S::Italic) ? kItalico : 0)];
            if (l.texto.isEmpty())
                l.coluna = c;
            l.texto = l.texto.leftJustified(c - l.coluna) + ch;
        }
        for (int f = 0; f < 4; ++f) {
            if (!porFace[f].texto.isEmpty())
                linhas.push_back({r, porFace[f].coluna, f, porFace[f].texto});
        }
    }
    return linhas;
}

void escrevePiso(const QString &arquivo, const std::vector<LinhaDoPiso> &linhas)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(arquivo);
    QPainter pintor(&printer);
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPointSizeF(10);
    const double linhaPx = printer.logicalDpiY() / 6.0, colunaPx = printer.logicalDpiX() / 12.0;
    for (const LinhaDoPiso &l : linhas) {
        fonte.setBold(l.faces & kNegrito);
        fonte.setItalic(l.faces & kItalico);
        pintor.setFont(fonte);
        pintor.drawText(QPointF(50 + (l.coluna - 1) * colunaPx, l.linha * linhaPx), l.texto);
    }
}

void fichas(const QString &banco, const QString &saida, int fornecedores, int dias, const QDate &data)
{
    auto p = bench::programa(banco);
    db::Connection &c = *p->DB_Corvena;
    suppliers::FrmMontaFPG *w = folha(c, data);
    std::printf("\n  \"Imprimir Lista Individual (Todos)\": %d fichas de %d entregas, cada uma num PDF, %d vezes:\n",
                fornecedores, dias, kRodadas);

    const db::Params pData = {{"D", data}};
    const Figures leitura = vezes(kRodadas, [&] {
        c.execute("SELECT * FROM ENTRADA_PRODUTO WHERE CD_PRODUTO = 1 AND PAGO = 'N' AND DTENTRADA <= :D", pData);
    });

    // the floors: PDF files, one per supplier, drawn a line at a time with
    // nothing a slip's layout adds. First one page of a generic text, 45
    // lines (the company's name, the title and the rest); then each
    // supplier's own slip, each row once for each face it holds (the glyphs
    // of every face are what a PDF embeds, and they cost most of a file)
    std::vector<std::vector<LinhaDoPiso>> generico(fornecedores);
    for (int i = 0; i < 45; ++i) {
        const QString texto =
            QStringLiteral("| 01/01/2026   %1     |    125,50    |      0        |       0,00 |     125,50 |").arg(i);
        for (auto &f : generico)
            f.push_back({i + 1, 1, i == 0 ? kNegrito : i == 1 ? kNegrito | kItalico : 0, texto});
    }
    std::vector<std::vector<LinhaDoPiso>> proprio;
    {
        suppliers::RedirecionaFichas guarda([&](const reports::DotMatrixDocument &d) {
            proprio.push_back(linhasDoPiso(d));
            return true;
        });
        testsupport::Mensagens ok;
        w->Imprimir_Lista_Individual_Todos->trigger();
    }
    confere(static_cast<int>(proprio.size()) == fornecedores, "as fichas do piso não conferem");
    int arquivo = 0;
    auto piso = [&](const std::vector<std::vector<LinhaDoPiso>> &paginas) {
        return vezes(kRodadas, [&] {
            for (const auto &pagina : paginas)
                escrevePiso(QDir(saida).filePath(QStringLiteral("piso%1.pdf").arg(arquivo++ % 400)), pagina);
        });
    };
    const Figures escritaGenerica = piso(generico);
    const Figures escrita = piso(proprio);

    // "Todos" as the window runs it (the count it shows at the end
    // answered), each slip going to a destination of the benchmark's own
    testsupport::Mensagens mensagens;
    int jobs = 0;
    bool certas = true;
    auto todos = [&](const suppliers::DestinoFichas &destino) {
        suppliers::RedirecionaFichas desvio(destino);
        return vezes(kRodadas, [&] {
            w->Imprimir_Lista_Individual_Todos->trigger();
            QApplication::processEvents();
        });
    };
    // painted, a PDF file each
    const Figures pintadas = todos([&](const reports::DotMatrixDocument &d) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(saida).filePath(QStringLiteral("ficha%1.pdf").arg(jobs++ % 400)));
        certas = certas && d.line(0, 8 + dias).startsWith(QStringLiteral("|---"));
        return d.print(printer);
    });
    confere(jobs == kRodadas * fornecedores && certas, "as fichas não conferem");
    // in the printer's text mode, the bytes of a raw job each in a file
    jobs = 0;
    qint64 bytes = 0;
    const Figures emTexto = todos([&](const reports::DotMatrixDocument &d) {
        QFile f(QDir(saida).filePath(QStringLiteral("ficha%1.prn").arg(jobs++ % 400)));
        const QByteArray escP = d.escP();
        bytes += escP.size();
        return f.open(QIODevice::WriteOnly) && f.write(escP) == escP.size();
    });
    confere(jobs == kRodadas * fornecedores && mensagens.quantas() == 2 * kRodadas, "as fichas em texto não conferem");

    linha("piso: as entregas da folha lidas", leitura);
    linha("piso: os PDFs de um texto genérico, 45 linhas em 3 faces", escritaGenerica);
    linha("piso: os PDFs do texto de cada ficha, nas suas faces", escrita);
    linha("Todos desenhadas, até o último PDF escrito", pintadas, &escrita, "o piso das fichas");
    std::printf("  %-58s %39.2f x o piso do texto genérico\n", "", pintadas.median / escritaGenerica.median);
    std::printf("  %-58s %39.2f x a soma dos pisos das fichas\n", "",
                pintadas.median / (escrita.median + leitura.median));
    std::printf("  meta 1,3 x o piso das fichas (mediana): %s\n",
                pintadas.median <= 1.3 * escrita.median ? "OK" : "EXCEDIDA");
    linha(qPrintable(QStringLiteral("Todos no modo texto (ESC/P, %1 KB por rodada)")
                         .arg(bytes / kRodadas / 1024)),
          emTexto, &leitura, "a leitura");
    bench::fecha(w);
}

// --- the general list ---------------------------------------------------------

void listaGeral(const QString &banco, int linhas, const QDate &data)
{
    auto p = bench::programa(banco);
    db::Connection &c = *p->DB_Corvena;
    suppliers::FrmMontaFPG *w = folha(c, data);
    confere(w->Q_Linhas->recordCount() == linhas, "a folha não tem as linhas");
    std::printf("\n  lista geral de uma folha de %d linhas, de \"IMPRIMIR\" à primeira página, %d vezes:\n", linhas,
                kRodadas);
    const Figures piso = vezes(kRodadas, [&] {
        c.execute("SELECT * FROM PAGAMENTO_FORNECEDOR WHERE DATAFOLHA = :D ORDER BY NOME", {{"D", data}});
    });
    std::vector<double> t;
    int paginas = 0;
    for (int r = 0; r < kRodadas; ++r)
        t.push_back(atePrimeiraPagina([&] { w->Bt_Imprimir->click(); }, paginas));
    confere(paginas > 1 && t.back() > 0, "a lista geral não abriu");
    const Figures f = figures(t);
    linha("piso: as linhas da folha lidas", piso);
    linha(qPrintable(QStringLiteral("lista geral (%1 páginas)").arg(paginas)), f, &piso, "o piso");
    meta(f);
    bench::fecha(w);
}

// --- the milk intake report -----------------------------------------------------

void relatorio(const QString &banco, const QDate &inicio, const QDate &fim)
{
    auto p = bench::programa(banco);
    db::Connection &c = *p->DB_Corvena;
    auto *w = app::abreJanela<suppliers::FrmRelEntradaProducao>();
    w->Edit_DataInicial->setData(inicio);
    w->Edit_DataFinal->setData(fim);
    std::printf("\n  relatório de entrada de leite de %s a %s, de \"&Localizar\" à primeira página, %d vezes:\n",
                qPrintable(inicio.toString("dd/MM/yyyy")), qPrintable(fim.toString("dd/MM/yyyy")), kRodadas);
    const suppliers::FiltroEntradaLeite filtro{inicio, fim, {}, false};
    int lidas = 0;
    const Figures piso =
        vezes(kRodadas, [&] { lidas = c.execute(suppliers::sqlEntradaLeite(false), filtro.parametros()).rowCount(); });
    // the search; the report made from what the window shows, laid out and
    // its first page drawn (what the preview shows first); and the print
    // preview itself, up to its first page drawn
    std::vector<double> busca, paginacao, total, previa;
    int paginas = 0;
    for (int r = 0; r < kRodadas; ++r) {
        busca.push_back(milliseconds([&] { w->Localizar->click(); }));
        paginacao.push_back(milliseconds([&] {
            reports::PageReport relatorio;
            suppliers::montaRelatorioEntradaLeite(relatorio, *w->impressao(), p->razaoSocial());
            paginas = primeiraPagina(relatorio.layout());
        }));
        total.push_back(busca.back() + paginacao.back());
    }
    for (int r = 0; r < 3; ++r)
        previa.push_back(atePrimeiraPagina([&] { w->Imprimir->click(); }, paginas));
    confere(w->Q_Entrada->recordCount() == lidas && paginas > 1 && previa.back() > 0, "o relatório não conferiu");
    const Figures f = figures(total);
    linha(qPrintable(QStringLiteral("piso: as %1 linhas lidas").arg(lidas)), piso);
    linha(qPrintable(QStringLiteral("busca e primeira página (%1 páginas)").arg(paginas)), f, &piso, "o piso");
    linha("  a busca da janela", figures(busca), &piso, "o piso");
    linha("  o relatório paginado e a primeira página desenhada", figures(paginacao), &piso, "o piso");
    linha("  a prévia de impressão aberta (3 vezes)", figures(previa), &piso, "o piso");
    meta(f);
    bench::fecha(w);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    const QStringList args = aplicacao.arguments();
    const int fornecedores = args.size() >= 4 ? args[1].toInt() : 300;
    const int dias = args.size() >= 4 ? args[2].toInt() : 365;
    const int linhas = args.size() >= 4 ? args[3].toInt() : 1000;
    constexpr int kDiasDaFolha = 30;

    try {
        QTemporaryDir pasta;
        const QDate primeiro(2025, 1, 1);
        const QDate dataFolha = primeiro.addDays(kDiasDaFolha - 1);
        const QString ano = criaBanco(pasta.path(), "ano.fdb", fornecedores, dias, primeiro);
        const QString grande = criaBanco(pasta.path(), "folha.fdb", linhas, kDiasDaFolha, primeiro);
        std::printf("%d fornecedores x %d dias; folha do mês de %s; folha de %d linhas; bancos sem forced writes\n",
                    fornecedores, dias, qPrintable(dataFolha.toString("dd/MM/yyyy")), linhas);
        QDir(pasta.path()).mkdir("pdf");
        fichas(ano, pasta.filePath("pdf"), fornecedores, kDiasDaFolha, dataFolha);
        listaGeral(grande, linhas, dataFolha);
        relatorio(ano, primeiro, primeiro.addDays(dias - 1));
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    if (testsupport::falhas())
        std::printf("  ERRO: %d resultados não conferem\n", testsupport::falhas());
    return testsupport::falhas() ? 1 : 0;
}
