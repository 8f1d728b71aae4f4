#include "Widgets/MenuMadeOnShow.h"

#include <QCoreApplication>
#include <QMenu>

void fillMenuWhenShown(QMenu& holder, std::function<std::unique_ptr<QMenu>()> make)
{
    // The made menu owns the actions the holder shows; it lives as long as the connection, that is the holder.
    auto made = std::make_shared<std::unique_ptr<QMenu>>();
    QObject::connect(&holder, &QMenu::aboutToShow, &holder, [&holder, make = std::move(make), made] {
        holder.clear();
        *made = make ? make() : nullptr;
        if (*made) {
            holder.addActions((*made)->actions());
        } else {
            holder.addAction(QCoreApplication::translate("MenuMadeOnShow", "Nothing Available"))->setEnabled(false);
        }
    });
}
