#pragma once

#include "Preview/CheckerboardView.h"

#include <QImage>

// An image on a checkerboard, at its display size (its pixels over its device pixel ratio), scaled down
// to fit the view when it is larger, centred. Main thread only.
class PreviewImageView final : public CheckerboardView {
    Q_OBJECT

public:
    explicit PreviewImageView(const QImage& image, QWidget* parent = nullptr);

    const QImage& image() const { return m_image; }
    // Where the image is drawn in the view.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
