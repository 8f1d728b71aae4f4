#pragma once

#include "Settings/RecognitionLanguage.h"
#include "SharedValues/ObservationToken.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>

class LanguagePicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QMessageBox;
class QPushButton;
class SettingsFileProblem;

// The Behaviors pane: where the paste list opens, link previews (turned on only once the user accepted
// the warning about one-time links), text recognition with its extra languages, and the recent-histories
// hot corner. Every control writes its setting at once.
class BehaviorsSettings final : public QWidget {
    Q_OBJECT

public:
    // installedLanguages runs off the main thread, once per pane.
    explicit BehaviorsSettings(std::function<QStringList()> installedLanguages, QWidget* parent = nullptr);
    ~BehaviorsSettings() override;

    // The warning shown while the user decides about link previews; null when none is shown.
    QMessageBox* previewLinksWarning() const;
    // The language popup; null until "Select…" was first pressed.
    LanguagePicker* languagePicker() const;
    // The installed Tesseract languages, once looked up.
    const std::optional<QStringList>& installedLanguages() const { return m_installed; }

    // The chosen extra languages, read from and written to "recognition_langs.json".
    static std::set<RecognitionLanguage> chosenLanguages();
    static void setChosenLanguages(const std::set<RecognitionLanguage>& languages);

private:
    QWidget* makeLinksSection();
    QWidget* makeImagesSection();
    QWidget* makeRecentHistoriesSection();
    void previewLinksClicked(bool on);
    void showLanguagePicker();
    void lookUpInstalledLanguages(std::function<QStringList()> installedLanguages);
    void refresh();

    QCheckBox* m_previewLinks = nullptr;
    QComboBox* m_pasteListPosition = nullptr;
    QCheckBox* m_extractText = nullptr;
    QLabel* m_languagesSummary = nullptr;
    QLabel* m_missingLanguages = nullptr;
    QPushButton* m_selectLanguages = nullptr;
    SettingsFileProblem* m_languagesProblem = nullptr;
    QCheckBox* m_hotCorner = nullptr;
    QComboBox* m_hotCornerPosition = nullptr;
    QPointer<QMessageBox> m_warning;
    QPointer<LanguagePicker> m_picker;
    std::optional<QStringList> m_installed;
    ObservationToken m_observation;
};
