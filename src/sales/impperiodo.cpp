/*
 * Sets the common page setup and heading for the period reports of sales, so each such report only
 * adds its own columns, rows and summary afterwards. It must be called before the columns are
 * added, because it opens the bold column header.
 */
#include "sales/impperiodo.h"

#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace sales {

void cabecalhoDoPeriodo(reports::PageReport &r, const QString &legenda, const QString &titulo,
                        const QString &razaoSocial, const QDate &inicial, const QDate &final)
{
    r.setCaption(legenda);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);

    r.pageHeader(9).companyName(0, 1, 0).center().bold().size(12);

    auto &t = r.title(16);
    t.text(35, 1, 110, titulo).center().bold().size(11);
    t.text(150, 1, 16, u"Horário"_s);
    // The time fills the rest of the line to 195.9, flush right.
    t.systemTime(166, 1, 29.9).right();
    t.text(0, 9, 25, u"Data Inicial"_s);
    t.text(25, 9, 25, inicial.toString(u"dd/MM/yyyy"_s));
    t.text(60, 9, 25, u"Data Final"_s);
    t.text(85, 9, 25, final.toString(u"dd/MM/yyyy"_s));

    r.columnHeader(7).setFont({.bold = true});
}

} // namespace sales
