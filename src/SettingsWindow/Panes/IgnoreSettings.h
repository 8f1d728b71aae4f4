#pragma once

#include "Settings/IgnoreApp.h"
#include "SharedValues/ObservationToken.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class IgnoreAppPicker;
class QListWidget;
class QToolButton;
class SettingsFileProblem;
class Workspace;

// The Ignore Applications pane: the applications whose copies are not recorded ("ignore_apps.json"),
// each with its icon (the generic application icon once it is no longer installed) and the name stored when it
// was added; "+" picks applications to add, "−" removes the selected rows. A row is a record, id and name: one
// the file names twice shows once and goes whole. Every change is stored at once. While the file does not read whole
// the list is shown but cannot be changed, so the file is never replaced by what could be read of it.
class IgnoreSettings final : public QWidget {
    Q_OBJECT

public:
    explicit IgnoreSettings(Workspace& workspace, QWidget* parent = nullptr);
    ~IgnoreSettings() override;

    // Appends the applications not listed yet under the same id and name, in the order given (a repeat
    // within `apps` is added once), in one write.
    static void addApps(const QList<IgnoreApp>& apps);
    // Removes the selected records, every copy of each, in one write and clears the selection.
    void removeSelectedApps();

    // Opens the picker; its choice is added when the user confirms it.
    void showAppPicker();
    IgnoreAppPicker* appPicker() const;
    QListWidget* list() const { return m_list; }

private:
    void reload();
    void updateButtons();

    Workspace& m_workspace;
    SettingsFileProblem* m_problem;
    QListWidget* m_list;
    QToolButton* m_add;
    QToolButton* m_remove;
    QPointer<IgnoreAppPicker> m_picker;
    QList<IgnoreApp> m_shown;
    ObservationToken m_observation;
};
