#pragma once

#include "SharedValues/SharedKey.h"
#include "Store/Snippet/Snippet.h"

#include <QList>

// The snippets selected in the main window's snippet list, as they were when the selection last changed:
// written only by the list, read by the snippet editor (which edits the first). In memory only. Declared beside
// the record rather than in Settings/, which the store's own headers include.
inline const SharedKey<QList<Snippet>> currentSnippetsKey
    = SharedKey<QList<Snippet>>::inMemory(QStringLiteral("currentSnippets"), {});
