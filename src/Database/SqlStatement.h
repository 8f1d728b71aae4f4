#pragma once

#include "Database/SqlValue.h"

#include <QList>
#include <QString>

// SQL text with one `?` per argument, in order. Values never appear in the text itself.
struct SqlStatement {
    QString sql;
    QList<SqlValue> arguments;
};
