#pragma once

#include "Database/SqlValue.h"

#include <QList>
#include <QString>

// One SET term of an UPDATE, such as `"usage" = "usage" + ?`, with its arguments.
struct Assignment {
    QString sql;
    QList<SqlValue> arguments;
};
