// The schema of a database as text, read from Firebird's system tables: what
// two databases must share to be the same version. Names that Firebird
// makes up by itself (INTEG_12, RDB$PRIMARY3, RDB$45) depend on the order
// things were made in and are left out; what they name is described by
// its table and columns instead.

#include "db/upgrade.h"

namespace db::schema {

namespace {

// Reader binds this name as :SKIP when the version table is to be left out, and every section
// query filters its rows by it.
const QString kVersionTable = QStringLiteral("VERSAO_BANCO");

// Turns a source column (view, default, check, trigger or procedure text) into comparable text.
// NULL becomes empty, CRLF becomes LF, trailing blanks of each line are dropped, and then the
// whole is trimmed. For example "a  \r\nb \r\n" becomes "a\nb", so sources stored with other line
// endings or trailing spaces still describe the same thing.
QString text(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    QString s = v.toString();
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = s.split(u'\n');
    for (QString &l : lines) {
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    }
    return lines.join(u'\n').trimmed();
}

// NULL or invalid values count as 0, so flags that Firebird leaves NULL read as off.
int number(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// A name Firebird made by itself.
bool madeUp(const QString &name)
{
    // The test looks only at the prefix, so a name chosen in the scripts that happens to start
    // with RDB$, INTEG_ or CHECK_ is treated as made up too, and its NAMED part is left out.
    return name.startsWith(QStringLiteral("RDB$")) || name.startsWith(QStringLiteral("INTEG_"))
           || name.startsWith(QStringLiteral("CHECK_"));
}

// A column's or parameter's type as SQL writes it, from its RDB$FIELDS row:
// type, sub type, length, character length, precision, scale, character
// set, collation.
QString typeName(const QVector<QVariant> &r, int at)
{
    const int type = number(r[at]);
    const int subType = number(r[at + 1]);
    const int length = number(r[at + 2]);
    const int chars = number(r[at + 3]);
    const int precision = number(r[at + 4]);
    // Firebird stores the scale as zero or negative, and it is negated here. A column stored with
    // precision 9 and scale -2 therefore prints as NUMERIC(9,2) or DECIMAL(9,2).
    const int scale = -number(r[at + 5]);
    // Character set and collation are written as their ids, for example " CS4/0". Only CHAR,
    // VARCHAR and text blobs append this part.
    const QString charset = QStringLiteral(" CS%1/%2").arg(number(r[at + 6])).arg(number(r[at + 7]));
    // For the three integer storage types, sub type 1 or 2 turns the line into NUMERIC or DECIMAL
    // with precision and scale, and any other sub type gives the plain integer name. For example,
    // type 8 with sub type 2, precision 9 and stored scale -2 gives DECIMAL(9,2).
    const auto exact = [&](const char *integer) {
        if (subType == 1)
            return QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(scale);
        if (subType == 2)
            return QStringLiteral("DECIMAL(%1,%2)").arg(precision).arg(scale);
        return QString::fromLatin1(integer);
    };
    switch (type) {
    case 7: return exact("SMALLINT");
    case 8: return exact("INTEGER");
    case 16: return exact("BIGINT");
    case 10: return QStringLiteral("FLOAT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 23: return QStringLiteral("BOOLEAN");
    // The character length is used when Firebird recorded one, and the byte length is the fallback
    // when it is 0 or NULL.
    case 14: return QStringLiteral("CHAR(%1)").arg(chars ? chars : length) + charset;
    case 37: return QStringLiteral("VARCHAR(%1)").arg(chars ? chars : length) + charset;
    // Only sub type 1 blobs carry the character set; other blobs print just their sub type.
    case 261: return QStringLiteral("BLOB SUB_TYPE %1").arg(subType) + (subType == 1 ? charset : QString());
    // Types not listed still give a line holding their raw codes, so a difference between two
    // databases shows up instead of being hidden.
    default: return QStringLiteral("TYPE %1/%2/%3").arg(type).arg(subType).arg(length);
    }
}

// These are the eight RDB$FIELDS columns that typeName reads, in its order. Each query splices
// them in with %1 and passes typeName the index where the first one lands.
const char *const kTypeColumns = "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$CHARACTER_LENGTH, "
                                 "F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_SET_ID, "
                                 "F.RDB$COLLATION_ID";

// Reader builds the description section by section into m_out. Since m_out is never cleared, each
// Reader serves a single lines() call.
class Reader
{
public:
    Reader(Transaction &tx, bool withVersionTable) : m_tx(tx), m_skip(withVersionTable ? QString() : kVersionTable) {}

    // The sections come in a fixed order and each one orders its own lines. Two databases with the
    // same schema then give equal lists, whatever order their objects were created in.
    QStringList lines()
    {
        relations();
        columns();
        constraints();
        indexes();
        domains();
        generators();
        exceptions();
        triggers();
        procedures();
        functions();
        roles();
        privileges();
        return m_out;
    }

private:
    // Every section query refers to :SKIP, which is always bound here from m_skip.
    Result rows(const QString &sql) { return m_tx.execute(sql, {{QStringLiteral("SKIP"), m_skip}}); }
    // Of the tables, the one a mend of an interrupted upgrade makes for a
    // moment is never part of the schema (it has no more than a column).
    Result tableRows(const QString &sql)
    {
        // Only relations() and columns() use this. The other sections filter on :SKIP alone.
        return m_tx.execute(sql, {{QStringLiteral("SKIP"), m_skip}, {QStringLiteral("RECOVERY"), kRecoveryTable}});
    }

    // "(A,B)": the columns of an index, in order.
    QString segments(const QString &index)
    {
        // Constraints without an index, such as CHECK, give an empty index name and so no column
        // list.
        if (index.isEmpty())
            return {};
        const Result r = m_tx.execute(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS "
                                                     "WHERE RDB$INDEX_NAME = :I ORDER BY RDB$FIELD_POSITION"),
                                      {{QStringLiteral("I"), index}});
        QStringList names;
        for (const auto &row : r.rows())
            names << row[0].toString();
        // An index or key is shown by its columns in segment order, so it reads the same whichever
        // RDB$ name Firebird gave it.
        return u'(' + names.join(u',') + u')';
    }

    void relations()
    {
        // System relations and the two excluded tables are left out. A view differs from a table
        // by having view source, which is written in full so that a changed view definition shows
        // up.
        const Result r = tableRows(QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME), RDB$VIEW_SOURCE FROM RDB$RELATIONS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME NOT IN (:SKIP, :RECOVERY) ORDER BY 1"));
        for (const auto &row : r.rows()) {
            const QString view = text(row[1]);
            m_out << (view.isEmpty() ? QStringLiteral("table %1").arg(row[0].toString())
                                     : QStringLiteral("view %1 AS %2").arg(row[0].toString(), view));
        }
    }

    void columns()
    {
        // %1 places the type columns at indexes 2 to 9. The null flag is then at 10, the column
        // and domain defaults at 11 and 12, the computed source at 13, the domain name at 14 and
        // the column's own collation at 15.
        const Result r = tableRows(QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), %1, "
            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE, "
            "F.RDB$COMPUTED_SOURCE, TRIM(F.RDB$FIELD_NAME), RF.RDB$COLLATION_ID "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND RF.RDB$RELATION_NAME NOT IN (:SKIP, :RECOVERY) "
            "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION, RF.RDB$FIELD_NAME")
                                  .arg(QLatin1String(kTypeColumns)));
        QString table;
        int position = 0;
        // Positions are counted again from 1 for each table instead of using the stored
        // RDB$FIELD_POSITION, so only the order of the columns counts. Columns stored at 0 and 3
        // print as 1 and 2, and the counter restarts when row[0] names a new table.
        for (const auto &row : r.rows()) {
            if (row[0].toString() != table) {
                table = row[0].toString();
                position = 0;
            }
            const QString domain = row[14].toString();
            QString line = QStringLiteral("column %1 %2.%3 %4").arg(++position).arg(table, row[1].toString(),
                                                                                   typeName(row, 2));
            // The collation is added only when the column itself sets one. The domain's collation
            // is already part of the type text.
            if (!row[15].isNull())
                line += QStringLiteral(" COLLATE %1").arg(number(row[15]));
            // A column declared with its own type gets an RDB$ domain that Firebird names, which
            // is omitted. A named domain is kept, because using it is part of the schema.
            if (!madeUp(domain))
                line += QStringLiteral(" DOMAIN ") + domain;
            // The query's COALESCE takes the column's null flag first and then the domain's, so
            // NOT NULL appears if either one is set.
            if (number(row[10]))
                line += QStringLiteral(" NOT NULL");
            // Both defaults are appended when present, first the column's own and then the
            // domain's.
            for (int i : {11, 12}) {
                if (!text(row[i]).isEmpty())
                    line += u' ' + text(row[i]);
            }
            if (!text(row[13]).isEmpty())
                line += QStringLiteral(" COMPUTED ") + text(row[13]);
            m_out << line;
        }
    }

