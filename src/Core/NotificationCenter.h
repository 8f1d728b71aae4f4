#pragma once

#include "Core/SelectionRequest.h"

#include <QObject>

// The process-wide channel for requests between windows that do not know each other: asking the main
// window's lists to select a record, and sliding the recent-histories panel in or out. Main thread only.
class NotificationCenter final : public QObject {
    Q_OBJECT

public:
    // The centre main installed with a ProcessInstance<NotificationCenter>.
    static NotificationCenter& shared();

    NotificationCenter() = default;

signals:
    void shouldSelectHistory(const SelectionRequest& request);
    void shouldSelectSnippet(const SelectionRequest& request);
    void shouldSlideToShowRecentHistories();
    void shouldSlideToHideRecentHistories();
};
