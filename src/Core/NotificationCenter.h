#pragma once

#include "Core/SelectionRequest.h"

#include <QObject>

// The channel of requests between parts of the main window that do not know each other: asking its history or
// snippet list to select a record once that list has loaded. The main window owns it. Main thread only.
class NotificationCenter final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void shouldSelectHistory(const SelectionRequest& request);
    void shouldSelectSnippet(const SelectionRequest& request);
};
