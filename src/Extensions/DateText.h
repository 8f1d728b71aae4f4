#pragma once

#include "Core/Clock.h"
#include <QDateTime>
#include <QLocale>
#include <QString>

// Relative text for a history row's date, as seen from `now` (injected so callers and tests control
// the clock). Distances are measured from a reference one second ahead of `now`, in both directions. A
// date from 59 seconds ago up to just under two seconds ahead reads "now"; otherwise the largest whole
// unit that fits is named: "5 minutes ago", "in 3 hours", "yesterday", "tomorrow", "last week",
// "3 weeks ago", "last month", "in 2 years". Texts are translatable (context
// "RelativeDate"); without a translation the English texts are used. An invalid date gives "".
QString relativeDateText(const QDateTime& date, const QDateTime& now = Clock::now());

// The subtitle text for a number of items, e.g. "3 items" (context "ItemCount", key "%n items", plural
// forms come from the translation; without one the key itself is formatted).
QString itemCountText(qint64 count);

// A date with its time as previews show it, in local time: "Today at 3:04 PM", "Yesterday at 09:15",
// "Tomorrow at …", else the date in the locale's medium style ("Mar 5, 2024 at 3:04 PM", "5 mars 2024 …"),
// as seen from `now`. An invalid date gives "".
QString relativeDateTimeText(
    const QDateTime& date, const QDateTime& now = Clock::now(), const QLocale& locale = QLocale());

// The locale's medium date format: its long format without the weekday and with the month's short name
// ("MMM d, yyyy" in the United States, "d MMM yyyy" in France).
QString mediumDateFormat(const QLocale& locale);
