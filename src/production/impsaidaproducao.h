#pragma once

#include "db/database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace reports {
class PageReport;
}

namespace production {

// The runs of a day as the daily production report prints them: the runs
// the production window lists (packing runs left out), in the order
// stored, each with its type's name (NOME) and its sums.
struct ProducaoDoDia
{
    QDate dia;
    db::Result producoes;
};

// Reads the day in one snapshot.
ProducaoDoDia leProducaoDoDia(db::Connection &conexao, const QDate &dia, const std::optional<int> &tipoManteiga);

// "RELATÓRIO DIARIO DE PRODUÇÃO": Letter, portrait, one framed line per run
// with its type and its primary, secondary, reused and produced totals,
// under the day read (not a date typed since); no totals.
void montaRelatorioProducao(reports::PageReport &relatorio, const ProducaoDoDia &dia, const QString &razaoSocial);

} // namespace production
