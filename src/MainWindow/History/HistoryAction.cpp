#include "MainWindow/History/HistoryAction.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("HistoryAction", text);
}

} // namespace

QString historyActionTitle(HistoryAction action)
{
    switch (action) {
    case HistoryAction::Copy:
        return tr("Copy");
    case HistoryAction::Paste:
        return tr("Paste");
    case HistoryAction::CopyAsPlainText:
        return tr("Copy As Plain Text");
    case HistoryAction::Open:
        return tr("Open");
    case HistoryAction::OpenWith:
        return tr("Open With");
    case HistoryAction::ShowInFinder:
        return tr("Show In File Manager");
    case HistoryAction::QuickLook:
        return tr("Preview");
    case HistoryAction::SaveAs:
        return tr("Save As") + QChar(0x2026);
    case HistoryAction::Edit:
        return tr("Edit") + QChar(0x2026);
    case HistoryAction::Share:
        return tr("Share");
    case HistoryAction::OpenSourceURL:
        return tr("Open Source URL");
    case HistoryAction::ConvertToSnippet:
        return tr("Convert to Snippet");
    case HistoryAction::Delete:
        return tr("Delete");
    }
    return {};
}

QString historyActionSymbol(HistoryAction action)
{
    switch (action) {
    case HistoryAction::Copy:
        return QStringLiteral("doc.on.doc");
    case HistoryAction::Paste:
        return QStringLiteral("arrow.up.doc.on.clipboard");
    case HistoryAction::CopyAsPlainText:
        return QStringLiteral("square.on.square");
    case HistoryAction::Open:
        return QStringLiteral("macwindow.and.cursorarrow");
    case HistoryAction::OpenWith:
        return QStringLiteral("filemenu.and.cursorarrow");
    case HistoryAction::ShowInFinder:
        return QStringLiteral("macwindow.on.rectangle");
    case HistoryAction::QuickLook:
        return QStringLiteral("eye");
    case HistoryAction::SaveAs:
        return QStringLiteral("square.and.arrow.down");
    case HistoryAction::Edit:
        return QStringLiteral("square.and.pencil");
    case HistoryAction::Share:
        return QStringLiteral("square.and.arrow.up");
    case HistoryAction::OpenSourceURL:
        return QStringLiteral("globe");
    case HistoryAction::ConvertToSnippet:
        return QStringLiteral("custom.append.page.badge.plus");
    case HistoryAction::Delete:
        return QStringLiteral("trash");
    }
    return {};
}
