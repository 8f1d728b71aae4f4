#include "Database/Request.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

Request::Request(TableDescription table)
    : m_table(std::move(table))
{
}

Request Request::filter(const SqlExpression& condition) const
{
    Request copy = *this;
    copy.m_condition = m_condition && condition;
    return copy;
}

Request Request::order(const QList<Ordering>& orderings) const
{
    Request copy = *this;
    copy.m_orderings = orderings;
    return copy;
}

Request Request::limit(qint64 count, qint64 offset) const
{
    Request copy = *this;
    copy.m_limit = count;
    copy.m_offset = offset;
    return copy;
}

QString Request::tableName() const
{
    return Column::quotedIdentifier(m_table.name);
}

SqlStatement Request::clauses() const
{
    SqlStatement result{ QString(), m_condition.arguments };
    if (!m_condition.isEmpty()) {
        result.sql += QLatin1String(" WHERE ") + m_condition.sql;
    }
    if (!m_orderings.isEmpty()) {
        QStringList terms;
        for (const Ordering& ordering : m_orderings) {
            terms << ordering.sql;
        }
        result.sql += QLatin1String(" ORDER BY ") + terms.join(QLatin1String(", "));
    }
    if (m_limit) {
        result.sql += QLatin1String(" LIMIT ? OFFSET ?");
        result.arguments << *m_limit << m_offset;
    }
    return result;
}

SqlStatement Request::rowCondition() const
{
    if (!m_limit) {
        if (m_condition.isEmpty()) {
            return {};
        }
        return { QLatin1String(" WHERE ") + m_condition.sql, m_condition.arguments };
    }
    // SQLite's own DELETE ... LIMIT needs a compile-time option, so the limited rows are picked by rowid.
    const SqlStatement limited = clauses();
    return { QStringLiteral(" WHERE rowid IN (SELECT rowid FROM %1%2)").arg(tableName(), limited.sql),
        limited.arguments };
}

Request Request::selecting(const Column& column, const SqlExpression& value) const
{
    Request copy = *this;
    copy.m_selected.append({ column.name(), value });
    return copy;
}

Request Request::alsoSelecting(const SqlExpression& value) const
{
    Request copy = *this;
    copy.m_extraSelected.append(value);
    return copy;
}

SqlStatement Request::selectStatement() const
{
    QStringList columns;
    QList<SqlValue> arguments;
    for (const Column& column : m_table.columns) {
        const auto selected = std::find_if(m_selected.cbegin(), m_selected.cend(),
            [&](const auto& replacement) { return replacement.first == column.name(); });
        if (selected == m_selected.cend()) {
            columns << column.quotedName();
        } else {
            columns << QStringLiteral("(%1) AS %2").arg(selected->second.sql, column.quotedName());
            arguments.append(selected->second.arguments);
        }
    }
    for (const SqlExpression& extra : m_extraSelected) {
        columns << extra.sql;
        arguments.append(extra.arguments);
    }
    const SqlStatement tail = clauses();
    return { QStringLiteral("SELECT %1 FROM %2%3").arg(columns.join(QLatin1String(", ")), tableName(), tail.sql),
        arguments + tail.arguments };
}

SqlStatement Request::countStatement() const
{
    if (m_limit) {
        const SqlStatement tail = clauses();
        return { QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1%2)").arg(tableName(), tail.sql),
            tail.arguments };
    }
    const SqlStatement where = rowCondition();
    return { QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(tableName(), where.sql), where.arguments };
}

SqlStatement Request::deleteStatement() const
{
    const SqlStatement where = rowCondition();
    return { QStringLiteral("DELETE FROM %1%2").arg(tableName(), where.sql), where.arguments };
}

SqlStatement Request::updateStatement(const QList<Assignment>& assignments) const
{
    if (assignments.isEmpty()) {
        throw std::invalid_argument("an UPDATE needs at least one assignment");
    }
    QStringList terms;
    QList<SqlValue> arguments;
    for (const Assignment& assignment : assignments) {
        terms << assignment.sql;
        arguments += assignment.arguments;
    }
    const SqlStatement where = rowCondition();
    return { QStringLiteral("UPDATE %1 SET %2%3").arg(tableName(), terms.join(QLatin1String(", ")), where.sql),
        arguments + where.arguments };
}
