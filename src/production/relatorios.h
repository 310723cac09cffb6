#pragma once

#include <QString>

namespace reports {
class Band;
class PageReport;
} // namespace reports

namespace production {

// The beginning the production and stock reports share: Letter, portrait,
// the company's name centred in the page header (14 pt), and a title band
// with "Horário" and the time at the left, the title centred (12 pt bold)
// and "Data de Impressão" and the date at the right. The title band is
// returned for what the report adds under the title.
reports::Band &iniciaRelatorio(reports::PageReport &relatorio, const QString &legenda, const QString &titulo,
                               double alturaTitulo, const QString &razaoSocial);

} // namespace production
