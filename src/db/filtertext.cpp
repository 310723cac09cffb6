// The filter texts of Dataset::setFilterText: comparisons of a field with
// a number or a 'text', joined by and / or / not and parentheses.

#include "db/filtertext_p.h"

#include "db/dataset.h"
#include "db/dataset_p.h"

#include <algorithm>
#include <vector>

namespace db {

namespace {

// A small recursive-descent reader of filter texts.
class FilterParser
{
public:
    using Predicate = std::function<bool(const RowView &)>;
    explicit FilterParser(const QString &text) : m_text(text) {}

    // Anything but blanks left after the one or-expression makes the text invalid, so "a = 1 b"
    // fails instead of ignoring "b". m_pos is never reset, so a parser reads its text only once.
    Predicate parse()
    {
        Predicate p = orExpr();
        skipSpace();
        if (m_pos < m_text.size())
            fail();
        return p;
    }

private:
    // Each open notExpr counts one level; the 101st throws.
    static constexpr int kMaxDepth = 100;

    struct Deeper
    {
        // The level is counted on entry and given back by the destructor when notExpr returns or a
        // deeper level throws.
        explicit Deeper(FilterParser &p) : parser(p)
        {
            if (++parser.m_depth > kMaxDepth)
                throw Error(
                    QStringLiteral("Filtro inválido: mais de %1 níveis de parênteses ou \"not\"").arg(kMaxDepth));
        }
        ~Deeper() { --parser.m_depth; }
        FilterParser &parser;
    };

    [[noreturn]] void fail() const
    {
        // The message quotes the whole text, not the place where reading stopped.
        throw Error(QStringLiteral("Filtro inválido: %1").arg(m_text));
    }
    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // The word matches case-insensitively at the next non-blank, and only when no letter, digit or
    // underscore follows it. So "order = 1" is not read as "or" then "der", and "notas = 2" names
    // a field instead of starting a "not".
    bool keyword(QStringView word)
    {
        skipSpace();
        if (QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype after = m_pos + word.size();
        if (after < m_text.size() && (m_text[after].isLetterOrNumber() || m_text[after] == u'_'))
            return false;
        m_pos = after;
        return true;
    }
    // A chain "a or b or c" is one predicate over its terms, not a nest of
    // them: however long, it is read and tested without going deeper.
    Predicate orExpr()
    {
        // For "a = 1 or b = 2 and c = 3", andExpr takes "b = 2 and c = 3" as one term, so "and"
        // binds tighter than "or". any_of stops at the first term that holds.
        std::vector<Predicate> terms{andExpr()};
        while (keyword(u"or"))
            terms.push_back(andExpr());
        if (terms.size() == 1)
            return terms.front();
        return [terms](const RowView &r) {
            return std::any_of(terms.begin(), terms.end(), [&](const Predicate &t) { return t(r); });
        };
    }
    Predicate andExpr()
    {
        // all_of stops at the first term that fails.
        std::vector<Predicate> terms{notExpr()};
        while (keyword(u"and"))
            terms.push_back(notExpr());
        if (terms.size() == 1)
            return terms.front();
        return [terms](const RowView &r) {
            return std::all_of(terms.begin(), terms.end(), [&](const Predicate &t) { return t(r); });
        };
    }
    // Each parenthesis and each "not" goes one level deeper, on the stack:
    // a text nesting them past any real filter is refused, not followed
    // until the stack runs out.
    Predicate notExpr()
    {
        // The level spans the recursion for "not not x" and the orExpr inside parentheses, so "((x
        // = 1))" reaches a depth of three.
        Deeper deeper(*this);
        if (keyword(u"not")) {
            Predicate inner = notExpr();
            return [inner](const RowView &r) { return !inner(r); };
        }
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == u'(') {
            ++m_pos;
            Predicate inner = orExpr();
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != u')')
                fail();
            ++m_pos;
            return inner;
        }
        return comparison();
    }
    Predicate comparison()
    {
        skipSpace();
        const qsizetype start = m_pos;
        // A field name is a run of letters, digits and underscores. A text that starts with an
        // operator or a quote has no name and fails.
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
            ++m_pos;
        const QString field = m_text.mid(start, m_pos - start);
        if (field.isEmpty())
            fail();
        skipSpace();
        QString op;
        // The two-character operators are tried first, so "<=" is not taken as "<" followed by a
        // stray "=".
        for (const char *candidate : {"<>", "!=", "<=", ">=", "=", "<", ">"}) {
            const QString c = QString::fromLatin1(candidate);
            if (QStringView(m_text).mid(m_pos, c.size()) == c) {
                op = c;
                m_pos += c.size();
                break;
            }
        }
        if (op.isEmpty())
            fail();
        skipSpace();
        QVariant literal;
        // Inside quotes, a doubled quote stands for one: 'O''Brien' reads as O'Brien. A text that
        // ends before the closing quote fails.
        if (m_pos < m_text.size() && m_text[m_pos] == u'\'') {
            QString s;
            ++m_pos;
            while (m_pos < m_text.size()) {
                if (m_text[m_pos] == u'\'') {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\'') {
                        s += u'\'';
                        m_pos += 2;
                        continue;
                    }
                    break;
                }
                s += m_text[m_pos++];
            }
            if (m_pos >= m_text.size())
                fail();
            ++m_pos;
            literal = s;
        } else {
            // Without a quote, digits, points and minus signs are gathered and given to
            // Decimal::parse; when it returns nothing, the filter is invalid.
            const qsizetype numStart = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.' || m_text[m_pos] == u'-'))
                ++m_pos;
            const auto d = Decimal::parse(QStringView(m_text).mid(numStart, m_pos - numStart));
            if (!d)
                fail();
            literal = d->toVariant();
        }
        return [field, op, literal](const RowView &r) {
            const QVariant v = r.value(field);
            int c;
            // A text literal is compared with the value's text. Both sides are trimmed and the
            // comparison is case-sensitive, so 'abc ' matches a stored "abc".
            if (literal.metaType().id() == QMetaType::QString)
                c = QString::compare(v.toString().trimmed(), literal.toString().trimmed());
            else if (!v.isValid() || v.isNull())
                return op == QLatin1String("<>") || op == QLatin1String("!=");
            else
                c = compareVariants(Decimal::fromVariant(v, 6).toVariant(), literal);
            // The seven operators are tested in turn, so the final return is reached only by ">=".
            if (op == QLatin1String("="))
                return c == 0;
            if (op == QLatin1String("<>") || op == QLatin1String("!="))
                return c != 0;
            if (op == QLatin1String("<"))
                return c < 0;
            if (op == QLatin1String(">"))
                return c > 0;
            if (op == QLatin1String("<="))
                return c <= 0;
            return c >= 0;
        };
    }

    QString m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

} // namespace

// A fresh parser reads each text. The predicate it returns holds its own copies of field, operator
// and literal, so it outlives the parser.
std::function<bool(const RowView &)> parseFilterText(const QString &text)
{
    return FilterParser(text).parse();
}

} // namespace db
