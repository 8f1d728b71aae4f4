#include "MainWindow/Folder/ActionForm.h"

#include "Widgets/LiteralText.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// A one-line label that elides its plain text to the width it is given.
class ElidedLabel final : public QLabel {
public:
    ElidedLabel(const QString& text, QWidget* parent)
        : QLabel(parent)
        , m_fullText(text)
    {
        setTextFormat(Qt::PlainText);
        setMinimumWidth(1);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(literalToolTip(text));
        setText(text);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, event->size().width()));
    }

private:
    QString m_fullText;
};

QLabel* headingLabel(
    const QString& text, int pointSize, QFont::Weight weight, QPalette::ColorRole role, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    label->setForegroundRole(role);
    return label;
}

} // namespace

ActionForm::ActionForm(int width, const QString& title, const std::optional<QString>& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
{
    setFixedWidth(width);
    m_rows->setContentsMargins(20, 15, 20, 20);
    m_rows->setSpacing(8);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(0);
    heading->setContentsMargins(0, 0, 0, 10);
    m_title = headingLabel(title, 14, QFont::DemiBold, QPalette::WindowText, this);
    heading->addWidget(m_title);
    if (subtitle) {
        m_subtitle = headingLabel(*subtitle, 12, QFont::Normal, QPalette::PlaceholderText, this);
        heading->addWidget(m_subtitle);
    }
    m_rows->addLayout(heading);
}

void ActionForm::addRow(QWidget* row)
{
    m_rows->addWidget(row);
}
