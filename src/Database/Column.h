#pragma once

#include "Database/Assignment.h"
#include "Database/Ordering.h"
#include "Database/SqlExpression.h"
#include "Database/SqlValue.h"

#include <QList>
#include <QString>

// A column of a table, used to build conditions, orderings and assignments. Values are always bound as
// parameters; the name is double-quoted.
class Column final {
public:
    explicit Column(QString name);

    const QString& name() const { return m_name; }
    // The name as an SQL identifier: `"name"`, with inner quotes doubled.
    QString quotedName() const;
    static QString quotedIdentifier(const QString& identifier);

    // `"col" = ?`; comparing with NULL gives `"col" IS NULL`, since `= NULL` matches nothing.
    SqlExpression operator==(const SqlValue& value) const;
    // `"col" <> ?`; comparing with NULL gives `"col" IS NOT NULL`.
    SqlExpression operator!=(const SqlValue& value) const;
    SqlExpression operator<(const SqlValue& value) const;
    SqlExpression operator<=(const SqlValue& value) const;
    SqlExpression operator>(const SqlValue& value) const;
    SqlExpression operator>=(const SqlValue& value) const;
    // `"col" IS ?`: NULL-safe equality.
    SqlExpression is(const SqlValue& value) const;
    SqlExpression isNull() const;
    SqlExpression isNotNull() const;
    // `"col" IN (?, ...)`; an empty list matches no row.
    SqlExpression in(const QList<SqlValue>& values) const;
    // `"col" COLLATE NOCASE LIKE ?`: the pattern is bound as it is, `%` and `_` keep their meaning.
    SqlExpression like(const QString& pattern) const;
    // `"col" = ? COLLATE NOCASE`.
    SqlExpression collatedNoCaseEquals(const SqlValue& value) const;

    Ordering asc() const;
    Ordering desc() const;

    // `"col" = ?`.
    Assignment set(const SqlValue& value) const;
    // `"col" = "col" + ?`.
    Assignment incremented(qint64 by = 1) const;

private:
    SqlExpression compared(const char* operatorText, const SqlValue& value) const;

    QString m_name;
};
