/*
 * Names a history's kind for display and finds a copied file's type. Fixed kinds get fixed
 * translated names, an image uses the registry's description of its recorded type, and files are
 * described by their count or by the single file's type. An empty or missing description falls
 * back to a generic name.
 */
#include "Store/History/HistoryTypeDescription.h"

#include "Platform/Pasteboard/TypeRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString dataType = QStringLiteral("public.data");
const QString folderType = QStringLiteral("public.folder");

// Every string here uses the "HistoryPresentation" translation context.
QString tr(const char* text)
{
    return QCoreApplication::translate("HistoryPresentation", text);
}

QString fileDescription(const QStringList& files)
{
    if (files.isEmpty()) {
        return tr("File");
    }
    if (files.size() > 1) {
        // The plural form depends on the count; for example, three paths give "3 files".
        return QCoreApplication::translate("HistoryPresentation", "%n files", nullptr, int(files.size()));
    }
    const auto type = copiedFileType(files.first());
    if (!type || *type == dataType) { // "unknown" content names no kind
        return tr("File");
    }
    const auto description = TypeRegistry::description(*type);
    return description && !description->isEmpty() ? *description : tr("File");
}

} // namespace

std::optional<QString> copiedFileType(const QString& path)
{
    // A trailing slash counts as a folder without asking the file system; otherwise the path must
    // be an existing directory.
    if (path.endsWith(u'/') || QFileInfo(path).isDir()) {
        return folderType;
    }
    // The file's own type comes first, and its suffix alone is the last resort.
    if (auto type = TypeRegistry::typeForFile(path)) {
        return type;
    }
    return TypeRegistry::typeForExtension(QFileInfo(path).suffix());
}

QString typeDescription(const History& history)
{
    switch (history.contentType) {
    case ContentType::Data:
        return tr("Data");
    case ContentType::PlainText:
        return tr("Plain Text");
    case ContentType::URL:
        return tr("URL");
    case ContentType::RTF:
        return tr("Rich Text");
    case ContentType::Image: {
        const auto description = history.metadata.uti ? TypeRegistry::description(*history.metadata.uti) : std::nullopt;
        return description && !description->isEmpty() ? *description : tr("Image");
    }
    case ContentType::File:
        return fileDescription(history.metadata.files.value_or(QStringList()));
    case ContentType::Color:
        return tr("Color");
    }
    // Reached only for a value outside the listed kinds.
    return tr("Data");
}
