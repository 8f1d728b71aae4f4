#include "Permissions/CheckmarkView.h"

#include "Extensions/NamedColor.h"
#include "Widgets/SymbolIcon.h"

#include <QStyle>

CheckmarkView::CheckmarkView(QWidget* parent)
    : QLabel(parent)
{
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    setPixmap(symbolIcon(QStringLiteral("checkmark.circle.fill"), { namedColor(NamedColor::Accent, palette()) })
                  .pixmap(size, size));
    setAccessibleName(tr("Available"));
    setToolTip(tr("Available"));
}
