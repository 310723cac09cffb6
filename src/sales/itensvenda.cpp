/*
 * Builds the dataset of one sale's lines. The caller sets the PCDPEDIDO parameter, usually through
 * a master dataset. Each row gets the product name from the given products table and a computed
 * TOTAL. The caller picks which of five known columns the grid shows.
 */
#include "sales/itensvenda.h"

#include "db/dataset.h"
#include "sales/vendas.h"

using namespace Qt::StringLiterals;

namespace sales {

db::Dataset *itensDaVenda(db::Connection *conexao, db::Dataset *produtos, const QStringList &colunas, QObject *pai)
{
    auto *itens = new db::Dataset(
        conexao,
        u"SELECT I.CD_ITENS_PEDIDOS,I.CD_PRODUTO,I.CD_PEDIDO,I.VALOR_UNITARIO,I.QUANTIDADE,I.PESO "
        "FROM ITENS_PEDIDOS I WHERE I.CD_PEDIDO = :PCDPEDIDO"_s,
        pai);
    itens->addLookupField(u"PRODUTO"_s, u"CD_PRODUTO"_s, produtos, u"CD_PRODUTO"_s, u"NOME"_s);
    // TOTAL is worked out per row from VALOR_UNITARIO at three decimals and PESO at two, through
    // totalDoItem; QUANTIDADE does not enter it.
    itens->addCalculatedField(u"TOTAL"_s, [](const db::RowView &linha) {
        ItemVenda item;
        item.preco = db::Decimal::fromVariant(linha.value(u"VALOR_UNITARIO"_s), 3);
        item.peso = db::Decimal::fromVariant(linha.value(u"PESO"_s), 2);
        return totalDoItem(item).toVariant();
    });
    using Coluna = db::DatasetModel::Column;
    const QHash<QString, Coluna> todas = {
        {u"PRODUTO"_s, Coluna(u"PRODUTO"_s, u"PRODUTO"_s, 30)},
        {u"VALOR_UNITARIO"_s, Coluna::formatted(u"VALOR_UNITARIO"_s, u"PREÇO"_s, u",0.###"_s)},
        {u"QUANTIDADE"_s, Coluna::formatted(u"QUANTIDADE"_s, u"QUANTIDADE"_s, u",0.##"_s)},
        {u"PESO"_s, Coluna::formatted(u"PESO"_s, u"PESO(Kg)"_s, u",0.##"_s)},
        {u"TOTAL"_s, Coluna::formatted(u"TOTAL"_s, u"TOTAL"_s, u"#,##0.00"_s)},
    };
    QVector<Coluna> mostradas;
    // Columns appear in the caller's order. A name missing from todas yields a default-constructed
    // Column.
    for (const QString &c : colunas)
        mostradas.append(todas.value(c));
    itens->model()->setColumns(mostradas);
    return itens;
}

} // namespace sales
