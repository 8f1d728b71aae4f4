#include "SettingsWindow/Panes/SettingsFileProblem.h"

#include "SharedValues/ObservationLoop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

SettingsFileProblem::SettingsFileProblem(
    std::function<std::optional<QString>()> problem, std::function<void()> reload, QWidget* parent)
    : QWidget(parent)
    , m_problem(std::move(problem))
    , m_text(new QLabel(this))
{
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("problem"));
    auto* tryAgain = new QPushButton(tr("Try Again"), this);
    tryAgain->setObjectName(QStringLiteral("tryAgain"));
    connect(tryAgain, &QPushButton::clicked, this, [reload = std::move(reload)] { reload(); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text, 1);
    layout->addWidget(tryAgain, 0, Qt::AlignTop);

    m_observation = observe([this] {
        const std::optional<QString> problemText = m_problem();
        m_text->setText(problemText ? tr("%1 Quorvane leaves the file as it is and the list cannot be changed "
                                         "here until it reads correctly: mend or remove the file, then try again.")
                                          .arg(*problemText)
                                    : QString());
        setVisible(problemText.has_value());
        if (m_readable != !problemText) {
            m_readable = !problemText;
            emit readableChanged(m_readable);
        }
    });
}

SettingsFileProblem::~SettingsFileProblem() = default;
