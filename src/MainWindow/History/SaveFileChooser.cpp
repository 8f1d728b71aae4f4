/*
 * Opens a save dialog that deletes itself on close, without blocking the caller. It reports the
 * result through `done`, with an empty path when nothing was chosen.
 */
#include "MainWindow/History/SaveFileChooser.h"

#include <QCoreApplication>
#include <QFileDialog>

void DialogSaveFileChooser::chooseSaveFile(
    QWidget* window, const QString& proposedName, const QString& directory, std::function<void(const QString&)> done)
{
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Window modality needs a parent window. Without one, the dialog blocks the whole application
    // instead.
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(directory);
    dialog->selectFile(proposedName);
    dialog->setNameFilter(QCoreApplication::translate("SaveFileChooser",
        "Images (*.png *.tiff *.tif *.jpg *.jpeg "
        "*.heic *.icns *.gif *.bmp *.webp)"));
    dialog->setLabelText(QFileDialog::Accept, QCoreApplication::translate("SaveFileChooser", "Save"));
    // Both lambdas share this flag. Once a path has been chosen, a later rejected signal cannot
    // also report a cancel.
    auto finished = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done, finished](const QString& path) {
        *finished = true;
        done(path);
    });
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [done, finished] {
        if (!*finished) {
            *finished = true;
            done(QString());
        }
    });
    // open() returns at once, and the result arrives later through the signals above.
    dialog->open();
}
