#include "app/acao.h"

#include "app/mensagens.h"
#include "app/recusa.h"
#include "app/rotinas.h"
#include "db/database.h"

namespace app {

bool executaAcao(db::Connection &conexao, const std::function<void(db::Transaction &)> &acao,
                 QMessageBox::Icon iconeRecusa)
{
    try {
        conexao.transaction(acao);
    } catch (const Recusa &r) {
        msg::mostra(iconeRecusa, r.texto(), QMessageBox::Ok);
        return false;
    } catch (const db::Error &e) {
        msg::aviso(textoDaRecusa(e));
        return false;
    }
    return true;
}

} // namespace app
