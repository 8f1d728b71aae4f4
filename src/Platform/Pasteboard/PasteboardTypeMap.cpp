#include "Platform/Pasteboard/PasteboardTypeMap.h"

#include "Extensions/FileAddresses.h"
#include "Extensions/OfferedText.h"

#include <QHash>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

const QString plainTextType = QStringLiteral("public.utf8-plain-text");
const QString rtfType = QStringLiteral("public.rtf");
const QString fileURLType = QStringLiteral("public.file-url");
const QString urlType = QStringLiteral("public.url");
const QString urlNameType = QStringLiteral("public.url-name");

const QString utf8StringTarget = QStringLiteral("UTF8_STRING");
const QString plainUtf8Target = QStringLiteral("text/plain;charset=utf-8");
const QString plainTarget = QStringLiteral("text/plain");
const QString latin1StringTarget = QStringLiteral("STRING");
const QString uriListTarget = QStringLiteral("text/uri-list");
const QString mozURLTarget = QStringLiteral("text/x-moz-url");
const QString textRTFTarget = QStringLiteral("text/rtf");
const QString applicationRTFTarget = QStringLiteral("application/rtf");

struct SimpleMapping {
    const char* target;
    const char* identifier;
};

// Targets that stand for exactly one stored type, both ways.
constexpr std::array<SimpleMapping, 7> simpleMappings{ {
    { "text/html", "public.html" },
    { "image/png", "public.png" },
    { "image/tiff", "public.tiff" },
    { "image/jpeg", "public.jpeg" },
    { "image/heic", "public.heic" },
    { "image/x-icns", "com.apple.icns" },
    { "application/x-color", "com.apple.cocoa.pasteboard.color" },
} };

enum class TargetKind { Meta, Text, RTF, URIList, MozURL, Simple, Own };

// MIME types compare without regard to case and to blanks around parameters; atom names exactly.
QString normalizedMime(const QString& target)
{
    return target.toLower().remove(QLatin1Char(' '));
}

bool isTextTarget(const QString& target)
{
    if (target == utf8StringTarget || target == latin1StringTarget || target == QLatin1String("TEXT")
        || target == QLatin1String("COMPOUND_TEXT")) {
        return true;
    }
    const QString mime = normalizedMime(target);
    return mime == plainTarget || mime == plainUtf8Target;
}

std::optional<QString> simpleIdentifierForTarget(const QString& target)
{
    const QString mime = normalizedMime(target);
    for (const auto& mapping : simpleMappings) {
        if (mime == QLatin1String(mapping.target)) {
            return QString::fromLatin1(mapping.identifier);
        }
    }
    return std::nullopt;
}

TargetKind kindOfTarget(const QString& target)
{
    if (PasteboardTypeMap::isMetaTarget(target)) {
        return TargetKind::Meta;
    }
    if (isTextTarget(target)) {
        return TargetKind::Text;
    }
    const QString mime = normalizedMime(target);
    if (mime == textRTFTarget || mime == applicationRTFTarget) {
        return TargetKind::RTF;
    }
    if (mime == uriListTarget) {
        return TargetKind::URIList;
    }
    if (mime == mozURLTarget) {
        return TargetKind::MozURL;
    }
    return simpleIdentifierForTarget(target) ? TargetKind::Simple : TargetKind::Own;
}

QStringList uriLines(const QByteArray& raw)
{
    QStringList lines;
    const QStringList pieces = offeredText(raw).split(QLatin1Char('\n'));
    for (const QString& piece : pieces) {
        const QString line = piece.trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            lines.append(line);
        }
    }
    return lines;
}

