#pragma once

#include "Extensions/NamedColor.h"
#include "MainWindow/Sidebar/RowType.h"

#include <memory>
#include <vector>

// One row of the sidebar's outline: what it stands for, the rows under it (only sections have any) and the
// number its badge shows (0 for sections). A node owns its children. Main thread only.
class SidebarNode final {
public:
    SidebarNode(RowType rowType, qint64 listCount);

    const RowType& rowType() const { return m_rowType; }
    qint64 listCount() const { return m_listCount; }
    void setListCount(qint64 count) { m_listCount = count; }

    SidebarNode* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<SidebarNode>>& children() const { return m_children; }
    SidebarNode* child(int index) const;
    int count() const { return static_cast<int>(m_children.size()); }
    bool isLeaf() const { return m_children.empty(); }
    bool isSection() const;
    // The position among the parent's children (or among the roots given).
    int indexIn(const std::vector<std::unique_ptr<SidebarNode>>& siblings) const;

    SidebarNode* appendChild(std::unique_ptr<SidebarNode> child);
    void replaceChildren(std::vector<std::unique_ptr<SidebarNode>> children);

    QString symbolName() const { return m_rowType.symbolName(); }
    // The tint of the row's symbol; none for the colour filter, whose symbol keeps its own colours.
    std::optional<NamedColor> color() const;

private:
    RowType m_rowType;
    qint64 m_listCount;
    SidebarNode* m_parent = nullptr;
    std::vector<std::unique_ptr<SidebarNode>> m_children;
};

using SidebarNodes = std::vector<std::unique_ptr<SidebarNode>>;

// The first node, a node before its children, whose identifier is exactly that text; null when none.
SidebarNode* findNode(const QString& identifier, const SidebarNodes& nodes);

// The first node of the list itself (children not searched) of that row type; null when none.
SidebarNode* firstNode(const RowType& rowType, const SidebarNodes& nodes);
