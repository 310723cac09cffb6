// The reports of a year of the dairy (bench/ano.h: 300 suppliers x 365
// days of milk, 10,000 customers, 33,334 sales with 100,000 lines), each
// through its window, its print preview and its PDF:
//   - "Imprimir" until the preview has drawn its first page; floor: one
//     laid-out page drawn into an image (what showing a page costs at
//     least). Goal: under 0,5 s whatever the length of the report.
//   - "Salvar PDF" of the whole report; floor: the same texts, in the same
//     fonts at the same places, written as a plain PDF (no rules, nothing
//     else). Goal: within 1,5x the floor.
//   - the peak of the program's memory while the PDF is written (the
//     engine and the window's rows included, measured before too). Goal:
//     under 200 MB.
//   - for the milk report, "Localizar" of the year until its first rows and
//     totals are painted; floor: the first screen of its SELECT and its
//     totals from the database. Goal: under 0,5 s.
// The reports: "Relatório de Entrada de Leite" of the year, "Relatório de
// Clientes" (TODOS), "Consulta de Vendas" of the year (every method) and
// "Relatório de Vendas" per day of the year.
//
//   bench_relatorios_do_ano [runs] [report]
//     runs: 5 by default (the PDFs: 3); report: only this one ("leite",
//     "clientes", "consulta" or "vendas")
//
// Each report runs in a program of its own over the same database, so that
// the memory measured is what that report takes.
//
// The windows run on the offscreen platform; the database is a real one
// in a temporary folder.

#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "ano.h"
#include "db/dataset.h"
#include "db/schema.h"
#include "previa.h"
#include "programa.h"
#include "reports/pages.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "sales/frmconsultavendas.h"
#include "sales/frmrelcliente.h"
#include "sales/frmrelvendas.h"
#include "suppliers/frmrelentradaproducao.h"
#include "suppliers/relentradaleite.h"
#include "support/gui.h"
#include "support/medida.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using testsupport::Figures;
using testsupport::figures;
using testsupport::confere;
using testsupport::milliseconds;

