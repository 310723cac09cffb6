#pragma once

#include "reports/rows.h"

#include <QDate>
#include <QString>

namespace db {
class Dataset;
}

namespace reports {
class PageReport;
}

namespace cheques {

struct Busca;

// The cheques a query lists, as "CONSULTA DE CHEQUES" prints them: the
// search's dates (invalid when the criterion used none, printed empty),
// one line per cheque in the list's order and the total as the window
// shows it.
struct ImpConsultaCheque
{
    QDate inicial;
    QDate final;
    reports::Rows linhas;
    QString total;
};

ImpConsultaCheque impConsultaCheque(const db::Dataset &lista, const Busca &busca, const QString &total);

// Letter, portrait: the company, the title with the time and the dates,
// one line per cheque (due, received, number, value, issuer, the linked
// customer, write-off date and type), "TOTAL CHEQUES".
void montaImpConsultaCheque(reports::PageReport &relatorio, const ImpConsultaCheque &dados, const QString &razaoSocial);

} // namespace cheques
