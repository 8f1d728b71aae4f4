#pragma once

#include "Settings/AccessibilitySource.h"
#include "SharedValues/ObservationToken.h"

#include <QObject>
#include <QString>

#include <memory>

class PlaceholderWindow;
class QWidget;

// The window that explains that Quorvane cannot send keys. Callers set accessibilitySourceKey, then
// call showWindow(); the window's text follows the source, also while it is open. The window is
// created on the first showWindow() and kept.
class AccessibilityRequiredWindowController final : public QObject {
    Q_OBJECT

public:
    explicit AccessibilityRequiredWindowController(QObject* parent = nullptr);
    ~AccessibilityRequiredWindowController() override;

    void showWindow();

    QWidget* window() const; // null until the first showWindow()

    static QString textFor(AccessibilitySource source);

private:
    std::unique_ptr<PlaceholderWindow> m_window;
    ObservationToken m_sourceObservation;
};
