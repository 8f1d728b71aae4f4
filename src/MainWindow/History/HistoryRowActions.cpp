/*
 * Builds the buttons a history row offers for its content kind: one or two actions of that kind
 * first, then Copy, then Delete.
 */
#include "MainWindow/History/HistoryRowActions.h"

QList<HistoryRowButton> historyRowActions(ContentType type)
{
    // Copy and Delete are shared by every kind and always close the list, so each case only adds
    // its own leading buttons.
    const HistoryRowButton copy{ HistoryVerb::Copy, QStringLiteral("doc.on.doc"), NamedColor::Accent };
    const HistoryRowButton remove{ HistoryVerb::Delete, QStringLiteral("trash"), NamedColor::Red };
    switch (type) {
    case ContentType::URL:
        return { { HistoryVerb::Open, QStringLiteral("safari"), NamedColor::Orange }, copy, remove };
    case ContentType::RTF:
        return { { HistoryVerb::CopyAsPlainText, QStringLiteral("square.on.square"), NamedColor::Indigo }, copy,
            remove };
    case ContentType::Image:
        return { { HistoryVerb::SaveAs, QStringLiteral("square.and.arrow.down"), NamedColor::Indigo }, copy, remove };
    case ContentType::File:
        return { { HistoryVerb::ShowInFinder, QStringLiteral("macwindow.on.rectangle"), NamedColor::Indigo },
            { HistoryVerb::Open, QStringLiteral("macwindow.and.cursorarrow"), NamedColor::Orange }, copy, remove };
    // These kinds have no action of their own and fall through to the plain Copy and Delete pair.
    case ContentType::Data:
    case ContentType::PlainText:
    case ContentType::Color:
        break;
    }
    return { copy, remove };
}
