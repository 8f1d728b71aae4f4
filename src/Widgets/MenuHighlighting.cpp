#include "Widgets/MenuHighlighting.h"

#include "Extensions/NamedColor.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMenu>
#include <QPainter>

using namespace std::chrono_literals;

MenuHighlighting::MenuHighlighting(QAbstractItemView* table)
    : QObject(table)
    , m_table(table)
{
    m_liveResize.setSingleShot(true);
    m_liveResize.setInterval(250ms);
    connect(&m_liveResize, &QTimer::timeout, this, &MenuHighlighting::repaint);
    table->installEventFilter(this);
}

void MenuHighlighting::setHighlightedRow(int row)
{
    if (row == highlightedRow()) {
        return;
    }
    const QAbstractItemModel* model = m_table ? m_table->model() : nullptr;
    m_index = row >= 0 && model ? QPersistentModelIndex(model->index(row, 0, m_table->rootIndex()))
                                : QPersistentModelIndex();
    repaint();
}

void MenuHighlighting::highlightRowWhileMenuShows(int row, QMenu& menu)
{
    setHighlightedRow(row);
    connect(
        &menu, &QMenu::aboutToHide, this, [this] { setHighlightedRow(-1); }, Qt::SingleShotConnection);
}

std::optional<MenuHighlighting::Outline> MenuHighlighting::outlineForRow(int row) const
{
    if (!m_table || !m_table->model() || isInLiveResize() || row < 0) {
        return std::nullopt;
    }
    const QModelIndex index = m_table->model()->index(row, 0, m_table->rootIndex());
    const QRect rowRect = m_table->visualRect(index);
    if (!index.isValid() || !rowRect.intersects(m_table->viewport()->rect())) {
        return std::nullopt;
    }
    const QRectF bounds(rowRect);
    const bool selected = m_table->selectionModel() && m_table->selectionModel()->isSelected(index);
    if (selected) {
        return Outline{ bounds.adjusted(2, 2, -2, -2), Qt::white, 2 };
    }
    return Outline{ bounds.adjusted(1, 0, -1, 0), namedColor(NamedColor::Accent, m_table->palette()), 2 };
}

void MenuHighlighting::drawContextMenuHighlight(QPainter& painter, int row) const
{
    const std::optional<Outline> outline = outlineForRow(row);
    if (!outline) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(outline->color, outline->lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline->rect);
    painter.restore();
}

bool MenuHighlighting::eventFilter(QObject* watched, QEvent* event)
{
    // The filter watches the parent table only. It is compared as a plain QObject: while the table is being
    // destroyed it still sends events (a focus-out), and reading m_table then would cast a half-destroyed
    // object to the view it no longer is.
    if (event->type() == QEvent::Resize && watched == parent()) {
        m_liveResize.start();
    }
    return QObject::eventFilter(watched, event);
}

void MenuHighlighting::repaint()
{
    if (m_table) {
        m_table->viewport()->update();
    }
}
