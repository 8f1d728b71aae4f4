#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

class URLSchemeActions;

// Answers quorvane: links:
//   quorvane://history/<uuid>     show the main window and select that history
//   quorvane://snippet/<uuid>     show the main window and select that snippet
//   quorvane://settings/<pane>    show the main window, select that pane and open the settings
//   quorvane://settings           show the main window and open the settings on the last pane
//   quorvane:// with another host, or none: show the main window
// Only the first link of a delivery acts. The scheme must be exactly "quorvane" (in any case); the
// host is compared case-sensitively; the argument is the last path component, so
// quorvane://history/a/b/<uuid> selects <uuid>. A missing or malformed argument, or a pane name
// that is no pane's, leaves the selection as it was, but the windows still show.
class URLSchemeHandler {
public:
    explicit URLSchemeHandler(URLSchemeActions& actions);

    // Links as they arrived (command line, another start of the program): unchecked text.
    void handleURL(const QStringList& urlTexts);

    // QUrl has already folded the host to lower case, so quorvane://History/... acts here like
    // quorvane://history/...; prefer the text form for links that arrive as text.
    void handleURL(const QList<QUrl>& urls);

private:
    URLSchemeActions& m_actions;
};
