#pragma once

#include "Extensions/NamedColor.h"
#include "HistoryRow/HistoryVerb.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QAbstractItemView;

// One button a row shows under the pointer: the verb it performs (its title is the button's tool tip and
// accessible name), its symbol and the colour of its square.
struct HistoryRowButton {
    HistoryVerb verb;
    QString symbol;
    NamedColor background;
};

// Where the button `index` of `count` stands in a row of that rectangle (right-aligned, vertically centred).
QRect historyRowButtonRect(const QRect& row, int index, int count);
// The button at that point of the row; -1 for none.
int historyRowButtonAt(const QRect& row, int count, const QPoint& point);

// The buttons of the row under the pointer, over the right end of that row on the row's own background so
// that no text runs under them: real buttons, each with a tool tip and an accessible name, their glyphs drawn
// from the bundled drawings in a colour that stands out on their square (glyphColorOn). The bar follows the
// pointer over the list's viewport and hides when the pointer leaves it. Main thread only.
class HistoryRowButtonBar final : public QWidget {
    Q_OBJECT

public:
    using ButtonsOfRow = std::function<QList<HistoryRowButton>(int row)>;
    using Pressed = std::function<void(int row, int button)>;

    // A child of the view's viewport; the view must outlive the bar's use.
    HistoryRowButtonBar(QAbstractItemView& view, ButtonsOfRow buttons, Pressed pressed);

    // The row the bar stands on; -1 while it is hidden.
    int row() const { return m_row; }
    QList<QAbstractButton*> buttons() const { return m_buttons; }

    // Stands on the row under the pointer, or hides when there is none.
    void followPointer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showUnder(const QPoint& viewportPosition);
    void showOnRow(int row);
    void place();

    QAbstractItemView& m_view;
    ButtonsOfRow m_buttonsOfRow;
    Pressed m_pressed;
    QList<QAbstractButton*> m_buttons;
    int m_row = -1;
};
