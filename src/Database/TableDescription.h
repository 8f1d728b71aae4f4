#pragma once

#include "Database/Column.h"

#include <QList>
#include <QString>

// A table and the columns a record reads and writes, in the record's field order.
struct TableDescription {
    QString name;
    QList<Column> columns;
};
