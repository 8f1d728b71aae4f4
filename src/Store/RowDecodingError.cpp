#include "Store/RowDecodingError.h"

namespace {

const char* kindText(RowDecodingError::Kind kind)
{
    switch (kind) {
    case RowDecodingError::Kind::MissingRequiredColumn:
        return "missing required column";
    case RowDecodingError::Kind::InvalidUUID:
        return "invalid UUID";
    case RowDecodingError::Kind::DataCorrupted:
        return "data corrupted";
    case RowDecodingError::Kind::InvalidJSON:
        return "invalid JSON";
    }
    return "decoding error";
}

} // namespace

RowDecodingError::RowDecodingError(
    Kind kind, const QString& detail, const QString& sql, int column, const QString& columnName)
    : std::runtime_error(QStringLiteral("%1 at column %2 (\"%3\"): %4 - in `%5`")
                             .arg(QLatin1String(kindText(kind)))
                             .arg(column)
                             .arg(columnName, detail, sql)
                             .toStdString())
    , m_kind(kind)
    , m_sql(sql)
    , m_column(column)
    , m_columnName(columnName)
{
}
