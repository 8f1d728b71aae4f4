/*
 * Sizes and paints each row of the history list from the model's entry, picture, thumbnail and
 * icons. sizeHint() and paint() both go through geometry(), which calls measure() first, so the
 * font's line heights are known before any rectangle is built. Two caches keep paint() from laying
 * text out again on repaint: the wrapped text layouts, keyed by text, width, lines, font and
 * screen DPI, and each history's measured metadata line, keyed by id. A row's right end can be
 * covered by the row buttons. The text is then cut at the covered edge but keeps its full-width
 * layout.
 */
#include "MainWindow/History/HistoryListRowDelegate.h"

#include "Core/Clock.h"
#include "Extensions/DateText.h"
#include "Extensions/MetadataText.h"
#include "Extensions/NamedColor.h"
#include "HistoryRow/HistoryRowPainting.h"
#include "HistoryRow/HistoryRowText.h"
#include "HistoryRow/WrappedText.h"
#include "MainWindow/History/HistoryListModel.h"
#include "Widgets/StyledTextLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// These are vertical steps: a plain row is topPadding + two text lines + lineGap + one metadata
// line + bottomPadding high, the same sum rowHeight() returns.
constexpr int topPadding = 8;
constexpr int lineGap = 4;
constexpr int bottomPadding = 8;
// With stripEnd at 76, the text and metadata begin 84 pixels from the row's left.
constexpr int textStart = HistoryListRowDelegate::stripEnd + 8;
constexpr int rightInset = 10;
constexpr int imageGap = 8;
constexpr int contentLines = 2;
// Between a row's text and what covers its right end.
constexpr int coverGap = 6;

// The metadata font is 85% of the row font, so 10 points becomes 8.5. A font sized in pixels
// reports no point size and gets 9 points.
QFont metadataFont(const QFont& font)
{
    QFont smaller = font;
    smaller.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.85 : 9);
    return smaller;
}

// The rows are sized by the measure their text is painted by (WrappedText), in fonts of fractional metrics too.
int contentHeight(const QFont& font)
{
    return WrappedText::heightOf(contentLines, font);
}

int metadataHeight(const QFont& font)
{
    return WrappedText::heightOf(1, metadataFont(font));
}

} // namespace

// QCache owns the inserted layout and may evict any entry on a later insert, so the returned
// reference holds only until the next call.
const WrappedText& HistoryListRowDelegate::wrappedText(
    QPainter& painter, const QString& text, int width, int lines, const QFont& font) const
{
    const WrappedTextKey key{ text, width, lines, font.key(), painter.device()->logicalDpiY() };
    const WrappedText* wrapped = m_wrappedTexts.object(key);
    if (!wrapped) {
        auto made = std::make_unique<WrappedText>(text, font, width, lines, painter.device());
        wrapped = made.get();
        m_wrappedTexts.insert(key, made.release());
    }
    return *wrapped;
}

// At full width the layout is drawn as is. When covered, a cuttable layout is drawn clipped at
// visibleWidth so its line breaks stay put as buttons appear. Only a layout that can't be cut is
// wrapped again at the narrower width.
void HistoryListRowDelegate::drawWrappedText(
    QPainter& painter, const QString& text, const QRect& rect, int visibleWidth, int lines, const QFont& font) const
{
    const WrappedText& wrapped = wrappedText(painter, text, rect.width(), lines, font);
    if (visibleWidth >= rect.width()) {
        wrapped.draw(painter, rect.topLeft());
    } else if (wrapped.cuttable()) {
        wrapped.drawCut(painter, rect.topLeft(), visibleWidth);
    } else {
        wrappedText(painter, text, visibleWidth, lines, font).draw(painter, rect.topLeft());
    }
}

const StyledTextLabel::MeasuredLine& HistoryListRowDelegate::measuredMetadata(
    const QUuid& id, const StyledText& line, int width, const QFont& font) const
{
    // A line that fits keeps its measure at another width it fits: the row's buttons come and go over its end.
    MeasuredMetadata* kept = m_metadata.object(id);
    const auto fits
        = [&] { return kept->width == width || (!kept->measured.elided && kept->measured.naturalWidth <= width); };
    if (!kept || kept->line != line || kept->font != font || !fits()) {
        kept = new MeasuredMetadata{ line, width, font, StyledTextLabel::measureLine(line, font, width) };
        m_metadata.insert(id, kept);
    }
    return kept->measured;
}

