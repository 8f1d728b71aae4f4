#pragma once

#include "Extensions/NamedColor.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QPalette;
class QTextCursor;
class QTextDocument;

// One piece of a StyledText: plain text with the few attributes the windows' lines use. An attribute
// that is absent takes what surrounds the text (the label's font and colour).
struct StyledRun {
    QString text;
    std::optional<NamedColor> color;
    std::optional<QFont::Weight> weight;
    // Size in device-independent pixels, the unit of every measure in the windows.
    std::optional<int> pixelSize;
    std::optional<QUrl> link;

    bool operator==(const StyledRun&) const = default;
};

// Text made of runs, each shown as plain text (never read as markup), with colours named by meaning so
// that the text follows the palette it is finally drawn with. A value type; any thread.
class StyledText {
public:
    StyledText() = default;
    // One run without attributes.
    explicit StyledText(const QString& plainText);
    explicit StyledText(StyledRun run);

    const QList<StyledRun>& runs() const { return m_runs; }
    QString plainText() const;
    bool isEmpty() const;

    StyledText& append(const StyledText& other);
    StyledText& append(StyledRun run);

    // The font of a run: `base` with the run's size and weight.
    static QFont fontOf(const StyledRun& run, const QFont& base);

    // Inserts the runs at the cursor, line breaks becoming paragraph breaks, colours taken from the palette;
    // a run with a link becomes an anchor to it.
    void insertInto(QTextCursor& cursor, const QFont& base, const QPalette& palette) const;

    // A new document holding the runs on a document whose default font is `base`. The document belongs to the
    // calling thread.
    std::unique_ptr<QTextDocument> toDocument(const QFont& base, const QPalette& palette) const;

    bool operator==(const StyledText&) const = default;

private:
    QList<StyledRun> m_runs;
};
