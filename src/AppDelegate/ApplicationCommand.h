#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The requests that reach the application from outside its windows: desktop actions and command-line
// flags of a start, and the same requests forwarded over the session bus by a second start.
enum class ApplicationCommand {
    ToggleMainWindow,
    TogglePasteList,
    TogglePasteStack,
    ToggleRecentHistories,
    ShowPasteList,
    ShowPasteStack,
    ToggleClipboard,
    ToggleTextExpansion,
};

struct ApplicationCommandNames {
    ApplicationCommand command;
    QStringView flag; // the command-line option, without its leading "--"
    QStringView busMethod; // the method of the "com.quorvane.Quorvane" bus interface
};

inline constexpr std::array<ApplicationCommandNames, 8> applicationCommandNames{ {
    { ApplicationCommand::ToggleMainWindow, u"toggle-main-window", u"ToggleMainWindow" },
    { ApplicationCommand::TogglePasteList, u"toggle-paste-list", u"TogglePasteList" },
    { ApplicationCommand::TogglePasteStack, u"toggle-paste-stack", u"TogglePasteStack" },
    { ApplicationCommand::ToggleRecentHistories, u"toggle-recent-histories", u"ToggleRecentHistories" },
    { ApplicationCommand::ShowPasteList, u"show-paste-list", u"ShowPasteList" },
    { ApplicationCommand::ShowPasteStack, u"show-paste-stack", u"ShowPasteStack" },
    { ApplicationCommand::ToggleClipboard, u"toggle-clipboard", u"ToggleClipboard" },
    { ApplicationCommand::ToggleTextExpansion, u"toggle-text-expansion", u"ToggleTextExpansion" },
} };

inline const ApplicationCommandNames& namesOf(ApplicationCommand command)
{
    for (const auto& names : applicationCommandNames) {
        if (names.command == command) {
            return names;
        }
    }
    Q_UNREACHABLE();
}

inline std::optional<ApplicationCommand> applicationCommandForFlag(QStringView flag)
{
    for (const auto& names : applicationCommandNames) {
        if (names.flag == flag) {
            return names.command;
        }
    }
    return std::nullopt;
}
