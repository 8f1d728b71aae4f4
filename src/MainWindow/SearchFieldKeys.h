#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QKeyEvent;
class QLineEdit;
class TabViewController;

// The keys of the main window's search field that act on the list below it, so that a copy is found and
// used without the mouse: Down and Up move the history list's selection while the typing stays in the field,
// Return and Enter act on the selected rows as Return in the list does, Escape empties the field and, when it
// is empty already, gives the focus to the list shown (while the snippets show, only Escape acts).
// The keys of the window's row items (Ctrl+C, Ctrl+E, Ctrl+Y…) act on the selected rows from the field too,
// although the field binds some of them itself (Ctrl+C, and by the desktop's key scheme Ctrl+E or Ctrl+Y);
// a row key whose item is off does nothing here. The field keeps what edits its text: Ctrl+C copies its
// selected text while it has some, and Delete, Backspace, Home, End, Ctrl+A, Ctrl+X, Ctrl+V and Ctrl+Z stay
// its own even should a row item take one of them. Other keys edit the text as usual. Made for one field and
// owned by it. Main thread only.
class SearchFieldKeys final : public QObject {
    Q_OBJECT

public:
    // The window's row items with a key, asked at each key: the field may be made before the menu bar.
    using RowItems = std::function<QList<QAction*>()>;

    SearchFieldKeys(QLineEdit& field, TabViewController& tabs, RowItems rowItems);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(int key);
    bool isRowKey(const QKeyEvent& event) const;

    QLineEdit& m_field;
    TabViewController& m_tabs;
    RowItems m_rowItems;
};
