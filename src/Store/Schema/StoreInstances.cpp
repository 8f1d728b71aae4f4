#include "Store/Schema/StoreInstances.h"

StoreInstances::StoreInstances(const QString& dataDirectory, const QString& sharedImagesDirectory)
    : m_persistence(dataDirectory, sharedImagesDirectory)
    , m_faviconFiles(dataDirectory + QStringLiteral("/Favicons"))
{
}
