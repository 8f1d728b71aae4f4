#include "Database/SqlExpression.h"

namespace {

SqlExpression combined(const SqlExpression& left, const char* keyword, const SqlExpression& right)
{
    return { QStringLiteral("(%1) %2 (%3)").arg(left.sql, QLatin1String(keyword), right.sql),
        left.arguments + right.arguments };
}

} // namespace

SqlExpression operator&&(const SqlExpression& left, const SqlExpression& right)
{
    if (left.isEmpty()) {
        return right;
    }
    if (right.isEmpty()) {
        return left;
    }
    return combined(left, "AND", right);
}

SqlExpression operator||(const SqlExpression& left, const SqlExpression& right)
{
    if (left.isEmpty() || right.isEmpty()) {
        return SqlExpression::all();
    }
    return combined(left, "OR", right);
}

SqlExpression operator!(const SqlExpression& expression)
{
    if (expression.isEmpty()) {
        return { QStringLiteral("0"), {} };
    }
    return { QStringLiteral("NOT (%1)").arg(expression.sql), expression.arguments };
}
