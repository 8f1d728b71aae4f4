#pragma once

#include "Extensions/StyledText.h"
#include "Store/Snippet/Snippet.h"

// The metadata line of a snippet's preview: "[<abbreviation in semibold> • ]<kind> • %n lines • %n characters",
// the counts of its plain text (also for rich-text snippets). Pure; any thread.
StyledText metadataText(const Snippet& snippet);
