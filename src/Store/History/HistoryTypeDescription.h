#pragma once

#include "Store/History/History.h"

#include <QString>

#include <optional>

// The translated name of the history's kind: "Plain Text", "Rich Text", the image format's name, the
// copied file's kind, "%n files" for several files. What rows, previews and metadata lines name a copy by.
QString typeDescription(const History& history);

// The type of a copied file's path: a folder's when it names one, else the type its content or, failing that,
// its extension tells; none when neither does. Looks at the disk.
std::optional<QString> copiedFileType(const QString& path);
