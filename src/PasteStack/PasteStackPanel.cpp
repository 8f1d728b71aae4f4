#include "PasteStack/PasteStackPanel.h"

#include "Extensions/NamedColor.h"
#include "PasteboardMonitor/PasteboardMonitor.h"
#include "Widgets/SymbolIcon.h"

#include <QActionGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

namespace {

// Takes the drops that reach a widget (the list's viewport) for the stack.
class DropIntake final : public QObject {
public:
    DropIntake(QWidget* target, std::function<bool(const QMimeData&)> onDrop)
        : QObject(target)
        , m_onDrop(std::move(onDrop))
    {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->source() == nullptr && drag->mimeData() && PasteStackPanel::acceptsDrop(*drag->mimeData())) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const bool taken = drop->source() == nullptr && drop->mimeData() && m_onDrop(*drop->mimeData());
            drop->setDropAction(Qt::CopyAction);
            drop->setAccepted(taken);
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::function<bool(const QMimeData&)> m_onDrop;
};

QToolButton* makeToolButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PasteStackPanel::PasteStackPanel(QWidget* parent)
    : HistoryPanelFrame(tr("Paste Stack"), parent)
    , m_comboActionButton(makeToolButton(this))
    , m_actionPanelButton(makeToolButton(this))
    , m_sortMenu(new QMenu(this))
{
    m_sortMenu->addSection(tr("Sort By"));
    auto* order = new QActionGroup(m_sortMenu);
    m_oldestFirst = m_sortMenu->addAction(tr("Oldest First"));
    m_newestFirst = m_sortMenu->addAction(tr("Newest First"));
    for (QAction* action : { m_oldestFirst, m_newestFirst }) {
        action->setCheckable(true);
        order->addAction(action);
    }
    connect(
        m_oldestFirst, &QAction::triggered, this, [this] { emit sortRequested(PasteStackSortOption::OldestFirst); });
    connect(
        m_newestFirst, &QAction::triggered, this, [this] { emit sortRequested(PasteStackSortOption::NewestFirst); });

    m_comboActionButton->setIcon(symbolIcon(QStringLiteral("sparkles")));
    m_comboActionButton->setToolTip(tr("Clear Paste Stack"));
    m_comboActionButton->setAccessibleName(tr("Clear Paste Stack"));
    m_comboActionButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_comboActionButton->setMenu(m_sortMenu);
    connect(m_comboActionButton, &QToolButton::clicked, this, &PasteStackPanel::clearRequested);

    m_actionPanelButton->setToolTip(tr("Actions"));
    m_actionPanelButton->setAccessibleName(tr("Actions"));
    connect(m_actionPanelButton, &QToolButton::clicked, this, &PasteStackPanel::actionPanelToggleRequested);
    setActionPanelShown(false);

    addTitleBarWidget(m_actionPanelButton);
    addTitleBarWidget(m_comboActionButton);
    resize(300, 380);
    setMinimumSize(200, 160);
}

PasteStackPanel::~PasteStackPanel() = default;

QAction* PasteStackPanel::sortAction(PasteStackSortOption option) const
{
    return option == PasteStackSortOption::OldestFirst ? m_oldestFirst : m_newestFirst;
}

void PasteStackPanel::setSortOption(PasteStackSortOption option)
{
    sortAction(option)->setChecked(true);
}

void PasteStackPanel::setActionPanelShown(bool shown)
{
    m_actionPanelShown = shown;
    m_actionPanelButton->setIcon(shown
            ? symbolIcon(QStringLiteral("bolt.fill"), { namedColor(NamedColor::Yellow, palette()) })
            : symbolIcon(QStringLiteral("bolt")));
}

void PasteStackPanel::acceptDrops(QWidget* target, std::function<bool(const QMimeData&)> onDrop)
{
    new DropIntake(target, std::move(onDrop));
}

bool PasteStackPanel::acceptsDrop(const QMimeData& data)
{
    if (PasteboardMonitor::offersSkippedType(data.formats())) {
        return false;
    }
    if (data.hasImage() || data.hasText() || data.hasUrls() || data.hasColor()) {
        return true;
    }
    const QStringList formats = data.formats();
    return std::any_of(formats.cbegin(), formats.cend(), [](const QString& format) {
        return format.startsWith(QLatin1String("image/")) || format == QLatin1String("text/rtf")
            || format == QLatin1String("application/rtf") || format == QLatin1String("text/x-moz-url")
            || format == QLatin1String("UTF8_STRING");
    });
}
