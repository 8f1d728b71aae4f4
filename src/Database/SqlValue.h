#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <variant>

// One SQLite value as bound to a parameter or read from a column: NULL, INTEGER, REAL, TEXT (UTF-8 in the
// database) or BLOB. A null QString or QByteArray is empty text or an empty blob, never NULL.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;
