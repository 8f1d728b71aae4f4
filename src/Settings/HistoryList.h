#pragma once

#include "Settings/RawValue.h"

// The sidebar's history filters in sidebar order; the raw value is also the row's "selectedList" value.
enum class HistoryList { All, PlainText, RichText, Link, File, Image, Color, Data };

template <> struct RawValueTable<HistoryList> {
    static constexpr std::array<std::pair<HistoryList, QStringView>, 8> entries = { {
        { HistoryList::All, u"History" },
        { HistoryList::PlainText, u"PlainText" },
        { HistoryList::RichText, u"RichText" },
        { HistoryList::Link, u"Link" },
        { HistoryList::File, u"File" },
        { HistoryList::Image, u"Image" },
        { HistoryList::Color, u"Color" },
        { HistoryList::Data, u"Data" },
    } };
};
