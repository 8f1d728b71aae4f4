#include "MainWindow/Folder/FormActions.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

FormActions::FormActions(
    const QString& title, std::function<void()> cancelAction, std::function<void()> defaultAction, QWidget* parent)
    : QWidget(parent)
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_default(new QPushButton(title, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(10);
    layout->addStretch();
    layout->addWidget(m_cancel);
    layout->addWidget(m_default);
    m_cancel->setAutoDefault(false);
    m_default->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [cancelAction] { cancelAction(); });
    connect(m_default, &QPushButton::clicked, this, [defaultAction] { defaultAction(); });

    // Return and Escape reach the row wherever the focus is in the sheet; a disabled button ignores Return.
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    auto* enterKey = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    auto* escapeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    for (QShortcut* key : { returnKey, enterKey }) {
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this] {
            if (m_default->isEnabled()) {
                m_default->click();
            }
        });
    }
    escapeKey->setContext(Qt::WindowShortcut);
    connect(escapeKey, &QShortcut::activated, m_cancel, &QPushButton::click);
}

void FormActions::setDefaultDisabled(bool disabled)
{
    m_default->setEnabled(!disabled);
}
