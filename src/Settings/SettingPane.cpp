#include "Settings/SettingPane.h"

#include <QCoreApplication>

QString title(SettingPane pane)
{
    switch (pane) {
    case SettingPane::General:
        return QCoreApplication::translate("SettingPane", "General");
    case SettingPane::Behaviors:
        return QCoreApplication::translate("SettingPane", "Behaviors");
    case SettingPane::Shortcuts:
        return QCoreApplication::translate("SettingPane", "Shortcuts");
    case SettingPane::IgnoreApps:
        return QCoreApplication::translate("SettingPane", "Ignore Applications");
    case SettingPane::About:
        return QCoreApplication::translate("SettingPane", "About");
    }
    return {};
}

QString symbolName(SettingPane pane)
{
    switch (pane) {
    case SettingPane::General:
        return QStringLiteral("gear");
    case SettingPane::Behaviors:
        return QStringLiteral("wrench.and.screwdriver.fill");
    case SettingPane::Shortcuts:
        return QStringLiteral("keyboard");
    case SettingPane::IgnoreApps:
        return QStringLiteral("circle.slash");
    case SettingPane::About:
        break;
    }
    return QStringLiteral("info.circle");
}
