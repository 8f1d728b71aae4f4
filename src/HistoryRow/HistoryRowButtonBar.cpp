#include "HistoryRow/HistoryRowButtonBar.h"

#include "Extensions/ColorExtensions.h"
#include "Widgets/SymbolIcon.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <utility>

namespace {

constexpr int side = 26;
constexpr int spacing = 4;
constexpr int rightMargin = 10;
// The bar's background reaches this far left of its first button.
constexpr int leadingMargin = 8;
constexpr int glyphInset = 5;

// A rounded square in its colour with the verb's glyph.
class RowButton final : public QAbstractButton {
public:
    explicit RowButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

    const HistoryRowButton& button() const { return m_button; }

    void setButton(const HistoryRowButton& button)
    {
        if (button == m_button && !toolTip().isEmpty()) {
            return;
        }
        // A press made on the verb it showed until now must not complete as a click of another verb.
        if (isDown() && button.verb != m_button.verb) {
            setDown(false);
        }
        m_button = button;
        const QString title = historyVerbTitle(button.verb).remove(QChar(0x2026));
        setToolTip(title);
        setAccessibleName(title);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor square = namedColor(m_button.background, palette());
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? square.darker(120) : square);
        painter.drawRoundedRect(rect(), 6, 6);
        const QRect glyph = rect().adjusted(glyphInset, glyphInset, -glyphInset, -glyphInset);
        symbolIcon(m_button.symbol, { glyphColorOn(square) }).paint(&painter, glyph, Qt::AlignCenter);
    }

private:
    HistoryRowButton m_button;
};

} // namespace

QRect historyRowButtonRect(const QRect& row, int index, int count)
{
    const int left = row.right() + 1 - rightMargin - count * side - (count - 1) * spacing + index * (side + spacing);
    return QRect(left, row.top() + (row.height() - side) / 2, side, side);
}

int historyRowButtonAt(const QRect& row, int count, const QPoint& point)
{
    for (int i = 0; i < count; ++i) {
        if (historyRowButtonRect(row, i, count).contains(point)) {
            return i;
        }
    }
    return -1;
}

HistoryRowButtonBar::HistoryRowButtonBar(QAbstractItemView& view, ButtonsOfRow buttons, Pressed pressed)
    : QWidget(view.viewport())
    , m_view(view)
    , m_buttonsOfRow(std::move(buttons))
    , m_pressed(std::move(pressed))
{
    hide();
    view.viewport()->installEventFilter(this);
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, &HistoryRowButtonBar::followPointer);
    // Rows that move under a still pointer bring another row under it; the bar follows once they moved. A copy
    // at the history's limit both adds a row and removes one.
    if (QAbstractItemModel* model = view.model()) {
        const auto follow = [this] { followPointerSoon(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, follow);
        connect(model, &QAbstractItemModel::rowsRemoved, this, follow);
        connect(model, &QAbstractItemModel::rowsMoved, this, follow);
        connect(model, &QAbstractItemModel::modelReset, this, follow);
        connect(model, &QAbstractItemModel::layoutChanged, this, follow);
    }
    if (QItemSelectionModel* selection = view.selectionModel()) {
        connect(selection, &QItemSelectionModel::selectionChanged, this, qOverload<>(&QWidget::update));
    }
}

HistoryRowButtonBar::~HistoryRowButtonBar()
{
    watchPointerGrabs(false);
}

std::optional<int> HistoryRowButtonBar::coveredFrom(int row) const
{
    if (row < 0 || row != m_row || m_buttons.isEmpty()) {
        return std::nullopt;
    }
    const QRect rowRect = m_view.visualRect(m_view.model()->index(row, 0));
    return historyRowButtonRect(rowRect, 0, static_cast<int>(m_buttons.size())).left() - leadingMargin;
}

void HistoryRowButtonBar::followPointer()
{
    // Asking the display where the pointer is costs a round trip, and rows move on every copy: a list the
    // pointer is not over (as the enter and leave events tell) shows no buttons without asking, and one that
    // has heard of every move of the pointer since it came in, or since it last asked, knows where it is.
    if (!m_view.viewport()->underMouse()) {
        m_pointer.reset();
        showOnRow(-1);
        return;
    }
    if (!m_pointer) {
        m_pointer = QPointF(QCursor::pos());
    }
    showUnder(m_view.viewport()->mapFromGlobal(*m_pointer).toPoint());
}

void HistoryRowButtonBar::followPointerSoon()
{
    if (std::exchange(m_followQueued, true)) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_followQueued = false;
            followPointer();
        },
        Qt::QueuedConnection);
}

void HistoryRowButtonBar::showUnder(const QPoint& viewportPosition)
{
    const QModelIndex index
        = m_view.viewport()->rect().contains(viewportPosition) ? m_view.indexAt(viewportPosition) : QModelIndex();
    showOnRow(index.isValid() ? index.row() : -1);
}

