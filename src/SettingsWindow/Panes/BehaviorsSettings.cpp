/*
 * Builds the Behaviors pane as three stacked sections whose controls write their shared settings
 * directly when the user acts on them. The display runs the other way: refresh reads every setting
 * back into the controls under signal blockers, so showing a stored value never writes it again.
 * Installed Tesseract languages are looked up once in the background; until that finishes
 * m_installed is empty and no "not installed" notes appear. Turning on link previews goes through
 * a one-time warning dialog, and the language popup is created on first use and then reused.
 */
#include "SettingsWindow/Panes/BehaviorsSettings.h"

#include "Core/BackgroundWork.h"
#include "Settings/SettingsFileKeys.h"
#include "Settings/SettingsKeys.h"
#include "SettingsWindow/Panes/LanguagePicker.h"
#include "SettingsWindow/Panes/SettingsFileProblem.h"
#include "SettingsWindow/Panes/SettingsSection.h"
#include "SharedValues/ObservationLoop.h"
#include "SharedValues/Shared.h"
#include "Widgets/SecondaryText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Puts the box on the item whose data equals the enumeration's integer value; when no item
// matches, findData gives -1 and the box is left with no current item. The blocker keeps this
// programmatic change from emitting the box's change signals.
template <typename T> void select(QComboBox* box, T value)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(box->findData(static_cast<int>(value)));
}

// A menu of an enumeration's cases under their titles; choosing one writes it to `key`.
template <typename E, std::size_t N>
QComboBox* choicePicker(const std::array<E, N>& cases, const SharedKey<E>& key, const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const E value : cases) {
        box->addItem(title(value), static_cast<int>(value));
    }
    // activated fires only for a user's choice, never for select's programmatic changes. A stored
    // integer that maps to none of `cases` is ignored rather than written.
    QObject::connect(box, &QComboBox::activated, box, [box, cases, key] {
        if (const auto value = caseWithIntegerValue(cases, box->currentData().toInt())) {
            Shared<E>(key).set(*value);
        }
    });
    return box;
}

} // namespace

BehaviorsSettings::BehaviorsSettings(std::function<QStringList()> installedLanguages, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLinksSection());
    layout->addWidget(makeImagesSection());
    layout->addWidget(makeRecentHistoriesSection());
    layout->addStretch();
    // refresh is handed to observe here and its token kept in m_observation. This happens after
    // all sections exist, because refresh touches every control.
    m_observation = observe([this] { refresh(); });
    // Started last so its completion, which calls refresh, finds the controls built.
    lookUpInstalledLanguages(std::move(installedLanguages));
}

BehaviorsSettings::~BehaviorsSettings() = default;

QMessageBox* BehaviorsSettings::previewLinksWarning() const
{
    return m_warning;
}

LanguagePicker* BehaviorsSettings::languagePicker() const
{
    return m_picker;
}

QWidget* BehaviorsSettings::makeLinksSection()
{
    auto* section = new SettingsSection({}, {}, this);
    m_previewLinks = new QCheckBox(tr("Preview links"), section);
    m_previewLinks->setObjectName(QStringLiteral("previewLinks"));
    // clicked, unlike toggled, is not emitted by setChecked, so refresh's updates never reach
    // previewLinksClicked.
    connect(m_previewLinks, &QCheckBox::clicked, this, &BehaviorsSettings::previewLinksClicked);
    section->addRow(m_previewLinks);

    m_pasteListPosition
        = choicePicker(allPasteListPositions, pasteListPositionKey, QStringLiteral("pasteListPosition"), section);
    section->addRow(tr("Show Paste List"), m_pasteListPosition);
    return section;
}

