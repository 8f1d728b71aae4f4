#include "Widgets/SecondaryTextMenuItem.h"

#include "Widgets/LiteralText.h"

#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace {

// The row a menu shows for the item. It takes no mouse events, so the menu itself highlights and triggers
// the item as it does its plain items; it only draws.
class Row final : public QWidget {
public:
    Row(SecondaryTextMenuItem& item, QMenu* menu)
        : QWidget(menu)
        , m_item(item)
        , m_menu(menu)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        connect(menu, &QMenu::hovered, this, [this] { update(); });
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics = fontMetrics();
        const int textWidth = metrics.horizontalAdvance(m_item.plainText() + m_item.secondaryText());
        return { horizontalMargin() * 3 + SecondaryTextMenuItem::iconSize + textWidth,
            std::max(SecondaryTextMenuItem::iconSize, metrics.height()) + verticalMargin() * 2 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool highlighted = m_menu->activeAction() == &m_item && m_item.isEnabled();
        QStyleOptionMenuItem background;
        background.initFrom(this);
        background.rect = rect();
        background.menuItemType = QStyleOptionMenuItem::Normal;
        background.state.setFlag(QStyle::State_Selected, highlighted);
        background.state.setFlag(QStyle::State_Enabled, m_item.isEnabled());
        style()->drawControl(QStyle::CE_MenuItem, &background, &painter, m_menu);

        const int margin = horizontalMargin();
        const QRect iconRect(margin, (height() - SecondaryTextMenuItem::iconSize) / 2, SecondaryTextMenuItem::iconSize,
            SecondaryTextMenuItem::iconSize);
        m_item.icon().paint(&painter, iconRect);

        QRect textRect = rect().adjusted(iconRect.right() + 1 + margin, 0, -margin, 0);
        const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
        painter.setPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(textRect, flags, m_item.plainText());
        textRect.setLeft(textRect.left() + fontMetrics().horizontalAdvance(m_item.plainText()));
        painter.setPen(SecondaryTextMenuItem::secondaryColor(palette(), highlighted));
        painter.drawText(textRect, flags, m_item.secondaryText());
    }

private:
    int horizontalMargin() const { return style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, m_menu) + 6; }
    int verticalMargin() const { return style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, m_menu) + 2; }

    SecondaryTextMenuItem& m_item;
    QMenu* m_menu;
};

} // namespace

SecondaryTextMenuItem::SecondaryTextMenuItem(
    const QIcon& icon, const QString& plain, const QString& secondary, QObject* parent)
    : QWidgetAction(parent)
    , m_plain(plain)
    , m_secondary(secondary)
{
    setIcon(icon);
    setText(literalMenuText(plain + secondary));
}

QColor SecondaryTextMenuItem::secondaryColor(const QPalette& palette, bool highlighted)
{
    return palette.color(highlighted ? QPalette::HighlightedText : QPalette::PlaceholderText);
}

QWidget* SecondaryTextMenuItem::createWidget(QWidget* parent)
{
    auto* menu = qobject_cast<QMenu*>(parent);
    return menu ? new Row(*this, menu) : nullptr;
}
