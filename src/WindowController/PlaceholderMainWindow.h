#pragma once

#include <QMainWindow>

// The main window until the history browser is built: it only names the program.
class PlaceholderMainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit PlaceholderMainWindow(QWidget* parent = nullptr);
};
