#pragma once

#include <QLatin1StringView>
#include <QSet>
#include <QString>
#include <QStringList>

// Pasteboard type identifiers as stored and hashed. They keep their established names on every
// platform; the clipboard layer translates them to X11 targets / MIME types at its boundary.
namespace PasteboardType {

inline constexpr QLatin1StringView string{ "public.utf8-plain-text" };
inline constexpr QLatin1StringView rtf{ "public.rtf" };
inline constexpr QLatin1StringView html{ "public.html" };
inline constexpr QLatin1StringView png{ "public.png" };
inline constexpr QLatin1StringView tiff{ "public.tiff" };
inline constexpr QLatin1StringView jpeg{ "public.jpeg" };
inline constexpr QLatin1StringView heic{ "public.heic" };
inline constexpr QLatin1StringView icns{ "com.apple.icns" };
inline constexpr QLatin1StringView fileURL{ "public.file-url" };
inline constexpr QLatin1StringView url{ "public.url" };
inline constexpr QLatin1StringView urlName{ "public.url-name" }; // title that accompanies a copied link
inline constexpr QLatin1StringView color{ "com.apple.cocoa.pasteboard.color" };

// Markers shared between clipboard tools.
inline constexpr QLatin1StringView source{ "org.nspasteboard.source" }; // id of the writing application
inline constexpr QLatin1StringView transient{ "org.nspasteboard.TransientType" }; // must not be recorded
inline constexpr QLatin1StringView concealed{ "org.nspasteboard.ConcealedType" }; // a secret
// The target password managers on Linux desktops put beside a secret; treated like `concealed`.
inline constexpr QLatin1StringView passwordManagerHint{ "x-kde-passwordManagerHint" };

// Our own: a dragged snippet, its UUID text.
inline constexpr QLatin1StringView snippet{ "com.quorvane.Snippet" };

// What browsers and other systems put beside copied content.
inline constexpr QLatin1StringView chromiumSourceURL{ "org.chromium.source-url" };
inline constexpr QLatin1StringView chromiumSourceRfhToken{ "org.chromium.internal.source-rfh-token" };
inline constexpr QLatin1StringView webArchive{ "com.apple.webarchive" };
inline constexpr QLatin1StringView remoteClipboard{ "com.apple.is-remote-clipboard" };

// The image types in order of preference: png, tiff, icns, jpeg, heic.
const QStringList& imageTypes();

// Types never hashed and never stored as a row: a per-copy token that would make every copy look new.
const QSet<QString>& contentHashSkippedTypes();

// Types not hashed within an item that also carries a file URL: the icon a file manager adds beside a
// copied file is presentation, and the same file copied twice must hash the same.
const QSet<QString>& contentHashFileIconTypes();

} // namespace PasteboardType
