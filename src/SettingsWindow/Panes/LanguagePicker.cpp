#include "SettingsWindow/Panes/LanguagePicker.h"

#include "Widgets/SecondaryText.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

LanguagePicker::LanguagePicker(std::function<std::set<RecognitionLanguage>()> selected,
    std::function<void(const std::set<RecognitionLanguage>&)> setSelected, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_selected(std::move(selected))
    , m_setSelected(std::move(setSelected))
{
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(280);
    auto* heading = new QLabel(tr("Supported Languages"), this);
    QFont font = heading->font();
    font.setWeight(QFont::Medium);
    heading->setFont(font);

    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    for (const RecognitionLanguage language : allCases<RecognitionLanguage>()) {
        auto* toggle = new QCheckBox(title(language), rows);
        toggle->setObjectName(rawValue(language));
        auto* note = secondaryText({}, rows);
        note->setIndent(24);
        note->hide();
        connect(toggle, &QCheckBox::toggled, this, [this, language](bool on) {
            std::set<RecognitionLanguage> chosen = m_selected();
            if (on) {
                chosen.insert(language);
            } else {
                chosen.erase(language);
            }
            m_setSelected(chosen);
        });
        rowsLayout->addWidget(toggle);
        rowsLayout->addWidget(note);
        m_toggles.emplace(language, toggle);
        m_notes.emplace(language, note);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(242);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 15, 20, 15);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addWidget(scroll);
    refresh();
}

void LanguagePicker::setInstalledLanguages(const std::optional<QStringList>& installed)
{
    m_installed = installed;
    refresh();
}

QString LanguagePicker::missingNote(RecognitionLanguage language, const std::optional<QStringList>& installed)
{
    if (!installed || installed->contains(tesseractLanguage(language))) {
        return {};
    }
    return tr("Not installed: install %1").arg(tesseractPackage(language));
}

void LanguagePicker::refresh()
{
    const std::set<RecognitionLanguage> chosen = m_selected();
    for (const auto& [language, toggle] : m_toggles) {
        const QSignalBlocker block(toggle);
        toggle->setChecked(chosen.contains(language));
        const QString note = missingNote(language, m_installed);
        m_notes.at(language)->setText(note);
        m_notes.at(language)->setVisible(!note.isEmpty());
    }
}
