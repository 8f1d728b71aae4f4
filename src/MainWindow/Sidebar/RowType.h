#pragma once

#include "Settings/HistoryList.h"
#include "Store/Folder/Folder.h"

#include <QString>

#include <optional>

// What a row of the main window's sidebar stands for, and so what the window shows: a history filter, one of
// the two snippet lists, a folder, or one of the three section headers. Its identifier is the text kept in
// "selectedList", which the window resolves once (SelectedList). Main thread only.
class RowType final {
public:
    enum class Kind { History, Snippets, Folders, HistorySection, SnippetsSection, FolderSection };
    enum class SnippetList { All, Unsorted };

    static RowType history(HistoryList list);
    static RowType snippets(SnippetList list);
    static RowType folder(const Folder& folder);
    static RowType section(Kind section); // HistorySection, SnippetsSection or FolderSection

    // The row an identifier names, tested in this order: the three section identifiers, a history filter's
    // raw value, "Snippets", "Unsorted", then the folder when one is given (whatever the identifier says);
    // anything else is the All history filter.
    static RowType fromIdentifier(const QString& identifier, const std::optional<Folder>& folder);

    Kind kind() const { return m_kind; }
    bool isHistoryFilter() const { return m_kind == Kind::History; }
    // The filter of a History row; All for any other row.
    HistoryList historyList() const { return m_historyList; }
    SnippetList snippetList() const { return m_snippetList; }
    const std::optional<Folder>& folderRecord() const { return m_folder; }

    // The text kept in "selectedList": the filter's raw value, "Snippets", "Unsorted", the folder's
    // upper-case UUID text, "ClipboardSection", "SnippetsSection" or "FolderSection".
    QString identifier() const;
    // Translated, except a folder's own title.
    QString title() const;
    // The symbol shown beside the title; empty for the sections.
    QString symbolName() const;

    // Same kind and same filter, list or folder id.
    bool operator==(const RowType& other) const;

private:
    RowType() = default;

    Kind m_kind = Kind::History;
    HistoryList m_historyList = HistoryList::All;
    SnippetList m_snippetList = SnippetList::All;
    std::optional<Folder> m_folder;
};

// The translated title of a history filter: "All", "Plain Text", "Rich Text", "Link", "File", "Image",
// "Color", "Data".
QString historyListTitle(HistoryList list);
