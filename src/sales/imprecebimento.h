#pragma once

#include "reports/rows.h"

#include <QString>

namespace db {
class Dataset;
}

namespace reports {
class PageReport;
}

namespace sales {

// The receipts of a period as "Relatório de Recebimento" lists them: the
// period as typed, one line per receipt in the list's order (DATA, NOME,
// TIPO, VALORTOTAL) and the total as the window shows it.
struct ImpRecebimento
{
    QString inicio;
    QString fim;
    reports::Rows linhas;
    QString total;
};

// The receipts the window lists, as it lists them.
ImpRecebimento impRecebimento(const db::Dataset &lista, const QString &inicio, const QString &fim,
                              const QString &total);

// The printout "RELATORIO DE PAGAMENTO" (caption "Impressão"): Letter,
// portrait; the date, the company and the time on every page; the period;
// one line per receipt; the total.
void montaImpRecebimento(reports::PageReport &relatorio, const ImpRecebimento &dados, const QString &razaoSocial);

} // namespace sales
