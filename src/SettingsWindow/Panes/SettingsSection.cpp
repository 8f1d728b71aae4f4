#include "SettingsWindow/Panes/SettingsSection.h"

#include "Widgets/SecondaryText.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

SettingsSection::SettingsSection(const QString& header, const QString& footer, QWidget* parent)
    : QWidget(parent)
    , m_box(new QGroupBox(header, this))
    , m_rows(new QFormLayout(m_box))
{
    m_rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_rows->setRowWrapPolicy(QFormLayout::DontWrapRows);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    if (!footer.isEmpty()) {
        layout->addWidget(secondaryText(footer, this));
    }
}

void SettingsSection::addRow(QWidget* row)
{
    m_rows->addRow(row);
}

void SettingsSection::addRow(const QString& label, QWidget* control)
{
    auto* text = new QLabel(label, m_box);
    text->setTextFormat(Qt::PlainText);
    text->setBuddy(control);
    m_rows->addRow(text, control);
}
