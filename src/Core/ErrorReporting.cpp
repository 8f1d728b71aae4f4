#include "Core/ErrorReporting.h"

#include "Core/Logging.h"
#include "Core/SourceLine.h"

namespace ErrorReporting {

void report(const std::source_location& where, const char* message) noexcept
{
    try {
        qCWarning(lcRuntime).noquote() << SourceLine::format(where, QString::fromUtf8(message));
    } catch (...) {
        // Out of memory while reporting: there is nothing better left to do.
    }
}

} // namespace ErrorReporting
