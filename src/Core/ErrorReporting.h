#pragma once

#include "Core/CancellationError.h"

#include <cxxabi.h>
#include <exception>
#include <functional>
#include <optional>
#include <source_location>
#include <type_traits>

// Runs work whose failure must not stop the program (saving a capture, list actions, database
// maintenance). A CancellationError is ignored; any other exception becomes one warning line in
// the category lcRuntime, "FILE:LINE, FUNCTION -> MESSAGE" naming the caller, and the call
// returns normally. Nothing escapes.
//
// Returns whether f completed when f returns nothing, otherwise f's result, or none when it threw.
namespace ErrorReporting {

// Writes the warning line; never throws.
void report(const std::source_location& where, const char* message) noexcept;

} // namespace ErrorReporting

template <typename F> auto withErrorReporting(F&& f, std::source_location where = std::source_location::current())
{
    using Result = std::invoke_result_t<F&>;
    constexpr bool returnsNothing = std::is_void_v<Result>;
    try {
        if constexpr (returnsNothing) {
            std::invoke(f);
            return true;
        } else {
            return std::optional<std::decay_t<Result>>(std::invoke(f));
        }
    } catch (const CancellationError&) {
    } catch (const std::exception& error) {
        ErrorReporting::report(where, error.what());
    } catch (const abi::__forced_unwind&) {
        throw; // a cancelled thread unwinds through here; swallowing it would abort the process
    } catch (...) {
        ErrorReporting::report(where, "unknown error");
    }
    if constexpr (returnsNothing) {
        return false;
    } else {
        return std::optional<std::decay_t<Result>>();
    }
}
