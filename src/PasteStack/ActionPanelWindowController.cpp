#include "PasteStack/ActionPanelWindowController.h"

#include "HistoryRow/HistoryVerb.h"
#include "Widgets/NonActivatingPanel.h"
#include "Widgets/SymbolIcon.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ActionPanelWindowController::ActionPanelWindowController(QObject* parent)
    : QObject(parent)
{
}

ActionPanelWindowController::~ActionPanelWindowController() = default;

NonActivatingPanel& ActionPanelWindowController::window()
{
    if (!m_window) {
        makeWindow();
    }
    return *m_window;
}

void ActionPanelWindowController::makeWindow()
{
    m_window = std::make_unique<NonActivatingPanel>(nullptr, Qt::FramelessWindowHint);
    m_window->setWindowTitle(tr("Paste Stack Actions"));
    auto* outer = new QVBoxLayout(m_window.get());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(m_window.get());
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* title = new QLabel(tr("Next Item"), frame);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    layout->addWidget(title);
    const auto addButton = [&](const QString& text, const QString& symbol) {
        auto* button = new QPushButton(symbolIcon(symbol), text, frame);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        return button;
    };
    m_pasteNext = addButton(tr("Paste Next"), historyVerbSymbol(HistoryVerb::Paste));
    m_pasteNextAsPlainText
        = addButton(tr("Paste Next As Plain Text"), historyVerbSymbol(HistoryVerb::PasteAsPlainText));
    m_skipNext = addButton(tr("Skip Next"), historyVerbSymbol(HistoryVerb::Delete));
    layout->addStretch();
    m_clear = addButton(tr("Clear Paste Stack"), QStringLiteral("sparkles"));
    connect(m_pasteNext, &QPushButton::clicked, this, [this] { emit pasteNextRequested(false); });
    connect(m_pasteNextAsPlainText, &QPushButton::clicked, this, [this] { emit pasteNextRequested(true); });
    connect(m_skipNext, &QPushButton::clicked, this, &ActionPanelWindowController::skipNextRequested);
    connect(m_clear, &QPushButton::clicked, this, &ActionPanelWindowController::clearRequested);
    setNextItem(m_hasItem, m_hasPlainText);
}

void ActionPanelWindowController::attach(const QRect& stackFrame, const QRect& screen)
{
    window().setGeometry(placement(stackFrame, screen));
    m_window->show();
    m_window->raise();
}

void ActionPanelWindowController::follow(const QRect& stackFrame, const QRect& screen)
{
    if (m_window && m_window->isVisible()) {
        m_window->setGeometry(placement(stackFrame, screen));
    }
}

void ActionPanelWindowController::detach()
{
    if (m_window) {
        m_window->hide();
    }
}

void ActionPanelWindowController::setNextItem(bool hasItem, bool hasPlainText)
{
    m_hasItem = hasItem;
    m_hasPlainText = hasPlainText;
    if (!m_window) {
        return;
    }
    m_pasteNext->setEnabled(hasItem);
    m_pasteNextAsPlainText->setEnabled(hasItem && hasPlainText);
    m_skipNext->setEnabled(hasItem);
    m_clear->setEnabled(hasItem);
}

QRect ActionPanelWindowController::placement(const QRect& stackFrame, const QRect& screen)
{
    const int rightX = stackFrame.x() + stackFrame.width() + spacing;
    const bool fitsRight = rightX + width < screen.x() + screen.width();
    const int x = fitsRight ? rightX : stackFrame.x() - spacing - width;
    return QRect(x, stackFrame.y(), width, stackFrame.height());
}