QWidget* BehaviorsSettings::makeImagesSection()
{
    auto* section = new SettingsSection(
        tr("Searchable Images"), tr("By default the app only extract English text in images."), this);
    m_extractText = new QCheckBox(tr("Extract text from images"), section);
    m_extractText->setObjectName(QStringLiteral("extractTextFromImages"));
    connect(m_extractText, &QCheckBox::toggled, this, [](bool on) { Shared<bool>(extractTextFromImagesKey).set(on); });
    section->addRow(m_extractText);

    // The first callback reports why "recognition_langs.json" could not be read, and the second
    // reloads it.
    m_languagesProblem = new SettingsFileProblem([] { return Shared(recognitionLangsFileKey).readProblem(); },
        [] { Shared(recognitionLangsFileKey).reload(); }, section);
    section->addRow(m_languagesProblem);

    m_languagesSummary = secondaryText({}, section);
    m_languagesSummary->setObjectName(QStringLiteral("languagesSummary"));
    m_languagesSummary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_selectLanguages = new QPushButton(tr("Select…"), section);
    m_selectLanguages->setObjectName(QStringLiteral("selectLanguages"));
    connect(m_selectLanguages, &QPushButton::clicked, this, &BehaviorsSettings::showLanguagePicker);
    auto* languages = new QWidget(section);
    auto* row = new QHBoxLayout(languages);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_languagesSummary, 1);
    row->addWidget(m_selectLanguages);
    section->addRow(tr("Languages"), languages);

    m_missingLanguages = secondaryText({}, section);
    m_missingLanguages->setObjectName(QStringLiteral("missingLanguages"));
    m_missingLanguages->hide();
    section->addRow(m_missingLanguages);
    return section;
}

QWidget* BehaviorsSettings::makeRecentHistoriesSection()
{
    auto* section = new SettingsSection(tr("Recent Histories"), {}, this);
    m_hotCorner = new QCheckBox(tr("Hot Corner"), section);
    m_hotCorner->setObjectName(QStringLiteral("hotCorner"));
    connect(m_hotCorner, &QCheckBox::toggled, this,
        [](bool on) { Shared<bool>(recentHistoriesHotCornerEnabledKey).set(on); });
    section->addRow(m_hotCorner);
    section->addRow(secondaryText(tr("Move the pointer to screen corners to show Recent Histories."), section));

    m_hotCornerPosition = choicePicker(
        allHotCornerPositions, recentHistoriesHotCornerPositionKey, QStringLiteral("hotCornerPosition"), section);
    section->addRow(tr("Position on screen"), m_hotCornerPosition);
    return section;
}

void BehaviorsSettings::refresh()
{
    // Each blocker lasts to the end of refresh, so every setChecked and select below writes
    // nothing back.
    const QSignalBlocker blockLinks(m_previewLinks);
    // While the warning asks, the box reads as the user's click left it; it goes back only if the user declines.
    m_previewLinks->setChecked(m_warning || Shared<bool>(previewLinksKey).get());
    select(m_pasteListPosition, Shared<PasteListPosition>(pasteListPositionKey).get());

    const bool extract = Shared<bool>(extractTextFromImagesKey).get();
    const QSignalBlocker blockExtract(m_extractText);
    m_extractText->setChecked(extract);
    const std::set<RecognitionLanguage> chosen = chosenLanguages();
    m_languagesSummary->setText(languagesSummary(chosen));
    // While the language file has a read problem, the picker stays disabled so a partial read is
    // never written back as the full choice.
    const bool readable = !Shared(recognitionLangsFileKey).readProblem();
    m_selectLanguages->setEnabled(extract && readable);
    QStringList missing;
    // Without English nothing is read at all.
    if (m_installed && !m_installed->contains(QStringLiteral("eng"))) {
        missing.append(tr("English is not installed: install %1").arg(QStringLiteral("tesseract-ocr-eng")));
    }
    for (const RecognitionLanguage language : chosen) {
        // A non-empty note from the picker marks the language as missing. An empty m_installed is
        // passed on unchanged.
        if (!LanguagePicker::missingNote(language, m_installed).isEmpty()) {
            missing.append(tr("%1 is not installed: install %2").arg(title(language), tesseractPackage(language)));
        }
    }
    m_missingLanguages->setText(missing.join(u'\n'));
    m_missingLanguages->setVisible(!missing.isEmpty());

    const bool hotCorner = Shared<bool>(recentHistoriesHotCornerEnabledKey).get();
    const QSignalBlocker blockHotCorner(m_hotCorner);
    m_hotCorner->setChecked(hotCorner);
    select(m_hotCornerPosition, Shared<RecentHistoriesHotCornerPosition>(recentHistoriesHotCornerPositionKey).get());
    // The position only matters while the hot corner is on, so it is disabled otherwise.
    m_hotCornerPosition->setEnabled(hotCorner);
}

