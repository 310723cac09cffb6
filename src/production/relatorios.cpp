/*
 * Fills in the layout that the production and stock reports share and returns the title band. Each
 * caller adds its own fields to that band, so the caller also chooses the band's height.
 */
#include "production/relatorios.h"

#include "reports/pagereport.h"

using namespace Qt::StringLiterals;

namespace production {

reports::Band &iniciaRelatorio(reports::PageReport &r, const QString &legenda, const QString &titulo,
                               double alturaTitulo, const QString &razaoSocial)
{
    r.setCaption(legenda);
    r.setPaper(reports::Paper::Letter, reports::Orientation::Portrait);
    r.setMargins(10);
    r.setCompanyName(razaoSocial);
    r.pageHeader(9).companyName(0, 1, 0).center().size(14);
    auto &t = r.title(alturaTitulo);
    t.text(0, 2, 16, u"Horário"_s);
    t.systemTime(16, 2, 24);
    // The title box runs from x 45 to 145, between the time, which ends at 40, and the date label,
    // which starts at 145.
    t.text(45, 1, 100, titulo).center().bold().size(12);
    t.text(145, 2, 30, u"Data de Impressão"_s);
    t.systemDate(175, 2, 20.9).right();
    return t;
}

} // namespace production
