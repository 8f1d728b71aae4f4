#pragma once

#include "MainWindow/Sidebar/SidebarNode.h"
#include "Store/Sidebar/SidebarCounts.h"

#include <QAbstractItemModel>

// The sidebar's tree: the History, Snippets and Folders sections with their rows. The History and Snippets
// rows are made once and only their counts change; the folder rows are replaced when the folder list changes,
// and only that section's rows are removed and inserted again. Answers from memory only. Main thread only.
class SidebarModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Role {
        CountRole = Qt::UserRole + 1, // qint64: the badge's number
        IdentifierRole, // QString: the row's "selectedList" identifier
        IsSectionRole, // bool
    };

    explicit SidebarModel(QObject* parent = nullptr);
    ~SidebarModel() override;

    const SidebarNodes& content() const { return m_content; }
    SidebarNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const SidebarNode* node) const;

    void setHistoryCounts(const HistoryListCount& counts);
    void setSnippetCounts(const SnippetListCount& counts);
    void setFolders(const QList<FolderListState>& folders);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void setCount(SidebarNode* node, qint64 count);
    SidebarNode* section(RowType::Kind kind) const;

    SidebarNodes m_content;
};