    void constraints()
    {
        // The query leaves out NOT NULL constraints, since columns() already writes NOT NULL. UQ
        // is the primary or unique constraint that a foreign key refers to, and the left joins
        // leave its table, index and rules NULL for other constraint types.
        const Result r = rows(QStringLiteral(
            "SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), "
            "TRIM(RC.RDB$INDEX_NAME), TRIM(UQ.RDB$RELATION_NAME), TRIM(UQ.RDB$INDEX_NAME), "
            "TRIM(REF.RDB$UPDATE_RULE), TRIM(REF.RDB$DELETE_RULE) "
            "FROM RDB$RELATION_CONSTRAINTS RC "
            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
            "LEFT JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
            "LEFT JOIN RDB$RELATION_CONSTRAINTS UQ ON UQ.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ "
            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND RC.RDB$CONSTRAINT_TYPE <> 'NOT NULL' "
            "AND RC.RDB$RELATION_NAME <> :SKIP"));
        QStringList found;
        for (const auto &row : r.rows()) {
            const QString name = row[1].toString();
            const QString type = row[2].toString();
            QString line = QStringLiteral("constraint %1 %2 %3").arg(row[0].toString(), type, segments(row[3].toString()));
            if (type == QStringLiteral("FOREIGN KEY"))
                line += QStringLiteral(" REFERENCES %1 %2 ON UPDATE %3 ON DELETE %4")
                            .arg(row[4].toString(), segments(row[5].toString()), row[6].toString(), row[7].toString());
            // A CHECK's condition is read from the first trigger that RDB$CHECK_CONSTRAINTS links
            // to it. triggers() leaves those triggers out so that the condition is not listed
            // twice.
            if (type == QStringLiteral("CHECK")) {
                const Result check = m_tx.execute(
                    QStringLiteral("SELECT FIRST 1 T.RDB$TRIGGER_SOURCE FROM RDB$CHECK_CONSTRAINTS C "
                                   "JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME = C.RDB$TRIGGER_NAME "
                                   "WHERE C.RDB$CONSTRAINT_NAME = :C"),
                    {{QStringLiteral("C"), name}});
                line += u' ' + text(check.value(QStringLiteral("RDB$TRIGGER_SOURCE")));
            }
            // Only names chosen in the scripts are compared, because names like INTEG_12 depend on
            // the order of creation.
            if (!madeUp(name))
                line += QStringLiteral(" NAMED ") + name;
            found << line;
        }
        // Lines are sorted as text rather than ordered by name in SQL, because ordering by made-up
        // names would follow creation order.
        found.sort();
        m_out << found;
    }

