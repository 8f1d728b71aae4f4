#include "Actions/ActionAlert.h"

#include "Widgets/AlertWidth.h"
#include "Widgets/LiteralText.h"

#include <QMessageBox>

namespace {

// The window a sheet can be shown over at once: the asking widget's own window, when it shows.
QWidget* shownWindowOf(QWidget* widget)
{
    QWidget* window = widget != nullptr ? widget->window() : nullptr;
    return window != nullptr && window->isVisible() && !window->isMinimized() ? window : nullptr;
}

} // namespace

void showActionAlert(QWidget* window, const QString& message, const QString& informativeText)
{
    // A sheet of a window that does not show waits for it: a closed panel or a window the user minimised while the
    // action read would keep the alert until it came back. The alert then stands alone.
    QWidget* over = shownWindowOf(window);
    auto* box = new QMessageBox(over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    setLiteralInformativeText(*box, informativeText);
    keepAlertAsWideAsItsText(*box);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (over != nullptr) {
        box->open(); // window-modal, like a sheet
    } else {
        // open() would make it window-modal to no window at all; show() keeps the modality set here.
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    }
    // The user asked for what failed, maybe in a window that is no longer the active one by the time the action has
    // read what it needed: a window manager that keeps new windows of inactive programs behind the active one would
    // hide the alert until the user came back. It asks to be in front now.
    box->raise();
    box->activateWindow();
}