// The scheme of a URI line ("file", "https"), lower-cased; empty when the line has none.
QString schemeOf(const QString& uri)
{
    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = schemePattern.match(uri);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Reads targets on demand, each at most once.
class TargetReader {
public:
    TargetReader(const QStringList& targets, const PasteboardTypeMap::Fetch& fetch)
        : m_fetch(fetch)
    {
        QSet<QString> seen;
        for (const QString& target : targets) {
            if (!seen.contains(target)) {
                seen.insert(target);
                m_targets.append(target);
            }
        }
    }

    const QStringList& targets() const { return m_targets; }

    std::optional<QByteArray> read(const QString& target)
    {
        const auto cached = m_cache.constFind(target);
        if (cached != m_cache.constEnd()) {
            return *cached;
        }
        std::optional<QByteArray> bytes = m_fetch(target);
        m_cache.insert(target, bytes);
        return bytes;
    }

    // The first offered target (in preference order) matching a predicate that yields bytes.
    std::optional<QByteArray> readFirst(const std::function<bool(const QString&)>& matches)
    {
        for (const QString& target : m_targets) {
            if (matches(target)) {
                if (std::optional<QByteArray> bytes = read(target)) {
                    return bytes;
                }
            }
        }
        return std::nullopt;
    }

    std::optional<QString> firstOffered(const std::function<bool(const QString&)>& matches) const
    {
        for (const QString& target : m_targets) {
            if (matches(target)) {
                return target;
            }
        }
        return std::nullopt;
    }

private:
    QStringList m_targets;
    PasteboardTypeMap::Fetch m_fetch;
    QHash<QString, std::optional<QByteArray>> m_cache;
};

// Text from the UTF-8 targets first: GTK's bare text/plain escapes non-ASCII as \u00e4, and STRING is
// Latin-1 by definition.
std::optional<QByteArray> readText(TargetReader& reader)
{
    const std::array<std::function<bool(const QString&)>, 3> preferences{
        [](const QString& t) { return t == utf8StringTarget; },
        [](const QString& t) { return normalizedMime(t) == plainUtf8Target; },
        [](const QString& t) { return normalizedMime(t) == plainTarget; },
    };
    for (const auto& matches : preferences) {
        if (std::optional<QByteArray> bytes = reader.readFirst(matches)) {
            return bytes;
        }
    }
    if (std::optional<QByteArray> latin1 = reader.readFirst([](const QString& t) { return t == latin1StringTarget; })) {
        return QString::fromLatin1(*latin1).toUtf8();
    }
    return std::nullopt;
}

std::optional<QByteArray> readRTF(TargetReader& reader)
{
    if (auto bytes = reader.readFirst([](const QString& t) { return normalizedMime(t) == textRTFTarget; })) {
        return bytes;
    }
    return reader.readFirst([](const QString& t) { return normalizedMime(t) == applicationRTFTarget; });
}

// The URL and title lines of text/x-moz-url.
std::pair<QString, QString> mozURLLines(const QByteArray& raw)
{
    const QStringList lines = offeredText(raw).split(QLatin1Char('\n'));
    const QString url = lines.value(0).trimmed();
    const QString title = lines.value(1).trimmed();
    return { url, title };
}

class SelectionReading {
public:
    SelectionReading(const QStringList& targets, const PasteboardTypeMap::Fetch& fetch, qsizetype maximumOtherTargets)
        : m_reader(targets, fetch)
        , m_maximumOtherTargets(maximumOtherTargets)
    {
    }

    QList<PasteboardItemData> run()
    {
        // The text is asked for before the rest, whatever the owner's order: an owner slow with another type it
        // lists first, or a reading whose time ran out, still gives the text. Kept in the owner's order all the same.
        if (m_reader.firstOffered(isTextTarget)) {
            readText(m_reader);
        }
        for (const QString& target : m_reader.targets()) {
            readTarget(target);
        }
        addLinkTitle();
        QList<PasteboardItemData> items;
        if (!m_first.isEmpty() || !m_more.isEmpty()) {
            items.append(m_first);
            items.append(m_more);
        }
        return items;
    }

private:
    void readTarget(const QString& target)
    {
        switch (kindOfTarget(target)) {
        case TargetKind::Meta:
            return;
        case TargetKind::Text:
            if (!m_first.hasType(plainTextType)) {
                setOnFirst(plainTextType, readText(m_reader));
            }
            return;
        case TargetKind::RTF:
            if (!m_first.hasType(rtfType)) {
                setOnFirst(rtfType, readRTF(m_reader));
            }
            return;
        case TargetKind::URIList:
            readURIList(target);
            return;
        case TargetKind::MozURL:
            readMozURL(target);
            return;
        case TargetKind::Simple: {
            const QString identifier = *simpleIdentifierForTarget(target);
            if (!m_first.hasType(identifier)) {
                setOnFirst(identifier, m_reader.read(target));
            }
            return;
        }
        case TargetKind::Own:
            if (m_otherTargetsRead < m_maximumOtherTargets) {
                ++m_otherTargetsRead;
                setOnFirst(target, m_reader.read(target));
            }
            return;
        }
    }

    void setOnFirst(const QString& identifier, const std::optional<QByteArray>& bytes)
    {
        if (bytes && !m_first.hasType(identifier)) {
            m_first.setData(identifier, *bytes);
        }
    }

    // Each entry becomes an item; the first entry's URL goes on the first item, which carries the rest.
    void readURIList(const QString& target)
    {
        if (m_readURIList) {
            return;
        }
        m_readURIList = true;
        const std::optional<QByteArray> bytes = m_reader.read(target);
        if (!bytes) {
            return;
        }
        bool first = true;
        for (const QString& line : uriLines(*bytes)) {
            const QString scheme = schemeOf(line);
            if (scheme.isEmpty()) {
                continue;
            }
            const QString identifier = scheme == QLatin1String("file") ? fileURLType : urlType;
            if (first) {
                m_first.setData(identifier, line.toUtf8());
                first = false;
            } else {
                PasteboardItemData item;
                item.setData(identifier, line.toUtf8());
                m_more.append(item);
            }
        }
    }

    // text/x-moz-url repeats what text/uri-list says whenever both are offered (Qt offers both for
    // every URL list), so it stands for the link only on its own.
    void readMozURL(const QString& target)
    {
        m_mozURLTarget = target;
        if (m_reader.firstOffered([](const QString& t) { return normalizedMime(t) == uriListTarget; })) {
            return;
        }
        const std::optional<QByteArray> bytes = m_reader.read(target);
        if (!bytes || m_first.hasType(urlType)) {
            return;
        }
        const auto [url, title] = mozURLLines(*bytes);
        if (url.isEmpty()) {
            return;
        }
        m_first.setData(urlType, url.toUtf8());
        if (!title.isEmpty()) {
            m_first.setData(urlNameType, title.toUtf8());
        }
    }

    // A link read from text/uri-list takes its title from text/x-moz-url when that names the same URL.
    void addLinkTitle()
    {
        if (m_mozURLTarget.isEmpty() || m_first.hasType(urlNameType) || !m_more.isEmpty()) {
            return;
        }
        const std::optional<QString> url = m_first.string(urlType);
        const std::optional<QByteArray> bytes = url ? m_reader.read(m_mozURLTarget) : std::nullopt;
        if (!bytes) {
            return;
        }
        const auto [mozURL, title] = mozURLLines(*bytes);
        if (mozURL == *url && !title.isEmpty()) {
            m_first.setData(urlNameType, title.toUtf8());
        }
    }

    TargetReader m_reader;
    PasteboardItemData m_first;
    QList<PasteboardItemData> m_more;
    QString m_mozURLTarget;
    bool m_readURIList = false;
    qsizetype m_maximumOtherTargets;
    qsizetype m_otherTargetsRead = 0;
};

QList<QString> targetsForIdentifier(const QString& identifier)
{
    if (identifier == plainTextType) {
        return { utf8StringTarget, plainUtf8Target, plainTarget };
    }
    if (identifier == rtfType) {
        return { textRTFTarget, applicationRTFTarget };
    }
    for (const auto& mapping : simpleMappings) {
        if (identifier == QLatin1String(mapping.identifier)) {
            return { QString::fromLatin1(mapping.target) };
        }
    }
    if (identifier == urlNameType) {
        return {};
    }
    return { identifier };
}

bool isURIType(const QString& identifier)
{
    return identifier == fileURLType || identifier == urlType;
}

QStringList uriList(const QList<PasteboardItemData>& items)
{
    QStringList uris;
    for (const PasteboardItemData& item : items) {
        for (const QString& type : item.types()) {
            if (!isURIType(type)) {
                continue;
            }
            const QString uri = QString::fromUtf8(PasteboardTypeMap::withoutTrailingNul(*item.data(type))).trimmed();
            if (!uri.isEmpty() && !uris.contains(uri)) {
                uris.append(uri);
            }
        }
    }
    return uris;
}

QByteArray uriListBytes(const QStringList& uris)
{
    QByteArray bytes;
    for (const QString& uri : uris) {
        bytes += uri.toUtf8() + "\r\n";
    }
    return bytes;
}

// The text to offer for files in place of the items' own, or none to offer theirs. Without a text target, Qt answers
// a request for text from the text/uri-list, each address decoded for display ("file:///a b"): neither an address
// nor a path. File managers offer the files' paths as text, and so does this, also in place of a text made only of
// file addresses (a drag's text is such). The stored items stay as they are.
std::optional<QByteArray> textForFiles(const QList<PasteboardItemData>& items, const QStringList& uris)
{
    const bool hasFiles = std::any_of(uris.cbegin(), uris.cend(),
        [](const QString& uri) { return uri.startsWith(QLatin1String("file:"), Qt::CaseInsensitive); });
    if (!hasFiles) {
        return std::nullopt;
    }
    for (const PasteboardItemData& item : items) {
        if (const std::optional<QByteArray> text = item.data(plainTextType)) {
            const std::optional<QString> paths
                = pathsOfFileAddresses(QString::fromUtf8(PasteboardTypeMap::withoutTrailingNul(*text)));
            return paths ? std::optional(paths->toUtf8()) : std::nullopt;
        }
    }
    return fileAddressesAsText(uris).toUtf8();
}

} // namespace

