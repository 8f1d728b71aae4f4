/*
 * Draws and sizes the rows of the paste list from what the model already holds. paint asks the
 * model for a row's item, text and artwork, places each part through layoutOf, then draws the
 * order box, the kind icon or favicon, a thumbnail, wrapped text and the app icon or snippet star.
 * sizeHint repeats the thumbnail rules of layoutOf but does not lay out text: it chooses one or
 * two lines from line breaks and isWiderThan. Both measure the content width through contentWidth,
 * so heights match what painting draws.
 */
#include "PasteList/PasteItemDelegate.h"

#include "Extensions/LineBreaks.h"
#include "Extensions/NamedColor.h"
#include "HistoryRow/HistoryRowPainting.h"
#include "HistoryRow/WrappedText.h"
#include "PasteList/PasteListModel.h"
#include "PasteList/PasteRowLayout.h"
#include "Widgets/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace PasteRowLayout;

namespace {

// Row geometry in pixels: the order box starts 12 from the left, is 24 by 20, and 8 separates each
// part from the next.
constexpr int leadingMargin = 12;
constexpr int orderBoxWidth = 24;
constexpr int orderBoxHeight = 20;
constexpr int gap = 8;
constexpr int contentPixelSize = 13;
constexpr int orderPixelSize = 12;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QIcon snippetStar(const QPalette& palette)
{
    // The star is drawn in white over the palette's orange and replaces the app icon on snippet
    // rows.
    return symbolIcon(QStringLiteral("star.circle.fill"), { Qt::white, namedColor(NamedColor::Orange, palette) });
}

} // namespace

// Where the parts of one row go.
struct PasteItemDelegate::Layout {
    // Every rect is centred vertically on the row's middle. The image is the model's artwork: a
    // link's favicon when imageIsFavicon is set, otherwise a thumbnail.
    QRect orderBox;
    QRect typeIcon;
    QRect appIcon;
    QRect thumbnail; // empty: none
    QRect text; // empty: none
    std::optional<QImage> image;
    bool imageIsFavicon = false;
};

PasteItemDelegate::PasteItemDelegate(PasteListModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QFont PasteItemDelegate::contentFont(const QFont& base, bool isTitleEmpty)
{
    QFont font = base;
    font.setPixelSize(contentPixelSize);
    // The "No Preview" text, shown when the title is empty, is set at medium weight.
    font.setWeight(isTitleEmpty ? QFont::Medium : QFont::Normal);
    return font;
}

QFont PasteItemDelegate::orderFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(orderPixelSize);
    font.setWeight(QFont::Medium);
    return font;
}

bool PasteItemDelegate::isWiderThan(const QFontMetricsF& metrics, const QString& text, int width)
{
    // Shaping costs in proportion to the characters: a row's text is up to 500 of them, and every row of a
    // new list is measured at once. A quarter more than the average character width suggests is enough
    // for a text of ordinary words.
    const qreal average = std::max<qreal>(1, metrics.averageCharWidth());
    // Worked example: width 300 and an average character width of 6 give 1500 / 24 = 62.5, which
    // truncates to 62, plus 1 is 63. The search for a space therefore starts at index 63. indexOf
    // returns -1 when no space follows, and then the whole text is measured.
    const qsizetype likely = qsizetype(width * 5 / (4 * average)) + 1;
    const qsizetype space = text.indexOf(u' ', likely);
    if (space > 0 && metrics.horizontalAdvance(text.left(space)) > width) {
        return true;
    }
    return metrics.horizontalAdvance(text) > width;
}

PasteItemDelegate::Layout PasteItemDelegate::layoutOf(const PasteListItem& item, const QRect& rect) const
{
    Layout layout;
    const int middle = rect.center().y();
    const auto centred
        = [middle](int x, const QSize& size) { return QRect(QPoint(x, middle - size.height() / 2), size); };
    // x is the left edge of the next free part. With the row at 0, the order box sits at 12 and
    // the kind icon at 12 + 24 + 8 = 44.
    int x = rect.left() + leadingMargin;
    layout.orderBox = centred(x, QSize(orderBoxWidth, orderBoxHeight));
    x += orderBoxWidth + gap;
    layout.typeIcon = centred(x, QSize(iconSide, iconSide));
    x += iconSide + gap;
    const int width = contentWidth(rect.width());
    // The app icon goes just past the content width, at the row's right end.
    layout.appIcon = centred(x + width + gap, QSize(iconSide, iconSide));

    // A row without a history gets only text across the full content width.
    const History* history = item.history ? &*item.history : nullptr;
    const auto artwork = m_model.artwork(item);
    layout.image = artwork ? artwork->image : std::nullopt;
    if (history && history->contentType == ContentType::Image && !artwork) {
        return layout; // its thumbnail is on its way: neither text nor image yet
    }
    if (history && history->contentType == ContentType::URL) {
        // A link without a favicon keeps its kind icon.
        layout.imageIsFavicon = layout.image.has_value();
        if (layout.imageIsFavicon) {
            layout.typeIcon = centred(layout.typeIcon.left(), QSize(faviconSide, faviconSide));
        }
    } else if (history && history->contentType == ContentType::Image && layout.image) {
        // An image row shows its thumbnail and no text.
        layout.thumbnail = centred(x, fittedSize(layout.image->size(), imageThumbnailSize(history->metadata, width)));
        return layout;
    } else if (history && hasFileThumbnail(*history) && layout.image) {
        const QSize size = fittedSize(layout.image->size(), fileThumbnailSize(*history, width));
        layout.thumbnail = centred(x, size);
        // The text takes what is left of the content width after the thumbnail and one gap.
        layout.text = QRect(x + size.width() + gap, rect.top(), width - size.width() - gap, rect.height());
        return layout;
    }
    layout.text = QRect(x, rect.top(), width, rect.height());
    return layout;
}

void PasteItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const PasteListItem* item = m_model.itemAt(index.row());
    // A row the model no longer has is left blank.
    if (!item) {
        return;
    }
    const QPalette& palette = option.palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const PasteListModel::CellText text = m_model.cellText(*item);
    const Layout layout = layoutOf(*item, option.rect);

    // Saved and restored so that the render hints and pens set here do not carry over to the next
    // row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (selected) {
        painter->fillRect(option.rect, namedColor(NamedColor::Accent, palette));
    }
    painter->setPen(namedColor(NamedColor::TertiaryFill, palette));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    const QColor onAccent = namedColor(NamedColor::SelectedText, palette);
    // Only rows with an order get a box; on a selected row its colours are translucent shades of
    // the selected-text colour.
    if (item->order) {
        HistoryRowPainting::drawNumberBox(*painter, layout.orderBox, *item->order, orderFont(option.font),
            selected ? withAlpha(onAccent, 0.4) : namedColor(NamedColor::QuaternaryLabel, palette),
            selected ? withAlpha(onAccent, 0.7) : namedColor(NamedColor::SecondaryLabel, palette));
    }

    if (layout.imageIsFavicon) {
        painter->drawImage(layout.typeIcon, *layout.image);
    } else {
        m_model.contentTypeIcon(*item).paint(
            painter, layout.typeIcon, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
    }
    if (!layout.thumbnail.isEmpty() && layout.image) {
        painter->drawImage(layout.thumbnail, *layout.image);
    }
    if (!layout.text.isEmpty()) {
        const QFont font = contentFont(option.font, text.isTitleEmpty);
        QColor color = text.isTitleEmpty ? namedColor(NamedColor::TertiaryLabel, palette)
                                         : namedColor(NamedColor::Text, palette);
        if (selected) {
            color = text.isTitleEmpty ? withAlpha(onAccent, 0.8) : onAccent;
        }
        // The text wraps to at most maximumLines at the text rect's width and is centred
        // vertically in it.
        const WrappedText lines(text.text, font, layout.text.width(), maximumLines, painter->device());
        HistoryRowPainting::drawCentredText(*painter, lines, layout.text, color);
    }

    // The snippet star takes precedence over the app icon.
    if (item->snippet) {
        snippetStar(palette).paint(painter, layout.appIcon);
    } else if (const auto icon = m_model.appIcon(*item)) {
        m_appIcons.draw(*painter, *icon, layout.appIcon);
    }
    painter->restore();
}

QSize PasteItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const PasteListItem* item = m_model.itemAt(index.row());
    // Before the view gives the row a width, the width is taken from the model's content width
    // plus the reserved width.
    const int rowWidth = option.rect.width() > 0 ? option.rect.width() : m_model.contentWidth() + reservedWidth;
    if (!item) {
        return QSize(rowWidth, iconSide + 2 * verticalPadding);
    }
    const int width = contentWidth(rowWidth);
    const PasteListModel::CellText text = m_model.cellText(*item);
    const QFont font = contentFont(option.font, text.isTitleEmpty);
    int textWidth = width;
    int height = iconSide;
    if (item->history && item->history->contentType == ContentType::Image) {
        height = std::max(height, imageThumbnailSize(item->history->metadata, width).height());
    } else if (item->history && hasFileThumbnail(*item->history)) {
        const QSize thumbnail = fileThumbnailSize(*item->history, width);
        height = std::max(height, thumbnail.height());
        // A file thumbnail narrows the text, as in layoutOf.
        textWidth -= thumbnail.width() + gap;
    }
    // As many lines as painting shows (WrappedText): two when any line break a row breaks at is in the text,
    // or it is wider than the row; laying the text out would cost far more than these two questions. Each
    // line is as tall as WrappedText draws it, in whatever font the desktop gives.
    const bool twoLines = std::any_of(text.text.cbegin(), text.text.cend(), isLineBreak)
        || isWiderThan(QFontMetricsF(font), text.text, textWidth);
    // The row is as tall as the tallest of the icon, the thumbnail and the text lines, plus the
    // vertical padding above and below.
    height = std::max(height, WrappedText::heightOf(twoLines ? 2 : 1, font));
    return QSize(rowWidth, height + 2 * verticalPadding);
}
