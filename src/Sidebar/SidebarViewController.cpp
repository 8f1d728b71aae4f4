#include "Sidebar/SidebarViewController.h"

#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Sidebar/RowType.h"
#include "Widgets/SymbolIcon.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int identifierRole = Qt::UserRole;

} // namespace

SidebarViewController::SidebarViewController(QWidget* parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
{
    m_list->setAccessibleName(tr("Sidebar"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    addSection(RowType::section(RowType::Kind::HistorySection).title());
    for (const HistoryList list : allCases<HistoryList>()) {
        const RowType row = RowType::history(list);
        addRow(row.identifier(), row.title(), row.symbolName());
    }
    addSection(RowType::section(RowType::Kind::SnippetsSection).title());
    for (const RowType::SnippetList list : { RowType::SnippetList::All, RowType::SnippetList::Unsorted }) {
        const RowType row = RowType::snippets(list);
        addRow(row.identifier(), row.title(), row.symbolName());
    }

    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) { rowChosen(current); });
    m_selectionObservation = observe([this] { showSelectedList(Shared<QString>(selectedListKey).get()); });
}

SidebarViewController::~SidebarViewController() = default;

void SidebarViewController::addSection(const QString& title)
{
    auto* item = new QListWidgetItem(title, m_list);
    item->setFlags(Qt::NoItemFlags);
    QFont font = m_list->font();
    font.setBold(true);
    item->setFont(font);
}

void SidebarViewController::addRow(const QString& identifier, const QString& title, const QString& symbolName)
{
    auto* item = new QListWidgetItem(symbolIcon(symbolName), title, m_list);
    item->setData(identifierRole, identifier);
}

void SidebarViewController::showSelectedList(const QString& identifier)
{
    const QSignalBlocker blocker(m_list);
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        if (item->data(identifierRole).toString() == identifier) {
            m_list->setCurrentItem(item);
            return;
        }
    }
    // A folder, or a text that names nothing listed here.
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
}

void SidebarViewController::rowChosen(QListWidgetItem* item)
{
    if (!item || !(item->flags() & Qt::ItemIsSelectable)) {
        return;
    }
    const QString identifier = item->data(identifierRole).toString();
    const Shared<QString> selectedList(selectedListKey);
    if (selectedList.get() != identifier) {
        selectedList.set(identifier);
    }
}
