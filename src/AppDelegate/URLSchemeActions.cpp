#include "AppDelegate/URLSchemeActions.h"

#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"

void URLSchemeActions::selectHistory(const QString& id)
{
    Shared<std::optional<QString>>(selectedHistoryIDKey).set(id);
}

void URLSchemeActions::selectSnippet(const QString& id)
{
    Shared<std::optional<QString>>(selectedSnippetIDKey).set(id);
}

void URLSchemeActions::setSettingPane(SettingPane pane)
{
    Shared<SettingPane>(selectedSettingPaneKey).set(pane);
}
