#include "Permissions/CheckmarkView.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

CheckmarkView::CheckmarkView(QWidget* parent)
    : QLabel(parent)
{
    // The theme's mark when it has one; the style's own otherwise (a desktop without an icon theme).
    QIcon icon
        = QIcon::fromTheme(QStringLiteral("emblem-ok-symbolic"), QIcon::fromTheme(QStringLiteral("object-select")));
    if (icon.isNull()) {
        icon = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    }
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    setPixmap(icon.pixmap(size, size));
    setAccessibleName(tr("Available"));
    setToolTip(tr("Available"));
}
