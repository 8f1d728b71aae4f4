#include "Widgets/AlertWidth.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace {

// Lines of at most this many average characters, as a wrapped label prefers; a text that takes fewer than four such
// lines is laid out at half the width, and one that takes fewer than two at a quarter (QLabel's own preference).
constexpr int alertLineCharacters = 80;

int preferredAlertTextWidth(const QString& text, const QFontMetrics& metrics)
{
    const auto laidOut
        = [&](int width) { return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text); };
    const int full = metrics.averageCharWidth() * alertLineCharacters;
    QRect bounds = laidOut(full);
    if (bounds.height() < 4 * metrics.lineSpacing() && bounds.width() > full / 2) {
        bounds = laidOut(full / 2);
    }
    if (bounds.height() < 2 * metrics.lineSpacing() && bounds.width() > full / 4) {
        bounds = laidOut(full / 4);
    }
    return bounds.width();
}

class AlertWidthKeeper : public QObject {
public:
    explicit AlertWidthKeeper(QMessageBox& box)
        : QObject(&box)
        , m_box(box)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Seen before the box's own handling of the event, which sizes it from its labels' minimum widths.
        if (watched == &m_box && (event->type() == QEvent::Show || event->type() == QEvent::FontChange)) {
            fitInformativeText();
        }
        return false;
    }

private:
    void fitInformativeText()
    {
        const QString text = m_box.informativeText();
        const QList<QLabel*> labels = m_box.findChildren<QLabel*>();
        const auto informative
            = std::find_if(labels.begin(), labels.end(), [&](const QLabel* label) { return label->text() == text; });
        if (text.isEmpty() || informative == labels.end()) {
            return;
        }
        const QScreen* screen = m_box.screen();
        const int limit = screen ? screen->availableGeometry().width() / 2 : QWIDGETSIZE_MAX;
        QLabel& label = **informative;
        label.setMinimumWidth(std::max(
            std::min(preferredAlertTextWidth(text, label.fontMetrics()), limit), label.minimumSizeHint().width()));
    }

    QMessageBox& m_box;
};

} // namespace

void keepAlertAsWideAsItsText(QMessageBox& box)
{
    new AlertWidthKeeper(box);
}
