#pragma once

#include <QObject>

class QLineEdit;
class TabViewController;

// The keys of the main window's search field that act on the list below it, so that a copy is found and
// used without the mouse: Down and Up move the history list's selection while the typing stays in the field,
// Return and Enter act on the selected rows as Return in the list does, Escape empties the field and, when it
// is empty already, gives the focus to the list shown (while the snippets show, only Escape acts). Other keys
// edit the text as usual. Made for one field and owned by it. Main thread only.
class SearchFieldKeys final : public QObject {
    Q_OBJECT

public:
    SearchFieldKeys(QLineEdit& field, TabViewController& tabs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(int key);

    QLineEdit& m_field;
    TabViewController& m_tabs;
};
