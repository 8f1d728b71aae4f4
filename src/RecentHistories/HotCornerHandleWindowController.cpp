#include "RecentHistories/HotCornerHandleWindowController.h"

#include "RecentHistories/HotCornerGeometry.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

namespace {

// A rectangle whose corners have their own radii (0: square).
QPainterPath unevenRoundedRect(const QRectF& rect, const HotCornerGeometry::CornerRadii& radii)
{
    QPainterPath path;
    const auto arc = [&path](const QRectF& box, qreal start) { path.arcTo(box, start, -90); };
    path.moveTo(rect.left() + radii.topLeft, rect.top());
    path.lineTo(rect.right() - radii.topRight, rect.top());
    if (radii.topRight > 0) {
        arc(QRectF(rect.right() - 2 * radii.topRight, rect.top(), 2 * radii.topRight, 2 * radii.topRight), 90);
    }
    path.lineTo(rect.right(), rect.bottom() - radii.bottomRight);
    if (radii.bottomRight > 0) {
        arc(QRectF(rect.right() - 2 * radii.bottomRight, rect.bottom() - 2 * radii.bottomRight, 2 * radii.bottomRight,
                2 * radii.bottomRight),
            0);
    }
    path.lineTo(rect.left() + radii.bottomLeft, rect.bottom());
    if (radii.bottomLeft > 0) {
        arc(QRectF(rect.left(), rect.bottom() - 2 * radii.bottomLeft, 2 * radii.bottomLeft, 2 * radii.bottomLeft), 270);
    }
    path.lineTo(rect.left(), rect.top() + radii.topLeft);
    if (radii.topLeft > 0) {
        arc(QRectF(rect.left(), rect.top(), 2 * radii.topLeft, 2 * radii.topLeft), 180);
    }
    path.closeSubpath();
    return path;
}

} // namespace

HotCornerHandle::HotCornerHandle(QWidget* parent)
    : NonActivatingPanel(parent, Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
{
    setWindowTitle(tr("Recent Histories Hot Corner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HotCornerHandle::setPosition(RecentHistoriesHotCornerPosition position)
{
    m_position = position;
    updateShape();
    update();
}

QPainterPath HotCornerHandle::outline() const
{
    return unevenRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
        HotCornerGeometry::handleCornerRadii(m_position, HotCornerGeometry::handleCornerRadius));
}

void HotCornerHandle::updateShape()
{
    if (size().isEmpty()) {
        return;
    }
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setPen(QPen(Qt::color1, 1));
    painter.drawPath(outline());
    painter.end();
    setMask(shape);
}

void HotCornerHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(outline());
}

void HotCornerHandle::resizeEvent(QResizeEvent* event)
{
    NonActivatingPanel::resizeEvent(event);
    updateShape();
}

HotCornerHandleWindowController::HotCornerHandleWindowController(QObject* parent)
    : QObject(parent)
{
}

HotCornerHandleWindowController::~HotCornerHandleWindowController() = default;

void HotCornerHandleWindowController::showHandle(const QRect& screen)
{
    if (screen.isEmpty()) {
        return;
    }
    m_screen = screen;
    if (!m_window) {
        m_window = std::make_unique<HotCornerHandle>();
        // The handle follows the edge while it is shown.
        m_positionObservation = observe([this] {
            const auto position = Shared<RecentHistoriesHotCornerPosition>(recentHistoriesHotCornerPositionKey).get();
            m_window->setPosition(position);
            if (m_isVisible) {
                m_window->setGeometry(HotCornerGeometry::handleFrame(m_screen, position));
            }
        });
    }
    const auto position = Shared<RecentHistoriesHotCornerPosition>(recentHistoriesHotCornerPositionKey).get();
    m_window->setPosition(position);
    m_window->setGeometry(HotCornerGeometry::handleFrame(screen, position));
    m_window->show();
    m_window->raise();
    m_isVisible = true;
}

void HotCornerHandleWindowController::hideHandle()
{
    if (m_window) {
        m_window->hide();
        m_isVisible = false;
    }
}
