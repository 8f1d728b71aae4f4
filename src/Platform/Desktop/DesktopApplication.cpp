#include "Platform/Desktop/DesktopApplication.h"

#include <QFileInfo>

namespace {

QString withoutDesktopSuffix(const QString& fileName)
{
    const QLatin1String suffix(".desktop");
    return fileName.endsWith(suffix) ? fileName.chopped(suffix.size()) : fileName;
}

} // namespace

QString DesktopApplication::baseName() const
{
    const QString fileName = desktopFilePath.isEmpty() ? desktopId : QFileInfo(desktopFilePath).fileName();
    return withoutDesktopSuffix(fileName);
}
