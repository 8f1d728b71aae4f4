#include "MainWindow/History/HistoryRowActions.h"

namespace {

constexpr int side = 26;
constexpr int spacing = 4;
constexpr int rightMargin = 10;

} // namespace

QList<HistoryRowAction> historyRowActions(ContentType type)
{
    const HistoryRowAction copy{ HistoryAction::Copy, QStringLiteral("doc.on.doc"), NamedColor::Accent };
    const HistoryRowAction remove{ HistoryAction::Delete, QStringLiteral("trash"), NamedColor::Red };
    switch (type) {
    case ContentType::URL:
        return { { HistoryAction::Open, QStringLiteral("safari"), NamedColor::Orange }, copy, remove };
    case ContentType::RTF:
        return { { HistoryAction::CopyAsPlainText, QStringLiteral("square.on.square"), NamedColor::Indigo }, copy,
            remove };
    case ContentType::Image:
        return { { HistoryAction::SaveAs, QStringLiteral("square.and.arrow.down"), NamedColor::Indigo }, copy, remove };
    case ContentType::File:
        return { { HistoryAction::ShowInFinder, QStringLiteral("macwindow.on.rectangle"), NamedColor::Indigo },
            { HistoryAction::Open, QStringLiteral("macwindow.and.cursorarrow"), NamedColor::Orange }, copy, remove };
    case ContentType::Data:
    case ContentType::PlainText:
    case ContentType::Color:
        break;
    }
    return { copy, remove };
}

QRect historyRowActionRect(const QRect& row, int index, int count)
{
    const int left = row.right() + 1 - rightMargin - count * side - (count - 1) * spacing + index * (side + spacing);
    return QRect(left, row.top() + (row.height() - side) / 2, side, side);
}

int historyRowActionAt(const QRect& row, int count, const QPoint& point)
{
    for (int i = 0; i < count; ++i) {
        if (historyRowActionRect(row, i, count).contains(point)) {
            return i;
        }
    }
    return -1;
}
