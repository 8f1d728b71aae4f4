#include "Actions/SnippetCommands.h"

#include "Core/MainThread.h"
#include "Core/NotificationCenter.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/UUIDText.h"

namespace {

constexpr double selectDelaySeconds = 0.2;

} // namespace

void selectInMainWindow(const QUuid& snippetID, const std::optional<QUuid>& folderID)
{
    asyncOnMain([snippetID, folderID] {
        Shared<QString>(selectedListKey).set(folderID ? UUIDText::uppercase(*folderID) : QStringLiteral("Snippets"));
        // The list needs a moment to load the newly chosen folder before it can find the row.
        asyncOnMainAfter(
            selectDelaySeconds, [snippetID] { emit NotificationCenter::shared().shouldSelectSnippet(snippetID); });
    });
}
