#pragma once

#include <QLabel>

// The mark a permission row shows while its permission is there.
class CheckmarkView final : public QLabel {
    Q_OBJECT

public:
    explicit CheckmarkView(QWidget* parent = nullptr);
};
