/*
 * Presents a tree of SidebarNode objects as a one-column Qt item model. The three section nodes in
 * m_content are the only roots, and each index's internal pointer is its node. nodeOf() turns an
 * index back into its node after checking it belongs here, and indexOf() finds a node's row by
 * scanning its siblings. Counts change in place and are reported with dataChanged. Folder rows are
 * dropped and rebuilt between the model's begin and end calls. The roots never change, so
 * section() always finds its node.
 */
#include "MainWindow/Sidebar/SidebarModel.h"

#include "Widgets/SymbolIcon.h"

#include <QGuiApplication>
#include <QPalette>

SidebarModel::SidebarModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    // All rows start with count 0 until the first setHistoryCounts or setSnippetCounts.
    auto history = std::make_unique<SidebarNode>(RowType::section(RowType::Kind::HistorySection), 0);
    for (const HistoryList list : allCases<HistoryList>()) {
        history->appendChild(std::make_unique<SidebarNode>(RowType::history(list), 0));
    }
    auto snippets = std::make_unique<SidebarNode>(RowType::section(RowType::Kind::SnippetsSection), 0);
    for (const RowType::SnippetList list : { RowType::SnippetList::All, RowType::SnippetList::Unsorted }) {
        snippets->appendChild(std::make_unique<SidebarNode>(RowType::snippets(list), 0));
    }
    m_content.push_back(std::move(history));
    m_content.push_back(std::move(snippets));
    // The Folders section starts with no rows; setFolders fills it.
    m_content.push_back(std::make_unique<SidebarNode>(RowType::section(RowType::Kind::FolderSection), 0));
}

SidebarModel::~SidebarModel() = default;

// Only the roots are searched, which is enough because sections exist only at the top level.
SidebarNode* SidebarModel::section(RowType::Kind kind) const
{
    return firstNode(RowType::section(kind), m_content);
}

SidebarNode* SidebarModel::nodeOf(const QModelIndex& index) const
{
    // Indexes of another model, or invalid ones, give null, so their internal pointer is never
    // read as a node.
    return index.isValid() && index.model() == this ? static_cast<SidebarNode*>(index.internalPointer()) : nullptr;
}

QModelIndex SidebarModel::indexOf(const SidebarNode* node) const
{
    if (!node) {
        return {};
    }
    // A node not found among its siblings gives -1, which becomes an invalid index rather than a
    // bad row.
    const int row = node->indexIn(node->parent() ? node->parent()->children() : m_content);
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<SidebarNode*>(node));
}

void SidebarModel::setCount(SidebarNode* node, qint64 count)
{
    // An unchanged count emits nothing, so views are not repainted needlessly.
    if (!node || node->listCount() == count) {
        return;
    }
    node->setListCount(count);
    const QModelIndex changed = indexOf(node);
    // The accessible text includes the count, so it changes along with the badge.
    emit dataChanged(changed, changed, { CountRole, Qt::AccessibleTextRole });
}

void SidebarModel::setHistoryCounts(const HistoryListCount& counts)
{
    // Each History row gets the count of its own filter.
    for (const auto& row : section(RowType::Kind::HistorySection)->children()) {
        setCount(row.get(), counts.count(row->rowType().historyList()));
    }
}

void SidebarModel::setSnippetCounts(const SnippetListCount& counts)
{
    for (const auto& row : section(RowType::Kind::SnippetsSection)->children()) {
        const bool all = row->rowType().snippetList() == RowType::SnippetList::All;
        setCount(row.get(), all ? counts.all : counts.unsorted);
    }
}

