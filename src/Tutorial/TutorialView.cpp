#include "Tutorial/TutorialView.h"

#include "Permissions/AccessibilitySettingView.h"
#include "Permissions/PermissionHelper.h"
#include "Settings/ShortcutName.h"
#include "SharedValues/ObservationLoop.h"
#include "Widgets/SecondaryText.h"
#include "Widgets/ShortcutRecorder.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* centred(const QString& text, qreal scale, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

} // namespace

TutorialView::TutorialView(
    GlobalShortcuts& shortcuts, PermissionHelper& permissionHelper, std::function<void()> onStart, QWidget* parent)
    : QWidget(parent)
    , m_start(new QPushButton(tr("Start Quorvane"), this))
    , m_recorder(new ShortcutRecorder(shortcuts, rawValue(ShortcutName::ShowPasteList), this))
    , m_featuresOff(secondaryText(featuresOffWithoutKeyboardAccess(), this))
{
    auto* subtitle = centred(tr("Clipboard Manager & Text Expander"), 1.0, QFont::Normal, this);
    subtitle->setForegroundRole(QPalette::PlaceholderText);

    auto* permissions = new QGroupBox(tr("Permissions Required"), this);
    auto* permissionsLayout = new QVBoxLayout(permissions);
    permissionsLayout->addWidget(new AccessibilitySettingView(permissionHelper, true, permissions));
    m_featuresOff->setObjectName(QStringLiteral("featuresOff"));
    permissionsLayout->addWidget(m_featuresOff);

    auto* shortcut = new QGroupBox(tr("Keyboard Shortcut"), this);
    auto* shortcutLayout = new QFormLayout(shortcut);
    shortcutLayout->addRow(title(ShortcutName::ShowPasteList), m_recorder);

    m_start->setObjectName(QStringLiteral("start"));
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, [onStart = std::move(onStart)] { onStart(); });
    // Once listening ends, by a combination stored or refused or by cancelling, the next Return is for starting,
    // not for recording again.
    for (const auto ended : { &ShortcutRecorder::recorded, &ShortcutRecorder::cancelled, &ShortcutRecorder::refused }) {
        connect(m_recorder, ended, m_start, [this] { m_start->setFocus(Qt::OtherFocusReason); });
    }
    auto* startRow = new QHBoxLayout;
    startRow->addStretch();
    startRow->addWidget(m_start);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(centred(tr("Welcome to Quorvane"), 1.5, QFont::Medium, this));
    layout->addWidget(subtitle);
    layout->addWidget(permissions);
    layout->addWidget(shortcut);
    layout->addStretch();
    layout->addSpacing(20);
    layout->addLayout(startRow);

    m_observation
        = observe([this, &permissionHelper] { m_featuresOff->setVisible(!permissionHelper.isAccesibilityEnabled()); });
}

TutorialView::~TutorialView() = default;

QString TutorialView::featuresOffText() const
{
    return m_featuresOff->isHidden() ? QString() : m_featuresOff->text();
}

QString TutorialView::featuresOffWithoutKeyboardAccess()
{
    return tr("You can start without it. Without keyboard access Quorvane still records what you copy and "
              "copies it back, but these stay off: pasting into other programs (from the paste list, the recent "
              "histories and the paste-history shortcuts), pasting from Paste Stack with Ctrl+V, and snippet "
              "expansion as you type.");
}

void TutorialView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_start->isEnabled()) {
        m_start->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
