#pragma once

#include "Settings/SettingPane.h"
#include "SharedValues/SharedKey.h"

#include <QString>

#include <optional>

// What a quorvane: link can ask of the application. Showing windows is the application's part;
// the selections have bodies that write the shared values the history list, the snippet list and
// the settings window observe, so an implementation normally only adds the two show operations.
class URLSchemeActions {
public:
    // Texts that read as UUIDs, kept as written; the lists select the record they name, if any.
    static inline const SharedKey<std::optional<QString>> selectedHistoryIDKey
        = SharedKey<std::optional<QString>>::inMemory(QStringLiteral("selectedHistoryID"), std::nullopt);
    static inline const SharedKey<std::optional<QString>> selectedSnippetIDKey
        = SharedKey<std::optional<QString>>::inMemory(QStringLiteral("selectedSnippetID"), std::nullopt);

    virtual ~URLSchemeActions() = default;

    virtual void showMainWindow() = 0;
    virtual void showSettings() = 0;

    virtual void selectHistory(const QString& id);
    virtual void selectSnippet(const QString& id);
    virtual void setSettingPane(SettingPane pane);
};
