#pragma once

#include "Platform/LinkMetadata/LinkMetadataResult.h"

#include <QUrl>

#include <functional>

// Loads a web page to find its title and icon for a link preview.
class LinkMetadataProvider {
public:
    using Completion = std::function<void(const LinkMetadataResult&)>;

    virtual ~LinkMetadataProvider() = default;

    // Starts fetching `pageURL`; may be called from any thread. `done` runs exactly once, later, on the
    // provider's (main) thread: with `error` set when the page could not be loaded (an address that is not
    // http or https, a network failure, an error status, too many or unsafe redirects). A provider destroyed
    // while fetches are under way drops them without calling their `done`.
    virtual void fetch(const QUrl& pageURL, Completion done) = 0;
};
