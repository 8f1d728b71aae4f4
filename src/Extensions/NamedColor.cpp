#include "Extensions/NamedColor.h"

namespace {

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

struct Tint {
    QRgb light;
    QRgb dark;
};

// The tints keep their hue in both themes and are a little brighter on dark backgrounds.
Tint tintOf(NamedColor name)
{
    switch (name) {
    case NamedColor::Red:
        return { 0xFF3B30, 0xFF453A };
    case NamedColor::Orange:
        return { 0xFF9500, 0xFF9F0A };
    case NamedColor::Yellow:
        return { 0xFFCC00, 0xFFD60A };
    case NamedColor::Green:
        return { 0x28CD41, 0x32D74B };
    case NamedColor::Mint:
        return { 0x00C7BE, 0x66D4CF };
    case NamedColor::Teal:
        return { 0x59ADC4, 0x6AC4DC };
    case NamedColor::Cyan:
        return { 0x55BEF0, 0x5AC8F5 };
    case NamedColor::Blue:
        return { 0x007AFF, 0x0A84FF };
    case NamedColor::Indigo:
        return { 0x5856D6, 0x5E5CE6 };
    case NamedColor::Purple:
        return { 0xAF52DE, 0xBF5AF2 };
    default:
        return { 0x8E8E93, 0x98989D };
    }
}

} // namespace

bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor namedColor(NamedColor name, const QPalette& palette)
{
    const QColor label = palette.color(QPalette::WindowText);
    switch (name) {
    case NamedColor::Label:
        return label;
    case NamedColor::SecondaryLabel:
        return withAlpha(label, 0.55);
    case NamedColor::TertiaryLabel:
        return withAlpha(label, 0.3);
    case NamedColor::QuaternaryLabel:
        return withAlpha(label, 0.15);
    case NamedColor::Text:
        return palette.color(QPalette::Text);
    case NamedColor::TextBackground:
        return palette.color(QPalette::Base);
    case NamedColor::AlternateBackground:
        return palette.color(QPalette::AlternateBase);
    case NamedColor::Separator:
        return withAlpha(label, 0.12);
    case NamedColor::TertiaryFill:
        return withAlpha(label, 0.06);
    case NamedColor::SystemFill:
        return withAlpha(label, 0.2);
    case NamedColor::Accent:
        return palette.color(QPalette::Highlight);
    case NamedColor::SelectedText:
        return palette.color(QPalette::HighlightedText);
    case NamedColor::Link:
        return palette.color(QPalette::Link);
    default: {
        const Tint tint = tintOf(name);
        return QColor::fromRgb(isDarkPalette(palette) ? tint.dark : tint.light);
    }
    }
}
