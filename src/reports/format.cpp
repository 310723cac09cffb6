// Number masks, dates and plain letters for the printouts (see format.h).

#include "reports/format.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

namespace reports {

bool isNumber(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return true;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<db::Decimal>())
        return formatNumber(value.value<db::Decimal>(), format);
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), format);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return format.isEmpty() ? value.toString() : formatNumber(db::Decimal(value.toLongLong(), 0), format);
    case QMetaType::QDate:
        return value.toDate().toString(format.isEmpty() ? fmt::Date : format);
    case QMetaType::QTime:
        return value.toTime().toString(format.isEmpty() ? fmt::Time : format);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(format.isEmpty() ? fmt::Date + u' ' + fmt::Time : format);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    default:
        break;
    }
    QString text = value.toString();
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

QString plainLetters(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.normalized(QString::NormalizationForm_C);
}

} // namespace reports
