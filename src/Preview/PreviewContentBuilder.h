#pragma once

#include "Preview/PreviewContent.h"
#include "Preview/PreviewEnvironment.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItem.h"
#include "Store/Snippet/Snippet.h"

#include <QList>
#include <QStringList>

// What a preview shows of a history or a snippet, and how large it is. Reads asset files, decodes images
// and parses RTF: run it off the main thread (PreviewFactory does). Any thread; documents belong to the
// calling thread.

// By content type: a text's title; a data or text history without a title: the list of its pasteboard
// types; a link: its page title and address; rich text: its RTF (else its title); an image: the image
// fitted to the screen; files: an image file's thumbnail, a single file's file view, else the list of the
// files; a colour: a star in the colour. "No Preview" when there is nothing to show.
PreviewContent buildHistoryPreviewContent(
    const History& history, const QList<PasteboardItem>& items, const PreviewEnvironment& environment);

// A rich-text snippet's RTF when it reads; else its title and content; "Empty Content" without either.
PreviewContent buildSnippetPreviewContent(const Snippet& snippet, const PreviewEnvironment& environment);

// The text of a link: the page title when it is known (trimmed, medium weight) above the address, else the
// address alone; the address carries a link and the link colour when it reads as a URL. Any thread.
std::unique_ptr<QTextDocument> linkPreviewDocument(
    const QString& address, const std::optional<QString>& pageTitle, const QFont& font, const QPalette& palette);

// The size of a text preview: 480 x 600 for 2049 characters or more (previewMeasuredCharacters); otherwise
// the text laid out 450 wide, measured, plus 30 across (at least 350) and 54 down (at most
// previewMaximumHeight).
QSize previewTextSize(const QTextDocument& document);
inline constexpr int previewMeasuredCharacters = 2048;
inline constexpr int previewMaximumHeight = 600;

// The popover size of an image shown at `displaySize`: at least 350 wide and 30 high, plus 30 for the
// metadata line.
QSize previewImageSize(const QSizeF& displaySize);

// The largest image a preview shows, in pixels: the screen less 100 across (at most 800) and less 150 down
// (at most 720); 720 x 480 without a screen.
QSize previewImageLimits(const std::optional<QSize>& screenSize);

// The pixel size file thumbnails are made at: twice the screen width less 100, or 1600 when that width is
// over 800; 1440 without a screen.
int previewThumbnailPixelSize(const std::optional<QSize>& screenSize);

// The indent of a list of n files: room for the bullet and the widest number of them.
qreal fileListIndent(qsizetype fileCount);
