#pragma once

#include "Settings/SettingPane.h"

#include <QString>

// What a quorvane: link can ask of the application. Showing windows is the application's part;
// the selections have bodies that write the shared values the history list, the snippet list and
// the settings window observe, so an implementation normally only adds the two show operations.
class URLSchemeActions {
public:
    virtual ~URLSchemeActions() = default;

    virtual void showMainWindow() = 0;
    virtual void showSettings() = 0;

    // Write selectedHistoryIDKey, selectedSnippetIDKey and selectedSettingPaneKey.
    virtual void selectHistory(const QString& id);
    virtual void selectSnippet(const QString& id);
    virtual void setSettingPane(SettingPane pane);
};
