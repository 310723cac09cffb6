#pragma once

#include <QString>
#include <QStringList>

// What a bank says of each payment in its return: up to five occurrence
// codes of two characters (FEBRABAN's table G059, with the PIX codes of
// version 10), told here in Portuguese.
namespace bank {

enum class Outcome {
    Paid,    // made: "00" (or "03", a debit the branch authorized)
    Refused, // any code that is neither a payment made nor a notice
    Pending, // accepted and not yet made ("BD": scheduled), or no code yet
};

Outcome outcomeOf(const QStringList &codes);

// The meaning of a code in capitals ("CONTA CORRENTE/DV DO FAVORECIDO
// INVÁLIDO"); for a code not in the table, "OCORRÊNCIA XY DO BANCO".
QString occurrenceText(const QString &code);

// The codes that refuse a payment with their meanings, as the sheet shows
// them after "RECUSADO: ": "AN - CONTA CORRENTE/DV ... INVÁLIDO; AT - ...".
QString refusalText(const QStringList &codes);

} // namespace bank
