#include "AppDelegate/CopiesNotKeptNotice.h"

#include "Core/Logging.h"
#include "Platform/Notifications/Notifications.h"
#include "Widgets/NoticeWindow.h"

CopiesNotKeptNotice::CopiesNotKeptNotice(Notifications* notifications, TrayMessage trayMessage, QObject* parent)
    : QObject(parent)
    , m_notifications(notifications)
    , m_trayMessage(std::move(trayMessage))
{
}

CopiesNotKeptNotice::~CopiesNotKeptNotice() = default;

QString CopiesNotKeptNotice::title()
{
    return tr("Copies Are Not Being Kept");
}

QString CopiesNotKeptNotice::text(const QString& dataFolder, const QString& reason)
{
    return tr("What you copy cannot be stored in \"%1\": %2. Free some space on its disk; recording "
              "goes on and keeps copies again once they can be stored.")
        .arg(dataFolder, reason);
}

void CopiesNotKeptNotice::tell(const QString& dataFolder, const QString& reason)
{
    const QString message = text(dataFolder, reason);
    if (!m_notifications) {
        tellWithoutNotifications(message);
        return;
    }
    m_notifications->notify(title(), message, this, [this, message](bool delivered) {
        if (!delivered) {
            tellWithoutNotifications(message);
        }
    });
}

void CopiesNotKeptNotice::tellWithoutNotifications(const QString& text)
{
    if (m_trayMessage && m_trayMessage(title(), text)) {
        qCInfo(lcApp) << "No desktop notifications: told from the tray icon that copies are not being kept";
        return;
    }
    qCInfo(lcApp) << "No desktop notifications and no tray: told in a window that copies are not being kept";
    if (!m_window) {
        m_window = std::make_unique<NoticeWindow>();
    }
    m_window->present(title(), text);
}
