#include "Extensions/ColorExtensions.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

QColor invertedColor(const QColor& color)
{
    if (!color.isValid()) {
        return QGuiApplication::palette().color(QPalette::Base);
    }
    return QColor::fromRgbF(1.0f - color.redF(), 1.0f - color.greenF(), 1.0f - color.blueF(), color.alphaF());
}

bool isSimilarColor(const QColor& color, const QColor& other, double tolerance)
{
    if (!color.isValid() || !other.isValid()) {
        return false;
    }
    const double distance = std::abs(color.redF() - other.redF()) + std::abs(color.greenF() - other.greenF())
        + std::abs(color.blueF() - other.blueF());
    return distance <= tolerance;
}
