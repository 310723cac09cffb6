// The milk slips in the dot-matrix printer's own text mode, for real,
// through a CUPS scheduler of the test's own whose raw queues write what
// they receive to files: the first slip asks for the printer and keeps the
// choice beside Corvena.INI; a known slip arrives as its exact bytes, the
// company's name cut at column 85, and the user is told it went; "Todos"
// sends one job per supplier in the grid's order and says how many went; a
// queue removed is told as such and lets the user choose another printer,
// here one that takes the slips painted; a paused queue is told as paused,
// not as printed. With no queue at all the slips are still seen and saved as
// PDF, one file per supplier; a print service that never answers is given
// up within seconds, named.

#include "app/configuracao_ini.h"
#include "app/impressorafichas.h"
#include "reports/dotmatrix.h"
#include "suppliers/estrada_fichas.h"
#include "suppliers/estrada_janelas.h"
#include "suppliers/fichasfolha.h"
#include "suppliers/folhapagamento.h"
#include "support/cups.h"
#include "support/escp.h"
#include "support/testdb.h"

#include "reports/dotmatrixpreview.h"
#include "support/pdf.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace estrada;
using app::DlgImpressoraFichas;
using app::ImpressoraFichas;
using reports::DotMatrixDocument;
using suppliers::FrmMontaFPG;
using testsupport::comComandos;
using testsupport::esc;
using testsupport::Mensagens;

namespace {

QByteArray linha(const QString &texto)
{
    return texto.toLatin1() + "\r\n";
}

// ANA's slip as the printer receives it, every byte.
QByteArray fichaDaAna()
{
    const QStringList fim = fechamento("R$ 47,00", "R$ 10,00", "21,5", "4", "R$ 2,00", "R$ 1,00", "R$ 37,00");
    return esc("^@^2^CB^M") // initialise, 1/6" lines, a page of 66 of them, 12 cpi
           // the company's name bold and expanded from column 23: its 31
           // letters end at column 84
           + QByteArray(22, ' ') + esc("^E^W1") + "LATICINIO ZUZORO DA REVUZOVOD L" + esc("^W0^F") + "\r\n" + "\r\n"
           + QByteArray(35, ' ') + esc("^E^4") + "COMPRA DE LEITE" + esc("^5^F") + "\r\n"
           + comComandos(em({{2, "Fornecedor:"}, {14, "ANA"}}), {{14, "^E"}, {17, "^F"}}) + "\r\n" + "\r\n"
           + linha(em({{2, "DT COMPRA "}, {13, "QNT. LT. BOM"}, {31, "VALOR"}, {43, "QNT. LT. ACIDO"},
                       {63, "VALOR "}, {76, "TOTAL"}}))
           + linha(QString(83, u'-')) + linha(entrega("01/03/26", "10", "20,00", "0", "0,00", "20,00"))
           + linha(entrega("02/03/26", "11,5", "23,00", "4", "4,00", "27,00")) + linha(fim[0])
           // values in bold, their labels and bars not
           + comComandos(fim[1], {{28, "^E"}, {41, "^F"}, {70, "^E"}, {84, "^F"}}) + "\r\n" + linha(fim[2])
           + comComandos(fim[3], {{31, "^E"}, {41, "^F"}, {74, "^E"}, {84, "^F"}}) + "\r\n"
           + comComandos(fim[4], {{29, "^E"}, {41, "^F"}, {71, "^E"}, {84, "^F"}}) + "\r\n" + linha(fim[5])
           + comComandos(fim[6], {{45, "^E"}, {84, "^F"}}) + "\r\n" + linha(fim[7])
           + fim[8].toLatin1() + "\r\f"; // the contact line, then the page is fed out
}

QString escolhaGravada()
{
    QFile f(app::caminhoImpressoraFichas());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Answers the printer's dialog when it opens: the queues offered, then the
// queue and the way chosen.
struct Escolha
{
    QStringList oferecidas;
    QString marcada;
    bool aberta = false;

    Escolha(const QString &fila, bool modoTexto)
    {
        testsupport::quandoAbrir<DlgImpressoraFichas>(
            [this, fila, modoTexto](DlgImpressoraFichas *d) {
                aberta = true;
                for (int i = 0; i < d->cbImpressora->count(); ++i)
                    oferecidas << d->cbImpressora->itemData(i).toString();
                marcada = d->rbTexto->isChecked() ? "texto" : "grafico";
                d->cbImpressora->setCurrentIndex(d->cbImpressora->findData(fila));
                (modoTexto ? d->rbTexto : d->rbGrafico)->setChecked(true);
                d->btOk->click();
            },
            1000);
    }
};

// ANA, BRUNO and CARLA with their milk on the sheet of kFolha, its window
// open on it.
FrmMontaFPG *folhaDeTres(testsupport::Ambiente &amb)
{
    db::Connection &c = amb.conexao();
    empresa(amb, QStringLiteral("LATICÍNIO ZUZORO DA REVUZOVOD LTDA")); // 34 letters
    c.execute("UPDATE CONFIGURACAO SET PRECO_LEITE = 2.00, PRECOLEITEACIDO = 1.00");
    const char *nomes[] = {"ANA", "BRUNO", "CARLA"};
    for (int i = 0; i < 3; ++i)
        c.execute("INSERT INTO FORNECEDOR (CD_FORNECEDOR, NOME, PRECO, TOTAL_DEBITO, ATIVO) "
                  "VALUES (:C, :N, 2.5, 0, 'S')",
                  {{"C", i + 1}, {"N", nomes[i]}});
    leite(c, 1, "2026-03-01", 10, 0);
    leite(c, 1, "2026-03-02", 11.5, 4);
    leite(c, 2, "2026-03-03", 12, 0);
    leite(c, 3, "2026-03-04", 0, 13);
    vale(c, 1, "2026-03-05", 10);
    c.transaction([&](db::Transaction &tx) { suppliers::criaFolha(tx, kFolha); });
    return abre<FrmMontaFPG>(amb, kFolha, false);
}

} // namespace

class TestFichasMatricial : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // each case starts with no printer chosen on this workstation
    void init() { QFile::remove(app::caminhoImpressoraFichas()); }
    void milkSlipsThroughCups();
    void noPrinterStillShowsAndSavesTheSlips();
    void aSilentPrintServiceIsGivenUp();
};

