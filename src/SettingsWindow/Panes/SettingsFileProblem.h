#pragma once

#include "SharedValues/ObservationToken.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// Shown above a list kept in a JSON file while that file does not read whole: what is wrong with it,
// that Quorvane leaves it as it is, and a button that reads it again once the user mended or removed it.
// Hidden otherwise. It follows the problem as it changes.
class SettingsFileProblem final : public QWidget {
    Q_OBJECT

public:
    SettingsFileProblem(
        std::function<std::optional<QString>()> problem, std::function<void()> reload, QWidget* parent = nullptr);
    ~SettingsFileProblem() override;

    // Whether the file read whole (the list may be edited).
    bool isFileReadable() const { return m_readable; }

signals:
    void readableChanged(bool readable);

private:
    std::function<std::optional<QString>()> m_problem;
    QLabel* m_text;
    bool m_readable = true;
    ObservationToken m_observation;
};
