#pragma once

#include <exception>

// Thrown by work that stopped because nobody wants its result any more (a newer query replaced
// it, its window closed). The error-reporting wrapper swallows it silently: it is not a failure.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};
