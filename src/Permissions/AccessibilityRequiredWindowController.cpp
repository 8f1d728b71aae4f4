#include "Permissions/AccessibilityRequiredWindowController.h"

#include "Permissions/AccessibilitySettingView.h"
#include "Settings/InMemoryKeys.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Widgets/ScreenFit.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

AccessibilityRequiredWindowController::AccessibilityRequiredWindowController(PermissionHelper& helper, QObject* parent)
    : QObject(parent)
    , m_helper(helper)
{
}

AccessibilityRequiredWindowController::~AccessibilityRequiredWindowController()
{
    m_sourceObservation.release();
}

void AccessibilityRequiredWindowController::showWindow()
{
    if (!m_window) {
        loadWindow();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QWidget* AccessibilityRequiredWindowController::window() const
{
    return m_window.get();
}

QString AccessibilityRequiredWindowController::text() const
{
    return m_text ? m_text->text() : QString();
}

void AccessibilityRequiredWindowController::loadWindow()
{
    // Floating, with a close button only: there is nothing to minimise or zoom.
    m_window = std::make_unique<QWidget>(nullptr,
        Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint);
    m_window->setWindowTitle(tr("Keyboard Access Required"));
    m_window->setMinimumWidth(600);
    ScreenFit::keepOnScreen(*m_window);

    auto* heading = new QLabel(tr("Keyboard Access Required"), m_window.get());
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setWeight(QFont::Medium);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    m_text = new QLabel(m_window.get());
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    QFont textFont = m_text->font();
    textFont.setWeight(QFont::Medium);
    m_text->setFont(textFont);

    auto* layout = new QVBoxLayout(m_window.get());
    layout->addWidget(heading);
    layout->addWidget(m_text);
    layout->addWidget(new AccessibilitySettingView(m_helper, false, m_window.get()));
    layout->addStretch();

    m_sourceObservation
        = observe([this] { m_text->setText(textFor(Shared<AccessibilitySource>(accessibilitySourceKey).get())); });
}

QString AccessibilityRequiredWindowController::textFor(AccessibilitySource source)
{
    switch (source) {
    case AccessibilitySource::PasteStack:
        return tr("To paste from Paste Stack with Ctrl+V, “Keyboard access” permission is required.");
    case AccessibilitySource::TextExpansion:
        return tr("To expand snippets into active app, “Keyboard access” permission is required.");
    case AccessibilitySource::RecentHistories:
        return tr("To paste from Recent Histories, “Keyboard access” permission is required.");
    case AccessibilitySource::PasteList:
        return tr("To paste from Paste List into active app, “Keyboard access” permission is required.");
    case AccessibilitySource::MainWindow:
        return tr("To paste from the main window with Ctrl+V, “Keyboard access” permission is required.");
    }
    return {};
}
