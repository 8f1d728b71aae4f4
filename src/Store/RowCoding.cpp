#include "Store/RowCoding.h"

#include "Store/UUIDText.h"

#include <algorithm>
#include <cmath>

namespace RowEncoding {

SqlValue uuid(const QUuid& value)
{
    return UUIDText::lowercase(value);
}

SqlValue uuid(const std::optional<QUuid>& value)
{
    return value ? uuid(*value) : SqlValue{};
}

SqlValue date(const QDateTime& value)
{
    // Whole seconds, the fraction cut off toward zero (also before 1970).
    const double seconds = static_cast<double>(value.toMSecsSinceEpoch()) / 1000.0;
    return static_cast<qint64>(std::trunc(seconds));
}

SqlValue boolean(bool value)
{
    return static_cast<qint64>(value ? 1 : 0);
}

SqlValue integer(qint64 value)
{
    return value;
}

SqlValue text(const QString& value)
{
    return value;
}

SqlValue bytes(const std::optional<QByteArray>& value)
{
    return value ? SqlValue{ *value } : SqlValue{};
}

} // namespace RowEncoding

RowDecodingError missingIdError(const Row& row)
{
    const int last = row.columnCount() - 1;
    return RowDecodingError(RowDecodingError::Kind::MissingRequiredColumn, QStringLiteral("NULL id"), row.sql(), last,
        last >= 0 ? row.columnName(last) : QString());
}

RowDecoder::RowDecoder(const Row& row)
    : m_row(row)
{
}

int RowDecoder::next()
{
    return m_next++;
}

RowDecodingError RowDecoder::error(RowDecodingError::Kind kind, const QString& detail) const
{
    const int column = m_next - 1;
    const QString name = column >= 0 && column < m_row.columnCount() ? m_row.columnName(column) : QString();
    return RowDecodingError(kind, detail, m_row.sql(), column, name);
}

std::optional<QUuid> RowDecoder::uuid()
{
    const int column = next();
    if (m_row.isNull(column)) {
        return std::nullopt;
    }
    const QString value = m_row.text(column);
    auto parsed = UUIDText::parse(value);
    if (!parsed) {
        throw error(RowDecodingError::Kind::InvalidUUID, value.left(64));
    }
    return parsed;
}

std::optional<QDateTime> RowDecoder::date()
{
    const int column = next();
    if (m_row.isNull(column)) {
        return std::nullopt;
    }
    double seconds = m_row.real(column);
    if (!std::isfinite(seconds)) {
        seconds = 0;
    }
    // Keep far-off values representable instead of overflowing the millisecond count.
    seconds = std::clamp(seconds, -1.0e14, 1.0e14);
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(seconds * 1000.0)), Qt::UTC);
}

std::optional<qint64> RowDecoder::integer()
{
    const int column = next();
    if (m_row.isNull(column)) {
        return std::nullopt;
    }
    return m_row.int64(column);
}

std::optional<bool> RowDecoder::boolean()
{
    const auto value = integer();
    if (!value) {
        return std::nullopt;
    }
    return *value != 0;
}

std::optional<QString> RowDecoder::text()
{
    const int column = next();
    if (m_row.isNull(column)) {
        return std::nullopt;
    }
    return m_row.text(column);
}

std::optional<QByteArray> RowDecoder::bytes()
{
    const int column = next();
    if (m_row.isNull(column)) {
        return std::nullopt;
    }
    return m_row.blob(column);
}
