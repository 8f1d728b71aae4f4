#pragma once

#include <QString>

// The program's version texts, fixed at build time (the project version and the build number).
// Either reads "⚠️" when the build did not provide it.
QString appVersion();
QString appBuild();
