#pragma once

#include "reports/rows.h"

#include <QDate>
#include <QString>

namespace reports {
class PageReport;
}

namespace sales {

// The sales list as the maintenance window shows it.
struct VendasListadas
{
    QDate inicial;
    QDate final;
    // CD_PEDIDO, CLIENTE (the name), DESCONTO, VALOR_TOTAL, FALTA,
    // DT_VENCIMENTO, TIPO, in the window's order
    reports::Rows vendas;
    QString total; // "TOTAL VENDIDO" as shown
};

// The list of sales printed ("IMPRESSÃO DE VENDAS"): Letter, portrait, one
// line per sale and the total sold.
void montaImpVerPedido(reports::PageReport &relatorio, const VendasListadas &lista, const QString &razaoSocial);

} // namespace sales
