// The program speaks Brazilian Portuguese whatever the machine's language,
// Qt's own dialogs included, and carries its icon on every window; every
// window fits a 1366x768 screen without a cut title or column.

#include "access/frm_login.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/menu.h"
#include "app/mensagens.h"
#include "app/programa.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "support/gui.h"

#include <QAction>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using testsupport::Ambiente;
using testsupport::Mensagens;

// Slots check language, icon and window size in turn; QTEST_MAIN creates the application they
// share.
class TestAparencia : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portugueseWhateverTheMachine();
    void theIconOnEveryWindow();
    void everyWindowFitsA1366By768Screen();
};

void TestAparencia::portugueseWhateverTheMachine()
{
    // The C locale stands in for an English machine before preparaPrograma runs, so a pt_BR result
    // can only come from preparaPrograma.
    QLocale::setDefault(QLocale::c()); // a machine in English
    app::preparaPrograma();
    // A false usaPortugues means Qt's translation files were not loaded; the message names the
    // package that provides them.
    QVERIFY2(app::usaPortugues(), "Qt's translations (qt6-translations-l10n) not found");
    QCOMPARE(QLocale().name(), QString("pt_BR"));
    QCOMPARE(QGuiApplication::desktopFileName(), QString("corvena"));

    // the calendar of a date field: December, the week from Sunday
    app::EditData data;
    // A December date lets the month name shown in the calendar popup be checked as "dezembro".
    data.setData(QDate(2026, 12, 15));
    data.show();
    // The tool button opens a popup, and QTRY_VERIFY polls until the active popup exists and holds
    // a QCalendarWidget.
    data.findChild<QToolButton *>()->click();
    QCalendarWidget *calendario = nullptr;
    QTRY_VERIFY((calendario = QApplication::activePopupWidget()
                                  ? QApplication::activePopupWidget()->findChild<QCalendarWidget *>()
                                  : nullptr));
    QCOMPARE(calendario->locale().monthName(12), QString("dezembro"));
    QCOMPARE(calendario->firstDayOfWeek(), Qt::Sunday);
    QStringList botoes;
    for (QToolButton *b : calendario->findChildren<QToolButton *>())
        botoes << b->text();
    QVERIFY2(botoes.contains("dezembro"), qPrintable(botoes.join(", ")));
    // The popup is closed so that it does not keep grabbing input during the next checks.
    QApplication::activePopupWidget()->close();

    // the print preview's tool tips and the file dialog of "Salvar PDF"
    reports::PageReport relatorio;
    relatorio.setCaption("Teste");
    // The tool tips of every action in the preview are gathered, and each expected Portuguese text
    // is looked for among them.
    reports::PreviewDialog previa(relatorio.layout());
    QStringList dicas;
    for (QAction *a : previa.findChildren<QAction *>())
        dicas << a->toolTip();
    for (const char *dica : {"Próxima página", "Página anterior", "Imprimir", "Configuração da página", "Ampliar"})
        QVERIFY2(dicas.contains(QString::fromUtf8(dica)), qPrintable(dicas.join(", ")));
    QStringList textos;
    // The handler is registered before savePdf opens the dialog; it collects the dialog's button
    // and label texts, then rejects it so that nothing is saved.
    testsupport::quandoAbrir<QFileDialog>([&](QFileDialog *d) {
        for (QPushButton *b : d->findChildren<QPushButton *>())
            textos << b->text();
        for (QLabel *l : d->findChildren<QLabel *>())
            textos << l->text();
        d->reject();
    });
    previa.savePdf();
    QVERIFY2(textos.contains("&Salvar") && textos.contains("Cancelar") && textos.contains("Nome do arquivo:"),
             qPrintable(textos.join(", ")));
}