void TestFichasMatricial::milkSlipsThroughCups()
{
    testsupport::ServidorCups cups;
    const QString falha = cups.inicia();
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    for (const char *fila : {"FICHAS", "LASER", "SAIU"}) {
        const QString erro = cups.adicionaFila(fila);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }

    testsupport::Ambiente amb(false);
    auto *w = folhaDeTres(amb);
    QVERIFY(w);

    // nothing chosen on this workstation yet: the first slip asks, offering
    // the system's queues, the text mode marked; the slip is told as sent
    QCOMPARE(QFileInfo(app::caminhoImpressoraFichas()).absolutePath(), QFileInfo(app::caminhoIni()).absolutePath());
    QVERIFY(!QFileInfo::exists(app::caminhoImpressoraFichas()));
    vaiPara(w, "ANA");
    {
        Mensagens m;
        Escolha escolha("FICHAS", true);
        w->Imprimir_Lista_Individual->trigger();
        QVERIFY(escolha.aberta);
        QCOMPARE(escolha.oferecidas, QStringList({"FICHAS", "LASER", "SAIU"}));
        QCOMPARE(escolha.marcada, QString("texto"));
        QCOMPARE(m.textos(), QStringList{suppliers::textoFichasEnviadas(1, "FICHAS")});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(escolhaGravada(), QString("[FICHAS]\nIMPRESSORA=FICHAS\nMODO=TEXTO\n"));
    QCOMPARE(cups.aguardaTrabalhos("FICHAS"), QStringList{"Compra de Leite - ANA"});
    QCOMPARE(cups.recebido("FICHAS"), fichaDaAna());

    // "Todos": asks nothing now; one job per supplier in the grid's order,
    // and the count at the end
    {
        Mensagens m;
        w->Imprimir_Lista_Individual_Todos->trigger();
        QCOMPARE(m.textos(), QStringList{suppliers::textoFichasEnviadas(3, "FICHAS")});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Information);
    }
    QCOMPARE(cups.aguardaTrabalhos("FICHAS"), QStringList({"Compra de Leite - ANA", "Compra de Leite - ANA",
                                                           "Compra de Leite - BRUNO", "Compra de Leite - CARLA"}));
    // the jobs hold the slips the window lays out, byte for byte
    QList<DotMatrixDocument> fichas;
    {
        Mensagens m;
        suppliers::RedirecionaFichas desvio([&](const DotMatrixDocument &d) {
            fichas.append(d);
            return true;
        });
        w->Imprimir_Lista_Individual_Todos->trigger();
    }
    QCOMPARE(fichas.size(), 3);
    QCOMPARE(fichas[0].escP(), fichaDaAna());
    QVERIFY(fichas[1].escP().contains(linha(entrega("03/03/26", "12", "24,00", "0", "0,00", "24,00"))));
    QVERIFY(fichas[2].escP().contains(linha(entrega("04/03/26", "0", "0,00", "13", "13,00", "13,00"))));
    QCOMPARE(cups.recebido("FICHAS"), fichaDaAna() + fichas[0].escP() + fichas[1].escP() + fichas[2].escP());

    // a paused queue takes the slips and keeps them: the user is told they
    // wait there, not that they were printed; resumed, they come out
    QVERIFY(cups.pausa("FICHAS").isEmpty());
    const QByteArray antes = cups.recebido("FICHAS");
    {
        Mensagens m;
        w->Imprimir_Lista_Individual->trigger();
        QCOMPARE(m.textos(), QStringList{suppliers::textoFichasRetidas(1, "FICHAS")});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    }
    QCOMPARE(cups.recebido("FICHAS"), antes);
    QVERIFY(cups.retoma("FICHAS").isEmpty());
    QCOMPARE(cups.aguardaTrabalhos("FICHAS").size(), 5);
    QCOMPARE(cups.recebido("FICHAS"), antes + fichaDaAna());

    // the printer chosen was removed: the first slip stops the rest, the
    // user is told the queue is gone and chooses another one, which takes
    // the slips painted
    QVERIFY(app::gravaImpressoraFichas({"SAIU", true}));
    QVERIFY(cups.removeFila("SAIU").isEmpty());
    {
        Mensagens m;
        m.responde(QMessageBox::Yes);
        Escolha escolha("LASER", false);
        w->Imprimir_Lista_Individual_Todos->trigger();
        QCOMPARE(m.textos(), QStringList{suppliers::textoFichaNaoImpressa("ANA", "SAIU", 0, 3) + "\n\n"
                                         + suppliers::textoImpressoraRemovida("SAIU") + "\n\n"
                                         + suppliers::textoEscolherOutraImpressora()});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Critical);
        QVERIFY(!m.vistas()[0].detalhes.isEmpty()); // the scheduler's reason
        QTRY_VERIFY(escolha.aberta);
        QCOMPARE(escolha.oferecidas, QStringList({"FICHAS", "LASER"}));
    }
    QCOMPARE(app::leImpressoraFichas(), std::optional(ImpressoraFichas{"LASER", false}));
    QCOMPARE(cups.aguardaTrabalhos("FICHAS").size(), 5);
    vaiPara(w, "BRUNO");
    {
        Mensagens m;
        w->Imprimir_Lista_Individual->trigger();
        QCOMPARE(m.textos(), QStringList{suppliers::textoFichasEnviadas(1, "LASER")});
    }
    QCOMPARE(cups.aguardaTrabalhos("LASER"), QStringList{"Compra de Leite - BRUNO"});
    QVERIFY2(cups.recebido("LASER").startsWith("%PDF"), cups.recebido("LASER").left(200).constData());
}