    void indexes()
    {
        // An index is described by table and columns, plus its expression for computed indexes.
        // Its name is added only when it was chosen in the scripts.
        const Result r = rows(QStringLiteral(
            "SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME), COALESCE(RDB$UNIQUE_FLAG, 0), "
            "COALESCE(RDB$INDEX_TYPE, 0), COALESCE(RDB$INDEX_INACTIVE, 0), RDB$EXPRESSION_SOURCE "
            "FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME <> :SKIP"));
        QStringList found;
        for (const auto &row : r.rows()) {
            const QString name = row[0].toString();
            QString line = QStringLiteral("index %1 %2").arg(row[1].toString(), segments(name));
            if (!text(row[5]).isEmpty())
                line += QStringLiteral(" COMPUTED BY ") + text(row[5]);
            if (number(row[2]))
                line += QStringLiteral(" UNIQUE");
            if (number(row[3]))
                line += QStringLiteral(" DESCENDING");
            if (number(row[4]))
                line += QStringLiteral(" INACTIVE");
            if (!madeUp(name))
                line += QStringLiteral(" NAMED ") + name;
            found << line;
        }
        // Sorted as text for the same reason as in constraints().
        found.sort();
        m_out << found;
    }

    void domains()
    {
        // Only user domains are listed here, since the RDB$ domains of columns are already covered
        // by columns(). With the type columns at 1 to 8, the null flag is at 9, the default at 10
        // and the validation at 11.
        const Result r = rows(QStringLiteral(
            "SELECT TRIM(F.RDB$FIELD_NAME), %1, COALESCE(F.RDB$NULL_FLAG, 0), F.RDB$DEFAULT_SOURCE, "
            "F.RDB$VALIDATION_SOURCE FROM RDB$FIELDS F "
            "WHERE COALESCE(F.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_NAME NOT STARTING WITH 'RDB$' "
            "AND F.RDB$FIELD_NAME <> :SKIP ORDER BY 1")
                                  .arg(QLatin1String(kTypeColumns)));
        for (const auto &row : r.rows()) {
            QString line = QStringLiteral("domain %1 %2").arg(row[0].toString(), typeName(row, 1));
            if (number(row[9]))
                line += QStringLiteral(" NOT NULL");
            for (int i : {10, 11}) {
                if (!text(row[i]).isEmpty())
                    line += u' ' + text(row[i]);
            }
            m_out << line;
        }
    }

