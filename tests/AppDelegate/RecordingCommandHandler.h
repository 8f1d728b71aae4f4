#pragma once

#include "AppDelegate/ApplicationCommandHandler.h"

#include <QStringList>

// Writes down each request as text: the bus method name of a command, "Reopen", or
// "OpenURLs: <url> <url>".
class RecordingCommandHandler final : public ApplicationCommandHandler {
public:
    void perform(ApplicationCommand command) override { requests.append(namesOf(command).busMethod.toString()); }
    void reopen() override { requests.append(QStringLiteral("Reopen")); }
    void openURLs(const QStringList& urls) override { requests.append("OpenURLs: " + urls.join(u' ')); }

    QStringList requests;
};
