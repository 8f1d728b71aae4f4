#pragma once

#include "Widgets/NonActivatingPanel.h"

class QLabel;

// A notice for the user that takes nothing from them: shown, it leaves the focus in the window they are typing in
// and blocks no window, so the program and the user go on as before. It floats above other windows, with a
// warning sign, until its "OK" button (or the window manager's close button) closes it. The text is shown as
// written, never as markup. Main thread only.
class NoticeWindow final : public NonActivatingPanel {
    Q_OBJECT

public:
    explicit NoticeWindow(QWidget* parent = nullptr);

    // Shows the notice, or puts this one in the place of the one it shows.
    void present(const QString& title, const QString& text);

    QString text() const;

private:
    QLabel* m_title;
    QLabel* m_text;
};
