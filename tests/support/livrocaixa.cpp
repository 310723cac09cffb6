/*
 * Checks each SALDOCAIXA day against MOVIMENTO: the credit and debit sums of that date, and the
 * signed sum of every entry up to it as the balance.
 */
#include "support/livrocaixa.h"

#include "db/database.h"

#include <QStringList>

namespace testsupport {

QString errosDoLivroCaixa(db::Connection &c)
{
    const db::Result dias = c.execute(
        "SELECT S.DTSALDO, S.TOTCREDITO, S.TOTDEBITO, S.SALDOATUAL, "
        "(SELECT COALESCE(SUM(VALOR), 0) FROM MOVIMENTO M WHERE M.DATA = S.DTSALDO AND M.DEBITO_CREDITO = 'C'), "
        "(SELECT COALESCE(SUM(VALOR), 0) FROM MOVIMENTO M WHERE M.DATA = S.DTSALDO AND M.DEBITO_CREDITO = 'D'), "
        "(SELECT COALESCE(SUM(IIF(DEBITO_CREDITO = 'C', VALOR, -VALOR)), 0) FROM MOVIMENTO M "
        "WHERE M.DATA <= S.DTSALDO) "
        "FROM SALDOCAIXA S ORDER BY S.DTSALDO");
    QStringList erros;
    for (const auto &r : dias.rows()) {
        // All columns are read as two-place decimals. A day is reported when any stored figure
        // differs from its computed one, for example a stored credit of 100.00 against entries
        // summing to 90.00.
        const auto d = [&](int i) { return db::Decimal::fromVariant(r[i], 2); };
        if (d(1) != d(4) || d(2) != d(5) || d(3) != d(6))
            erros << QStringLiteral("%1: %2/%3/%4, esperado %5/%6/%7")
                         .arg(r[0].toDate().toString(Qt::ISODate), d(1).toString(), d(2).toString(), d(3).toString(),
                              d(4).toString(), d(5).toString(), d(6).toString());
    }
    return erros.join(u'\n');
}

} // namespace testsupport
