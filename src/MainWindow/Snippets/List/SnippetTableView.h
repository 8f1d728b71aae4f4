#pragma once

#include "Store/Snippet/Snippet.h"
#include "Widgets/MouseSelectionTableView.h"

#include <functional>

// The snippet list's table: selection follows clicks only, several rows may be selected, and dragging
// selected rows offers their snippets (see snippetMimeData) with this table as the drag's source, which is how
// the sidebar knows a drop comes from here. Main thread only.
class SnippetTableView final : public MouseSelectionTableView {
    Q_OBJECT

public:
    explicit SnippetTableView(QWidget* parent = nullptr);

    // The snippets a drag starting now carries; none: no drag.
    std::function<QList<Snippet>()> draggedSnippets;

    // Typing does not jump to rows.
    void keyboardSearch(const QString&) override { }

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
