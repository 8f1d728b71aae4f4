#include "Preview/PreviewImageView.h"

#include <QPainter>

PreviewImageView::PreviewImageView(const QImage& image, QWidget* parent)
    : CheckerboardView(parent)
    , m_image(image)
{
    setAccessibleName(tr("Image"));
}

QRectF PreviewImageView::imageRect() const
{
    QSizeF shown = m_image.deviceIndependentSize();
    if (shown.width() > width() || shown.height() > height()) {
        shown.scale(size(), Qt::KeepAspectRatio);
    }
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void PreviewImageView::paintEvent(QPaintEvent* event)
{
    CheckerboardView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(), m_image);
}
