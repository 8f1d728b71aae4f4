#pragma once

#include "Platform/Desktop/DesktopApplication.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Opening links and files, the applications that can open a file, revealing files in the file manager and
// handing files or text to the mail program. Nothing here shows a message: the callers decide what a failure
// means to the user.
//
// The two look-ups of applications (applicationsForFile, defaultApplicationForURL) read the file and the
// desktop's associations and return plain data: they may run on any thread, several at once, and the
// interface thread leaves them to a worker. Everything else starts programs or makes icons: main thread only.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Opens an http, https, mailto or file URL in the application the desktop chooses for it. False for
    // any other scheme (nothing is started) and when no handler could be started.
    virtual bool openURL(const QUrl& url) = 0;

    // The applications that can open the file, the default one first, each once. Empty when there is none.
    // Reads the start of the file: any thread.
    virtual QList<DesktopApplication> applicationsForFile(const QString& path) = 0;

    // The application openURL would open the URL with: for a file the default for its type, for an http,
    // https or mailto link the handler of x-scheme-handler/<scheme>. None when there is none, and for any
    // other scheme. Reads the start of a file: any thread.
    virtual std::optional<DesktopApplication> defaultApplicationForURL(const QUrl& url) = 0;

    // Starts the application with the files, never through a shell. False when there are no files, the
    // entry's command line is unusable or a process could not be started.
    virtual bool openFilesWithApplication(const QList<QUrl>& files, const DesktopApplication& application) = 0;

    // Shows the files selected in the file manager, or else opens the folder of the first one. False when
    // there is no path or neither could be asked for.
    virtual bool revealInFileManager(const QStringList& paths) = 0;

    // Opens a new mail with the files attached and the text as its body. False when there is nothing to
    // send or the mail program could not be started.
    virtual bool emailFilesOrText(const QList<QUrl>& files, const QString& text) = 0;

    // The application's icon drawn at size x size pixels; a null icon when it has none.
    virtual QIcon applicationIcon(const DesktopApplication& application, int size) = 0;
};
