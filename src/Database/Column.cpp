#include "Database/Column.h"

#include <QStringList>

Column::Column(QString name)
    : m_name(std::move(name))
{
}

QString Column::quotedIdentifier(const QString& identifier)
{
    QString quoted = identifier;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Column::quotedName() const
{
    return quotedIdentifier(m_name);
}

SqlExpression Column::compared(const char* operatorText, const SqlValue& value) const
{
    return { QStringLiteral("%1 %2 ?").arg(quotedName(), QLatin1String(operatorText)), { value } };
}

SqlExpression Column::operator==(const SqlValue& value) const
{
    return std::holds_alternative<std::monostate>(value) ? isNull() : compared("=", value);
}

SqlExpression Column::operator!=(const SqlValue& value) const
{
    return std::holds_alternative<std::monostate>(value) ? isNotNull() : compared("<>", value);
}

SqlExpression Column::operator<(const SqlValue& value) const
{
    return compared("<", value);
}

SqlExpression Column::operator<=(const SqlValue& value) const
{
    return compared("<=", value);
}

SqlExpression Column::operator>(const SqlValue& value) const
{
    return compared(">", value);
}

SqlExpression Column::operator>=(const SqlValue& value) const
{
    return compared(">=", value);
}

SqlExpression Column::is(const SqlValue& value) const
{
    return compared("IS", value);
}

SqlExpression Column::isNull() const
{
    return { quotedName() + QLatin1String(" IS NULL"), {} };
}

SqlExpression Column::isNotNull() const
{
    return { quotedName() + QLatin1String(" IS NOT NULL"), {} };
}

SqlExpression Column::in(const QList<SqlValue>& values) const
{
    if (values.isEmpty()) {
        return { QStringLiteral("0"), {} };
    }
    QStringList placeholders;
    placeholders.fill(QStringLiteral("?"), values.size());
    return { QStringLiteral("%1 IN (%2)").arg(quotedName(), placeholders.join(QLatin1String(", "))), values };
}

SqlExpression Column::like(const QString& pattern) const
{
    return { quotedName() + QLatin1String(" COLLATE NOCASE LIKE ?"), { pattern } };
}

SqlExpression Column::collatedNoCaseEquals(const SqlValue& value) const
{
    return { quotedName() + QLatin1String(" = ? COLLATE NOCASE"), { value } };
}

Ordering Column::asc() const
{
    return { quotedName() + QLatin1String(" ASC") };
}

Ordering Column::desc() const
{
    return { quotedName() + QLatin1String(" DESC") };
}

Assignment Column::set(const SqlValue& value) const
{
    return { quotedName() + QLatin1String(" = ?"), { value } };
}

Assignment Column::incremented(qint64 by) const
{
    return { QStringLiteral("%1 = %1 + ?").arg(quotedName()), { by } };
}