void HistoryRowButtonBar::showOnRow(int row)
{
    const HistoryRowButtons wanted = row >= 0 ? m_buttonsOfRow(row) : HistoryRowButtons();
    if (wanted.buttons.isEmpty()) {
        setRow(-1);
        hide();
        watchPointerGrabs(false);
        return;
    }
    // The same history with the same buttons on the same row: rows that moved under it had the list repaint what
    // they showed through it.
    const bool unchanged = row == m_row && wanted == m_shown && isVisible();
    if (wanted != m_shown) {
        setButtons(wanted);
    }
    if (!unchanged && row == m_row) {
        // Another history came under the bar (rows moved under a still pointer): the row's text was painted
        // for no buttons or other ones, and must end before these, in "…".
        m_view.viewport()->update(m_view.visualRect(m_view.model()->index(row, 0)));
    }
    setRow(row);
    place();
    if (unchanged) {
        return;
    }
    show();
    raise();
    update();
    watchPointerGrabs(true);
}

// Each button runs the verb it showed on the history the bar stood on when the button went down, whatever row
// stands under the bar by the time the click completes.
//
// The buttons are made once and given other verbs as the rows under them change, never deleted while the bar
// lives: a click's handler may open a window, and Qt answers the modal dialog or alert that blocks the list with
// a Leave to the list while the click is still being delivered to the button, which the bar hides then.
void HistoryRowButtonBar::setButtons(const HistoryRowButtons& buttons)
{
    m_shown = buttons;
    const auto shown = static_cast<int>(buttons.buttons.size());
    while (m_made.size() < shown) {
        auto* button = new RowButton(this);
        connect(button, &QAbstractButton::pressed, this, [this, button] {
            m_pressedHistory = m_shown.history;
            m_pressedVerb = button->button().verb;
        });
        connect(button, &QAbstractButton::clicked, this, [this] { m_pressed(m_pressedHistory, m_pressedVerb); });
        m_made.append(button);
    }
    m_buttons = m_made.first(shown);
    for (int i = 0; i < m_made.size(); ++i) {
        if (i < shown) {
            static_cast<RowButton*>(m_made[i])->setButton(buttons.buttons[i]);
        } else {
            m_made[i]->hide();
            m_made[i]->setDown(false);
        }
    }
}

void HistoryRowButtonBar::setRow(int row)
{
    if (row == m_row) {
        return;
    }
    QAbstractItemModel* model = m_view.model();
    for (const int changed : { m_row, row }) {
        if (changed >= 0 && model && changed < model->rowCount()) {
            m_view.viewport()->update(m_view.visualRect(model->index(changed, 0)));
        }
    }
    m_row = row;
    if (row < 0) {
        m_shown = {};
        m_buttons.clear(); // kept in m_made, hidden with the bar
    }
}

void HistoryRowButtonBar::watchPointerGrabs(bool watch)
{
    if (watch == m_watchingGrabs) {
        return;
    }
    m_watchingGrabs = watch;
    if (watch) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

// Over the row's right end, where historyRowButtonRect puts the buttons in the row as the list lays it out now.
void HistoryRowButtonBar::place()
{
    const QRect rowRect = m_view.visualRect(m_view.model()->index(m_row, 0));
    const int count = static_cast<int>(m_buttons.size());
    const QRect first = historyRowButtonRect(rowRect, 0, count);
    const QRect bar(first.left() - leadingMargin, rowRect.top() + 1, rowRect.right() - first.left() + leadingMargin + 1,
        rowRect.height() - 2);
    setGeometry(bar);
    for (int i = 0; i < count; ++i) {
        m_buttons[i]->setGeometry(historyRowButtonRect(rowRect, i, count).translated(-bar.topLeft()));
        m_buttons[i]->show();
    }
}

bool HistoryRowButtonBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view.viewport()) {
        // A menu held the pointer while it showed: the list heard nothing of a pointer that left it meanwhile.
        if (event->type() == QEvent::Hide && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->windowType() == Qt::Popup) {
            m_pointer.reset();
            followPointerSoon();
        }
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        m_pointer = static_cast<QMouseEvent*>(event)->globalPosition();
        showUnder(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Enter:
        m_pointer = static_cast<QEnterEvent*>(event)->globalPosition();
        showUnder(static_cast<QEnterEvent*>(event)->position().toPoint());
        break;
    case QEvent::DragEnter:
    case QEvent::DragLeave:
    case QEvent::Drop:
        m_pointer.reset(); // a drag holds the pointer: the list hears of its moves only while it is over the list
        break;
    case QEvent::Resize:
        followPointer();
        break;
    case QEvent::Paint:
        // The list lays its rows out again after a delay (a new width, a scroll bar that comes or goes).
        if (m_row >= 0) {
            place();
        }
        break;
    case QEvent::Leave:
    case QEvent::Hide: // the window closed: the pointer is where it went meanwhile
        m_pointer.reset();
        showOnRow(-1);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void HistoryRowButtonBar::paintEvent(QPaintEvent*)
{
    const bool selected
        = m_row >= 0 && m_view.selectionModel() && m_view.selectionModel()->isSelected(m_view.model()->index(m_row, 0));
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(selected ? QPalette::Highlight : QPalette::Base));
}
