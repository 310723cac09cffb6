/*
 * Turns dates typed by the user into QDate. Year-first ISO text is tried first, then
 * day-month-year with separators, then bare digits. Two-digit years pivot at 50, every year must
 * fall in 1900 to 2100, and anything else gives an invalid date.
 */
#include "app/datas.h"

#include <QRegularExpression>

namespace app {

QDate leData(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression comBarras(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    static const QRegularExpression soDigitos(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    // ISO goes first because "aaaa-mm-dd" would otherwise fail the other patterns, whose year
    // comes last.
    if (const QRegularExpressionMatch r = iso.match(t); r.hasMatch()) {
        const int a = r.captured(1).toInt();
        if (a < 1900 || a > 2100)
            return {};
        return QDate(a, r.captured(2).toInt(), r.captured(3).toInt());
    }
    QRegularExpressionMatch r = comBarras.match(t);
    if (!r.hasMatch())
        r = soDigitos.match(t);
    if (!r.hasMatch())
        return {};
    const int d = r.captured(1).toInt();
    const int m = r.captured(2).toInt();
    int a = r.captured(3).toInt();
    // Two-digit years: 49 becomes 2049 and 50 becomes 1950; "050324" gives day 5, month 3, year
    // 2024.
    if (r.captured(3).size() == 2)
        a += a < 50 ? 2000 : 1900;
    if (a < 1900 || a > 2100)
        return {};
    // Impossible days or months, such as day 31 of month 2 or 00/00, give an invalid QDate, which
    // callers treat as a rejected entry.
    return QDate(a, m, d);
}

QString textoDataInvalida(const QString &texto)
{
    return QStringLiteral("'%1' não é uma data válida.").arg(texto.trimmed());
}

} // namespace app
