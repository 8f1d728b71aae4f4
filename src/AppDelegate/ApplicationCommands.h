#pragma once

#include "AppDelegate/ApplicationCommand.h"
#include "AppDelegate/CommandLine.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

class ApplicationCommandHandler;

// The program's interface "com.quorvane.Quorvane" on the session bus, at the object path
// "/com/quorvane/Quorvane" under the bus name "com.quorvane.Quorvane", and with it the rule that
// one instance runs per session: the first start owns the name, a later start hands its request
// to it over the bus and exits.
//
// Methods (no arguments unless shown, no results): ToggleMainWindow, TogglePasteList,
// TogglePasteStack, ToggleRecentHistories, ShowPasteList, ShowPasteStack, ToggleClipboard,
// ToggleTextExpansion, Reopen, OpenURLs(as urls). Each returns at once; the handler runs the
// request on a later turn of the event loop, requests in the order they came. Links travel as
// text and are checked by the handler.
class ApplicationCommands final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quorvane.Quorvane")

public:
    static constexpr const char* serviceName = "com.quorvane.Quorvane";
    static constexpr const char* objectPath = "/com/quorvane/Quorvane";
    static constexpr const char* interfaceName = "com.quorvane.Quorvane";

    enum class Claim {
        Primary, // this process owns the name and answers the interface
        AlreadyRunning, // another process owns the name: forward the request to it and exit
        NoBus, // no usable session bus: run, without the single-instance check (logged)
    };

    // The handler must outlive this object.
    ApplicationCommands(ApplicationCommandHandler& handler, QDBusConnection connection, QObject* parent = nullptr);
    ~ApplicationCommands() override;

    // Publishes the interface and asks for the bus name without queueing for it.
    Claim claim();

    // Whether another process owns the name: a second start asks before it builds anything of its own, and hands
    // its request over at once. (Two starts at the same moment may both see it free; claim() tells them apart.)
    static bool isClaimedElsewhere(const QDBusConnection& connection);

    // Sends a second start's request to the instance that owns the name: each command in order,
    // then the links; a request that asks nothing sends Reopen, and a start made at login that asks
    // nothing sends nothing (the session started the program twice). Each call waits for its reply.
    // Returns false, with the bus's error text in *error, when a call failed.
    static bool forward(
        const CommandLine::Request& request, const QDBusConnection& connection, QString* error = nullptr);

public Q_SLOTS:
    Q_SCRIPTABLE void ToggleMainWindow();
    Q_SCRIPTABLE void TogglePasteList();
    Q_SCRIPTABLE void TogglePasteStack();
    Q_SCRIPTABLE void ToggleRecentHistories();
    Q_SCRIPTABLE void ShowPasteList();
    Q_SCRIPTABLE void ShowPasteStack();
    Q_SCRIPTABLE void ToggleClipboard();
    Q_SCRIPTABLE void ToggleTextExpansion();
    Q_SCRIPTABLE void Reopen();
    Q_SCRIPTABLE void OpenURLs(const QStringList& urls);

private:
    void performLater(ApplicationCommand command);
    void release();

    ApplicationCommandHandler& m_handler;
    QDBusConnection m_connection;
    bool m_registeredObject = false;
    bool m_ownsName = false;
};
