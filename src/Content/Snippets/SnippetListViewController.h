#pragma once

#include "Content/ToolbarItem.h"

#include <QWidget>

#include <memory>

class QMenu;

// The main window's snippet list in its first form: an empty list that says snippets are not shown here yet.
// It already answers what the window asks of the snippet list, so the real list can take its place: it
// deselects on request, validates the toolbar items it answers (none is enabled), and has nothing to copy or
// share. Main thread only.
class SnippetListViewController final : public QWidget {
    Q_OBJECT

public:
    explicit SnippetListViewController(QWidget* parent = nullptr);

    void deselectAll();
    bool validateToolbarItem(ToolbarItem item) const;
    // Copies the selected snippets; nothing here.
    void copySelection();
    // The share menu of the selected snippets; none here.
    std::unique_ptr<QMenu> shareMenuForSelection();
};
