#pragma once

#include "Settings/AccessibilitySource.h"
#include "SharedValues/ObservationToken.h"

#include <QObject>
#include <QString>

#include <memory>

class PermissionHelper;
class QLabel;
class QWidget;

// The floating window that explains that Quorvane cannot send keys. Callers set accessibilitySourceKey,
// then call showWindow(); the window's text follows the source, also while it is open, above the
// keyboard-access row. The window is created on the first showWindow() and kept; it stays open when
// access comes, until the user closes it.
class AccessibilityRequiredWindowController final : public QObject {
    Q_OBJECT

public:
    // The helper must outlive the controller.
    explicit AccessibilityRequiredWindowController(PermissionHelper& helper, QObject* parent = nullptr);
    ~AccessibilityRequiredWindowController() override;

    void showWindow();

    QWidget* window() const; // null until the first showWindow()
    QString text() const; // the request the window shows now

    static QString textFor(AccessibilitySource source);

private:
    void loadWindow();

    PermissionHelper& m_helper;
    std::unique_ptr<QWidget> m_window;
    QLabel* m_text = nullptr;
    ObservationToken m_sourceObservation;
};
