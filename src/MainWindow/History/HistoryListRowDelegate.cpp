#include "MainWindow/History/HistoryListRowDelegate.h"

#include "Extensions/DateText.h"
#include "Extensions/MetadataText.h"
#include "Extensions/NamedColor.h"
#include "HistoryRow/HistoryRowText.h"
#include "MainWindow/History/HistoryListModel.h"
#include "Widgets/StyledTextLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int topPadding = 8;
constexpr int lineGap = 4;
constexpr int bottomPadding = 8;
constexpr int textStart = HistoryListRowDelegate::stripEnd + 8;
constexpr int rightInset = 10;
constexpr int imageGap = 8;
constexpr int contentLines = 2;

QFont metadataFont(const QFont& font)
{
    QFont smaller = font;
    smaller.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.85 : 9);
    return smaller;
}

int contentHeight(const QFont& font)
{
    return contentLines * QFontMetrics(font).lineSpacing();
}

// Up to `lines` lines of plain text wrapped into the rectangle, the last one cut with "…" when more follows.
void drawWrappedText(QPainter& painter, const QString& text, const QRect& rect, int lines, const QFont& font)
{
    QString laidOut = text;
    laidOut.replace(u'\n', QChar::LineSeparator);
    const QFontMetricsF metrics(font);
    QTextLayout layout(laidOut, font, painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int laidOutLines = 0;
    for (qreal y = 0; laidOutLines < lines; y += metrics.lineSpacing(), ++laidOutLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
    }
    layout.endLayout();
    for (int index = 0; index < laidOutLines; ++index) {
        const QTextLine line = layout.lineAt(index);
        const bool continues = line.textStart() + line.textLength() < laidOut.size();
        if (index == lines - 1 && continues) {
            QString rest = laidOut.mid(line.textStart());
            rest.replace(QChar::LineSeparator, u' ');
            painter.drawText(QPointF(rect.left(), rect.top() + line.y() + metrics.ascent()),
                metrics.elidedText(rest, Qt::ElideRight, rect.width()));
        } else {
            line.draw(&painter, rect.topLeft());
        }
    }
}

QRect fitted(const QSize& image, const QRect& box)
{
    const QSize size = image.scaled(box.size(), Qt::KeepAspectRatio).boundedTo(image);
    return QRect(box.topLeft() + QPoint(0, (box.height() - size.height()) / 2), size);
}

StyledText metadataLine(const HistoryRowContent& content, const QDateTime& reference)
{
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

int HistoryListRowDelegate::rowHeight(const QFont& font)
{
    return topPadding + contentHeight(font) + lineGap + QFontMetrics(metadataFont(font)).height() + bottomPadding;
}

QSize HistoryListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // As wide as the list's viewport: the option's rectangle is the whole view, its scroll bar included.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    return QSize(width > 0 ? width : 300, rowHeight(option.font));
}

void HistoryListRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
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
        painter->setPen(namedColor(NamedColor::Separator, palette));
        painter->drawLine(rect.left() + textStart, rect.bottom(), rect.right() - rightInset, rect.bottom());
    }
    const auto content = m_model.rowContent(row);
    if (!content) {
        painter->restore();
        return;
    }

    const QFont font = option.font;
    const int bodyHeight = contentHeight(font);
    const QRect body(rect.left() + textStart, rect.top() + topPadding,
        rect.width() - textStart - rightInset - applicationIconSide - imageGap, bodyHeight);
    const QIcon::Mode mode = selected ? QIcon::Selected : QIcon::Normal;
    const std::optional<QImage> image = m_model.thumbnail(row);
    const ContentType type = content->history.contentType;

    // The strip: the kind's icon, or a link's page icon.
    const QRect strip(rect.left() + stripStart + (stripEnd - stripStart - iconSide) / 2,
        rect.top() + (rect.height() - iconSide) / 2, iconSide, iconSide);
    if (type == ContentType::URL && image) {
        painter->drawImage(fitted(image->size(), strip), *image);
    } else {
        m_model.contentTypeIcon(row).paint(painter, strip, Qt::AlignCenter, mode);
    }
    const QIcon appIcon = m_model.applicationIcon(row);
    if (!appIcon.isNull()) {
        appIcon.paint(painter,
            QRect(rect.right() - rightInset - applicationIconSide + 1, body.top(), applicationIconSide,
                applicationIconSide),
            Qt::AlignCenter, mode);
    }

    const QColor textColor = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    QRect textRect = body;
    if (type == ContentType::Image && image) {
        painter->drawImage(fitted(image->size(), body), *image);
        textRect = QRect();
    } else if (type == ContentType::File && image) {
        const QRect box(body.right() - bodyHeight * 3 + 1, body.top(), bodyHeight * 3, bodyHeight);
        const QRect shown = fitted(image->size(), box);
        painter->drawImage(shown.translated(box.right() - shown.right(), 0), *image);
        textRect.setRight(box.left() - imageGap);
    }
    if (textRect.isValid()) {
        painter->setFont(font);
        if (!content->linkTitle.isEmpty()) {
            painter->setPen(textColor);
            drawWrappedText(*painter, content->linkTitle, textRect, 1, font);
            painter->setPen(selected ? textColor : namedColor(NamedColor::SecondaryLabel, palette));
            drawWrappedText(
                *painter, content->text, textRect.adjusted(0, QFontMetrics(font).lineSpacing(), 0, 0), 1, font);
        } else if (showsNoPreview(content->history.title)) {
            QFont medium = font;
            medium.setWeight(QFont::Medium);
            painter->setFont(medium);
            painter->setPen(selected ? textColor : namedColor(NamedColor::TertiaryLabel, palette));
            drawWrappedText(*painter, noPreviewText(), textRect, 1, medium);
        } else {
            painter->setPen(textColor);
            drawWrappedText(*painter, content->text, textRect, contentLines, font);
        }
    }

    const QFont smaller = metadataFont(font);
    const QRect metadataRect(body.left(), body.bottom() + 1 + lineGap, rect.right() - rightInset - body.left(),
        QFontMetrics(smaller).height());
    const QColor secondary = selected ? textColor : namedColor(NamedColor::SecondaryLabel, palette);
    StyledTextLabel::paintLine(
        *painter, metadataLine(*content, m_model.dateReference(row)), metadataRect, smaller, palette, secondary);
    painter->restore();
}
