// The program speaks Brazilian Portuguese whatever the machine's language,
// Qt's own dialogs included, and carries its icon on every window.

#include "access/frm_login.h"
#include "app/campos.h"
#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "app/programa.h"
#include "db/dataset.h"
#include "reports/pagereport.h"
#include "reports/previewdialog.h"
#include "support/gui.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using testsupport::Ambiente;

class TestAparencia : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portugueseWhateverTheMachine();
    void theIconOnEveryWindow();
};

void TestAparencia::portugueseWhateverTheMachine()
{
    QLocale::setDefault(QLocale::c()); // a machine in English
    app::preparaPrograma();
    QVERIFY2(app::usaPortugues(), "Qt's translations (qt6-translations-l10n) not found");
    QCOMPARE(QLocale().name(), QString("pt_BR"));
    QCOMPARE(QGuiApplication::desktopFileName(), QString("corvena"));

    // the calendar of a date field: December, the week from Sunday
    app::EditData data;
    data.setData(QDate(2026, 12, 15));
    data.show();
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
    QApplication::activePopupWidget()->close();

    // the print preview's tool tips and the file dialog of "Salvar PDF"
    reports::PageReport relatorio;
    relatorio.setCaption("Teste");
    reports::PreviewDialog previa(relatorio.layout());
    QStringList dicas;
    for (QAction *a : previa.findChildren<QAction *>())
        dicas << a->toolTip();
    for (const char *dica : {"Próxima página", "Página anterior", "Imprimir", "Configuração da página", "Ampliar"})
        QVERIFY2(dicas.contains(QString::fromUtf8(dica)), qPrintable(dicas.join(", ")));
    QStringList textos;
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
    const qint64 icone = app::iconePrograma().cacheKey();
    QVERIFY(!app::iconePrograma().isNull());
    QCOMPARE(app::iconePrograma().availableSizes().value(0), QSize(256, 256));
    QCOMPARE(amb.principal().windowIcon().cacheKey(), icone);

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
    testsupport::quandoAbrir<QMessageBox>([&](QMessageBox *caixa) {
        daCaixa = caixa->windowIcon().cacheKey();
        caixa->accept();
    });
    app::msg::informacao("Teste");
    QCOMPARE(daCaixa, icone);
}

QTEST_MAIN(TestAparencia)
#include "test_aparencia.moc"
