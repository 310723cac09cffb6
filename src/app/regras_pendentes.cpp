/*
 * Registers the sales menu item with a check that it runs before opening.
 */
#include "app/regras_pendentes.h"

#include "app/frmprincipal.h"
#include "app/janela.h"
#include "app/mensagens.h"

using namespace Qt::StringLiterals;

namespace app::pendente {

namespace {
// Created at static initialization, which ties exigeCaixaAberto to "Vendas_".
const RegistroItem vendas(u"Vendas_"_s, {.antes = exigeCaixaAberto});
} // namespace

// The parameter is ignored.
bool exigeCaixaAberto(bool)
{
    if (principal()->leCaixaAberto())
        return true;
    msg::erro(u"Não Existe Caixa Aberto"_s);
    return false;
}

} // namespace app::pendente
