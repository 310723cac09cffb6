/*
 * A modal dialog holding one TelaVenda, set up for the given day through opcoesDaVendaAtrasada,
 * with a new sale started as soon as it is built.
 */
#include "sales/frmalteravenda.h"

#include "app/frmprincipal.h"
#include "sales/frmchamapedido.h"
#include "sales/telavenda.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// A static registration holding a callback that, given a day, opens this dialog over the main
// window and blocks until it closes.
const RegistroVendaAtrasada registro([](const QDate &dia) {
    FrmAlteraVenda janela(dia, app::principal());
    janela.exec();
});

} // namespace

FrmAlteraVenda::FrmAlteraVenda(const QDate &dia, QWidget *pai) : app::Dialogo(pai)
{
    setObjectName(u"FrmAlteraVenda"_s);
    setWindowTitle(u"Alteração de Vendas"_s);
    resize(1000, 640);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    Venda = new TelaVenda(opcoesDaVendaAtrasada(dia), this);
    v->addWidget(Venda);
    Venda->Nova_VendaClick();
}

} // namespace sales
