#pragma once

#include <QDate>
#include <QString>

namespace reports {
class PageReport;
}

namespace sales {

// What the sales lists of a period print above their columns: Letter,
// portrait, 10 mm margins; the company's name centred on every page; the
// list's title with "Horário" and the time at its right, and "Data
// Inicial" and "Data Final" with the period's dates.
void cabecalhoDoPeriodo(reports::PageReport &relatorio, const QString &legenda, const QString &titulo,
                        const QString &razaoSocial, const QDate &inicial, const QDate &final);

} // namespace sales
