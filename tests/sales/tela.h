#pragma once

// The sale window driven from the keyboard, as the counter drives it.

#include "app/camposdb.h"
#include "cheques/frmcadcheque.h"
#include "db/dataset.h"
#include "sales/campocliente.h"
#include "sales/frmpedido.h"
#include "sales/telavenda.h"
#include "support/gui.h"

#include <QPushButton>
#include <QtTest>

namespace tela {

using sales::TelaVenda;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

// The sale window from the menu (a cash day open), its new sale with the
// cursor in CLIENTE; nullptr when it did not open.
inline TelaVenda *abreVenda(testsupport::Ambiente &amb)
{
    amb.menu("Vendas_");
    auto *w = app::janela<sales::Frmpedido>();
    if (!w)
        return nullptr;
    w->Venda->window()->activateWindow();
    return QTest::qWaitFor([w] { return w->Venda->LKP_CLIENTE->hasFocus(); }) ? w->Venda : nullptr;
}

// Leaves the customer box with the name typed (empty: none).
inline void escolheCliente(TelaVenda *t, const QString &nome)
{
    t->LKP_CLIENTE->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(t->LKP_CLIENTE->hasFocus());
    t->LKP_CLIENTE->setCurrentText(nome);
    tecla(t, Qt::Key_Return);
    QVERIFY(t->LKP_PRODUTO->hasFocus());
}

// The product chosen in its list, opened with F2.
inline void escolheProduto(TelaVenda *t, int produto)
{
    t->LKP_PRODUTO->setFocus(Qt::TabFocusReason);
    testsupport::quandoAbrir<app::DialogoEscolha>([produto](app::DialogoEscolha *d) {
        QCOMPARE(d->windowTitle(), QString("Escolha o Produto"));
        QVERIFY(d->grade()->dataset()->locate("CD_PRODUTO", produto));
        d->accept();
    });
    tecla(t, Qt::Key_F2);
    QCOMPARE(t->LKP_PRODUTO->chave().toInt(), produto);
    // the offscreen platform does not hand the focus back by itself
    t->window()->activateWindow();
    QTRY_VERIFY(t->LKP_PRODUTO->hasFocus());
}

// One line typed with Enter from field to field; the price and the weight
// are typed over only when given. Ends with Enter on INSERIR.
inline void linha(TelaVenda *t, int produto, const QString &quantidade, const QString &peso = {}, const QString &preco = {})
{
    escolheProduto(t, produto);
    tecla(t, Qt::Key_Return);
    QVERIFY(t->EDIT_PRECO->hasFocus());
    if (!preco.isEmpty()) {
        t->EDIT_PRECO->selectAll();
        digita(t->EDIT_PRECO, preco);
    }
    tecla(t, Qt::Key_Return);
    QVERIFY(t->EDIT_QUANTIDADE->hasFocus());
    digita(t->EDIT_QUANTIDADE, quantidade);
    tecla(t, Qt::Key_Return);
    QVERIFY(t->EDIT_PESO->hasFocus());
    if (!peso.isEmpty()) {
        t->EDIT_PESO->selectAll();
        digita(t->EDIT_PESO, peso);
    }
    tecla(t, Qt::Key_Return);
    QVERIFY(t->INSERIR->hasFocus());
    tecla(t, Qt::Key_Return);
}

// The method chosen in FORMA PGTO by its code.
inline void forma(TelaVenda *t, const QString &codigo)
{
    const QVariant chave = t->Tb_Formas->lookup("LANCAMENTO", codigo, "CD_FORMAPAGAMENTO");
    t->LKP_FORMAPGTO->setFocus(Qt::TabFocusReason);
    t->LKP_FORMAPGTO->setChave(chave);
    Q_EMIT t->LKP_FORMAPGTO->activated(t->LKP_FORMAPGTO->currentIndex());
}

inline void valor(app::EditDecimal *campo, const QString &texto)
{
    campo->setFocus(Qt::TabFocusReason);
    campo->selectAll();
    digita(campo, texto);
}

// F7, the cheque dialog taking one cheque of the amount proposed, then the
// answers to "IMPRIMIR ?" and "Nova Venda  ?".
inline void fecha(TelaVenda *t, QMessageBox::StandardButton imprimir, QMessageBox::StandardButton nova, bool cheque = false)
{
    if (cheque) {
        testsupport::quandoAbrir<cheques::FrmCadCheque>([](cheques::FrmCadCheque *w) {
            w->EDIT_BANCO->setText("BANCO DO BRASIL");
            w->EDIT_CONTA->setText("4455");
            w->EDIT_NUMCHEQUE->setText("123");
            w->GRAVAR->click();
            w->SAIR->click();
        });
    }
    Mensagens m;
    m.responde({imprimir, nova});
    tecla(t, Qt::Key_F7);
    QCOMPARE(m.textos(), QStringList({"IMPRIMIR ?", "Nova Venda  ?"}));
}

} // namespace tela