void SidebarModel::setFolders(const QList<FolderListState>& folders)
{
    SidebarNode* folderSection = section(RowType::Kind::FolderSection);
    const QModelIndex parent = indexOf(folderSection);
    // The old rows are removed inside begin/endRemoveRows because replaceChildren frees their
    // nodes, whose pointers the views' indexes still hold. Emptying first keeps the insert below a
    // plain insert of the new rows.
    if (folderSection->count() > 0) {
        beginRemoveRows(parent, 0, folderSection->count() - 1);
        folderSection->replaceChildren({});
        endRemoveRows();
    }
    // With no folders the section is left empty; beginInsertRows is never called with an empty
    // range.
    if (folders.isEmpty()) {
        return;
    }
    SidebarNodes rows;
    for (const FolderListState& state : folders) {
        rows.push_back(std::make_unique<SidebarNode>(RowType::folder(state.folder), state.folderCount));
    }
    // Example: three folders are inserted as rows 0 to 2 under the Folders section, each with its
    // folder's own count.
    beginInsertRows(parent, 0, static_cast<int>(rows.size()) - 1);
    folderSection->replaceChildren(std::move(rows));
    endInsertRows();
}

QModelIndex SidebarModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 exists; any other column or a negative row gives an invalid index.
    if (column != 0 || row < 0) {
        return {};
    }
    // A parent from this model gives one of its node's children, or an invalid index when the row
    // is past its last child.
    if (SidebarNode* node = nodeOf(parent)) {
        SidebarNode* child = node->child(row);
        return child ? createIndex(row, 0, child) : QModelIndex();
    }
    // A valid parent from another model is refused here, as is a root row past the three sections.
    if (parent.isValid() || row >= static_cast<int>(m_content.size())) {
        return {};
    }
    return createIndex(row, 0, m_content[static_cast<size_t>(row)].get());
}

QModelIndex SidebarModel::parent(const QModelIndex& child) const
{
    const SidebarNode* node = nodeOf(child);
    // Roots have no parent node, so indexOf(null) returns the invalid index Qt expects for
    // top-level rows.
    return node ? indexOf(node->parent()) : QModelIndex();
}

int SidebarModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return static_cast<int>(m_content.size());
    }
    const SidebarNode* node = nodeOf(parent);
    // Leaf rows report 0 children, so only sections expand.
    return node ? node->count() : 0;
}

int SidebarModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const
{
    const SidebarNode* node = nodeOf(index);
    if (!node) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return node->rowType().title();
    case Qt::AccessibleTextRole:
        // Sections and rows with nothing in them read only their title. Otherwise the count fills
        // %n with its plural form. Example: "Image" with 3 items reads "Image, 3 items". The count
        // is narrowed to int for tr.
        return node->isSection() || node->listCount() == 0
            ? node->rowType().title()
            : tr("%1, %n items", nullptr, static_cast<int>(node->listCount())).arg(node->rowType().title());
    case Qt::DecorationRole: {
        if (node->isSection()) {
            return {};
        }
        // The colour filter has no tint, so its symbol is drawn with its own colours.
        const std::optional<NamedColor> color = node->color();
        return color ? symbolIcon(node->symbolName(), { namedColor(*color, QGuiApplication::palette()) })
                     : symbolIcon(node->symbolName());
    }
    case CountRole:
        return node->listCount();
    case IdentifierRole:
        return node->rowType().identifier();
    case IsSectionRole:
        return node->isSection();
    default:
        return {};
    }
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const
{
    const SidebarNode* node = nodeOf(index);
    if (!node) {
        return Qt::NoItemFlags;
    }
    // Sections are enabled but cannot be selected, so a header never becomes the shown list.
    if (node->isSection()) {
        return Qt::ItemIsEnabled;
    }
    const RowType::Kind kind = node->rowType().kind();
    // Drops are taken only by folder rows and the Unsorted snippet list; the All list and the
    // history filters refuse them.
    const bool takesDrops = kind == RowType::Kind::Folders
        || (kind == RowType::Kind::Snippets && node->rowType().snippetList() == RowType::SnippetList::Unsorted);
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (takesDrops ? Qt::ItemIsDropEnabled : Qt::NoItemFlags);
}
