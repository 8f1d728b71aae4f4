#pragma once

#include "Database/SqlValue.h"

#include <QByteArrayView>
#include <QString>

class Statement;

// The current row of a running statement; valid only while the callback that received it runs.
// Columns are numbered from 0. Every accessor throws DatabaseError (SQLITE_RANGE) for a column that does not
// exist. Reading NULL gives 0, 0.0, empty text or an empty blob; isNull() tells NULL apart.
class Row final {
public:
    explicit Row(const Statement& statement);

    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    int columnCount() const;
    QString columnName(int index) const;
    bool isNull(int index) const;
    qint64 int64(int index) const;
    double real(int index) const;
    QString text(int index) const;
    QByteArray blob(int index) const;
    // The column's bytes (a text's UTF-8) without a copy; valid only until the callback returns.
    QByteArrayView bytes(int index) const;
    // The column as stored: NULL, INTEGER, REAL, TEXT or BLOB.
    SqlValue value(int index) const;
    // The SQL of the statement the row comes from, for error messages of decoders.
    const QString& sql() const;

private:
    void checkIndex(int index) const;

    const Statement& m_statement;
};
