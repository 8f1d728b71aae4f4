#include "PasteList/PasteListAction.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PasteListAction", text);
}

} // namespace

QString title(PasteListAction action)
{
    switch (action) {
    case PasteListAction::Paste:
        return tr("Paste");
    case PasteListAction::PasteAsPlainText:
        return tr("Paste As Plain Text");
    case PasteListAction::Open:
        return tr("Open");
    case PasteListAction::OpenWith:
        return tr("Open With");
    case PasteListAction::ShowInFinder:
        return tr("Show In File Manager");
    case PasteListAction::QuickLook:
        return tr("Preview");
    case PasteListAction::Share:
        return tr("Share");
    case PasteListAction::OpenSourceURL:
        return tr("Open Source URL");
    case PasteListAction::Delete:
        return tr("Delete");
    }
    return {};
}

QString symbolName(PasteListAction action)
{
    switch (action) {
    case PasteListAction::Paste:
        return QStringLiteral("arrow.up.doc.on.clipboard");
    case PasteListAction::PasteAsPlainText:
        return QStringLiteral("doc.on.clipboard");
    case PasteListAction::Open:
        return QStringLiteral("rectangle.inset.filled.and.cursorarrow");
    case PasteListAction::OpenWith:
        return QStringLiteral("filemenu.and.cursorarrow");
    case PasteListAction::ShowInFinder:
        return QStringLiteral("macwindow.on.rectangle");
    case PasteListAction::QuickLook:
        return QStringLiteral("eye");
    case PasteListAction::Share:
        return QStringLiteral("square.and.arrow.up");
    case PasteListAction::OpenSourceURL:
        return QStringLiteral("globe");
    case PasteListAction::Delete:
        return QStringLiteral("trash");
    }
    return {};
}
