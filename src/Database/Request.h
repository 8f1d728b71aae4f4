#pragma once

#include "Database/Assignment.h"
#include "Database/Ordering.h"
#include "Database/SqlExpression.h"
#include "Database/SqlStatement.h"
#include "Database/TableDescription.h"

#include <QList>

#include <optional>
#include <utility>

// A query over one table, refined step by step and turned into SELECT, COUNT, DELETE or UPDATE statements.
// Each refinement returns a new request; the original is left as it was.
class Request final {
public:
    explicit Request(TableDescription table);

    // ANDs the condition with any earlier one.
    [[nodiscard]] Request filter(const SqlExpression& condition) const;
    // Replaces any earlier ordering.
    [[nodiscard]] Request order(const QList<Ordering>& orderings) const;
    // At most `count` rows, after skipping `offset`.
    [[nodiscard]] Request limit(qint64 count, qint64 offset = 0) const;
    // Selects `value` in the place of the column, under the column's name: a part of a long column, or a
    // constant for one the caller does not need.
    [[nodiscard]] Request selecting(const Column& column, const SqlExpression& value) const;
    // Selects `value` after the table's columns, where decoding the record does not look: the rowid, say.
    [[nodiscard]] Request alsoSelecting(const SqlExpression& value) const;

    const TableDescription& table() const { return m_table; }
    const SqlExpression& condition() const { return m_condition; }
    // The limit's row count, none when the request has no limit.
    std::optional<qint64> limitCount() const { return m_limit; }
    // The offset given with the limit, 0 when there is none.
    qint64 offset() const { return m_offset; }

    // SELECT of the table's columns in their described order (then what alsoSelecting() added), with WHERE,
    // ORDER BY and LIMIT ? OFFSET ?.
    SqlStatement selectStatement() const;
    // SELECT COUNT(*) of the rows the request selects (the limit included).
    SqlStatement countStatement() const;
    // DELETE of the rows the request selects (ordering and limit included).
    SqlStatement deleteStatement() const;
    // UPDATE of the rows the request selects. Throws std::invalid_argument for an empty list.
    SqlStatement updateStatement(const QList<Assignment>& assignments) const;

private:
    QString tableName() const;
    // " WHERE ... ORDER BY ... LIMIT ? OFFSET ?", as much of it as the request has.
    SqlStatement clauses() const;
    // The condition, or, when a limit applies, the rows picked by rowid through a limited sub-select.
    SqlStatement rowCondition() const;

    TableDescription m_table;
    SqlExpression m_condition;
    QList<Ordering> m_orderings;
    std::optional<qint64> m_limit;
    qint64 m_offset = 0;
    QList<std::pair<QString, SqlExpression>> m_selected;
    QList<SqlExpression> m_extraSelected;
};
