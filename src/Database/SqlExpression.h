#pragma once

#include "Database/SqlValue.h"

#include <QList>
#include <QString>

// A condition: SQL text with one `?` per argument. The empty expression means "no condition" (every row),
// so filters can start from all() and be narrowed step by step.
struct SqlExpression {
    QString sql;
    QList<SqlValue> arguments;

    static SqlExpression all() { return {}; }
    bool isEmpty() const { return sql.isEmpty(); }
};

// Both sides parenthesised; an empty side leaves the other one.
SqlExpression operator&&(const SqlExpression& left, const SqlExpression& right);
// Both sides parenthesised; an empty side (every row) makes the whole expression empty.
SqlExpression operator||(const SqlExpression& left, const SqlExpression& right);
// NOT of the expression; the negation of the empty expression matches no row.
SqlExpression operator!(const SqlExpression& expression);
