#include "Actions/SnippetCommands.h"

#include "Core/MainThread.h"
#include "Core/NotificationCenter.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "Store/UUIDText.h"

void selectInMainWindow(NotificationCenter& window, const QUuid& snippetID, const std::optional<QUuid>& folderID)
{
    asyncOnMain(&window, [&center = window, snippetID, folderID] {
        const QString list = folderID ? UUIDText::uppercase(*folderID) : QStringLiteral("Snippets");
        Shared<QString>(selectedListKey).set(list);
        emit center.shouldSelectSnippet(SelectionRequest{ list, snippetID });
    });
}
