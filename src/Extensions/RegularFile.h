#pragma once

#include <QFile>
#include <QString>

#include <limits>
#include <memory>

// Every file named by another program (a copied file URL) is opened through here. The path is opened
// without blocking (O_NONBLOCK: opening a FIFO nobody writes into would wait for good) and the descriptor
// that was opened is what gets checked: only a regular file of at most `maxBytes` is kept. Testing the path
// first and opening it afterwards would let it be swapped for a FIFO in between. Symbolic links are
// followed. Null when the path cannot be opened or is not such a file; the file is open for reading.
std::unique_ptr<QFile> openRegularFile(const QString& filePath, qint64 maxBytes = std::numeric_limits<qint64>::max());
