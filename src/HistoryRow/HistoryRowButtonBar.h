#pragma once

#include "Extensions/NamedColor.h"
#include "HistoryRow/HistoryVerb.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QAbstractItemView;

// One button a row shows under the pointer: the verb it performs (its title is the button's tool tip and
// accessible name), its symbol and the colour of its square.
struct HistoryRowButton {
    HistoryVerb verb;
    QString symbol;
    NamedColor background;

    bool operator==(const HistoryRowButton&) const = default;
};

// The buttons of one row and the history they act on.
struct HistoryRowButtons {
    QUuid history;
    QList<HistoryRowButton> buttons;

    bool operator==(const HistoryRowButtons&) const = default;
};

// Where the button `index` of `count` stands in a row of that rectangle (right-aligned, vertically centred).
QRect historyRowButtonRect(const QRect& row, int index, int count);
// The button at that point of the row; -1 for none.
int historyRowButtonAt(const QRect& row, int count, const QPoint& point);

// The buttons of the row under the pointer, over the right end of that row on the row's own background: real
// buttons, each with a tool tip and an accessible name, their glyphs drawn from the bundled drawings in a colour
// that stands out on their square (glyphColorOn). The row's painter ends its text before them (coveredFrom).
// The bar follows the pointer over the list's viewport, also when rows come or go under a pointer at rest: it
// always shows the buttons of the history under it, and a button acts on the history and with the verb it shows.
// It hides when the pointer leaves the list, also where the list hears nothing of it: while a menu or a drag
// held the pointer. Main thread only.
class HistoryRowButtonBar final : public QWidget {
    Q_OBJECT

public:
    using ButtonsOfRow = std::function<HistoryRowButtons(int row)>;
    using Pressed = std::function<void(const QUuid& history, HistoryVerb verb)>;

    // A child of the view's viewport; the view must outlive the bar's use.
    HistoryRowButtonBar(QAbstractItemView& view, ButtonsOfRow buttons, Pressed pressed);
    ~HistoryRowButtonBar() override;

    // The row the bar stands on; -1 while it is hidden.
    int row() const { return m_row; }
    QList<QAbstractButton*> buttons() const { return m_buttons; }
    // Where, in the viewport, the bar covers that row from; none when it does not stand on it.
    std::optional<int> coveredFrom(int row) const;

    // Stands on the row under the pointer, or hides when there is none.
    void followPointer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Follows the pointer once the rows have moved; asked for several times in one turn, it follows once.
    void followPointerSoon();
    void showUnder(const QPoint& viewportPosition);
    void showOnRow(int row);
    void setButtons(const HistoryRowButtons& buttons);
    // Stands on that row (-1: none); the rows it leaves and covers are painted again, their text ending elsewhere.
    void setRow(int row);
    void place();
    // While the bar shows, a menu or a drag may take the pointer away from the list without the list hearing
    // of it: the end of one has the bar ask where the pointer is.
    void watchPointerGrabs(bool watch);

    QAbstractItemView& m_view;
    ButtonsOfRow m_buttonsOfRow;
    Pressed m_pressed;
    HistoryRowButtons m_shown;
    // The history the buttons stood on when one of them went down, and the verb that button showed: the click
    // runs it on that history.
    QUuid m_pressedHistory;
    HistoryVerb m_pressedVerb{};
    // The buttons shown, the first of those made so far.
    QList<QAbstractButton*> m_buttons;
    QList<QAbstractButton*> m_made;
    int m_row = -1;
    bool m_watchingGrabs = false;
    bool m_followQueued = false;
    // Where on the screen the list last saw the pointer, from its own events; none when the pointer may have
    // moved since without the list hearing of it (it left, a menu or a drag held it).
    std::optional<QPointF> m_pointer;
};
