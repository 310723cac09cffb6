// Numbers written through display formats (numberformat.h).

#include "db/numberformat.h"

namespace db {

QString formatNumber(const Decimal &value, const QString &format)
{
    if (format.isEmpty())
        return value.toBrazilian();
    // decimals: digits after the point; '#' optional, '0' fixed
    const qsizetype point = format.indexOf(u'.');
    int fixed = 0, optional = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < format.size(); ++i) {
            if (format[i] == u'0')
                ++fixed;
            else if (format[i] == u'#')
                ++optional;
        }
    }
    const bool thousands = format.contains(u',');
    Decimal d = value.rescaled(fixed + optional);
    QString s = d.toString(); // "-1234.5600"
    bool negative = s.startsWith(u'-');
    if (negative)
        s.remove(0, 1);
    QString intPart = s, frac;
    const qsizetype p = s.indexOf(u'.');
    if (p >= 0) {
        intPart = s.left(p);
        frac = s.mid(p + 1);
    }
    while (frac.size() > fixed && frac.endsWith(u'0'))
        frac.chop(1);
    if (thousands) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u'.');
    }
    if (d.isZero())
        negative = false;
    QString out = intPart;
    if (!frac.isEmpty())
        out += u',' + frac;
    return negative ? u'-' + out : out;
}

QString formatNumber(double value, const QString &format)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 15).replace(u'.', u',');
    int decimals = 0;
    const qsizetype point = format.indexOf(u'.');
    if (point >= 0)
        decimals = static_cast<int>(format.size() - point - 1);
    return formatNumber(Decimal::fromDouble(value, decimals), format);
}

} // namespace db
