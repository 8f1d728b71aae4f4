#pragma once

#include <QKeyEvent>
#include <QPalette>
#include <QTextDocument>
#include <QWidget>

// The space the editors leave around their text.
struct TextViewInsets {
    int horizontal = 0; // between the view's edges and the text area, left and right
    int vertical = 0; // above and below
    qreal padding = 0; // between the text area's edges and the text
};

// A text view (QPlainTextEdit or QTextEdit) with space around its text, painted in the text's background
// colour so the view reads as one surface. An Alt chord types nothing into it: Alt+letter is a command (the
// sheet's Save), and one whose command is off, Save before the first change, would otherwise put its letter
// into the text.
template <class View> class InsetTextView : public View {
public:
    explicit InsetTextView(TextViewInsets insets, QWidget* parent = nullptr)
        : View(parent)
        , m_insets(insets)
    {
        this->setViewportMargins(insets.horizontal, insets.vertical, insets.horizontal, insets.vertical);
        this->setAutoFillBackground(true);
        this->setBackgroundRole(QPalette::Base);
        applyPadding();
    }

    // Again after the view was given another document.
    void applyPadding() { this->document()->setDocumentMargin(m_insets.padding); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->modifiers().testFlag(Qt::AltModifier) && !event->text().isEmpty()) {
            event->ignore(); // on to the sheet, which has nothing to do with it either
            return;
        }
        View::keyPressEvent(event);
    }

private:
    TextViewInsets m_insets;
};
