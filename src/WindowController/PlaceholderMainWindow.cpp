#include "WindowController/PlaceholderMainWindow.h"

#include <QLabel>

PlaceholderMainWindow::PlaceholderMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quorvane"));
    auto* label = new QLabel(tr("Quorvane is recording your clipboard."), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(640, 420);
}
