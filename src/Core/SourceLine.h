#pragma once

#include <QString>

#include <source_location>

// The one shape of a diagnostic line that names where it was written:
// "FILE:LINE, FUNCTION -> MESSAGE", FILE being the last path component of the source file.
namespace SourceLine {

QString format(const std::source_location& where, const QString& message);

} // namespace SourceLine
