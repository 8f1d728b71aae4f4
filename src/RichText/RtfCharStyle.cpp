#include "RichText/RtfCharStyle.h"

#include <QFont>
#include <QTextCharFormat>

namespace {

constexpr double pointsPerPixel = 72.0 / 96.0;

// Qt hashes a format's list of font families by its type alone, so formats that differ only in their
// family all land in one bucket of the document's format table, which then compares them one by one:
// reading a document of thousands of fonts took minutes. The family repeated as a plain string property
// gives each its own hash. Nothing reads this property back.
constexpr int familyHashProperty = QTextFormat::UserProperty + 0x7254;

QString firstFamily(const QTextCharFormat& format)
{
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty()) {
        return families.first();
    }
    return format.property(QTextFormat::FontFamily).toString();
}

QColor brushColor(const QTextCharFormat& format, QTextFormat::Property property)
{
    if (!format.hasProperty(property)) {
        return {};
    }
    const QBrush brush = format.brushProperty(property);
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

} // namespace

RtfCharStyle RtfCharStyle::fromFormat(const QTextCharFormat& format)
{
    RtfCharStyle style;
    style.fontFamily = firstFamily(format);
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        style.pointSize = format.fontPointSize();
    } else if (format.hasProperty(QTextFormat::FontPixelSize)) {
        style.pointSize = format.intProperty(QTextFormat::FontPixelSize) * pointsPerPixel;
    }
    style.bold = format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold;
    style.italic = format.fontItalic();
    style.underline = format.fontUnderline() || format.underlineStyle() != QTextCharFormat::NoUnderline;
    style.strike = format.fontStrikeOut();
    style.foreground = brushColor(format, QTextFormat::ForegroundBrush);
    style.background = brushColor(format, QTextFormat::BackgroundBrush);
    if (format.isAnchor()) {
        style.linkHref = format.anchorHref();
    }
    return style;
}

QTextCharFormat RtfCharStyle::toFormat() const
{
    QTextCharFormat format;
    if (!fontFamily.isEmpty()) {
        format.setFontFamilies(QStringList{ fontFamily });
        format.setProperty(familyHashProperty, fontFamily);
    }
    if (pointSize > 0) {
        format.setFontPointSize(pointSize);
    }
    if (bold) {
        format.setFontWeight(QFont::Bold);
    }
    if (italic) {
        format.setFontItalic(true);
    }
    if (underline) {
        format.setFontUnderline(true);
    }
    if (strike) {
        format.setFontStrikeOut(true);
    }
    if (foreground.isValid()) {
        format.setForeground(foreground);
    }
    if (background.isValid()) {
        format.setBackground(background);
    }
    if (!linkHref.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(linkHref);
    }
    return format;
}

QString RtfCharStyle::fontFamilyName(QStringView name)
{
    QString family = name.toString();
    family.remove(u';');
    family.truncate(maxFamilyLength);
    return family.trimmed();
}

QString RtfCharStyle::linkAddress(QStringView address)
{
    QString link = address.toString();
    link.replace(u'"', QStringLiteral("%22"));
    return link.size() > maxLinkLength ? QString() : link;
}
