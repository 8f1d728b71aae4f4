#include "Widgets/NonActivatingPanel.h"

Qt::WindowFlags NonActivatingPanel::panelFlags(Qt::WindowFlags extra)
{
    return Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | extra;
}

NonActivatingPanel::NonActivatingPanel(QWidget* parent, Qt::WindowFlags extraFlags)
    : QWidget(parent, panelFlags(extraFlags))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // X11: WM_HINTS input false, so the window manager does not give it the focus when it maps.
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    // Qt shows tooltips in the active window only, which this panel never is.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void NonActivatingPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit shown();
}

void NonActivatingPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit hidden();
}
