#pragma once

#include "AppDelegate/ApplicationCommand.h"

#include <QStringList>

// What the running application does with requests from its command line or from a second start.
// Called on the main thread, one request at a time, in the order they were made.
class ApplicationCommandHandler {
public:
    virtual ~ApplicationCommandHandler() = default;

    // ToggleMainWindow, TogglePasteList, TogglePasteStack and ToggleRecentHistories behave like the
    // matching global shortcuts; ShowPasteList and ShowPasteStack always show; ToggleClipboard and
    // ToggleTextExpansion flip the pause flags.
    virtual void perform(ApplicationCommand command) = 0;

    // The program was started again with nothing to ask: show the main window.
    virtual void reopen() = 0;

    // Links given on a command line, as unchecked text (see URLSchemeHandler).
    virtual void openURLs(const QStringList& urls) = 0;
};
