#pragma once

#include <QIcon>
#include <QString>
#include <QWidgetAction>

// A menu item whose title ends in a part drawn in the secondary text colour, such as the version after an
// application's name. In a menu it behaves as a plain item: it is highlighted under the pointer and by
// the arrow keys, and a click or Return triggers it. text() is the whole title as a menu item's text, "&"
// doubled so that it shows as written.
class SecondaryTextMenuItem final : public QWidgetAction {
    Q_OBJECT

public:
    // The side of the icon, in pixels.
    static constexpr int iconSize = 16;

    SecondaryTextMenuItem(const QIcon& icon, const QString& plain, const QString& secondary, QObject* parent);

    const QString& plainText() const { return m_plain; }
    const QString& secondaryText() const { return m_secondary; }

    // The colour the secondary part is drawn in, from the palette: the placeholder text colour, or the
    // highlighted text colour while the item is highlighted.
    static QColor secondaryColor(const QPalette& palette, bool highlighted);

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QString m_plain;
    QString m_secondary;
};
