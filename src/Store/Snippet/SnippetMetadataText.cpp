#include "Store/Snippet/SnippetMetadataText.h"

#include "Extensions/MetadataText.h"

StyledText metadataText(const Snippet& snippet)
{
    StyledText text;
    if (!snippet.abbreviation.isEmpty()) {
        text.append(StyledRun{ snippet.abbreviation, {}, QFont::DemiBold, 11, {} });
        text.append(metadataSeparator());
    }
    text.append(StyledText(SnippetContentTypes::title(snippet.contentType)));
    text.append(metadataSeparator());
    text.append(lineAndCharacterCountText(snippet.content));
    return text;
}
