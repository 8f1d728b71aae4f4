#include "Permissions/AccessibilitySettingView.h"

#include "Permissions/CheckmarkView.h"
#include "Permissions/PermissionHelper.h"
#include "SharedValues/ObservationLoop.h"
#include "Widgets/SecondaryText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

AccessibilitySettingView::AccessibilitySettingView(
    PermissionHelper& helper, bool showPresetDescription, QWidget* parent)
    : QWidget(parent)
    , m_helper(helper)
    , m_showPresetDescription(showPresetDescription)
    , m_checkmark(new CheckmarkView(this))
    , m_checkAgain(new QPushButton(tr("Check Again"), this))
    , m_missing(secondaryText({}, this))
    , m_description(secondaryText(presetDescription(), this))
{
    m_checkAgain->setObjectName(QStringLiteral("checkAgain"));
    m_missing->setObjectName(QStringLiteral("missing"));
    m_description->setObjectName(QStringLiteral("presetDescription"));
    m_checkmark->setObjectName(QStringLiteral("checkmark"));
    connect(m_checkAgain, &QPushButton::clicked, this, [this] { m_helper.recheck(); });

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Keyboard access"), this));
    row->addStretch();
    row->addWidget(m_checkmark);
    row->addWidget(m_checkAgain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(m_missing);
    layout->addWidget(m_description);

    m_observation = observe([this] { showReport(m_helper.keyboardAccess()); });
}

AccessibilitySettingView::~AccessibilitySettingView() = default;

void AccessibilitySettingView::showReport(const KeyboardAccessReport& report)
{
    const bool granted = report.isComplete();
    m_checkmark->setVisible(granted);
    m_checkAgain->setVisible(!granted);
    m_missing->setVisible(!granted);
    m_missing->setText(granted ? QString() : missingText(report));
    m_description->setVisible(!granted && m_showPresetDescription);
}

QString AccessibilitySettingView::missingText(const KeyboardAccessReport& report)
{
    if (!report.display) {
        return tr("Quorvane is not connected to an X11 display, so it can neither send nor watch keys. "
                  "Wayland sessions are not supported.");
    }
    QStringList missing;
    if (!report.xtest) {
        missing.append(tr("XTest (sending keys)"));
    }
    if (!report.xkb) {
        missing.append(tr("XKB (keyboard layouts)"));
    }
    if (!report.xinput) {
        missing.append(tr("XInput 2.2 (watching keys)"));
    }
    return tr("The X server does not offer %1. There is no permission to grant: keyboard access needs an X "
              "server with these extensions (Xorg has them by default).")
        .arg(QLocale().createSeparatedList(missing));
}

QString AccessibilitySettingView::presetDescription()
{
    return tr("“Keyboard access” permission is required to directly paste history and expand snippets into "
              "active app.");
}
