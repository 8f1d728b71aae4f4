#include "SettingsWindow/SettingsWindow.h"

#include "SettingsWindow/SettingPaneLabel.h"
#include "Widgets/ScreenFit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>

namespace {

constexpr int sidebarWidth = 200;

} // namespace

SettingsWindow::SettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_sidebar(new QListWidget(this))
    , m_detail(new QScrollArea(this))
{
    m_sidebar->setObjectName(QStringLiteral("sidebar"));
    m_sidebar->setAccessibleName(tr("Settings Panes"));
    m_sidebar->setFixedWidth(sidebarWidth);
    m_sidebar->setIconSize(QSize(20, 20));
    m_sidebar->setSpacing(1);
    for (const SettingPane pane : allCases<SettingPane>()) {
        auto* item = new QListWidgetItem(settingPaneIcon(pane), title(pane), m_sidebar);
        item->setData(Qt::UserRole, rawValue(pane));
    }
    connect(m_sidebar, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < int(allCases<SettingPane>().size())) {
            emit paneChosen(allCases<SettingPane>()[std::size_t(row)]);
        }
    });
    m_detail->setWidgetResizable(true);
    m_detail->setFrameShape(QFrame::NoFrame);
    // Tab from the sidebar goes straight to the pane's first control.
    m_detail->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sidebar);
    layout->addWidget(m_detail, 1);
    resize(720, 520);
    ScreenFit::keepOnScreen(*this);

    // Ctrl+W (and the desktop's own Close keys) close the window, as they do any settings dialog; Escape closes it
    // too, in keyPressEvent.
    const QKeySequence escape(Qt::Key_Escape);
    QList<QKeySequence> closeKeys{ QKeySequence(Qt::CTRL | Qt::Key_W) };
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Close)) {
        if (!closeKeys.contains(keys) && keys != escape) {
            closeKeys.append(keys);
        }
    }
    auto* closing = new QAction(this);
    closing->setShortcuts(closeKeys);
    connect(closing, &QAction::triggered, this, &QWidget::close);
    addAction(closing);
}

void SettingsWindow::showPane(SettingPane pane, QWidget* paneWidget)
{
    const auto& cases = allCases<SettingPane>();
    const int row = int(std::find(cases.begin(), cases.end(), pane) - cases.begin());
    {
        const QSignalBlocker block(m_sidebar);
        m_sidebar->setCurrentRow(row);
    }
    // The focus must not vanish with the pane it was in.
    if (m_detail->widget() && m_detail->widget()->isAncestorOf(focusWidget())) {
        m_sidebar->setFocus();
    }
    delete m_detail->takeWidget();
    m_detail->setWidget(paneWidget);
}

// Escape reaches the window only when nothing inside wanted it. A shortcut would not wait for that: an open drop-down
// closes its list on the key but leaves it to the window's shortcuts as well, which would close the whole window.
void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsWindow::setVisible(bool visible)
{
    if (!visible && isVisible()) {
        m_closedAt = pos();
    } else if (visible && !isVisible() && m_closedAt) {
        // X11 window managers place a window mapped again as a new one unless it asks for its position.
        move(*m_closedAt);
    }
    QWidget::setVisible(visible);
}

QWidget* SettingsWindow::pane() const
{
    return m_detail->widget();
}
