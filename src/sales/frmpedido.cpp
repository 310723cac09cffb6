/*
 * Registers the "Vendas_" menu item for the sales window and holds its rule that a cash day must
 * be open; the window only holds a TelaVenda built with opcoesDaVenda().
 */
#include "sales/frmpedido.h"

#include "app/frmprincipal.h"
#include "app/mensagens.h"
#include "sales/telavenda.h"
#include "sales/vendas.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// opened, or brought forward, with a new sale unless one is under way
const app::RegistroItem registro(u"Vendas_"_s, {.antes = exigeCaixaAberto,
                                                .abre =
                                                    [] {
                                                        // A new sale starts only when the window exists and
                                                        // its TelaVenda has no sale open, so a sale under
                                                        // way is kept.
                                                        Frmpedido *w = app::abreJanela<Frmpedido>();
                                                        if (w && !w->Venda->vendaAberta())
                                                            w->Venda->Nova_VendaClick();
                                                    },
                                                .existe = [] { return app::janela<Frmpedido>() != nullptr; }});

} // namespace

// The argument is not used: the result rests on leCaixaAberto alone, and without an open day the
// textoSemCaixa() error is shown.
bool exigeCaixaAberto(bool)
{
    if (app::principal()->leCaixaAberto())
        return true;
    app::msg::erro(textoSemCaixa());
    return false;
}

Frmpedido::Frmpedido(QWidget *pai) : app::Janela(pai)
{
    setObjectName(u"Frmpedido"_s);
    setWindowTitle(u"Venda de Produtos"_s);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    Venda = new TelaVenda(opcoesDaVenda(), this);
    v->addWidget(Venda);
}

} // namespace sales
