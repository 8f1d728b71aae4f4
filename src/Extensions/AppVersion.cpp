#include "Extensions/AppVersion.h"

#ifndef QUORVANE_VERSION
#define QUORVANE_VERSION ""
#endif
#ifndef QUORVANE_BUILD
#define QUORVANE_BUILD ""
#endif

namespace {

QString buildValue(const char* value)
{
    const QString text = QString::fromUtf8(value);
    return text.isEmpty() ? QStringLiteral("⚠️") : text;
}

} // namespace

QString appVersion()
{
    return buildValue(QUORVANE_VERSION);
}

QString appBuild()
{
    return buildValue(QUORVANE_BUILD);
}