void TestFichasMatricial::noPrinterStillShowsAndSavesTheSlips()
{
    testsupport::ServidorCups cups; // no queue at all
    const QString falha = cups.inicia();
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    testsupport::Ambiente amb(false);
    auto *w = folhaDeTres(amb);
    QVERIFY(w);

    // the choice says how a printer is added, and offers to see the slips
    const QString pasta = testsupport::scratchDir() + QStringLiteral("/fichas-pdf");
    QDir().mkpath(pasta);
    QString aviso;
    bool okLigado = true, visualizarLigado = false;
    QList<DotMatrixDocument> vistas;
    QString situacao;
    testsupport::quandoAbrir<DlgImpressoraFichas>([&](DlgImpressoraFichas *d) {
        aviso = d->lbSemImpressoras->isVisible() ? d->lbSemImpressoras->text() : QString();
        okLigado = d->btOk->isEnabled();
        visualizarLigado = d->btVisualizar->isVisible() && d->btVisualizar->isEnabled();
        // the slips in the preview, saved from there as PDF: a folder, one
        // file per supplier
        testsupport::quandoAbrir<reports::DotMatrixPreview>([&](reports::DotMatrixPreview *p) {
            vistas = p->documents();
            testsupport::quandoAbrir<QFileDialog>([&](QFileDialog *f) {
                QCOMPARE(f->objectName(), QString("dlgPastaPdf"));
                testsupport::escolheArquivo(f, pasta);
            });
            p->findChild<QPushButton *>("btSalvarPdf")->click();
            situacao = p->findChild<QLabel *>("lbSituacao")->text();
            p->reject();
        });
        d->btVisualizar->click();
    });
    w->Imprimir_Lista_Individual_Todos->trigger();
    QCOMPARE(aviso, app::textoSemImpressoras());
    QVERIFY(!okLigado);
    QVERIFY(visualizarLigado);
    QCOMPARE(vistas.size(), 3);
    QVERIFY2(situacao.contains(QDir::toNativeSeparators(pasta)), qPrintable(situacao));
    const QStringList arquivos = QDir(pasta).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    QCOMPARE(arquivos, QStringList({"Compra de Leite - ANA.pdf", "Compra de Leite - BRUNO.pdf",
                                    "Compra de Leite - CARLA.pdf"}));
    const QString daAna = testsupport::textoDoPdf(pasta + "/Compra de Leite - ANA.pdf");
    QVERIFY2(daAna.contains("Fornecedor: ANA") && daAna.contains("R$ 37,00"), qPrintable(daAna));
    QVERIFY(testsupport::textoDoPdf(pasta + "/Compra de Leite - CARLA.pdf").contains("Fornecedor: CARLA"));
    // seeing is no choice of a printer: nothing kept
    QVERIFY(!QFileInfo::exists(app::caminhoImpressoraFichas()));
}

