// The question before a tab is left: the tab comes back when it is
// refused, the next change asks again, a change allowed is remembered.

#include "app/abas.h"

#include <QTabWidget>
#include <QtTest>

class TestAbas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedChangeBringsTheTabBack();
};

void TestAbas::refusedChangeBringsTheTabBack()
{
    QTabWidget abas;
    for (const char *nome : {"A", "B", "C"})
        abas.addTab(new QWidget, nome);
    QList<QPair<int, int>> perguntas;
    bool deixa = false;
    app::guardaTrocaDeAba(&abas, [&](int de, int para) {
        perguntas.append({de, para});
        return deixa;
    });
    abas.setCurrentIndex(2);
    QCOMPARE(abas.currentIndex(), 0);
    deixa = true;
    abas.setCurrentIndex(1);
    QCOMPARE(abas.currentIndex(), 1);
    abas.setCurrentIndex(2);
    QCOMPARE(abas.currentIndex(), 2);
    QCOMPARE(perguntas, (QList<QPair<int, int>>{{0, 2}, {0, 1}, {1, 2}}));
}

QTEST_MAIN(TestAbas)
#include "test_abas.moc"
