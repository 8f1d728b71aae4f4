#include "Actions/ShareMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace ShareMenu {

std::unique_ptr<QMenu> make(Desktop& desktop, const QList<QUrl>& files, const QString& text)
{
    auto menu = std::make_unique<QMenu>();
    QAction* email = menu->addAction(QCoreApplication::translate("ShareMenu", "Email"));
    email->setEnabled(!files.isEmpty() || !text.isEmpty());
    QObject::connect(
        email, &QAction::triggered, menu.get(), [&desktop, files, text] { desktop.emailFilesOrText(files, text); });
    return menu;
}

} // namespace ShareMenu