// Link previews fetch every copied link, which can use up links meant to be opened once; they turn on
// only after the user has accepted that, once.
void BehaviorsSettings::previewLinksClicked(bool on)
{
    // Turning previews off, or on after the warning was once accepted, writes at once with no
    // dialog.
    if (!on || Shared<bool>(previewLinksConfirmedKey).get()) {
        Shared<bool>(previewLinksKey).set(on);
        return;
    }
    // A second click while the dialog is open adds no second dialog.
    if (m_warning) {
        return;
    }
    m_warning = new QMessageBox(QMessageBox::Warning, tr("Preview Links"),
        tr("“Preview Links” may invalidate one-time links. Are you sure you want to turn it on?"),
        QMessageBox::NoButton, this);
    m_warning->setTextFormat(Qt::PlainText);
    // The dialog deletes itself when closed. m_warning is a QPointer, and the finished handler
    // also clears it explicitly before refreshing.
    m_warning->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* turnOn = m_warning->addButton(tr("Turn On"), QMessageBox::AcceptRole);
    m_warning->addButton(QMessageBox::Cancel);
    m_warning->setDefaultButton(turnOn);
    // Only "Turn On" stores the confirmation and the setting. The message box emits buttonClicked
    // before it finishes, so both are written before the finished handler refreshes.
    connect(m_warning, &QMessageBox::buttonClicked, this, [turnOn](QAbstractButton* button) {
        if (button == turnOn) {
            Shared<bool>(previewLinksConfirmedKey).set(true);
            Shared<bool>(previewLinksKey).set(true);
        }
    });
    // Answered either way (Turn On, Cancel, Escape, the window's close button): the box reads the setting again.
    connect(m_warning, &QDialog::finished, this, [this] {
        m_warning = nullptr;
        refresh();
    });
    // open() shows the dialog window-modally and returns at once, so the answer arrives through
    // the connections above.
    m_warning->open();
}

void BehaviorsSettings::showLanguagePicker()
{
    if (!m_picker) {
        m_picker = new LanguagePicker(&chosenLanguages, &setChosenLanguages, this);
        // Kept alive when closed so the next press of "Select…" reuses the same popup.
        m_picker->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // Refreshed on every show, since the background lookup may have finished since the popup was
    // made.
    m_picker->setInstalledLanguages(m_installed);
    m_picker->adjustSize();
    const QPoint anchor = m_selectLanguages->mapToGlobal(QPoint(m_selectLanguages->width(), 0));
    // Places the popup 4 pixels right of the button, vertically centred on it. For example, a
    // 200-pixel-high popup beside a 30-pixel button has its top at anchor.y − 100 + 15, which is
    // 85 pixels above the button's top. adjustSize runs first so this height is current.
    m_picker->move(anchor.x() + 4, anchor.y() - m_picker->height() / 2 + m_selectLanguages->height() / 2);
    m_picker->show();
}

void BehaviorsSettings::lookUpInstalledLanguages(std::function<QStringList()> installedLanguages)
{
    // Without a lookup function, m_installed stays empty for the pane's life and no
    // missing-language notes are ever shown.
    if (!installedLanguages) {
        return;
    }
    auto* watcher = new QFutureWatcher<QStringList>(this);
    // The watcher is parented to the pane and deletes itself after delivering the result once.
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher] {
        m_installed = watcher->result();
        watcher->deleteLater();
        if (m_picker) {
            m_picker->setInstalledLanguages(m_installed);
        }
        refresh();
    });
    watcher->setFuture(startInBackground(std::move(installedLanguages)));
}

std::set<RecognitionLanguage> BehaviorsSettings::chosenLanguages()
{
    // The set drops duplicate entries from the file and orders the languages.
    std::set<RecognitionLanguage> chosen;
    for (const RecognitionLang& lang : Shared<QList<RecognitionLang>>(recognitionLangsFileKey).get()) {
        chosen.insert(lang.id);
    }
    return chosen;
}

void BehaviorsSettings::setChosenLanguages(const std::set<RecognitionLanguage>& languages)
{
    QList<RecognitionLang> stored;
    for (const RecognitionLanguage language : languages) {
        stored.append(RecognitionLang{ language });
    }
    // Replaces the file's whole list with the given languages in set order.
    Shared<QList<RecognitionLang>>(recognitionLangsFileKey).set(stored);
}