    void generators()
    {
        // Only the start value and the increment are described. The current value, which changes
        // with use, is left out.
        const Result r = rows(QStringLiteral(
            "SELECT TRIM(RDB$GENERATOR_NAME), RDB$INITIAL_VALUE, RDB$GENERATOR_INCREMENT FROM RDB$GENERATORS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$GENERATOR_NAME NOT STARTING WITH 'RDB$' "
            "AND RDB$GENERATOR_NAME <> :SKIP ORDER BY 1"));
        for (const auto &row : r.rows())
            m_out << QStringLiteral("generator %1 START %2 INCREMENT %3")
                         .arg(row[0].toString(), row[1].toString(), row[2].toString());
    }

    void exceptions()
    {
        const Result r = rows(QStringLiteral("SELECT TRIM(RDB$EXCEPTION_NAME), RDB$MESSAGE FROM RDB$EXCEPTIONS "
                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                             "AND RDB$EXCEPTION_NAME <> :SKIP ORDER BY 1"));
        // Messages pass through text(), so trailing blanks do not make two databases differ.
        for (const auto &row : r.rows())
            m_out << QStringLiteral("exception %1 '%2'").arg(row[0].toString(), text(row[1]));
    }

    void triggers()
    {
        // COALESCE keeps triggers that have no relation from being dropped when the comparison
        // with :SKIP meets NULL. Triggers that belong to CHECK constraints are left out.
        const Result r = rows(QStringLiteral(
            "SELECT TRIM(T.RDB$TRIGGER_NAME), TRIM(T.RDB$RELATION_NAME), T.RDB$TRIGGER_TYPE, "
            "T.RDB$TRIGGER_SEQUENCE, COALESCE(T.RDB$TRIGGER_INACTIVE, 0), T.RDB$TRIGGER_SOURCE "
            "FROM RDB$TRIGGERS T WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 "
            "AND COALESCE(T.RDB$RELATION_NAME, '') <> :SKIP "
            "AND NOT EXISTS (SELECT 1 FROM RDB$CHECK_CONSTRAINTS C WHERE C.RDB$TRIGGER_NAME = T.RDB$TRIGGER_NAME) "
            "ORDER BY 1"));
        // Type and position are written as their stored numbers, followed by the full source text.
        for (const auto &row : r.rows())
            m_out << QStringLiteral("trigger %1 ON %2 TYPE %3 POSITION %4%5 %6")
                         .arg(row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString(),
                              number(row[4]) ? QStringLiteral(" INACTIVE") : QString(), text(row[5]));
    }

    void procedures()
    {
        // Procedures that belong to packages are left out here; the package sources listed in
        // functions() contain them.
        const Result r = rows(QStringLiteral(
            "SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL "
            "AND RDB$PROCEDURE_NAME <> :SKIP ORDER BY 1"));
        for (const auto &row : r.rows()) {
            const QString name = row[0].toString();
            // Parameters come ordered by parameter type, so inputs (0) come before outputs, and
            // then by number. The type columns sit at 2 to 9, the null flag at 10 and the default
            // at 11.
            const Result p = m_tx.execute(
                QStringLiteral("SELECT TRIM(P.RDB$PARAMETER_NAME), P.RDB$PARAMETER_TYPE, %1, "
                               "COALESCE(P.RDB$NULL_FLAG, 0), P.RDB$DEFAULT_SOURCE "
                               "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                               "WHERE P.RDB$PROCEDURE_NAME = :P AND P.RDB$PACKAGE_NAME IS NULL "
                               "ORDER BY P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER")
                    .arg(QLatin1String(kTypeColumns)),
                {{QStringLiteral("P"), name}});
            QStringList params;
            for (const auto &q : p.rows())
                params << QStringLiteral("%1 %2 %3%4%5")
                              .arg(number(q[1]) ? QStringLiteral("OUT") : QStringLiteral("IN"), q[0].toString(),
                                   typeName(q, 2), number(q[10]) ? QStringLiteral(" NOT NULL") : QString(),
                                   text(q[11]).isEmpty() ? QString() : u' ' + text(q[11]));
            m_out << QStringLiteral("procedure %1 (%2) %3").arg(name, params.join(QStringLiteral(", ")), text(row[1]));
        }
    }

