#pragma once

#include "Widgets/KeyPanel.h"

#include <functional>

class PasteListView;
class QLineEdit;
class QToolButton;

// The paste list's window: a frameless panel above other windows, moved by its background, with the filter
// button and the search field above the list. It takes the keyboard focus (see KeyPanel) and remembers the
// window the user was in. Keys typed into the search field go first to the handler the controller sets.
// Main thread only.
class PasteListPanel final : public KeyPanel {
    Q_OBJECT

public:
    static constexpr QSize panelSize{ 440, 560 };

    explicit PasteListPanel(Workspace& workspace, QWidget* parent = nullptr);

    PasteListView* listView() const { return m_listView; }
    QLineEdit* searchField() const { return m_searchField; }
    QToolButton* filterButton() const { return m_filterButton; }

    // Whether the search field has the focus (typing goes there rather than to the list).
    bool isSearchFieldActive() const;

    // Answers whether it handled the key.
    void setSearchFieldKeyHandler(std::function<bool(QKeyEvent&)> handler) { m_searchKeyHandler = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PasteListView* m_listView;
    QLineEdit* m_searchField;
    QToolButton* m_filterButton;
    std::function<bool(QKeyEvent&)> m_searchKeyHandler;
};
