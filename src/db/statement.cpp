// Statements: named parameters turned into positional ones, prepared once
// per connection and kept, then run with their parameters encoded and their
// rows decoded (parameters.cpp, rows.cpp).

#include "db/firebird_p.h"

#include <algorithm>

namespace db {

using namespace fb;

// Each :name becomes ? and its upper-cased name is appended to names, while each bare ? appends an
// empty name. The list therefore has one entry per marker, in order. For example "SELECT :a, ?
// FROM T WHERE X = ':b'" becomes "SELECT ?, ? FROM T WHERE X = ':b'" with names ["A", ""].
QString Connection::toPositional(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isIdentStart = [](QChar c) { return c.isLetter() || c == u'_'; };
    auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    while (i < n) {
        const QChar c = sql[i];
        // A doubled quote stays inside the text, so 'it''s' is one literal. An unclosed quote runs
        // to the end of the SQL.
        if (c == u'\'' || c == u'"') {
            // quoted text or identifier, with doubled quotes inside
            const QChar q = c;
            out += c;
            ++i;
            while (i < n) {
                out += sql[i];
                if (sql[i] == q) {
                    if (i + 1 < n && sql[i + 1] == q) {
                        out += sql[i + 1];
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The newline itself is copied later by the main loop.
            while (i < n && sql[i] != u'\n')
                out += sql[i++];
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // An unclosed block comment runs to the end of the text.
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < n && isIdentStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isIdent(sql[j]))
                ++j;
            if (names)
                names->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += u'?';
            i = j;
        } else if (c == u'?') {
            if (names)
                names->append(QString());
            out += c;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

fb::Prepared &Connection::prepare(void *transaction, const QString &sql)
{
    // The cache is keyed by the original SQL text. Once 256 statements are cached, the whole cache
    // is cleared before a new one is added, so a reference returned earlier becomes invalid after
    // the next prepare of an uncached statement.
    auto &cache = m_cache->statements;
    auto it = cache.find(sql);
    if (it != cache.end())
        return *it->second;
    if (cache.size() >= 256)
        cache.clear();

    auto p = std::make_unique<fb::Prepared>();
    const QString positional = toPositional(sql, &p->names);
    const QByteArray text = positional.toLatin1();
    try {
        Status st;
        auto *att = static_cast<IAttachment *>(m_attachment);
        p->statement = att->prepare(&st, static_cast<ITransaction *>(transaction), static_cast<unsigned>(text.size()),
                                    text.constData(), kDialect, IStatement::PREPARE_PREFETCH_METADATA);
        p->type = p->statement->getType(&st);
        p->input = p->statement->getInputMetadata(&st);
        p->output = p->statement->getOutputMetadata(&st);
        const unsigned outCount = p->output->getCount(&st);
        for (unsigned i = 0; i < outCount; ++i) {
            Field f;
            f.name = QString::fromLatin1(p->output->getAlias(&st, i));
            f.relation = QString::fromLatin1(p->output->getRelation(&st, i));
            f.column = QString::fromLatin1(p->output->getField(&st, i));
            const int scale = p->output->getScale(&st, i);
            f.kind = kindOf(p->output->getType(&st, i), p->output->getSubType(&st, i), scale);
            f.length = static_cast<int>(p->output->getLength(&st, i));
            f.scale = -scale;
            f.nullable = p->output->isNullable(&st, i);
            p->fields.append(f);
            // Offsets and null offsets are kept for decoding rows. The lowest type bit is cleared,
            // so nullable and non-nullable fields of one type share a code.
            p->posicoes.append({p->output->getType(&st, i) & ~1u, p->output->getOffset(&st, i),
                                p->output->getNullOffset(&st, i)});
        }
        const unsigned inCount = p->input->getCount(&st);
        for (unsigned i = 0; i < inCount; ++i) {
            Field f;
            // Inputs are named from the markers toPositional found, or else by 1-based position.
            // For example "? = :B" gives fields "1" and "B".
            f.name = i < static_cast<unsigned>(p->names.size()) && !p->names[static_cast<int>(i)].isEmpty()
                         ? p->names[static_cast<int>(i)]
                         : QString::number(i + 1);
            const int scale = p->input->getScale(&st, i);
            f.kind = kindOf(p->input->getType(&st, i), p->input->getSubType(&st, i), scale);
            f.length = static_cast<int>(p->input->getLength(&st, i));
            f.scale = -scale;
            p->inFields.append(f);
        }
    } catch (const FbException &e) {
        // If preparing fails, p is freed and nothing is cached.
        throw failure(toError(e));
    }
    // The reference is taken before the unique_ptr moves into the cache; the object it points to
    // stays where it is.
    auto &ref = *p;
    cache.emplace(sql, std::move(p));
    return ref;
}

// Selects are fetched entirely into the Result. Other statements run once, give at most one row
// and report their affected record count.
Result Connection::run(void *transaction, const QString &sql, const Params &params)
{
    fb::Prepared *prepared = &prepare(transaction, sql);
    // the precisions of scaled numbers are read before the parameters are
    // encoded: reading them prepares statements of its own, which may push
    // this one out of the cache
    const bool scaled = std::any_of(prepared->inFields.begin(), prepared->inFields.end(),
                                    [](const Field &f) { return f.kind == Field::Kind::Decimal; });
    if (scaled && !m_cache->precisions) {
        numericPrecision(prepared->inFields.front());
        prepared = &prepare(transaction, sql);
    }
    fb::Prepared &p = *prepared;
    auto *att = static_cast<IAttachment *>(m_attachment);
    auto *tra = static_cast<ITransaction *>(transaction);
    InputMessage in = encodeParameters(p, att, tra, params, sql,
                                       [this](const Field &f) { return numericPrecision(f); });
    const auto started = std::chrono::steady_clock::now();
    try {
        Status st;
        Result result;
        result.m_fields = p.fields;
        std::vector<unsigned char> outBuffer(p.output->getMessageLength(&st));
        const bool hasOutput = !p.fields.isEmpty();
        if (p.type == isc_info_sql_stmt_select || p.type == isc_info_sql_stmt_select_for_upd) {
            IResultSet *cursor = p.statement->openCursor(&st, tra, in.metadata(), in.data(), p.output, 0);
            try {
                while (cursor->fetchNext(&st, outBuffer.data()) == IStatus::RESULT_OK)
                    result.m_rows.append(decodeRow(p, outBuffer.data(), att, tra));
                cursor->close(&st);
            } catch (...) {
                cursor->release();
                throw;
            }
        } else {
            // The output buffer is passed only when the statement returns fields, and such a
            // statement yields a single row.
            p.statement->execute(&st, tra, in.metadata(), in.data(), hasOutput ? p.output : nullptr,
                                 hasOutput ? outBuffer.data() : nullptr);
            if (hasOutput)
                result.m_rows.append(decodeRow(p, outBuffer.data(), att, tra));
            result.m_affected = static_cast<qint64>(p.statement->getAffectedRecords(&st));
        }
        return result;
    } catch (const FbException &e) {
        // The error carries how long the statement ran before it failed.
        throw failure(toError(e), false, std::chrono::steady_clock::now() - started);
    }
}

} // namespace db
