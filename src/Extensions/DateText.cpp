#include "Extensions/DateText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

enum class Unit { Year, Month, Week, Day, Hour, Minute, Second };

struct Span {
    Unit unit;
    qint64 count;
};

// The phrases of one unit. `last`/`next` name a distance of exactly one unit where English has a word
// for it ("yesterday"); the singular texts exist so that English reads right without a translation.
struct UnitTexts {
    const char* last;
    const char* next;
    const char* agoOne;
    const char* agoMany;
    const char* inOne;
    const char* inMany;
};

constexpr const char* kContext = "RelativeDate";

const UnitTexts& textsFor(Unit unit)
{
    static const UnitTexts texts[] = {
        { QT_TRANSLATE_NOOP("RelativeDate", "last year"), QT_TRANSLATE_NOOP("RelativeDate", "next year"), nullptr,
            QT_TRANSLATE_NOOP("RelativeDate", "%n years ago"), nullptr,
            QT_TRANSLATE_NOOP("RelativeDate", "in %n years") },
        { QT_TRANSLATE_NOOP("RelativeDate", "last month"), QT_TRANSLATE_NOOP("RelativeDate", "next month"), nullptr,
            QT_TRANSLATE_NOOP("RelativeDate", "%n months ago"), nullptr,
            QT_TRANSLATE_NOOP("RelativeDate", "in %n months") },
        { QT_TRANSLATE_NOOP("RelativeDate", "last week"), QT_TRANSLATE_NOOP("RelativeDate", "next week"), nullptr,
            QT_TRANSLATE_NOOP("RelativeDate", "%n weeks ago"), nullptr,
            QT_TRANSLATE_NOOP("RelativeDate", "in %n weeks") },
        { QT_TRANSLATE_NOOP("RelativeDate", "yesterday"), QT_TRANSLATE_NOOP("RelativeDate", "tomorrow"), nullptr,
            QT_TRANSLATE_NOOP("RelativeDate", "%n days ago"), nullptr,
            QT_TRANSLATE_NOOP("RelativeDate", "in %n days") },
        { nullptr, nullptr, QT_TRANSLATE_NOOP("RelativeDate", "%n hour ago"),
            QT_TRANSLATE_NOOP("RelativeDate", "%n hours ago"), QT_TRANSLATE_NOOP("RelativeDate", "in %n hour"),
            QT_TRANSLATE_NOOP("RelativeDate", "in %n hours") },
        { nullptr, nullptr, QT_TRANSLATE_NOOP("RelativeDate", "%n minute ago"),
            QT_TRANSLATE_NOOP("RelativeDate", "%n minutes ago"), QT_TRANSLATE_NOOP("RelativeDate", "in %n minute"),
            QT_TRANSLATE_NOOP("RelativeDate", "in %n minutes") },
        { nullptr, nullptr, QT_TRANSLATE_NOOP("RelativeDate", "%n second ago"),
            QT_TRANSLATE_NOOP("RelativeDate", "%n seconds ago"), QT_TRANSLATE_NOOP("RelativeDate", "in %n second"),
            QT_TRANSLATE_NOOP("RelativeDate", "in %n seconds") },
    };
    return texts[static_cast<int>(unit)];
}

int clampedCount(qint64 count)
{
    return static_cast<int>(
        std::clamp<qint64>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Whole calendar years or months from `from` up to `to` (from <= to), counted in UTC so that the
// result does not depend on the machine's time zone.
qint64 wholeMonths(const QDateTime& from, const QDateTime& to)
{
    const QDate a = from.date();
    const QDate b = to.date();
    qint64 months = (qint64(b.year()) - a.year()) * 12 + (b.month() - a.month());
    while (months > 0 && from.addMonths(static_cast<int>(months)) > to) {
        --months;
    }
    return months;
}

// The largest unit with a non-zero whole count between `from` and `to` (from <= to). Days and shorter
// units count elapsed time, not calendar-day boundaries.
Span largestSpan(const QDateTime& from, const QDateTime& to)
{
    const qint64 months = wholeMonths(from.toUTC(), to.toUTC());
    if (months >= 12) {
        return { Unit::Year, months / 12 };
    }
    if (months > 0) {
        return { Unit::Month, months };
    }
    const qint64 seconds = from.secsTo(to);
    constexpr struct {
        Unit unit;
        qint64 seconds;
    } steps[] = { { Unit::Week, 7 * 86400 }, { Unit::Day, 86400 }, { Unit::Hour, 3600 }, { Unit::Minute, 60 } };
    for (const auto& step : steps) {
        if (seconds >= step.seconds) {
            return { step.unit, seconds / step.seconds };
        }
    }
    return { Unit::Second, seconds };
}

QString phrase(const Span& span, bool past)
{
    const UnitTexts& texts = textsFor(span.unit);
    const int count = clampedCount(span.count);
    if (count == 1) {
        if (const char* named = past ? texts.last : texts.next) {
            return QCoreApplication::translate(kContext, named);
        }
        return QCoreApplication::translate(kContext, past ? texts.agoOne : texts.inOne, nullptr, count);
    }
    return QCoreApplication::translate(kContext, past ? texts.agoMany : texts.inMany, nullptr, count);
}

} // namespace

QString relativeDateText(const QDateTime& date, const QDateTime& now)
{
    if (!date.isValid() || !now.isValid()) {
        return {};
    }
    // The reference sits one second ahead of the present, so a date copied a moment ago, or stamped
    // slightly ahead by a clock a little ahead of ours, still reads "now".
    const QDateTime reference = now.addMSecs(1000);
    const qint64 elapsedMs = date.msecsTo(reference);
    if (elapsedMs > 0 && elapsedMs <= 60'000) {
        return QCoreApplication::translate(kContext, "now");
    }
    if (elapsedMs > 0) {
        return phrase(largestSpan(date, reference), true);
    }
    // Ahead of the reference: counted from the reference too, so a date reads the same distance ahead as
    // its mirror image reads behind. Less than a whole second ahead of it is still "now".
    const Span ahead = largestSpan(reference, date);
    if (ahead.unit == Unit::Second && ahead.count == 0) {
        return QCoreApplication::translate(kContext, "now");
    }
    return phrase(ahead, false);
}

QString itemCountText(qint64 count)
{
    return QCoreApplication::translate("ItemCount", "%n items", nullptr, clampedCount(count));
}

QString mediumDateFormat(const QLocale& locale)
{
    // The weekday with the punctuation and spaces that part it from the date, before or after it.
    static const QRegularExpression weekday(QStringLiteral("dddd[,.\u060C]?\\s*|\\s*[,\u060C]?\\s*dddd"));
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

QString relativeDateTimeText(const QDateTime& date, const QDateTime& now, const QLocale& locale)
{
    if (!date.isValid() || !now.isValid()) {
        return {};
    }
    const QDateTime local = date.toLocalTime();
    const qint64 days = now.toLocalTime().date().daysTo(local.date());
    QString day;
    if (days == 0) {
        day = QCoreApplication::translate("RelativeDateTime", "Today");
    } else if (days == -1) {
        day = QCoreApplication::translate("RelativeDateTime", "Yesterday");
    } else if (days == 1) {
        day = QCoreApplication::translate("RelativeDateTime", "Tomorrow");
    } else {
        day = locale.toString(local.date(), mediumDateFormat(locale));
    }
    return QCoreApplication::translate("RelativeDateTime", "%1 at %2")
        .arg(day, locale.toString(local.time(), QLocale::ShortFormat));
}
