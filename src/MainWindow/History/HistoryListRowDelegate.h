#pragma once

#include "HistoryRow/HistoryRowPainting.h"
#include "HistoryRow/WrappedText.h"
#include "MainWindow/History/HistoryRowLayout.h"
#include "Store/History/ContentType.h"
#include "Widgets/StyledTextLabel.h"

#include <QCache>
#include <QDateTime>
#include <QFont>
#include <QStyledItemDelegate>
#include <QUuid>

#include <functional>
#include <optional>

class HistoryListModel;

// Draws the rows of the main window's history list: the kind's icon (a link's page icon when it has one) in the
// strip on the left; the text on up to two lines (a link's page title above the link; "No Preview" for an empty
// title), or an image's picture in its place, a single media file's picture under its name; the source
// application's icon at the right; under them the metadata line "kind • details • relative date"; a separator
// under every row but the last (the buttons of the row under the pointer are widgets of their own,
// HistoryRowButtonBar). Everything is drawn as plain text. A row's height comes from its entry alone (two lines
// of text, and the picture's height, HistoryRowLayout), so the rows of a list of any length are sized without
// reading them; rows whose content has not arrived yet are drawn empty. Main thread only.
class HistoryListRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The icon strip, in the row's coordinates: a click whose x lies in (stripStart, stripEnd] opens a preview.
    static constexpr int stripStart = 10;
    static constexpr int stripEnd = 76;
    static constexpr int iconSide = 32;
    static constexpr int applicationIconSide = 18;

    explicit HistoryListRowDelegate(const HistoryListModel& model, QObject* parent = nullptr);
    ~HistoryListRowDelegate() override;

    // Where, in the view, something stands over a row's right end (the buttons of the row under the pointer);
    // none where nothing does. The row's text and metadata line end before it, in "…" when they are cut.
    using CoveredFrom = std::function<std::optional<int>(int row)>;
    void setCoveredFrom(CoveredFrom coveredFrom) { m_coveredFrom = std::move(coveredFrom); }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The height of a row of text, without a picture, for a view's font.
    static int rowHeight(const QFont& font);

private:
    // Where a row's parts go, from the row's rectangle and picture.
    struct Geometry {
        QRect body; // the text, or an image's picture in its place
        QRect picture; // empty without a picture
        QRect metadata;
    };
    Geometry geometry(const QRect& rect, const QFont& font, const HistoryRowPicture& picture) const;
    // The heights of the font's lines and of the metadata line, measured once per font: every row's size asks.
    void measure(const QFont& font) const;

    struct WrappedTextKey {
        QString text;
        int width = 0;
        int lines = 0;
        QString font;
        int dpi = 0;

        bool operator==(const WrappedTextKey&) const = default;
        friend size_t qHash(const WrappedTextKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, key.lines, key.font, key.dpi);
        }
    };
    // Draws up to `lines` lines of the text wrapped into the rectangle (WrappedText), cut short at `visibleWidth`
    // where the row's buttons cover its right end. The lines are laid out once for the rows repainted again: every
    // copy made with the window open moves, and so repaints, every row on screen, and brings another row under a
    // still pointer, whose lines stay as they were laid out.
    void drawWrappedText(QPainter& painter, const QString& text, const QRect& rect, int visibleWidth, int lines,
        const QFont& font) const;
    const WrappedText& wrappedText(
        QPainter& painter, const QString& text, int width, int lines, const QFont& font) const;

    // The metadata line of a history as last measured: its date changes its text now and then.
    struct MeasuredMetadata {
        StyledText line;
        int width = 0;
        QFont font;
        StyledTextLabel::MeasuredLine measured;
    };
    const StyledTextLabel::MeasuredLine& measuredMetadata(
        const QUuid& id, const StyledText& line, int width, const QFont& font) const;

    const HistoryListModel& m_model;
    CoveredFrom m_coveredFrom;
    mutable QCache<QUuid, MeasuredMetadata> m_metadata{ 300 };
    mutable HistoryRowPainting::IconPictures m_applicationIcons;
    // About three screens of rows, a link's two texts each.
    mutable QCache<WrappedTextKey, WrappedText> m_wrappedTexts{ 300 };
    mutable QFont m_measuredFont;
    mutable int m_lineHeight = 0; // WrappedText's measure of one line and of the text's two
    mutable int m_contentHeight = 0;
    mutable int m_metadataHeight = 0;
    mutable bool m_measured = false;
    // The size of a row without a picture at the width it was told for (every such row has it): the view asks
    // every row's size whenever rows are added, so most answers must not lay a row out.
    mutable QSize m_plainRowSize;
};
