#include "app/regras_pendentes.h"

#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/janela.h"
#include "app/mensagens.h"

using namespace Qt::StringLiterals;

namespace app::pendente {

namespace {
const RegistroItem vendas(u"Vendas_"_s, {.antes = exigeCaixaAberto});
const RegistroItem cheque(u"Lancar_Cheque"_s, {.antes = chequeAvulso});
} // namespace

bool exigeCaixaAberto(bool)
{
    if (principal()->leCaixaAberto())
        return true;
    msg::erro(u"Não Existe Caixa Aberto"_s);
    return false;
}

bool chequeAvulso(bool aberta)
{
    if (!aberta) {
        ChequePagamento = 0;
        ChequeCliente = 0;
        ChequeValor = db::Decimal(0, 2);
        ChequeData = QDate::currentDate();
    }
    return true;
}

} // namespace app::pendente
