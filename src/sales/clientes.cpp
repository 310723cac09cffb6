/*
 * Holds the customer registry's field list, its refusal texts, its row checks and the deletion of
 * a customer. confereCliente runs the shared field checks of app::confereCampos over
 * camposDoCliente() and then adds the range check of PRAZO. apagaCliente works inside the caller's
 * transaction: it locks the customer's row, refuses on a balance, on a sale or payment, or on a
 * cheque, in that order, and deletes the special prices and the row only when no check has
 * refused.
 */
#include "sales/clientes.h"

#include "app/rotinas.h"
#include "db/database.h"

using namespace Qt::StringLiterals;

namespace sales {

const QList<app::CampoFicha> &camposDoCliente()
{
    using T = app::CampoFicha::Tipo;
    // A function-local static, built on the first call and shared by every later caller, so the
    // returned reference stays valid. Only NOME passes true as its fourth member.
    static const QList<app::CampoFicha> campos = {
        {u"NOME"_s, u"NOME"_s, T::Texto, true},
        {u"FAZENDA"_s, u"FAZENDA"_s},
        {u"ENDERECO"_s, u"ENDEREÇO"_s},
        {u"BAIRRO_ZONA"_s, u"BAIRRO"_s},
        {u"PONTO_REFERENCIA"_s, u"PONTO REFERENCIA"_s},
        {u"MUNICIPIO"_s, u"CIDADE"_s},
        {u"UF"_s, u"UF"_s},
        {u"CEP"_s, u"CEP"_s, T::Documento, false, db::Document::Cep},
        {u"CPF_CGC"_s, u"CPF/CGC"_s, T::Documento, false, db::Document::CpfCnpj},
        {u"RG"_s, u"RG"_s},
        {u"TELEFONE"_s, u"TELEFONE"_s, T::Documento, false, db::Document::Telefone},
        {u"AUTORIZACAO"_s, u"AUTORIZAÇÃO"_s},
        {u"PRAZO"_s, u"PRAZO"_s, T::Inteiro},
    };
    return campos;
}

QString textoClienteSemNome()
{
    return app::textoCamposObrigatorios(u"O campo nome não pode ser vazio!"_s);
}

QString textoPrazoInvalido()
{
    return u"O PRAZO vai de 0 a %1 dias."_s.arg(kPrazoMaximo);
}

app::Ficha novoCliente()
{
    // DEBITO starts as a decimal zero with two places (0.00), not as an empty value.
    return {{u"DEBITO"_s, db::Decimal(0, 2).toVariant()}};
}

QList<app::Recusa> confereCliente(app::Colunas &colunas, const app::Ficha &ficha)
{
    QList<app::Recusa> recusas = app::confereCampos(colunas, u"CLIENTE"_s, camposDoCliente(), ficha,
                                                    app::Recusa::informacao(textoClienteSemNome()));
    const QVariant prazo = ficha.value(u"PRAZO"_s);
    // An empty PRAZO passes. Otherwise both bounds are included: 0 and 9999 pass, while -1 and
    // 10000 are refused against the PRAZO field.
    if (!app::vazio(prazo) && (prazo.toLongLong() < 0 || prazo.toLongLong() > kPrazoMaximo))
        recusas << app::Recusa(textoPrazoInvalido(), u"PRAZO"_s);
    return recusas;
}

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
    // An invalid or null DEBITO counts as no balance. Any other value that is not zero blocks
    // deletion, whether 150.00 owed or -0.01 overpaid.
    return debito.isValid() && !debito.isNull() && !db::Decimal::fromVariant(debito, 2).isZero();
}

void apagaCliente(db::Transaction &tx, int cdCliente)
{
    const db::Params p = {{u"PCDCLIENTE"_s, cdCliente}};
    // a sale on account or a receipt at another workstation changes the
    // balance: it waits for this deletion, or this one for it
    const db::Result cliente =
        tx.execute(u"SELECT DEBITO FROM CLIENTE WHERE CD_CLIENTE = :PCDCLIENTE WITH LOCK"_s, p);
    // No row means the customer was deleted after the window read it.
    if (cliente.isEmpty())
        throw app::Recusa(app::textoAlteradoEmOutraEstacao());
    if (debitoImpedeExclusao(cliente.value(u"DEBITO"_s)))
        throw app::Recusa(textoClienteComDebito());
    // Each query only asks whether one row exists (FIRST 1). Because the checks run in order, a
    // customer with both a sale and a cheque gets the sale text.
    if (!tx.execute(u"SELECT FIRST 1 CD_PAGAMENTO FROM PAGAMENTO WHERE CD_CLIENTE = :PCDCLIENTE"_s, p).isEmpty()
        || !tx.execute(u"SELECT FIRST 1 CD_PEDIDO FROM PEDIDO WHERE CD_CLIENTE = :PCDCLIENTE"_s, p).isEmpty())
        throw app::Recusa(textoClienteComMovimento());
    if (!tx.execute(u"SELECT FIRST 1 CD_CHEQUE FROM CHEQUE WHERE CD_CLIENTE = :PCDCLIENTE"_s, p).isEmpty())
        throw app::Recusa(textoClienteComCheques());
    // The special prices go first, so none is left under the code once the customer row is gone.
    tx.execute(u"DELETE FROM CLIENTE_PRODUTO_DESCONTO WHERE CD_CLIENTE = :PCDCLIENTE"_s, p);
    tx.execute(u"DELETE FROM CLIENTE WHERE CD_CLIENTE = :PCDCLIENTE"_s, p);
}

} // namespace sales