namespace {

// The program's resident memory now and at its peak since the last reset,
// in MB (Linux).
double memoria(const char *campo)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : status.readAll().split('\n')) {
        if (l.startsWith(campo))
            return l.mid(static_cast<int>(qstrlen(campo))).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

void zeraPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The texts of a report's pages, as a plain PDF would write them.
struct Texto
{
    QPointF ponto; // mm, the baseline's left end
    int fonte;
    QString texto;
};
struct Textos
{
    std::vector<QFont> fontes;
    std::vector<std::vector<Texto>> paginas;
};

Textos textos(reports::Pages &pages)
{
    Textos t;
    std::vector<reports::ResolvedFont> conhecidas;
    pages.eachPage(0, 1 << 30, [&](int, const reports::Page &page) {
        std::vector<Texto> linhas;
        for (const reports::Item &i : page.items) {
            if (i.kind != reports::Element::Kind::Text || i.text.isEmpty())
                continue;
            int f = 0;
            while (f < static_cast<int>(conhecidas.size())
                   && !(conhecidas[f].family == i.font.family && conhecidas[f].size == i.font.size
                        && conhecidas[f].bold == i.font.bold))
                ++f;
            if (f == static_cast<int>(conhecidas.size())) {
                conhecidas.push_back(i.font);
                QFont fonte(i.font.family);
                fonte.setPointSizeF(i.font.size);
                fonte.setBold(i.font.bold);
                t.fontes.push_back(fonte);
            }
            linhas.push_back({QPointF(i.rect.left(), i.rect.center().y()), f, i.text});
        }
        t.paginas.push_back(std::move(linhas));
    });
    return t;
}

// The floor of a PDF: the texts alone, a font set only when it changes.
void pdfDosTextos(const Textos &t, const QString &caminho, reports::Paper papel)
{
    QPdfWriter w(caminho);
    w.setResolution(600);
    w.setPageLayout(QPageLayout(QPageSize(papel == reports::Paper::A4 ? QPageSize::A4 : QPageSize::Letter),
                                QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p(&w);
    const double dpm = w.logicalDpiX() / 25.4;
    for (size_t pg = 0; pg < t.paginas.size(); ++pg) {
        if (pg > 0)
            w.newPage();
        int atual = -1;
        for (const Texto &x : t.paginas[pg]) {
            if (x.fonte != atual) {
                p.setFont(t.fontes[x.fonte]);
                atual = x.fonte;
            }
            p.drawText(QPointF(x.ponto.x() * dpm, x.ponto.y() * dpm), x.texto);
        }
    }
}

// One report: the click that opens its preview, timed up to the first page
// drawn; then, in one more preview, the PDF of every page.
void mede(const char *nome, int rodadas, const QString &pasta, const std::function<void()> &imprimir)
{
    std::vector<double> primeira;
    int paginas = 0;
    bool contadas = false;
    for (int i = 0; i < rodadas; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        double ms = -1;
        bench::primeiraPaginaDaPrevia(imprimir, [&](reports::PreviewDialog *d) {
            ms = static_cast<double>(relogio.nsecsElapsed()) / 1e6;
            paginas = d->pageCount();
            contadas = d->pagesComplete();
        });
        confere(ms >= 0, "a prévia não abriu");
        primeira.push_back(ms);
    }

    Figures pisoPagina{}, pdf{}, pisoPdf{};
    double antes = 0, pico = 0;
    int total = 0;
    bench::primeiraPaginaDaPrevia(imprimir, [&](reports::PreviewDialog *d) {
        reports::Pages &pages = d->pages();
        // the floor of the first page: the page laid out, drawn again
        QImage imagem(816, 1056, QImage::Format_RGB32);
        const reports::Page pagina = pages.page(0);
        pisoPagina = testsupport::time(rodadas, [&] { imagem.fill(Qt::white); }, [&] {
            QPainter p(&imagem);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            reports::paintPage(p, pagina, 96 / 25.4);
        });
        pages.countAll();
        total = pages.pageCount();
        // the PDF, and the memory it takes
        antes = memoria("VmRSS:");
        zeraPico();
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("relatorio.pdf"));
        pdf = testsupport::time(3, {}, [&] { confere(d->saveAsPdf(arquivo), "o PDF não foi escrito"); });
        pico = memoria("VmHWM:");
        // the floor: the same texts as a plain PDF
        const Textos t = textos(pages);
        const QString plano = QDir(pasta).filePath(QStringLiteral("piso.pdf"));
        pisoPdf = testsupport::time(3, {}, [&] { pdfDosTextos(t, plano, pages.paper()); });
    });

    const Figures f = figures(primeira);
    std::printf("\n%s: %d pages (%s counted when the first page was drawn)\n", nome, total,
                contadas ? "all" : qPrintable(QString::number(paginas)));
    testsupport::print("floor: the first page drawn into an image", pisoPagina, pisoPagina);
    testsupport::print("\"Imprimir\" until the first page is drawn", f, pisoPagina,
                       f.median < 500 ? "goal < 500 ms: OK" : "goal < 500 ms: MISSED");
    testsupport::print("floor: the same texts written as a plain PDF", pisoPdf, pisoPdf);
    testsupport::print("\"Salvar PDF\", every page", pdf, pisoPdf,
                       pdf.median <= 1.5 * pisoPdf.median ? "goal <= 1,5x: OK" : "goal <= 1,5x: MISSED");
    std::printf("  %-58s %9.0f MB before, peak %.0f MB while writing (goal < 200 MB: %s)\n", "memory of the program",
                antes, pico, pico < 200 ? "OK" : "MISSED");
}

// "Localizar" until the window is painted with the first rows of its list
// and its totals; floor: what the database must give before that, the
// first screen of the list's SELECT read through a cursor and the totals
// of all its rows asked in the same snapshot.
void localizar(int rodadas, QWidget *w, QAbstractButton *localizar, const db::Dataset *lista, const QString &sql,
               const QString &totais, const db::Params &params)
{
    std::vector<double> tela, primeiras;
    db::Connection &c = *lista->connection();
    for (int i = 0; i < rodadas; ++i) {
        primeiras.push_back(milliseconds([&] {
            QVector<QVector<QVariant>> linhas;
            const auto cursor = c.openCursor(sql, params);
            cursor->execute(totais, params);
            cursor->fetch(db::Dataset::kFirstRows, linhas);
        }));
        tela.push_back(milliseconds([&] {
            localizar->click();
            w->repaint();
            QApplication::processEvents();
        }));
        confere(!lista->isEmpty(), "a busca não achou nada");
    }
    const Figures piso = figures(primeiras);
    std::printf("\n\"Localizar\": %d rows\n", lista->recordCount());
    testsupport::print("floor: the first screen of its SELECT and its totals", piso, piso);
    testsupport::print("\"Localizar\" until the first rows and totals are painted", figures(tela), piso,
                       figures(tela).median < 500 ? "goal < 500 ms: OK" : "goal < 500 ms: MISSED");
}

// The four reports, each opened in its window over the year.
const char *const kRelatorios[] = {"leite", "clientes", "consulta", "vendas"};

void relatorio(const QString &qual, int rodadas, const QString &pasta, const bench::Ano &ano)
{
    if (qual == QLatin1String("leite")) {
        auto *w = app::abreJanela<suppliers::FrmRelEntradaProducao>();
        w->Edit_DataInicial->setData(ano.inicio);
        w->Edit_DataFinal->setData(ano.fim());
        localizar(rodadas, w, w->Localizar, w->Q_Entrada, suppliers::sqlEntradaLeite(false),
                  suppliers::sqlTotaisEntradaLeite(false),
                  suppliers::FiltroEntradaLeite{ano.inicio, ano.fim(), {}, false}.parametros());
        mede("\"Relatório de Entrada de Leite\", the year", rodadas, pasta, [&] { w->Imprimir->click(); });
        bench::fecha(w);
    } else if (qual == QLatin1String("clientes")) {
        auto *w = app::abreJanela<sales::FrmRelCliente>();
        w->CB_Consulta->setCurrentText(QStringLiteral("TODOS"));
        w->bt_localizar->click();
        mede("\"Relatório de Clientes\", TODOS", rodadas, pasta, [&] { w->bt_imprimir->click(); });
        bench::fecha(w);
    } else if (qual == QLatin1String("consulta")) {
        auto *w = app::abreJanela<sales::FrmConsultaVendas>();
        w->EDIT_DTINICIAL->setData(ano.inicio);
        w->EDIT_DTFINAL->setData(ano.fim());
        w->LKP_TIPOVENDA->setCurrentIndex(0);
        w->bt_localizar->click();
        mede("\"Consulta de Vendas\", the year, every method", rodadas, pasta, [&] { w->bt_imprimir->click(); });
        bench::fecha(w);
    } else if (qual == QLatin1String("vendas")) {
        auto *w = app::abreJanela<sales::FrmRelVendas>();
        w->EDIT_DTINICIAL->setData(ano.inicio);
        w->EDIT_DTFINAL->setData(ano.fim());
        w->RB_PorDia->setChecked(true);
        w->bt_localizar->click();
        mede("\"Relatório de Vendas\", per day, the year", rodadas, pasta, [&] { w->bt_imprimir->click(); });
        bench::fecha(w);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList args = application.arguments();
    bench::Ano ano;
    ano.clientes = 10000;
    ano.vendas = 33334;

    // one report in a program of its own: its memory is its own
    if (args.size() >= 5 && args[1] == QLatin1String("--um")) {
        QTemporaryDir pasta;
        const auto programa = bench::programa(args[2]);
        relatorio(args[3], args[4].toInt(), pasta.path(), ano);
        return testsupport::falhas() ? 1 : 0;
    }

    const int rodadas = args.size() > 1 ? args[1].toInt() : 5;
    const QString so = args.size() > 2 ? args[2] : QString();
    QTemporaryDir pasta;
    const QString banco = QDir(pasta.path()).filePath(QStringLiteral("ano.fdb"));
    {
        auto c = db::schema::createDatabase(banco, false, false);
        const double preenchido = milliseconds([&] { bench::preencheAno(*c, ano); });
        std::printf("a year: %d milk deliveries of %d suppliers, %d customers, %d sales with %d lines (built in %.1f "
                    "s); %d runs, each report in a program of its own\n",
                    c->execute("SELECT COUNT(*) AS N FROM ENTRADA_PRODUTO").value("N").toInt(), ano.fornecedores,
                    c->execute("SELECT COUNT(*) AS N FROM CLIENTE").value("N").toInt(),
                    c->execute("SELECT COUNT(*) AS N FROM PEDIDO").value("N").toInt(),
                    c->execute("SELECT COUNT(*) AS N FROM ITENS_PEDIDOS").value("N").toInt(), preenchido / 1000,
                    rodadas);
    }
    std::fflush(stdout);
    int erros = 0;
    for (const char *qual : kRelatorios) {
        if (!so.isEmpty() && QLatin1String(qual) != so)
            continue;
        QProcess um;
        um.setProcessChannelMode(QProcess::ForwardedChannels);
        um.start(application.applicationFilePath(),
                 {QStringLiteral("--um"), banco, QLatin1String(qual), QString::number(rodadas)});
        um.waitForFinished(-1);
        erros += um.exitStatus() != QProcess::NormalExit || um.exitCode() != 0;
    }
    if (erros)
        std::printf("ERRO: %d reports did not match\n", erros);
    return erros ? 1 : 0;
}
