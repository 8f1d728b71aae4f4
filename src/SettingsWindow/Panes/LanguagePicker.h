#pragma once

#include "Settings/RecognitionLanguage.h"

#include <QFrame>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <set>

class QCheckBox;
class QLabel;

// The list of extra text-recognition languages, each with a switch, shown as a popup beside the
// Behaviors pane's "Select…" button. A language whose Tesseract data is not installed says which package
// installs it; it can be chosen all the same and is used once installed. Every switch writes the whole
// chosen set at once through setSelected.
class LanguagePicker final : public QFrame {
    Q_OBJECT

public:
    LanguagePicker(std::function<std::set<RecognitionLanguage>()> selected,
        std::function<void(const std::set<RecognitionLanguage>&)> setSelected, QWidget* parent = nullptr);

    // The installed Tesseract languages ("fra", "chi_sim", ...); none while they are still being looked up.
    void setInstalledLanguages(const std::optional<QStringList>& installed);

    QCheckBox* toggle(RecognitionLanguage language) const { return m_toggles.at(language); }
    QLabel* note(RecognitionLanguage language) const { return m_notes.at(language); }

    // What a language's row says about its trained data: empty when installed or not known yet.
    static QString missingNote(RecognitionLanguage language, const std::optional<QStringList>& installed);

private:
    void refresh();

    std::function<std::set<RecognitionLanguage>()> m_selected;
    std::function<void(const std::set<RecognitionLanguage>&)> m_setSelected;
    std::map<RecognitionLanguage, QCheckBox*> m_toggles;
    std::map<RecognitionLanguage, QLabel*> m_notes;
    std::optional<QStringList> m_installed;
};
