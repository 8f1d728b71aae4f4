#include "AppDelegate/URLSchemeHandler.h"

#include "AppDelegate/URLSchemeActions.h"
#include "Extensions/LenientURL.h"
#include "Settings/SettingPane.h"
#include "Store/UUIDText.h"

#include <optional>

namespace {

const QString scheme = QStringLiteral("quorvane");

struct Link {
    std::optional<QString> host; // percent-decoded, case kept; none when the link has no authority
    QStringList pathComponents; // percent-decoded, empty components dropped
};

QString percentDecoded(QStringView text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// The text before the first '?' or '#'.
QStringView withoutQueryAndFragment(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'?' || text[i] == u'#') {
            return text.first(i);
        }
    }
    return text;
}

// The host part of an authority: no user information, no port.
QStringView hostOf(QStringView authority)
{
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        authority = authority.sliced(at + 1);
    }
    if (const qsizetype colon = authority.lastIndexOf(u':'); colon >= 0 && !authority.sliced(colon).contains(u']')) {
        authority = authority.first(colon);
    }
    return authority;
}

// QUrl validates the link but folds its host to lower case, and the host must be compared as
// written, so the parts are cut from the text itself.
std::optional<Link> parseLink(const QString& text)
{
    const std::optional<QUrl> url = lenientURL(text);
    if (!url || url->scheme().compare(scheme, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    QStringView rest = withoutQueryAndFragment(QStringView(text).sliced(text.indexOf(u':') + 1));
    Link link;
    if (rest.startsWith(u"//")) {
        rest = rest.sliced(2);
        const qsizetype slash = rest.indexOf(u'/');
        const QStringView authority = slash < 0 ? rest : rest.first(slash);
        link.host = percentDecoded(hostOf(authority));
        rest = slash < 0 ? QStringView() : rest.sliced(slash);
    }
    for (const QStringView component : rest.split(u'/', Qt::SkipEmptyParts)) {
        link.pathComponents.append(percentDecoded(component));
    }
    return link;
}

std::optional<QString> lastUUIDComponent(const Link& link)
{
    if (link.pathComponents.isEmpty() || !UUIDText::isCanonical(link.pathComponents.last())) {
        return std::nullopt;
    }
    return link.pathComponents.last();
}

} // namespace

URLSchemeHandler::URLSchemeHandler(URLSchemeActions& actions)
    : m_actions(actions)
{
}

void URLSchemeHandler::handleURL(const QStringList& urlTexts)
{
    if (urlTexts.isEmpty()) {
        return;
    }
    const std::optional<Link> link = parseLink(urlTexts.first());
    if (!link) {
        return;
    }
    m_actions.showMainWindow();
    if (!link->host) {
        return;
    }
    const QString& host = *link->host;
    if (host == u"history") {
        if (const auto id = lastUUIDComponent(*link)) {
            m_actions.selectHistory(*id);
        }
    } else if (host == u"snippet") {
        if (const auto id = lastUUIDComponent(*link)) {
            m_actions.selectSnippet(*id);
        }
    } else if (host == u"settings") {
        if (!link->pathComponents.isEmpty()) {
            if (const auto pane = fromRawValue<SettingPane>(link->pathComponents.last())) {
                m_actions.setSettingPane(*pane);
            }
        }
        m_actions.showSettings();
    }
}

void URLSchemeHandler::handleURL(const QList<QUrl>& urls)
{
    QStringList texts;
    texts.reserve(urls.size());
    for (const QUrl& url : urls) {
        texts.append(url.toString(QUrl::FullyEncoded));
    }
    handleURL(texts);
}