QList<PasteboardItemData> PasteboardTypeMap::itemsFromTargets(
    const QStringList& targets, const Fetch& fetch, qsizetype maximumOtherTargets)
{
    return SelectionReading(targets, fetch, maximumOtherTargets).run();
}

QList<PasteboardItemData> PasteboardTypeMap::itemsFromTargets(const QList<Target>& targets)
{
    QStringList names;
    for (const Target& target : targets) {
        names.append(target.name);
    }
    return itemsFromTargets(names, [&targets](const QString& name) -> std::optional<QByteArray> {
        for (const Target& target : targets) {
            if (target.name == name) {
                return target.data;
            }
        }
        return std::nullopt;
    });
}

QList<PasteboardItemData> PasteboardTypeMap::itemsFromMimeData(const QMimeData& mimeData)
{
    return itemsFromTargets(mimeData.formats(), [&mimeData](const QString& format) -> std::optional<QByteArray> {
        if (!mimeData.hasFormat(format)) {
            return std::nullopt;
        }
        return mimeData.data(format);
    });
}

QSet<QString> PasteboardTypeMap::typesOfTargets(const QStringList& targets)
{
    QSet<QString> types;
    for (const QString& target : targets) {
        switch (kindOfTarget(target)) {
        case TargetKind::Meta:
            break;
        case TargetKind::Text:
            types.insert(plainTextType);
            break;
        case TargetKind::RTF:
            types.insert(rtfType);
            break;
        case TargetKind::URIList:
            types.insert(fileURLType);
            types.insert(urlType);
            break;
        case TargetKind::MozURL:
            types.insert(urlType);
            break;
        case TargetKind::Simple:
            types.insert(*simpleIdentifierForTarget(target));
            break;
        case TargetKind::Own:
            types.insert(target);
            break;
        }
    }
    return types;
}

