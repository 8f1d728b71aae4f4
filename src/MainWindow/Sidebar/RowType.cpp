/*
 * Builds sidebar row values and maps them to and from the text stored in "selectedList", and to
 * their titles and symbols. Each of the four factories starts from the private default row
 * (History kind, All filter, All snippet list, no folder) and sets only what its kind uses.
 * identifier() and fromIdentifier() round-trip for section, snippet and history rows. A folder row
 * comes back only when the caller supplies the folder record, since the identifier alone carries
 * just its UUID text.
 */
#include "MainWindow/Sidebar/RowType.h"

#include "Store/UUIDText.h"

#include <QCoreApplication>

namespace {

// Fixed texts for the rows that are neither history filters nor folders; identifier() returns them
// and fromIdentifier() compares against them.
const QString historySectionIdentifier = QStringLiteral("ClipboardSection");
const QString snippetsSectionIdentifier = QStringLiteral("SnippetsSection");
const QString folderSectionIdentifier = QStringLiteral("FolderSection");
const QString allSnippetsIdentifier = QStringLiteral("Snippets");
const QString unsortedSnippetsIdentifier = QStringLiteral("Unsorted");

// A local tr, because this is not a QObject, so every string here shares the "RowType" translation
// context.
QString tr(const char* text)
{
    return QCoreApplication::translate("RowType", text);
}

} // namespace

// The kind is already History from the default, so only the filter is set.
RowType RowType::history(HistoryList list)
{
    RowType row;
    row.m_historyList = list;
    return row;
}

RowType RowType::snippets(SnippetList list)
{
    RowType row;
    row.m_kind = Kind::Snippets;
    row.m_snippetList = list;
    return row;
}

// The record is copied into the row, so title() keeps the title it had at that moment until a new
// row is made from a fresher record.
RowType RowType::folder(const Folder& folder)
{
    RowType row;
    row.m_kind = Kind::Folders;
    row.m_folder = folder;
    return row;
}

RowType RowType::section(Kind section)
{
    RowType row;
    row.m_kind = section;
    return row;
}

// The folder is taken without checking that its id matches the identifier. Example: "Unsorted"
// with a folder given still gives the Unsorted snippet list, while a folder's UUID text with no
// folder falls through to the All history filter.
RowType RowType::fromIdentifier(const QString& identifier, const std::optional<Folder>& folder)
{
    if (identifier == historySectionIdentifier) {
        return section(Kind::HistorySection);
    }
    if (identifier == snippetsSectionIdentifier) {
        return section(Kind::SnippetsSection);
    }
    if (identifier == folderSectionIdentifier) {
        return section(Kind::FolderSection);
    }
    if (const auto list = fromRawValue<HistoryList>(identifier)) {
        return history(*list);
    }
    if (identifier == allSnippetsIdentifier) {
        return snippets(SnippetList::All);
    }
    if (identifier == unsortedSnippetsIdentifier) {
        return snippets(SnippetList::Unsorted);
    }
    if (folder) {
        return RowType::folder(*folder);
    }
    // Any unknown text, including an empty one, lands on the default list rather than on no row.
    return history(HistoryList::All);
}

QString RowType::identifier() const
{
    switch (m_kind) {
    case Kind::History:
        return rawValue(m_historyList);
    case Kind::Snippets:
        return m_snippetList == SnippetList::All ? allSnippetsIdentifier : unsortedSnippetsIdentifier;
    case Kind::Folders:
        // Only folder() makes the Folders kind and it always sets m_folder, so the dereference
        // holds for that kind.
        return UUIDText::uppercase(m_folder->id);
    case Kind::HistorySection:
        return historySectionIdentifier;
    case Kind::SnippetsSection:
        return snippetsSectionIdentifier;
    case Kind::FolderSection:
        return folderSectionIdentifier;
    }
    // Reached only for a kind value outside the enum, since every case above returns.
    return {};
}

QString RowType::title() const
{
    switch (m_kind) {
    case Kind::History:
        return historyListTitle(m_historyList);
    case Kind::Snippets:
        // The All snippet list shares the "All" text with the All history filter; the sections
        // tell them apart on screen.
        return m_snippetList == SnippetList::All ? tr("All") : tr("Unsorted");
    case Kind::Folders:
        return m_folder->title;
    case Kind::HistorySection:
        return tr("History");
    case Kind::SnippetsSection:
        return tr("Snippets");
    case Kind::FolderSection:
        return tr("Folders");
    }
    return {};
}

QString RowType::symbolName() const
{
    switch (m_kind) {
    case Kind::History:
        switch (m_historyList) {
        case HistoryList::All:
            return QStringLiteral("list.clipboard");
        case HistoryList::PlainText:
            return QStringLiteral("doc.text");
        case HistoryList::RichText:
            return QStringLiteral("richtext.page");
        case HistoryList::Link:
            return QStringLiteral("globe");
        case HistoryList::File:
            return QStringLiteral("doc");
        case HistoryList::Image:
            return QStringLiteral("photo");
        case HistoryList::Color:
            return QStringLiteral("paintpalette.fill");
        case HistoryList::Data:
            return QStringLiteral("rectangle.3.group");
        }
        // A filter value outside the enum leaves the inner switch and ends with an empty name, as
        // the sections do.
        break;
    case Kind::Snippets:
        return m_snippetList == SnippetList::All ? QStringLiteral("doc.append") : QStringLiteral("tray");
    case Kind::Folders:
        return QStringLiteral("folder");
    case Kind::HistorySection:
    case Kind::SnippetsSection:
    case Kind::FolderSection:
        break;
    }
    return {};
}

// Folders compare by id only, so a renamed folder's row equals the old one. SelectedList relies on
// this to tell a rename from a change of list.
bool RowType::operator==(const RowType& other) const
{
    if (m_kind != other.m_kind) {
        return false;
    }
    switch (m_kind) {
    case Kind::History:
        return m_historyList == other.m_historyList;
    case Kind::Snippets:
        return m_snippetList == other.m_snippetList;
    case Kind::Folders:
        // Both sides are Folders here, so both m_folder values are set.
        return m_folder->id == other.m_folder->id;
    case Kind::HistorySection:
    case Kind::SnippetsSection:
    case Kind::FolderSection:
        return true;
    }
    return false;
}

// Used both for History rows' titles and on its own by callers holding only a filter.
QString historyListTitle(HistoryList list)
{
    switch (list) {
    case HistoryList::All:
        return tr("All");
    case HistoryList::PlainText:
        return tr("Plain Text");
    case HistoryList::RichText:
        return tr("Rich Text");
    case HistoryList::Link:
        return tr("Link");
    case HistoryList::File:
        return tr("File");
    case HistoryList::Image:
        return tr("Image");
    case HistoryList::Color:
        return tr("Color");
    case HistoryList::Data:
        return tr("Data");
    }
    return {};
}
