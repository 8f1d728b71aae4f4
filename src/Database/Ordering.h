#pragma once

#include <QString>

// One ORDER BY term, such as `"copiedAt" DESC`.
struct Ordering {
    QString sql;
};