QList<PasteboardTypeMap::Target> PasteboardTypeMap::targetsForItems(const QList<PasteboardItemData>& items)
{
    QList<Target> targets;
    QSet<QString> offered;
    const auto offer = [&](const QString& name, const QByteArray& data) {
        if (!offered.contains(name)) {
            offered.insert(name);
            targets.append({ name, data });
        }
    };
    const QStringList uris = uriList(items);
    const QByteArray uriBytes = uriListBytes(uris);
    const std::optional<QByteArray> filesText = textForFiles(items, uris);
    for (const PasteboardItemData& item : items) {
        for (const QString& type : item.types()) {
            if (isURIType(type)) {
                if (!uris.isEmpty()) {
                    offer(uriListTarget, uriBytes);
                }
                if (filesText) {
                    for (const QString& target : targetsForIdentifier(plainTextType)) {
                        offer(target, *filesText);
                    }
                }
                continue;
            }
            for (const QString& target : targetsForIdentifier(type)) {
                offer(target, type == plainTextType && filesText ? *filesText : *item.data(type));
            }
        }
    }
    return targets;
}

bool PasteboardTypeMap::isMetaTarget(const QString& target)
{
    static const QSet<QString> metaTargets{
        QStringLiteral("TARGETS"),
        QStringLiteral("MULTIPLE"),
        QStringLiteral("TIMESTAMP"),
        QStringLiteral("SAVE_TARGETS"),
        QStringLiteral("DELETE"),
        QStringLiteral("INCR"),
        QStringLiteral("application/x-qt-image"),
    };
    return metaTargets.contains(target);
}

QByteArray PasteboardTypeMap::withoutTrailingNul(const QByteArray& bytes)
{
    return bytes.endsWith('\0') ? bytes.chopped(1) : bytes;
}
