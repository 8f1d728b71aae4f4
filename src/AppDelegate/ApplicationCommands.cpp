#include "AppDelegate/ApplicationCommands.h"

#include "AppDelegate/ApplicationCommandHandler.h"
#include "Core/Logging.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

// A running instance busy with its own start (opening the database) still answers within this.
constexpr int forwardTimeoutMilliseconds = 10000;

QDBusMessage methodCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(ApplicationCommands::serviceName),
        QString::fromLatin1(ApplicationCommands::objectPath), QString::fromLatin1(ApplicationCommands::interfaceName),
        method);
}

QList<QDBusMessage> callsFor(const CommandLine::Request& request)
{
    QList<QDBusMessage> calls;
    for (const ApplicationCommand command : request.commands) {
        calls.append(methodCall(namesOf(command).busMethod.toString()));
    }
    if (!request.urls.isEmpty()) {
        QDBusMessage call = methodCall(QStringLiteral("OpenURLs"));
        call << request.urls;
        calls.append(call);
    }
    if (request.asksNothing() && !request.launchedAtLogin) {
        calls.append(methodCall(QStringLiteral("Reopen")));
    }
    return calls;
}

} // namespace

ApplicationCommands::ApplicationCommands(
    ApplicationCommandHandler& handler, QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , m_handler(handler)
    , m_connection(std::move(connection))
{
}

ApplicationCommands::~ApplicationCommands()
{
    release();
}

ApplicationCommands::Claim ApplicationCommands::claim()
{
    release();
    if (!m_connection.isConnected()) {
        qCWarning(lcApp) << "No session bus:" << m_connection.lastError().message()
                         << "- running without checking for another instance";
        return Claim::NoBus;
    }
    // The object is in place before the name is owned, so a caller that sees the name finds it.
    m_registeredObject
        = m_connection.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
    if (!m_registeredObject) {
        qCWarning(lcApp) << "Cannot publish" << objectPath << "on the session bus";
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = m_connection.interface()->registerService(QString::fromLatin1(serviceName),
            QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        qCWarning(lcApp) << "Cannot ask for the bus name" << serviceName << ":" << reply.error().message()
                         << "- running without checking for another instance";
        release();
        return Claim::NoBus;
    }
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        release();
        return Claim::AlreadyRunning;
    }
    m_ownsName = true;
    return Claim::Primary;
}

bool ApplicationCommands::isClaimedElsewhere(const QDBusConnection& connection)
{
    if (!connection.isConnected()) {
        return false;
    }
    const QDBusReply<QString> owner = connection.interface()->serviceOwner(QString::fromLatin1(serviceName));
    return owner.isValid() && owner.value() != connection.baseService();
}

bool ApplicationCommands::forward(
    const CommandLine::Request& request, const QDBusConnection& connection, QString* error)
{
    for (const QDBusMessage& call : callsFor(request)) {
        const QDBusMessage reply = QDBusConnection(connection).call(call, QDBus::Block, forwardTimeoutMilliseconds);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            if (error) {
                *error = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
            }
            return false;
        }
    }
    return true;
}

void ApplicationCommands::release()
{
    if (m_ownsName) {
        m_connection.interface()->unregisterService(QString::fromLatin1(serviceName));
        m_ownsName = false;
    }
    if (m_registeredObject) {
        m_connection.unregisterObject(QString::fromLatin1(objectPath));
        m_registeredObject = false;
    }
}

// Replies go out before the work is done, as a script's command does not wait for its toggle;
// queued calls keep the order in which they arrived.
void ApplicationCommands::performLater(ApplicationCommand command)
{
    QMetaObject::invokeMethod(
        this, [this, command] { m_handler.perform(command); }, Qt::QueuedConnection);
}

void ApplicationCommands::ToggleMainWindow()
{
    performLater(ApplicationCommand::ToggleMainWindow);
}

void ApplicationCommands::TogglePasteList()
{
    performLater(ApplicationCommand::TogglePasteList);
}

void ApplicationCommands::TogglePasteStack()
{
    performLater(ApplicationCommand::TogglePasteStack);
}

void ApplicationCommands::ToggleRecentHistories()
{
    performLater(ApplicationCommand::ToggleRecentHistories);
}

void ApplicationCommands::ShowPasteList()
{
    performLater(ApplicationCommand::ShowPasteList);
}

void ApplicationCommands::ShowPasteStack()
{
    performLater(ApplicationCommand::ShowPasteStack);
}

void ApplicationCommands::ToggleClipboard()
{
    performLater(ApplicationCommand::ToggleClipboard);
}

void ApplicationCommands::ToggleTextExpansion()
{
    performLater(ApplicationCommand::ToggleTextExpansion);
}

void ApplicationCommands::Reopen()
{
    QMetaObject::invokeMethod(
        this, [this] { m_handler.reopen(); }, Qt::QueuedConnection);
}

void ApplicationCommands::OpenURLs(const QStringList& urls)
{
    QMetaObject::invokeMethod(
        this, [this, urls] { m_handler.openURLs(urls); }, Qt::QueuedConnection);
}
