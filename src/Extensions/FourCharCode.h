#pragma once

#include <QString>

// A classic four-character code: for text of exactly four user-perceived characters, its UTF-8 bytes
// folded first to last (code = code * 256 + byte, low 32 bits kept), so "Qrvn" has 'Q' in the high
// byte. Any other length, empty text included, gives 0.
quint32 fourCharCode(const QString& text);
