#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QSize>

class QPainter;
class WrappedText;

// The pieces every list draws its history rows with (the main window's list, the paste list, the floating
// panels' list), so a row's text, number box and pictures look and behave alike wherever it is shown. Main
// thread only.
namespace HistoryRowPainting {

// The font of a row's "No Preview" text: the row's own, medium weight.
QFont placeholderFont(const QFont& font);

// Draws the lines left-aligned and centred on the height of `area`, in `color`.
void drawCentredText(QPainter& painter, const WrappedText& text, const QRect& area, const QColor& color);

// The number box of the first rows: a rounded outline with the number centred in it, as plain text.
void drawNumberBox(
    QPainter& painter, const QRect& box, int number, const QFont& font, const QColor& outline, const QColor& text);

// A picture's size inside a box: its own when it fits, else scaled down to fit with its aspect kept (never
// smaller than a pixel each way).
QSize fittedInside(const QSize& picture, const QSize& box);

// A rectangle of `size` at the left of `area`, centred on its height.
QRect leftCentred(const QRect& area, const QSize& size);

// Icons drawn from pictures kept per icon, size, resolution and mode: the rows of a list show the icons of a
// few applications, and an icon looks up and scales its picture again on every paint. Draws the very pixels
// QIcon::paint would (centred in the rectangle); a new icon (an application's icon changing) is another key.
class IconPictures final {
public:
    void draw(QPainter& painter, const QIcon& icon, const QRect& rect, QIcon::Mode mode = QIcon::Normal);

private:
    struct Key {
        qint64 icon = 0;
        QSize size;
        qreal ratio = 1;
        QIcon::Mode mode = QIcon::Normal;

        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.icon, key.size.width(), key.size.height(), key.ratio, int(key.mode));
        }
    };
    QCache<Key, QPixmap> m_pictures{ 64 };
};

} // namespace HistoryRowPainting
