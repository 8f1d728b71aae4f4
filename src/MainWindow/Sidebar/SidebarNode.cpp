/*
 * A node of the sidebar tree: its row, its badge count, a back-pointer to its parent and the
 * children it owns. appendChild and replaceChildren set each child's parent, which SidebarModel's
 * parent() and indexOf() read. Two free helpers look nodes up, one through the whole tree and one
 * in a single list.
 */
#include "MainWindow/Sidebar/SidebarNode.h"

SidebarNode::SidebarNode(RowType rowType, qint64 listCount)
    : m_rowType(std::move(rowType))
    , m_listCount(listCount)
{
}

SidebarNode* SidebarNode::child(int index) const
{
    // An out-of-range index gives null, which SidebarModel::index turns into an invalid index.
    return index >= 0 && index < count() ? m_children[static_cast<size_t>(index)].get() : nullptr;
}

bool SidebarNode::isSection() const
{
    switch (m_rowType.kind()) {
    case RowType::Kind::HistorySection:
    case RowType::Kind::SnippetsSection:
    case RowType::Kind::FolderSection:
        return true;
    case RowType::Kind::History:
    case RowType::Kind::Snippets:
    case RowType::Kind::Folders:
        break;
    }
    return false;
}

int SidebarNode::indexIn(const SidebarNodes& siblings) const
{
    // A linear scan; -1 when this node is not in the list given.
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

SidebarNode* SidebarNode::appendChild(std::unique_ptr<SidebarNode> child)
{
    // The parent is set before the move, while child still owns the node. The returned pointer
    // stays valid as long as the node stays among the children.
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void SidebarNode::replaceChildren(SidebarNodes children)
{
    // Assigning destroys the previous children, so pointers to them dangle from here on.
    m_children = std::move(children);
    for (const auto& child : m_children) {
        // Each new child's parent is set, so parent() is right for nodes that came from elsewhere.
        child->m_parent = this;
    }
}

std::optional<NamedColor> SidebarNode::color() const
{
    switch (m_rowType.kind()) {
    case RowType::Kind::History:
        switch (m_rowType.historyList()) {
        case HistoryList::All:
            return NamedColor::Indigo;
        case HistoryList::PlainText:
            return NamedColor::Teal;
        case HistoryList::RichText:
            return NamedColor::Red;
        case HistoryList::Link:
            return NamedColor::Blue;
        case HistoryList::File:
            return NamedColor::Cyan;
        case HistoryList::Image:
            return NamedColor::Green;
        case HistoryList::Color:
            // The one filter with no tint, so its symbol keeps its own colours.
            return std::nullopt;
        case HistoryList::Data:
            return NamedColor::Gray;
        }
        break;
    case RowType::Kind::Snippets:
        return m_rowType.snippetList() == RowType::SnippetList::All ? NamedColor::Mint : NamedColor::Orange;
    case RowType::Kind::Folders:
    case RowType::Kind::HistorySection:
    case RowType::Kind::SnippetsSection:
    case RowType::Kind::FolderSection:
        break;
    }
    // Folders and sections reach this, and so does any out-of-range filter value.
    return NamedColor::Accent;
}

// Depth-first, a node before its children. The section identifiers are matched too, so
// "FolderSection" finds the Folders header.
SidebarNode* findNode(const QString& identifier, const SidebarNodes& nodes)
{
    for (const auto& node : nodes) {
        if (node->rowType().identifier() == identifier) {
            return node.get();
        }
        if (SidebarNode* found = findNode(identifier, node->children())) {
            return found;
        }
    }
    return nullptr;
}

// Matches through RowType's operator==, so a folder row is found by its id even when its title
// differs.
SidebarNode* firstNode(const RowType& rowType, const SidebarNodes& nodes)
{
    for (const auto& node : nodes) {
        if (node->rowType() == rowType) {
            return node.get();
        }
    }
    return nullptr;
}
