#include "Widgets/MenuMadeOnShow.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

// The name of the made menu a holder keeps as its child.
const QString madeMenuName = QStringLiteral("madeMenuItems");

void showOnly(QMenu& holder, const QString& placeholder)
{
    holder.clear();
    // The made menu that owned the items shown until now goes with them.
    for (QMenu* made : holder.findChildren<QMenu*>(madeMenuName, Qt::FindDirectChildrenOnly)) {
        delete made;
    }
    if (!placeholder.isEmpty()) {
        holder.addAction(placeholder)->setEnabled(false);
    }
}

} // namespace

void fillMenu(QMenu& holder, std::unique_ptr<QMenu> made)
{
    if (!made) {
        showOnly(holder, QCoreApplication::translate("MenuMadeOnShow", "Nothing Available"));
        return;
    }
    showOnly(holder, {});
    made->setObjectName(madeMenuName);
    // A menu is a window of its own: parented, it stays one (and is never shown; only its items are).
    made->setParent(&holder, made->windowFlags());
    holder.addActions(made.release()->actions());
}

void showMenuLoading(QMenu& holder)
{
    showOnly(holder, QCoreApplication::translate("MenuMadeOnShow", "Loading…"));
}
