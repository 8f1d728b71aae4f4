#include "Actions/ActionAlert.h"

#include "Widgets/LiteralText.h"

#include <QMessageBox>

void showActionAlert(QWidget* window, const QString& message, const QString& informativeText)
{
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    setLiteralInformativeText(*box, informativeText);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (window != nullptr) {
        box->open(); // window-modal, like a sheet
    } else {
        // open() would make it window-modal to no window at all; show() keeps the modality set here.
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    }
}
