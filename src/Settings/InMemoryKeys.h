#pragma once

#include "Settings/AccessibilitySource.h"
#include "SharedValues/SharedKey.h"

#include <optional>

// Every shared value held in memory only, each declared once with its name and default. They start at
// their default in every process; a write is seen by every reader at once.

// The two pause switches of the tray menu and the commands.
inline const SharedKey<bool> pasteboardMonitorPausedKey
    = SharedKey<bool>::inMemory(QStringLiteral("pasteboardMonitorPaused"), false);
inline const SharedKey<bool> textExpansionPausedKey
    = SharedKey<bool>::inMemory(QStringLiteral("textExpansionPaused"), false);

// Which feature last asked for keyboard access; the keyboard-access window words its request after it.
inline const SharedKey<AccessibilitySource> accessibilitySourceKey
    = SharedKey<AccessibilitySource>::inMemory(QStringLiteral("accessibilitySource"), AccessibilitySource::PasteStack);

// Records a quorvane: link asks the lists to select: texts that read as UUIDs, kept as written.
inline const SharedKey<std::optional<QString>> selectedHistoryIDKey
    = SharedKey<std::optional<QString>>::inMemory(QStringLiteral("selectedHistoryID"), std::nullopt);
inline const SharedKey<std::optional<QString>> selectedSnippetIDKey
    = SharedKey<std::optional<QString>>::inMemory(QStringLiteral("selectedSnippetID"), std::nullopt);

// The main window: whether it is shown, its committed search text, and a request to focus its search field.
inline const SharedKey<bool> isMainWindowVisibleKey
    = SharedKey<bool>::inMemory(QStringLiteral("isMainWindowVisible"), true);
inline const SharedKey<QString> mainWindowSearchQueryKey
    = SharedKey<QString>::inMemory(QStringLiteral("mainWindowSearchQuery"), QString());
inline const SharedKey<bool> searchFieldFocusedKey
    = SharedKey<bool>::inMemory(QStringLiteral("searchFieldFocused"), false);

// The paste list: its requested visibility and its committed search text.
inline const SharedKey<bool> isPasteListVisibleKey
    = SharedKey<bool>::inMemory(QStringLiteral("isPasteListVisible"), false);
inline const SharedKey<QString> pasteListQueryKey
    = SharedKey<QString>::inMemory(QStringLiteral("pasteListQuery"), QString());

// The folder an image was last saved into from the main window; Save As opens there next, for as long as the
// program runs.
inline const SharedKey<QString> lastSaveFolderKey
    = SharedKey<QString>::inMemory(QStringLiteral("lastSaveFolder"), QString());
