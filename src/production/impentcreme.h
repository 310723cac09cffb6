#pragma once

#include "db/database.h"
#include "db/decimal.h"

#include <QDate>
#include <QString>

namespace reports {
class PageReport;
}

namespace production {

// The cream taken in over a period, as its report prints it: the intakes
// in date order and their total weight.
struct EntradasCreme
{
    QDate inicio;
    QDate fim;
    db::Result entradas; // DTENTRADA, PESO
    db::Decimal total{0, 2};
};

// The intakes between the two dates (both included): the statement the
// report window lists them with, parameters :PDTINICIAL and :PDTFINAL.
QString sqlEntradasCreme();
// Reads the period in one snapshot.
EntradasCreme leEntradasCreme(db::Connection &conexao, const QDate &inicio, const QDate &fim);
// The total as the windows write it: "120,5 KILOS".
QString textoKilos(const db::Decimal &peso);

// "RELATORIO DE ENTRADA DE CREME": Letter, portrait, the period, one framed
// line per intake (date, weight) and the total.
void montaRelatorioCreme(reports::PageReport &relatorio, const EntradasCreme &periodo, const QString &razaoSocial);

} // namespace production
