#include "MainWindow/SearchFieldKeys.h"

#include "MainWindow/History/HistoryListViewController.h"
#include "MainWindow/History/HistoryTableView.h"
#include "MainWindow/Snippets/List/SnippetListViewController.h"
#include "MainWindow/Snippets/List/SnippetTableView.h"
#include "MainWindow/TabViewController.h"
#include "Widgets/KeyModifiers.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool isFieldKey(const QKeyEvent& event)
{
    if (!hasNoModifier(event)) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// The keys that edit the field's text whatever the window's items say: Delete and Backspace above all, which
// must never delete a history while the typing is in the field.
bool isTextEditingKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return event.matches(QKeySequence::SelectAll) || event.matches(QKeySequence::Cut)
            || event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Undo);
    }
}

} // namespace

SearchFieldKeys::SearchFieldKeys(QLineEdit& field, TabViewController& tabs, RowItems rowItems)
    : QObject(&field)
    , m_field(field)
    , m_tabs(tabs)
    , m_rowItems(std::move(rowItems))
{
    field.installEventFilter(this);
}

bool SearchFieldKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_field || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
        return QObject::eventFilter(watched, event);
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (isRowKey(key)) {
        // Kept from the field, so that the window's item takes its key. A press still reaching the field found
        // the item off: the key does nothing rather than what the field would do with it.
        event->setAccepted(event->type() == QEvent::KeyPress);
        return true;
    }
    if (!isFieldKey(key)) {
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // ahead of any window item with the same key
        return true;
    }
    return keyPressed(key.key());
}

bool SearchFieldKeys::isRowKey(const QKeyEvent& event) const
{
    if (isTextEditingKey(event) || (event.matches(QKeySequence::Copy) && m_field.hasSelectedText())) {
        return false;
    }
    const QKeySequence pressed(QKeyCombination(significantModifiers(event), Qt::Key(event.key())));
    for (const QAction* item : m_rowItems()) {
        if (item->shortcuts().contains(pressed)) {
            return true;
        }
    }
    return false;
}

bool SearchFieldKeys::keyPressed(int key)
{
    HistoryListViewController* history = m_tabs.showsHistoryList() ? m_tabs.historyListViewController() : nullptr;
    if (!history && key != Qt::Key_Escape) {
        return false; // the snippets show: the field keeps its own handling
    }
    switch (key) {
    case Qt::Key_Down:
        history->selectNextRow();
        return true;
    case Qt::Key_Up:
        history->selectPreviousRow();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        history->openOrCopy();
        return true;
    case Qt::Key_Escape:
        if (!m_field.text().isEmpty()) {
            m_field.clear();
        } else if (history) {
            history->tableView()->setFocus(Qt::ShortcutFocusReason);
        } else if (SnippetListViewController* snippets = m_tabs.snippetListViewController()) {
            snippets->tableView()->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    default:
        return false;
    }
}