namespace {

// The image's size in the view's pixels: a picture made for a denser screen carries its device pixel ratio.
QSize shownSize(const QImage& image)
{
    return image.deviceIndependentSize().toSize();
}

// The image at most its own size inside the box, its aspect kept, centred on the box's height.
QRect fitted(const QSize& image, const QRect& box)
{
    return HistoryRowPainting::leftCentred(box, HistoryRowPainting::fittedInside(image, box.size()));
}

int bodyWidth(int rowWidth)
{
    // A 400-pixel row leaves 400 − 84 − 10 − 18 − 8 = 280 for the body. This is never below 1, so
    // a very narrow row still lays out.
    return std::max(1, rowWidth - textStart - rightInset - HistoryListRowDelegate::applicationIconSide - imageGap);
}

StyledText metadataLine(const HistoryRowContent& content, const QDateTime& reference)
{
    // The details and their separator appear only when the entry has details. The date is relative
    // to the reference time passed in.
    StyledText line(content.typeDescription);
    line.append(metadataSeparator());
    if (content.details) {
        line.append(*content.details);
        line.append(metadataSeparator());
    }
    line.append(StyledText(relativeDateText(content.history.copiedAt, reference)));
    return line;
}

} // namespace

HistoryListRowDelegate::HistoryListRowDelegate(const HistoryListModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

HistoryListRowDelegate::~HistoryListRowDelegate() = default;

// This matches what sizeHint() computes through geometry() for a row whose picture size is empty.
// QRect's bottom is top + height − 1, which the +1 terms there undo.
int HistoryListRowDelegate::rowHeight(const QFont& font)
{
    return topPadding + contentHeight(font) + lineGap + metadataHeight(font) + bottomPadding;
}

// The cached plain-row size depends on these heights, so it is cleared whenever the font changes.
void HistoryListRowDelegate::measure(const QFont& font) const
{
    if (m_measured && font == m_measuredFont) {
        return;
    }
    m_measuredFont = font;
    m_plainRowSize = QSize();
    m_lineHeight = WrappedText::heightOf(1, font);
    m_contentHeight = contentHeight(font);
    m_metadataHeight = metadataHeight(font);
    m_measured = true;
}

HistoryListRowDelegate::Geometry HistoryListRowDelegate::geometry(
    const QRect& rect, const QFont& font, const HistoryRowPicture& picture) const
{
    measure(font);
    Geometry geometry;
    geometry.body = QRect(rect.left() + textStart, rect.top() + topPadding, bodyWidth(rect.width()), m_contentHeight);
    const QSize pictureSize = HistoryRowLayout::pictureSize(picture, geometry.body.width());
    int bottom = geometry.body.bottom();
    // An image's picture replaces the text, so the body takes the picture's height. Any other
    // picture sits under the two text lines, imageGap below them.
    if (picture.media == HistoryRowMedia::Image) {
        geometry.body.setHeight(pictureSize.height()); // the picture takes the text's place
        geometry.picture = QRect(geometry.body.topLeft(), pictureSize);
        bottom = geometry.body.bottom();
    } else if (!pictureSize.isEmpty()) {
        geometry.picture = QRect(QPoint(geometry.body.left(), geometry.body.bottom() + 1 + imageGap), pictureSize);
        bottom = geometry.picture.bottom();
    }
    // The metadata line runs to the right inset, under the application icon's column too, so it is
    // wider than the body.
    geometry.metadata = QRect(
        geometry.body.left(), bottom + 1 + lineGap, rect.right() - rightInset - geometry.body.left(), m_metadataHeight);
    return geometry;
}

QSize HistoryListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // As wide as the list's viewport: the option's rectangle is the whole view, its scroll bar included.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    int width = view ? view->viewport()->width() : option.rect.width();
    // With no view width known yet, the row is sized at 300 pixels.
    width = width > 0 ? width : 300;
    const HistoryRowPicture picture = m_model.pictureAt(index.row());
    const auto size = [&] {
        const Geometry parts = geometry(QRect(0, 0, width, 0), option.font, picture);
        return QSize(width, parts.metadata.bottom() + 1 + bottomPadding);
    };
    // Rows with a picture vary in height and are computed each time. Every plain row shares one
    // size, kept per width.
    if (picture.media != HistoryRowMedia::None) {
        return size();
    }
    // measure() must come first: a font change clears m_plainRowSize before its width is compared.
    measure(option.font);
    if (m_plainRowSize.width() != width) {
        m_plainRowSize = size();
    }
    return m_plainRowSize;
}

void HistoryListRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The style draws only the selection and hover panel. The text and icon are cleared so it
    // paints neither.
    QStyleOptionViewItem background = option;
    background.text.clear();
    background.icon = QIcon();
    background.features &= ~QStyleOptionViewItem::HasDisplay;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);

    const int row = index.row();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    const QRect rect = option.rect;
    painter->save();

    if (row < m_model.rowCount() - 1) {
        // Filled as a rectangle: a translucent line is blended pixel by pixel, which the raster engine hands to
        // its threads for every row painted.
        painter->fillRect(
            QRect(QPoint(rect.left() + textStart, rect.bottom()), QPoint(rect.right() - rightInset, rect.bottom())),
            namedColor(NamedColor::Separator, palette));
    }
    const auto content = m_model.rowContent(row);
    // A row whose content has not arrived gets only its background and separator.
    if (!content) {
        painter->restore();
        return;
    }

    const QFont font = option.font;
    Geometry parts = geometry(rect, font, m_model.pictureAt(row));
    // The texts end before what covers the row's right end (its buttons); a picture stays as it is.
    const std::optional<int> covered = m_coveredFrom ? m_coveredFrom(row) : std::nullopt;
    // The right edge is pulled to coverGap before the covered x but never left of the area's left.
    // For example, an area ending at 390 and covered from 300 ends at 294.
    const auto uncovered = [&](QRect area) {
        if (covered) {
            area.setRight(std::max(area.left(), std::min(area.right(), *covered - coverGap)));
        }
        return area;
    };
    parts.metadata = uncovered(parts.metadata);
    const QRect& body = parts.body;
    const QIcon::Mode mode = selected ? QIcon::Selected : QIcon::Normal;
    const qreal ratio = option.widget ? option.widget->devicePixelRatioF() : 1.0;
    const std::optional<QImage> image = m_model.thumbnail(row, body.width(), ratio);
    const ContentType type = content->history.contentType;

    // The strip: the kind's icon, or a link's page icon.
    const QRect strip(rect.left() + stripStart + (stripEnd - stripStart - iconSide) / 2,
        rect.top() + (rect.height() - iconSide) / 2, iconSide, iconSide);
    if (type == ContentType::URL && image) {
        painter->drawImage(fitted(shownSize(*image), strip), *image);
    } else {
        m_model.contentTypeIcon(row).paint(painter, strip, Qt::AlignCenter, mode);
    }
    const QIcon appIcon = m_model.applicationIcon(row);
    if (!appIcon.isNull()) {
        m_applicationIcons.draw(*painter, appIcon,
            QRect(rect.right() - rightInset - applicationIconSide + 1, body.top(), applicationIconSide,
                applicationIconSide),
            mode);
    }

    const QColor textColor = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    QRect textRect = body;
    const int visibleWidth = uncovered(body).width();
    // fitted() centres the image vertically in its box. The translation moves it up to the box's
    // top, so it hangs from under the text.
    if (!parts.picture.isEmpty() && image) {
        const QRect shown = fitted(shownSize(*image), parts.picture);
        painter->drawImage(shown.translated(0, parts.picture.top() - shown.top()), *image);
        if (type == ContentType::Image) {
            textRect = QRect();
        }
    }
    // An image without a picture keeps its text, on as many lines as its row has room for.
    const int lines = textRect.height() >= m_contentHeight ? contentLines : 1;
    if (textRect.isValid()) {
        painter->setFont(font);
        // A link shows its page title on the first line and the link itself one line height lower,
        // each on a single line.
        if (!content->linkTitle.isEmpty()) {
            painter->setPen(textColor);
            drawWrappedText(*painter, content->linkTitle, textRect, visibleWidth, 1, font);
            painter->setPen(selected ? textColor : namedColor(NamedColor::SecondaryLabel, palette));
            drawWrappedText(*painter, content->text, textRect.adjusted(0, m_lineHeight, 0, 0), visibleWidth, 1, font);
        } else if (showsNoPreview(content->history.title)) {
            const QFont medium = HistoryRowPainting::placeholderFont(font);
            painter->setPen(selected ? textColor : namedColor(NamedColor::TertiaryLabel, palette));
            drawWrappedText(*painter, noPreviewText(), textRect, visibleWidth, 1, medium);
        } else {
            painter->setPen(textColor);
            drawWrappedText(*painter, content->text, textRect, visibleWidth, lines, font);
        }
    }

    const QFont smaller = metadataFont(font);
    const QRect& metadataRect = parts.metadata;
    const QColor secondary = selected ? textColor : namedColor(NamedColor::SecondaryLabel, palette);
    // The line is rebuilt at every paint from the current time, so a relative date that moved is
    // measured again; an unchanged one reuses its measure.
    StyledTextLabel::paintLine(*painter,
        measuredMetadata(content->history.id, metadataLine(*content, Clock::now()), metadataRect.width(), smaller),
        metadataRect, palette, secondary);
    painter->restore();
}
