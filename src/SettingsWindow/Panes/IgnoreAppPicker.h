#pragma once

#include "Settings/IgnoreApp.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class QPushButton;
class Workspace;

// Chooses applications for the ignore list: the programs with windows on screen first, then every
// installed application of the desktop's menus, each once, narrowed by a search field. Several can be
// chosen at once.
class IgnoreAppPicker final : public QDialog {
    Q_OBJECT

public:
    explicit IgnoreAppPicker(Workspace& workspace, QWidget* parent = nullptr);

    // The chosen applications, in list order.
    QList<IgnoreApp> chosen() const;
    // Chooses the listed application with this id (for tests and keyboard users); false when it is not listed.
    bool choose(const QString& id);
    QListWidget* list() const { return m_list; }

private:
    void addHeader(const QString& text);
    void addApplication(const IgnoreApp& app, const QIcon& icon);
    void filter(const QString& text);

    QLineEdit* m_search;
    QListWidget* m_list;
    QPushButton* m_add;
};
