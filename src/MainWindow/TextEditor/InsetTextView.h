#pragma once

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
// colour so the view reads as one surface.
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

private:
    TextViewInsets m_insets;
};
