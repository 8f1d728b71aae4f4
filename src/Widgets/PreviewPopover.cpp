#include "Widgets/PreviewPopover.h"

#include "Extensions/NamedColor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

PreviewPopover::PreviewPopover(QWidget* owner)
    // A tool-tip window: X11 leaves it where it is put and never gives it the focus.
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_owner(owner)
    , m_layout(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    m_layout->setContentsMargins(frameMargin, frameMargin, frameMargin, frameMargin);
    m_layout->setSpacing(0);
    setAccessibleName(tr("Preview"));
}

PreviewPopover::~PreviewPopover()
{
    qApp->removeEventFilter(this);
}

void PreviewPopover::setContentWidget(QWidget* content)
{
    if (m_content == content) {
        return;
    }
    delete m_content.data();
    m_content = content;
    if (content) {
        content->setParent(this);
        m_layout->addWidget(content);
        content->show();
    }
}

std::unique_ptr<QWidget> PreviewPopover::takeContentWidget()
{
    QWidget* content = m_content;
    m_content = nullptr;
    if (content) {
        m_layout->removeWidget(content);
        content->setParent(nullptr);
    }
    return std::unique_ptr<QWidget>(content);
}

void PreviewPopover::setContentSize(const QSize& size)
{
    m_contentSize = size;
    setFixedSize(size + QSize(2 * frameMargin, 2 * frameMargin));
}

QRect PreviewPopover::placement(const QRect& anchor, const QSize& size, const QRect& screen, Qt::Edge preferredEdge)
{
    const int right = anchor.right() + 1 + gap;
    const int left = anchor.left() - gap - size.width();
    const bool fitsRight = right + size.width() <= screen.right() + 1;
    const bool fitsLeft = left >= screen.left();
    int x = preferredEdge == Qt::LeftEdge ? (fitsLeft || !fitsRight ? left : right)
                                          : (fitsRight || !fitsLeft ? right : left);
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    int y = anchor.top() + (anchor.height() - size.height()) / 2;
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return QRect(QPoint(x, y), size);
}

void PreviewPopover::showRelativeTo(const QRect& anchor, Qt::Edge preferredEdge)
{
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) {
        screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
    }
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), size());
    setContentSize(m_contentSize);
    setGeometry(placement(anchor, size(), available, preferredEdge));
    watchOwner();
    const bool wasShown = isVisible();
    show();
    raise();
    qApp->installEventFilter(this);
    if (!wasShown) {
        emit shown();
    }
}

void PreviewPopover::dismiss(CloseReason reason)
{
    if (!isVisible() || m_closing) {
        return;
    }
    m_closing = true;
    hide();
    m_closing = false;
    emit closed(reason);
}

void PreviewPopover::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void PreviewPopover::watchOwner()
{
    QWidget* window = m_owner ? m_owner->window() : nullptr;
    if (window == m_watchedWindow) {
        return;
    }
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    m_watchedWindow = window;
    if (window) {
        window->installEventFilter(this);
    }
}

bool PreviewPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (!isVisible()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            dismiss(CloseReason::Escape);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() != this) {
            dismiss(CloseReason::ClickOutside);
        }
        break;
    }
    case QEvent::Hide:
        if (watched == m_watchedWindow) {
            dismiss(CloseReason::OwnerHidden);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), namedColor(NamedColor::TextBackground, palette()));
    painter.setPen(namedColor(NamedColor::Separator, palette()));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