void TestFichasMatricial::aSilentPrintServiceIsGivenUp()
{
    testsupport::Ambiente amb(false);
    auto *w = folhaDeTres(amb);
    QVERIFY(w);
    vaiPara(w, "ANA");
    testsupport::ServidorMudo mudo;
    // each call waits kPrintServiceSeconds at most; before, the list of
    // queues took two minutes and a slip never came back
    const qint64 limite = 4 * reports::kPrintServiceSeconds * 1000;

    // the choice lists nothing and says the service did not answer
    QElapsedTimer relogio;
    relogio.start();
    qint64 aberta = -1;
    QString aviso;
    testsupport::quandoAbrir<DlgImpressoraFichas>(
        [&](DlgImpressoraFichas *d) {
            aberta = relogio.elapsed();
            aviso = d->lbSemImpressoras->isVisible() ? d->lbSemImpressoras->text() : QString();
            d->btCancelar->click();
        },
        6000);
    w->Imprimir_Lista_Individual->trigger();
    QVERIFY2(aberta >= 0 && aberta < limite, qPrintable(QString::number(aberta)));
    QVERIFY2(aviso.contains(mudo.endereco()) && aviso.contains("não respondeu"), qPrintable(aviso));

    // a slip for the printer chosen: the printer named, in seconds
    QVERIFY(app::gravaImpressoraFichas({"FICHAS", true}));
    Mensagens m;
    relogio.restart();
    w->Imprimir_Lista_Individual->trigger();
    QVERIFY2(relogio.elapsed() < limite, qPrintable(QString::number(relogio.elapsed())));
    QCOMPARE(m.textos(), QStringList{suppliers::textoFichaNaoImpressa("ANA", "FICHAS", 0, 1) + "\n\n"
                                     + suppliers::textoImpressoraNaoRespondeu("FICHAS") + "\n\n"
                                     + suppliers::textoEscolherOutraImpressora()});
    QVERIFY(suppliers::textoImpressoraNaoRespondeu("FICHAS").contains(mudo.endereco()));
}

QTEST_MAIN(TestFichasMatricial)
#include "test_fichas_matricial.moc"