void TestAparencia::theIconOnEveryWindow()
{
    Ambiente amb;
    // Comparing cacheKey checks that each window carries the program's own icon, not merely one
    // that looks the same.
    const qint64 icone = app::iconePrograma().cacheKey();
    QVERIFY(!app::iconePrograma().isNull());
    QCOMPARE(app::iconePrograma().availableSizes().value(0), QSize(256, 256));
    QCOMPARE(amb.principal().windowIcon().cacheKey(), icone);

    // The menu opens the registry of accounts inside the MDI area, and its first subwindow is
    // checked.
    amb.menu("Cadastro_de_Conta");
    QMdiSubWindow *filha = amb.principal().areaJanelas()->subWindowList().value(0);
    QVERIFY(filha);
    QCOMPARE(filha->windowIcon().cacheKey(), icone);

    accesscontrol::Frm_Login login(amb.principal());
    QCOMPARE(login.windowIcon().cacheKey(), icone);

    db::Dataset lista(&amb.conexao(), "SELECT * FROM CONTA");
    lista.open();
    app::DialogoEscolha escolha(&lista, "Escolha", {{"DESCRICAO", "CONTA"}});
    QCOMPARE(escolha.windowIcon().cacheKey(), icone);

    qint64 daCaixa = 0;
    // The handler accepts the box so that msg::informacao returns and daCaixa can be compared.
    testsupport::quandoAbrir<QMessageBox>([&](QMessageBox *caixa) {
        daCaixa = caixa->windowIcon().cacheKey();
        caixa->accept();
    });
    app::msg::informacao("Teste");
    QCOMPARE(daCaixa, icone);
}

void TestAparencia::everyWindowFitsA1366By768Screen()
{
    Ambiente amb;
    // what the windows need to open: an open sales cash day
    amb.conexao().execute("insert into CAIXA (DATA, LANCADO) values (CURRENT_DATE, 'N')");
    app::FrmPrincipal &p = amb.principal();
    // processEvents lets the layout settle at 1366x768 before the viewport size, the space child
    // windows get, is read.
    p.resize(1366, 768);
    QApplication::processEvents();
    const QSize area = p.areaJanelas()->viewport()->size();
    // Items without a window name and modal ones are skipped; every other item is opened and
    // measured in turn.
    for (const app::ItemMenu &it : app::itensDoMenu()) {
        if (it.janela.isEmpty() || it.modal)
            continue;
        {
            // Any message shown while opening is taken by this Mensagens, which is gone before the
            // checks start.
            Mensagens m;
            amb.menu(it.nome);
        }
        QMdiSubWindow *sub = p.areaJanelas()->activeSubWindow();
        if (!sub || !sub->widget() || sub->widget()->objectName() != it.janela)
            continue; // refused to open here (it says why)
        QWidget *janela = sub->widget();
        // the window within the screen: nothing of it out of reach
        QVERIFY2(sub->minimumSizeHint().width() <= area.width() && sub->minimumSizeHint().height() <= area.height(),
                 qPrintable(QString("%1 needs %2x%3").arg(it.janela).arg(sub->minimumSizeHint().width())
                                .arg(sub->minimumSizeHint().height())));
        // every title of every list whole
        for (app::GradeDados *g : janela->findChildren<app::GradeDados *>()) {
            // Lists without a model have no titles to check.
            QAbstractItemModel *modelo = g->model();
            if (!modelo)
                continue;
            for (int c = 0; c < modelo->columnCount(); ++c) {
                // Hidden columns are skipped, and so are stretched ones, whose width follows the
                // space left over rather than the title.
                if (g->isColumnHidden(c) || g->horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch)
                    continue;
                const QString titulo = modelo->headerData(c, Qt::Horizontal).toString().trimmed();
                // The column must be at least as wide as the header font's advance of the trimmed
                // title; otherwise the title is cut.
                QVERIFY2(g->columnWidth(c) >= g->horizontalHeader()->fontMetrics().horizontalAdvance(titulo),
                         qPrintable(it.janela + " " + g->objectName() + ": " + titulo));
            }
        }
        // Two Yes answers are queued for any questions asked while the windows close.
        Mensagens fecha;
        fecha.responde({QMessageBox::Yes, QMessageBox::Yes});
        p.areaJanelas()->closeAllSubWindows();
        // Closing may finish only through events, so the test waits until the area is empty and
        // the next item's window is then the only active one.
        QTRY_VERIFY(p.areaJanelas()->subWindowList().isEmpty());
    }
}

QTEST_MAIN(TestAparencia)
#include "test_aparencia.moc"
