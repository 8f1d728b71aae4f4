#include "Extensions/MetadataText.h"

#include "Extensions/GraphemeCount.h"
#include "Extensions/LineBreaks.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kContext = "MetadataText";

int clamped(qint64 count)
{
    return static_cast<int>(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
}

// A number with at most `decimals` digits after the point, trailing zeros dropped.
QString decimalText(double value, int decimals)
{
    QString text = QLocale().toString(value, 'f', decimals);
    const QChar point = QLocale().decimalPoint().front();
    if (text.contains(point)) {
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        if (text.endsWith(point)) {
            text.chop(1);
        }
    }
    return text;
}

} // namespace

StyledText metadataSeparator()
{
    return StyledText(StyledRun{ QStringLiteral("\u2002\u2022\u2002"), NamedColor::TertiaryLabel, {}, {}, {} });
}

qint64 lineCount(const QString& text)
{
    return 1 + lineBreakCount(text);
}

qint64 characterCount(const QString& text)
{
    return graphemeCount(text);
}

QString linesText(qint64 count)
{
    return QCoreApplication::translate(kContext, "%n lines", nullptr, clamped(count));
}

QString charactersText(qint64 count)
{
    return QCoreApplication::translate(kContext, "%n characters", nullptr, clamped(count));
}

StyledText lineAndCharacterCountText(const QString& text)
{
    StyledText line(linesText(lineCount(text)));
    line.append(metadataSeparator());
    line.append(StyledText(charactersText(characterCount(text))));
    return line;
}

QString byteCountText(qint64 bytes)
{
    if (bytes == 0) {
        return QCoreApplication::translate(kContext, "Zero KB");
    }
    if (std::abs(bytes) < 1000) {
        return std::abs(bytes) == 1 ? QCoreApplication::translate(kContext, "%1 byte").arg(bytes)
                                    : QCoreApplication::translate(kContext, "%1 bytes").arg(bytes);
    }
    struct Unit {
        const char* name;
        int decimals;
    };
    static constexpr Unit units[] = { { QT_TRANSLATE_NOOP("MetadataText", "%1 KB"), 0 },
        { QT_TRANSLATE_NOOP("MetadataText", "%1 MB"), 1 }, { QT_TRANSLATE_NOOP("MetadataText", "%1 GB"), 2 },
        { QT_TRANSLATE_NOOP("MetadataText", "%1 TB"), 2 }, { QT_TRANSLATE_NOOP("MetadataText", "%1 PB"), 2 } };
    double value = static_cast<double>(bytes) / 1000.0;
    std::size_t unit = 0;
    // A value that rounds up to 1000 of a unit is shown as 1 of the next.
    while (unit + 1 < std::size(units) && std::abs(std::round(value * 100.0) / 100.0) >= 999.5) {
        value /= 1000.0;
        ++unit;
    }
    return QCoreApplication::translate(kContext, units[unit].name).arg(decimalText(value, units[unit].decimals));
}
