#pragma once

// The purchases window as its tests reach it: opened on a date with a
// supplier chosen in his list, and the product's list that drops down as
// the product field is entered.

#include "app/camposdb.h"
#include "app/frmprincipal.h"
#include "db/dataset.h"
#include "production/frmentradaprodutos.h"
#include "support/gui.h"

#include <QDate>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace comprastest {

// Runs acao, which makes the product's list drop down, and chooses the
// product in it (0: leaves the list with nothing chosen).
inline void naListaDeProdutos(production::FrmEntradaProdutos *w, const std::function<void()> &acao, int produto)
{
    bool vista = false;
    testsupport::quandoAbrir<app::DialogoEscolha>([&](app::DialogoEscolha *d) {
        vista = true;
        QCOMPARE(d->windowTitle(), QString("Escolha o Produto"));
        if (produto && d->grade()->dataset()->locate("CD_PRODUTO", produto))
            d->accept();
        else
            d->reject();
    });
    acao();
    QTRY_VERIFY(vista);
    // the offscreen platform does not hand the focus back by itself
    w->window()->activateWindow();
    QTRY_VERIFY(w->LKP_Produto->hasFocus());
    if (produto)
        QCOMPARE(w->LKP_Produto->chave().toInt(), produto);
}

// The window open on the date with the supplier chosen (in its list) and
// the date's purchases found.
inline production::FrmEntradaProdutos *abre(testsupport::Ambiente &amb, int fornecedor,
                                            const QDate &dia = QDate::currentDate())
{
    amb.menu("Compra_de_Produtos");
    auto *w = app::janela<production::FrmEntradaProdutos>();
    w->Edit_Data->setData(dia);
    w->LKP_Fornecedor->setFocus(Qt::TabFocusReason);
    testsupport::quandoAbrir<app::DialogoEscolha>([fornecedor](app::DialogoEscolha *d) {
        QCOMPARE(d->windowTitle(), QString("Escolha o Fornecedor"));
        d->grade()->dataset()->locate("CD_FORNECEDOR", fornecedor);
        d->accept();
    });
    testsupport::tecla(w, Qt::Key_F2);
    if (w->LKP_Fornecedor->chave().toInt() != fornecedor)
        qFatal("supplier %d not chosen", fornecedor);
    // the offscreen platform does not hand the focus back by itself
    w->window()->activateWindow();
    if (!QTest::qWaitFor([w] { return w->LKP_Fornecedor->hasFocus(); }))
        qFatal("the window did not take the focus back");
    w->Localizar->click();
    return w;
}

} // namespace comprastest
