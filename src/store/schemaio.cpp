/*
 * Creates the asset file's tables and indexes from the schema in code, and turns a column's value
 * written as text into the parameter that column binds.
 */
#include "store/schemaio.h"

namespace fx {

void CreateAssetFileTables(Database &db)
{
    // Tables, indexes and the application id are committed together at the end.
    UnitOfWork uow(db);
    for (const TableDef &table : AssetFileSchema()) {
        db.exec(table.createSql());
        for (const QString &index : table.createIndexSql())
            db.exec(index);
    }
    db.execScript(QStringLiteral("PRAGMA application_id = %1").arg(kAssetFileApplicationId));
    uow.commit();
}

std::optional<SqlParam> ColumnValueFromText(const ColumnDef &column, const QString &rawText)
{
    // Numbers, dates and booleans ignore surrounding whitespace. Text columns keep the raw text
    // and only an empty one becomes NULL, so "  " is stored as two spaces.
    const QString text = rawText.trimmed();
    switch (column.kind) {
    case ColumnKind::Text:
        return rawText.isEmpty() ? SqlParam(nullptr) : SqlParam(rawText);
    case ColumnKind::Key:
    case ColumnKind::Integer: {
        // An empty field takes zero, the value an unwritten NOT NULL DEFAULT 0 column holds.
        if (text.isEmpty())
            return SqlParam(0);
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        return ok ? std::optional<SqlParam>(SqlParam(v)) : std::nullopt;
    }
    case ColumnKind::Real: {
        if (text.isEmpty())
            return SqlParam(0.0);
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok ? std::optional<SqlParam>(SqlParam(v)) : std::nullopt;
    }
    case ColumnKind::Money:
    case ColumnKind::Decimal: {
        if (text.isEmpty())
            return SqlParam(Money());
        const auto m = Money::parse(text);
        return m ? std::optional<SqlParam>(SqlParam(*m)) : std::nullopt;
    }
    case ColumnKind::Date: {
        if (text.isEmpty())
            return SqlParam(Day());
        const auto d = Day::parse(text);
        return d ? std::optional<SqlParam>(SqlParam(*d)) : std::nullopt;
    }
    case ColumnKind::Bool: {
        const QString t = text.toLower();
        // Matching ignores case, and both 1 and -1 read as true, so "YES" and "True" pass;
        // anything else, such as "2", gives nothing.
        if (t.isEmpty() || t == u"0" || t == u"no" || t == u"false")
            return SqlParam(false);
        if (t == u"1" || t == u"yes" || t == u"true" || t == u"-1")
            return SqlParam(true);
        return std::nullopt;
    }
    }
    // Reached only if kind holds a value outside the enumeration.
    return std::nullopt;
}

} // namespace fx