    void functions()
    {
        const Result r = rows(QStringLiteral(
            "SELECT TRIM(RDB$FUNCTION_NAME), RDB$FUNCTION_SOURCE, TRIM(RDB$MODULE_NAME), TRIM(RDB$ENTRYPOINT) "
            "FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL "
            "AND RDB$FUNCTION_NAME <> :SKIP ORDER BY 1"));
        // Standalone functions are written with their source and, where present, module and entry
        // point. Packages follow, with header and body in full.
        for (const auto &row : r.rows())
            m_out << QStringLiteral("function %1 %2 %3 %4")
                         .arg(row[0].toString(), text(row[1]), row[2].toString(), row[3].toString());
        const Result packages = rows(QStringLiteral(
            "SELECT TRIM(RDB$PACKAGE_NAME), RDB$PACKAGE_HEADER_SOURCE, RDB$PACKAGE_BODY_SOURCE FROM RDB$PACKAGES "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME <> :SKIP ORDER BY 1"));
        for (const auto &row : packages.rows())
            m_out << QStringLiteral("package %1 %2 BODY %3").arg(row[0].toString(), text(row[1]), text(row[2]));
    }

    void roles()
    {
        const Result r = rows(QStringLiteral("SELECT TRIM(RDB$ROLE_NAME) FROM RDB$ROLES "
                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$ROLE_NAME <> :SKIP "
                                             "ORDER BY 1"));
        for (const auto &row : r.rows())
            m_out << QStringLiteral("role %1").arg(row[0].toString());
    }

    // What was granted to whom, the rights an object's owner has on it by
    // being its owner left aside.
    void privileges()
    {
        // RDB$USER <> RDB$GRANTOR drops the rights an owner holds as owner, and objects named
        // RDB$, MON$ or SEC$ are dropped too. User type and object type are written as their
        // stored numbers.
        const Result r = rows(QStringLiteral(
            "SELECT TRIM(RDB$USER), RDB$USER_TYPE, TRIM(RDB$PRIVILEGE), COALESCE(RDB$GRANT_OPTION, 0), "
            "TRIM(RDB$RELATION_NAME), RDB$OBJECT_TYPE, TRIM(RDB$FIELD_NAME) FROM RDB$USER_PRIVILEGES "
            "WHERE RDB$GRANTOR IS NOT NULL AND RDB$USER <> RDB$GRANTOR "
            "AND RDB$RELATION_NAME NOT STARTING WITH 'RDB$' AND RDB$RELATION_NAME NOT STARTING WITH 'MON$' "
            "AND RDB$RELATION_NAME NOT STARTING WITH 'SEC$' AND RDB$RELATION_NAME <> :SKIP"));
        QStringList found;
        for (const auto &row : r.rows())
            found << QStringLiteral("grant %1 ON %2/%3%4 TO %5/%6%7")
                         .arg(row[2].toString(), row[5].toString(), row[4].toString(),
                              row[6].toString().isEmpty() ? QString() : u'.' + row[6].toString(), row[1].toString(),
                              row[0].toString(), number(row[3]) ? QStringLiteral(" WITH GRANT OPTION") : QString());
        // The query has no ORDER BY, so the lines are sorted to make their order stable.
        found.sort();
        m_out << found;
    }

    // This is the transaction passed in by describe()'s snapshot call, and it is borrowed, not
    // owned.
    Transaction &m_tx;
    QString m_skip;
    // The lines gathered so far, in section order.
    QStringList m_out;
};

} // namespace

QStringList describe(Connection &connection, bool withVersionTable)
{
    // Each call builds a new Reader inside the transaction that snapshot passes in and returns its
    // lines. When withVersionTable is false, the rows of VERSAO_BANCO are filtered out.
    return connection.snapshot([&](Transaction &tx) { return Reader(tx, withVersionTable).lines(); });
}

} // namespace db::schema
