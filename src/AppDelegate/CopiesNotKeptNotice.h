#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Notifications;
class NoticeWindow;

// Tells the user that what they copy is not being kept, where they see it without losing their place: as a
// desktop notification; where the desktop has no notification service, in a balloon from the tray icon when a
// tray shows it; and otherwise in a window that takes no focus and blocks nothing, so that the copies the user
// goes on making are recorded as soon as there is room for them. Main thread only.
class CopiesNotKeptNotice final : public QObject {
    Q_OBJECT

public:
    // Shows a message from the tray icon and says whether a tray showed it.
    using TrayMessage = std::function<bool(const QString& title, const QString& text)>;

    // Without notifications the tray or the window tells; the notifications given must outlive the notice.
    CopiesNotKeptNotice(Notifications* notifications, TrayMessage trayMessage, QObject* parent = nullptr);
    ~CopiesNotKeptNotice() override;

    // Tells that copies cannot be stored in the data folder, for the reason given (SQLite's or the system's words).
    void tell(const QString& dataFolder, const QString& reason);

    // "Copies Are Not Being Kept"
    static QString title();
    static QString text(const QString& dataFolder, const QString& reason);

    // The window that told it when nothing else could; null until then.
    NoticeWindow* window() const { return m_window.get(); }

private:
    void tellWithoutNotifications(const QString& text);

    Notifications* m_notifications;
    TrayMessage m_trayMessage;
    std::unique_ptr<NoticeWindow> m_window;
};
