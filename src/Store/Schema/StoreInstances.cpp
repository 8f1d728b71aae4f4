#include "Store/Schema/StoreInstances.h"

StoreInstances::StoreInstances(const QString& dataDirectory)
    : m_persistence(dataDirectory)
    , m_faviconFiles(dataDirectory + QStringLiteral("/Favicons"))
{
}
