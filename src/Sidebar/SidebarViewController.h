#pragma once

#include "SharedValues/ObservationToken.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;

// The main window's sidebar in its first form: the eight history filters and the two snippet lists under
// their section headers. Choosing a row writes its identifier to "selectedList"; the row of the current
// "selectedList" is shown selected. Counts and folders are not listed. Main thread only.
class SidebarViewController final : public QWidget {
    Q_OBJECT

public:
    explicit SidebarViewController(QWidget* parent = nullptr);
    ~SidebarViewController() override;

    QListWidget* listWidget() const { return m_list; }

private:
    void addSection(const QString& title);
    void addRow(const QString& identifier, const QString& title, const QString& symbolName);
    void showSelectedList(const QString& identifier);
    void rowChosen(QListWidgetItem* item);

    QListWidget* m_list;
    ObservationToken m_selectionObservation;
};
