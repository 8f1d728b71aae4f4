#include "Extensions/DateText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2024, 6, 15), QTime(12, 0), Qt::UTC);

QDateTime secondsFromNow(double seconds)
{
    return kNow.addMSecs(static_cast<qint64>(seconds * 1000));
}

} // namespace

TEST(RelativeDateText, ReadsNowFromAMinuteAgoUpToTwoSecondsAhead)
{
    struct Case {
        double offsetSeconds;
        const char* text;
    };
    const Case cases[] = {
        { 0, "now" },
        { -59, "now" },
        { 0.5, "now" },
        { 0.999, "now" },
        { -59.5, "1 minute ago" },
        { -60, "1 minute ago" },
        // Ahead of the reference (now + 1 s), measured from it.
        { 1, "now" },
        { 1.999, "now" },
        { 2, "in 1 second" },
        { 30, "in 29 seconds" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relativeDateText(secondsFromNow(c.offsetSeconds), kNow), QString::fromUtf8(c.text))
            << c.offsetSeconds;
    }
}

TEST(RelativeDateText, NamesTheLargestWholeUnit)
{
    struct Case {
        QDateTime date;
        const char* text;
    };
    const Case cases[] = {
        { secondsFromNow(-118), "1 minute ago" },
        { secondsFromNow(-120), "2 minutes ago" },
        { secondsFromNow(-3599), "1 hour ago" }, // counted from one second ahead of now
        { secondsFromNow(-5 * 3600), "5 hours ago" },
        { secondsFromNow(-(24 * 3600 - 60)), "23 hours ago" },
        // The future is measured from the reference as well: a date one unit ahead of the reference is one
        // unit away, a date one unit ahead of the present falls a second short of it.
        { secondsFromNow(3 * 3600 + 1), "in 3 hours" },
        { secondsFromNow(3 * 3600), "in 2 hours" },
        { secondsFromNow(3601), "in 1 hour" },
        { secondsFromNow(3600), "in 59 minutes" },
        { secondsFromNow(61), "in 1 minute" },
        { kNow.addDays(-1), "yesterday" },
        { kNow.addDays(1).addSecs(1), "tomorrow" },
        { kNow.addDays(1), "in 23 hours" },
        { kNow.addDays(-3), "3 days ago" },
        { kNow.addDays(-7), "last week" },
        { kNow.addDays(7).addSecs(1), "next week" },
        { kNow.addDays(-21), "3 weeks ago" },
        { kNow.addDays(14).addSecs(1), "in 2 weeks" },
        { kNow.addMonths(-1), "last month" },
        { kNow.addMonths(1).addSecs(1), "next month" },
        { kNow.addMonths(-5), "5 months ago" },
        { kNow.addMonths(2).addSecs(1), "in 2 months" },
        { kNow.addMonths(-11).addDays(-20), "11 months ago" },
        { kNow.addYears(-1), "last year" },
        { kNow.addYears(1).addSecs(1), "next year" },
        { kNow.addYears(2).addSecs(1), "in 2 years" },
        { kNow.addYears(-10).addMonths(-3), "10 years ago" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relativeDateText(c.date, kNow), QString::fromUtf8(c.text))
            << c.date.toString(Qt::ISODate).toStdString();
    }
}

TEST(RelativeDateText, CountsCalendarMonthsNotFixedLengths)
{
    // 31 January to 1 March is one whole calendar month plus a day, not two months of 30 days.
    const QDateTime now(QDate(2023, 3, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(relativeDateText(QDateTime(QDate(2023, 1, 31), QTime(0, 0), Qt::UTC), now), u"last month");
    // A month short of a year is not a year, even across a year boundary.
    EXPECT_EQ(relativeDateText(QDateTime(QDate(2022, 3, 2), QTime(0, 0), Qt::UTC), now), u"11 months ago");
}

TEST(RelativeDateText, CountsMonthsOnOneClockWhateverTheArgumentsOffsets)
{
    // Late on 31 May in UTC is already 1 June at +09:00; a month later must still read as a month.
    const QDateTime date(QDate(2024, 5, 31), QTime(20, 0), Qt::UTC);
    const QDateTime now(QDate(2024, 6, 30), QTime(21, 0), Qt::UTC);
    EXPECT_EQ(relativeDateText(date, now), u"last month");
    EXPECT_EQ(relativeDateText(date.toOffsetFromUtc(9 * 3600), now), u"last month");
    EXPECT_EQ(relativeDateText(date, now.toOffsetFromUtc(-5 * 3600)), u"last month");
}

TEST(ItemCountText, FormatsTheCountWithItsSingularOrPluralForm)
{
    EXPECT_EQ(itemCountText(1), u"1 item");
    EXPECT_EQ(itemCountText(3), u"3 items");
    EXPECT_EQ(itemCountText(0), u"0 items");
    EXPECT_EQ(itemCountText(12345), u"12345 items");
}

TEST(RelativeDateTimeText, NamesNearbyDaysAndGivesOthersTheirDate)
{
    const QDateTime now(QDate(2024, 3, 15), QTime(12, 0), Qt::LocalTime);
    const QLocale locale;
    const auto at = [&](const QDateTime& date) { return locale.toString(date.time(), QLocale::ShortFormat); };
    struct Case {
        QDateTime date;
        QString day;
    };
    const Case cases[] = {
        { now.addSecs(-3600), QStringLiteral("Today") },
        { QDateTime(QDate(2024, 3, 14), QTime(23, 59), Qt::LocalTime), QStringLiteral("Yesterday") },
        { QDateTime(QDate(2024, 3, 16), QTime(0, 1), Qt::LocalTime), QStringLiteral("Tomorrow") },
        { QDateTime(QDate(2024, 3, 13), QTime(9, 30), Qt::LocalTime),
            locale.toString(QDate(2024, 3, 13), mediumDateFormat(locale)) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(relativeDateTimeText(c.date.toUTC(), now.toUTC()), c.day + QStringLiteral(" at ") + at(c.date));
    }
    EXPECT_EQ(relativeDateTimeText(QDateTime(), now), QString());
}

TEST(RelativeDateTimeText, OlderDatesTakeTheLocalesMediumStyle)
{
    const QDateTime now(QDate(2024, 3, 15), QTime(12, 0), Qt::LocalTime);
    const QDateTime older(QDate(2024, 3, 13), QTime(9, 30), Qt::LocalTime);
    const struct {
        QLocale locale;
        QString day;
    } cases[] = {
        { QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("Mar 13, 2024") },
        { QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("13 Mar 2024") },
        { QLocale(QLocale::French, QLocale::France), QStringLiteral("13 mars 2024") },
        { QLocale(QLocale::German, QLocale::Germany), QStringLiteral("13. März 2024") },
        { QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("2024年3月13日") },
    };
    for (const auto& c : cases) {
        const QString text = relativeDateTimeText(older.toUTC(), now.toUTC(), c.locale);
        EXPECT_TRUE(text.startsWith(c.day + u' ')) << text.toStdString() << " / " << c.locale.name().toStdString();
        EXPECT_FALSE(text.contains(c.locale.dayName(3))) << text.toStdString(); // no weekday
    }
}
