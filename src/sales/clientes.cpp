#include "sales/clientes.h"

#include "app/rotinas.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace sales {

QString textoClienteComDebito()
{
    return u"Impossivel apagar cliente com debito!"_s;
}

QString textoClienteComMovimento()
{
    return u"Impossivel Apagar Cliente!, Primeiro Apague os Pedidos e os Pagamentos"_s;
}

QString textoClienteComCheques()
{
    return u"Impossivel apagar cliente com cheques lançados!"_s;
}

bool debitoImpedeExclusao(const QVariant &debito)
{
    return debito.isValid() && !debito.isNull() && !db::Decimal::fromVariant(debito, 2).isZero();
}

void apagaCliente(db::Transaction &tx, int cdCliente)
{
    const db::Params p = {{u"PCDCLIENTE"_s, cdCliente}};
    // a sale on account or a receipt at another workstation changes the
    // balance: it waits for this deletion, or this one for it
    const db::Result cliente =
        tx.execute(u"SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = :PCDCLIENTE WITH LOCK"_s, p);
    if (cliente.isEmpty())
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    if (debitoImpedeExclusao(cliente.value(u"DEBITO"_s)))
        throw app::Recusa(textoClienteComDebito());
    if (!tx.execute(u"SELECT FIRST 1 CD_PAGAMENTO FROM PAGAMENTO WHERE CD_CLIENTE = :PCDCLIENTE"_s, p).isEmpty()
        || !tx.execute(u"SELECT FIRST 1 CD_PEDIDO FROM PEDIDO WHERE CD_CLIENTE = :PCDCLIENTE"_s, p).isEmpty())
        throw app::Recusa(textoClienteComMovimento());
    if (!tx.execute(u"SELECT FIRST 1 CD_CHEQUE FROM CHEQUE WHERE CD_CLIENTE = :PCDCLIENTE"_s, p).isEmpty())
        throw app::Recusa(textoClienteComCheques());
    tx.execute(u"DELETE FROM CLIENTE_PRODUTO_DESCONTO WHERE CD_CLIENTE = :PCDCLIENTE"_s, p);
    tx.execute(u"DELETE FROM CLIENTE WHERE CD_CLIENTE = :PCDCLIENTE"_s, p);
}

} // namespace sales
