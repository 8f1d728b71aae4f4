#include "Widgets/HostingView.h"

#include <QStackedLayout>
#include <QWidget>

void embedHostingView(QWidget* view, QWidget* container)
{
    if (!view || !container) {
        return;
    }
    if (!container->layout()) {
        auto* layout = new QStackedLayout(container);
        layout->setStackingMode(QStackedLayout::StackAll);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto* stacked = qobject_cast<QStackedLayout*>(container->layout());
    if (!stacked) {
        container->layout()->addWidget(view);
        return;
    }
    stacked->addWidget(view);
    stacked->setCurrentWidget(view); // raised above the earlier ones
    view->show();
}
