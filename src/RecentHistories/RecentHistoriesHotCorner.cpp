#include "RecentHistories/RecentHistoriesHotCorner.h"

#include "RecentHistories/HotCornerGeometry.h"
#include "RecentHistories/HotCornerHandleWindowController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Whether a frame lies on no screen at all, so that sliding through it shows nothing on a neighbour.
bool liesOffEveryScreen(const QRect& frame)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::none_of(screens.cbegin(), screens.cend(),
        [&frame](const QScreen* screen) { return screen->geometry().intersects(frame); });
}

} // namespace

RecentHistoriesHotCorner::RecentHistoriesHotCorner(QWidget& panel, HeightSource panelHeight, QObject* parent)
    : QObject(parent)
    , m_panel(panel)
    , m_panelHeight(std::move(panelHeight))
    , m_tracker([this](const QPoint& pointer) { return pointerIsInside(pointer); })
{
    connect(&m_tracker, &HotCornerTracker::entered, this, &RecentHistoriesHotCorner::slideToShow);
    connect(&m_tracker, &HotCornerTracker::exited, this, &RecentHistoriesHotCorner::slideToHide);
}

RecentHistoriesHotCorner::~RecentHistoriesHotCorner() = default;

void RecentHistoriesHotCorner::setScreen(QScreen* screen)
{
    if (m_screen == screen) {
        return;
    }
    if (m_screen) {
        disconnect(m_screen, nullptr, this, nullptr);
    }
    m_screen = screen;
    if (screen) {
        connect(screen, &QScreen::geometryChanged, this, &RecentHistoriesHotCorner::screenGeometryChanged);
    }
}

QRect RecentHistoriesHotCorner::screenGeometry() const
{
    if (m_screenSource) {
        return m_screenSource();
    }
    return m_screen ? m_screen->geometry() : QRect();
}

HotCornerHandleWindowController& RecentHistoriesHotCorner::handle()
{
    if (!m_handle) {
        m_handle = std::make_unique<HotCornerHandleWindowController>();
    }
    return *m_handle;
}

QSize RecentHistoriesHotCorner::panelSize() const
{
    return QSize(m_panel.width(), m_panelHeight ? m_panelHeight() : m_panel.height());
}

bool RecentHistoriesHotCorner::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void RecentHistoriesHotCorner::slideIn(bool animated)
{
    const QRect screen = screenGeometry();
    if (screen.isEmpty()) {
        return;
    }
    const QSize size = panelSize();
    const QRect target = HotCornerGeometry::slidInFrame(screen, m_position, size);
    const QRect from = m_parked && !m_panel.isVisible() ? HotCornerGeometry::parkedFrame(screen, m_position, size)
                                                        : m_panel.geometry();
    m_parked = false;
    movePanel(from, target, 1.0, animated, false);
    hideHandle();
}

void RecentHistoriesHotCorner::slideOut(bool animated)
{
    const QRect screen = screenGeometry();
    if (screen.isEmpty()) {
        return;
    }
    const QSize size(m_panel.width(), m_panel.height());
    const QRect target = HotCornerGeometry::parkedFrame(screen, m_position, size);
    m_parked = true;
    movePanel(m_panel.geometry(), target, 0.0, animated && m_panel.isVisible(), true);
    handle().showHandle(screen);
}

void RecentHistoriesHotCorner::hideHandle()
{
    if (m_handle) {
        m_handle->hideHandle();
    }
}

void RecentHistoriesHotCorner::movePanel(
    const QRect& from, const QRect& to, qreal opacity, bool animated, bool hideAtEnd)
{
    if (m_animation) {
        m_animation->stop();
        delete m_animation;
    }
    const auto finish = [this, to, opacity, hideAtEnd] {
        m_panel.setGeometry(to);
        m_panel.setWindowOpacity(opacity);
        if (hideAtEnd && m_panel.isVisible()) {
            m_parking = true;
            m_panel.hide();
            m_parking = false;
        }
    };
    if (!hideAtEnd && !m_panel.isVisible()) {
        m_panel.setGeometry(from);
        m_panel.show();
        m_panel.raise();
    }
    // A slide that would cross a neighbouring screen is not shown as one: the panel only appears or goes.
    const QRect travelled = hideAtEnd ? to : from;
    if (!animated || !liesOffEveryScreen(travelled)) {
        finish();
        return;
    }
    auto* group = new QParallelAnimationGroup(this);
    auto* move = new QPropertyAnimation(&m_panel, "geometry", group);
    move->setDuration(slideDuration);
    move->setStartValue(from);
    move->setEndValue(to);
    move->setEasingCurve(QEasingCurve::OutCubic);
    auto* fade = new QPropertyAnimation(&m_panel, "windowOpacity", group);
    fade->setDuration(slideDuration);
    fade->setEndValue(opacity);
    group->addAnimation(move);
    group->addAnimation(fade);
    connect(group, &QAbstractAnimation::finished, this, finish);
    m_animation = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void RecentHistoriesHotCorner::slideToShow()
{
    if (m_resized) {
        m_resized = false;
        return;
    }
    if (m_enabled && m_parked) {
        slideIn(true);
    }
}

void RecentHistoriesHotCorner::slideToHide()
{
    if (m_resized || !m_enabled || m_parked) {
        return;
    }
    emit willSlideOut();
    slideOut(true);
}

void RecentHistoriesHotCorner::apply(bool enabled, RecentHistoriesHotCornerPosition position, bool panelVisible)
{
    m_enabled = enabled;
    m_position = position;
    if (!enabled) {
        m_tracker.stop();
        if (m_parked) {
            slideIn(false);
        }
        hideHandle();
        return;
    }
    if (!panelVisible) {
        m_tracker.stop();
        hideHandle();
        return;
    }
    slideOut(false);
    m_tracker.start();
}

void RecentHistoriesHotCorner::stop()
{
    m_tracker.stop();
    hideHandle();
    m_parked = false;
    if (m_animation) {
        m_animation->stop();
        delete m_animation;
    }
}

bool RecentHistoriesHotCorner::pointerIsInside(const QPoint& pointer) const
{
    // While a context menu of the panel is open the pointer may be over the menu: the panel stays.
    if (!m_parked && QApplication::activePopupWidget()) {
        return true;
    }
    const QRect screen = screenGeometry();
    const QSize size = panelSize();
    return HotCornerGeometry::pointerIsInside(m_parked, pointer,
        HotCornerGeometry::hotCornerZone(screen, m_position, size),
        HotCornerGeometry::slidInFrame(screen, m_position, size));
}

void RecentHistoriesHotCorner::screenGeometryChanged()
{
    if (!m_enabled || (!m_panel.isVisible() && !m_parked)) {
        return;
    }
    if (m_parked) {
        slideOut(false);
    } else {
        slideIn(false);
    }
}
