#pragma once

#include "SharedValues/SharedKey.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// Tells the user about a newer release. It reads a small feed over HTTPS and offers to open the
// release's download page in the browser; it never downloads or runs anything itself.
//
// The feed is a JSON object naming the latest release and the page to get it from:
//     {"version": "1.4.0", "url": "https://example.org/quorvane/download"}
// Its address is the setting "updateFeedURL" (updateFeedURLKey); while it is empty, the default, there is
// nothing to check, whatever the switch below says.
// Whether it checks by itself at launch is its own switch, the setting "automaticallyCheckForUpdates".
class UpdateChecker final : public QObject {
    Q_OBJECT

public:
    // The feed is a few hundred bytes; anything much larger is not one.
    static constexpr qint64 maximumFeedBytes = 64 * 1024;

    struct Result {
        enum class Status { NoFeed, UpToDate, UpdateAvailable, Failed };
        Status status = Status::Failed;
        QString latestVersion; // UpToDate, UpdateAvailable
        QUrl downloadPage; // UpdateAvailable: always https
        QString error; // Failed
    };

    // The title of the menu item that checks: "Check for Updates…".
    static QString menuTitle();

    // network: what fetches the feed (a private manager when none is given); currentVersion: the
    // version this build reports.
    explicit UpdateChecker(QNetworkAccessManager* network, QString currentVersion, QObject* parent = nullptr);
    explicit UpdateChecker(QObject* parent = nullptr);
    ~UpdateChecker() override;

    // Starts a check, which ends with finished(). A check started while one runs replaces it.
    void check();

    // Checks, then tells the user what came of it; when a newer release exists, offers to open its
    // download page. The dialogs do not block the event loop. Asked again while a check runs, it waits for
    // that check and tells its outcome once.
    void checkForUpdates(QWidget* dialogParent = nullptr);

    // The check nobody asked for (at launch): says something only when a newer release exists; being up
    // to date says nothing, and a failure is only logged. Nothing new starts while a check runs.
    void checkInBackground();

    // The switch for checking at launch (off by default), and whether the launch checks: the switch is on and
    // a feed is set.
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);
    bool checksAtLaunch() const;

    // True from the start of a check until finished() is emitted.
    bool isChecking() const { return m_checking; }

    // What a feed's body says about this build.
    static Result evaluateFeed(const QByteArray& body, const QString& currentVersion);

signals:
    void finished(const UpdateChecker::Result& result);

private:
    void finishReply(QNetworkReply* reply);
    void finishWith(const Result& result);
    void present(const Result& result, QWidget* dialogParent);

    // What the end of the running check shows.
    enum class Presentation { Nothing, UpdateOnly, Everything };

    QNetworkAccessManager* m_network;
    QString m_currentVersion;
    QPointer<QNetworkReply> m_reply;
    bool m_checking = false;
    Presentation m_presentation = Presentation::Nothing;
    QPointer<QWidget> m_dialogParent;
};
