#pragma once

#include "reports/rows.h"

#include <QDate>
#include <QString>

namespace reports {
class PageReport;
}

namespace sales {

// The returns of a period as the query window lists them.
struct DevolucoesListadas
{
    QDate inicial;
    QDate final;
    reports::Rows devolucoes; // DT_DEVOLUCAO, NOME, QUANT_DEVOLVIDA, QUANT_REAPROVEITADA
    QString totalDevolvida;   // the totals as shown
    QString totalReaproveitada;
};

// The returns printed ("Produtos Reaproveitados"): Letter, portrait, one
// line per return and the two totals in boxes.
void montaImpReaproveitados(reports::PageReport &relatorio, const DevolucoesListadas &lista,
                            const QString &razaoSocial);

} // namespace sales
