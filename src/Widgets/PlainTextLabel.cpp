#include "Widgets/PlainTextLabel.h"

#include <QLabel>

QLabel* makePlainTextLabel(const QString& text, QWidget* parent, std::optional<NamedColor> color)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, namedColor(*color, palette));
        label->setPalette(palette);
    }
    return label;
}
