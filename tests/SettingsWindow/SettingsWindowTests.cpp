#include "Core/AppPaths.h"
#include "Core/BackgroundPool.h"
#include "ImageFixtures.h"
#include "LiteralTextChecks.h"
#include "Permissions/PermissionHelper.h"
#include "Platform/HotKeys/FakeHotKeyGrabber.h"
#include "Platform/HotKeys/GlobalShortcuts.h"
#include "Platform/Keyboard/FakeAccessibilityProbe.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Settings/SettingsFileKeys.h"
#include "Settings/SettingsKeys.h"
#include "SettingsWindow/Panes/AboutSettings.h"
#include "SettingsWindow/Panes/BehaviorsSettings.h"
#include "SettingsWindow/Panes/GeneralSettings.h"
#include "SettingsWindow/Panes/IgnoreAppPicker.h"
#include "SettingsWindow/Panes/IgnoreSettings.h"
#include "SettingsWindow/Panes/LanguagePicker.h"
#include "SettingsWindow/Panes/SettingsFileProblem.h"
#include "SettingsWindow/Panes/ShortcutSettings.h"
#include "SettingsWindow/SettingsWindow.h"
#include "SettingsWindow/SettingsWindowController.h"
#include "SharedValues/Shared.h"
#include "TestFonts.h"
#include "TestSupport.h"
#include "Widgets/ShortcutRecorder.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "QtPrinters.h"

#include <functional>
#include <memory>

namespace {

template <typename T> T get(const SharedKey<T>& key)
{
    return SharedValueStore::shared().get(key);
}
template <typename T> void set(const SharedKey<T>& key, const T& value)
{
    SharedValueStore::shared().set(key, value);
}

QByteArray readData(const QString& name)
{
    QFile file(AppPaths::dataDirectory() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeData(const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(AppPaths::dataDirectory());
    QFile file(AppPaths::dataDirectory() + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        // The Behaviors pane looks the installed languages up on the thread pool through this fixture.
        BackgroundPool::shared().waitForDone();
        controller.reset();
        SharedValueStore::shared().reset();
        QLocale::setDefault(QLocale::c());
    }

    SettingsWindowController& settings()
    {
        if (!controller) {
            helper = std::make_unique<PermissionHelper>(probe);
            controller = std::make_unique<SettingsWindowController>(SettingsWindowServices{ .shortcuts = shortcuts,
                .workspace = workspace,
                .permissionHelper = *helper,
                .isLaunchAtLoginEnabled = [this] { return launchAtLogin; },
                .setLaunchAtLoginEnabled = [this](bool on) -> std::optional<QString> {
                    if (loginFails) {
                        return QStringLiteral("No space left on device");
                    }
                    launchAtLogin = on;
                    return std::nullopt;
                },
                .launchAtLoginFolder = [] { return QStringLiteral("/home/u/.settings/autostart"); },
                .updater = { .checkForUpdates = [this](QWidget*) { ++updateChecks; },
                    .automaticallyChecksForUpdates = [this] { return automaticUpdateChecks; },
                    .setAutomaticallyChecksForUpdates =
                        [this](bool on) {
                            automaticUpdateChecks = on;
                            ++automaticUpdateSwitches;
                        } },
                .installedRecognitionLanguages = [this] { return installedLanguages; } });
            controller->show();
        }
        return *controller;
    }

    template <typename Pane> Pane* open(SettingPane pane)
    {
        set(selectedSettingPaneKey, pane);
        auto* shown = qobject_cast<Pane*>(settings().pane());
        EXPECT_NE(shown, nullptr);
        return shown;
    }

    template <typename T> static T* child(QWidget* parent, const char* name)
    {
        T* found = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    FakeAccessibilityProbe probe;
    FakeHotKeyGrabber grabber;
    GlobalShortcuts shortcuts{ grabber };
    FakeWorkspace workspace;
    std::unique_ptr<PermissionHelper> helper;
    std::unique_ptr<SettingsWindowController> controller;
    bool launchAtLogin = false;
    bool loginFails = false;
    int updateChecks = 0;
    bool automaticUpdateChecks = false;
    int automaticUpdateSwitches = 0;
    QStringList installedLanguages{ "eng", "fra", "deu" }; // set only while no pane looks them up
};

} // namespace

TEST_F(SettingsWindowTest, OpensOnTheStoredPaneAndFollowsEveryWayOfChoosingOne)
{
    EXPECT_NE(qobject_cast<GeneralSettings*>(settings().pane()), nullptr);
    EXPECT_EQ(settings().window()->windowTitle(), QStringLiteral("General"));
    auto* window = qobject_cast<SettingsWindow*>(settings().window());

    set(selectedSettingPaneKey, SettingPane::About); // as a quorvane://settings/about link does
    EXPECT_NE(qobject_cast<AboutSettings*>(settings().pane()), nullptr);
    EXPECT_EQ(window->sidebar()->currentRow(), 4);
    EXPECT_EQ(settings().window()->windowTitle(), QStringLiteral("About"));

    window->sidebar()->setCurrentRow(1);
    EXPECT_EQ(get(selectedSettingPaneKey), SettingPane::Behaviors);
    EXPECT_NE(qobject_cast<BehaviorsSettings*>(settings().pane()), nullptr);

    settings().selectPane(3);
    EXPECT_EQ(get(selectedSettingPaneKey), SettingPane::IgnoreApps);
    EXPECT_EQ(settings().window()->windowTitle(), QStringLiteral("Ignore Applications"));
    settings().selectPane(5);
    settings().selectPane(-1);
    EXPECT_EQ(get(selectedSettingPaneKey), SettingPane::IgnoreApps);

    // The go-to commands of the window.
    for (QAction* action : settings().window()->actions()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_3)) {
            action->trigger();
        }
    }
    EXPECT_EQ(get(selectedSettingPaneKey), SettingPane::Shortcuts);
}

TEST_F(SettingsWindowTest, GeneralPaneWritesItsSettings)
{
    auto* pane = open<GeneralSettings>(SettingPane::General);
    auto* slider = child<QSlider>(pane, "historyLimit");
    slider->setValue(slider->maximum());
    EXPECT_EQ(get(historyLimitKey), 10000);
    slider->setValue(slider->minimum());
    EXPECT_EQ(get(historyLimitKey), 1000);

    // A limit written elsewhere is shown as it is, and kept until the slider moves.
    set(historyLimitKey, 2500);
    EXPECT_EQ(child<QLabel>(pane, "historyLimitValue")->text(), QStringLiteral("2500"));
    EXPECT_EQ(get(historyLimitKey), 2500);

    child<QCheckBox>(pane, "showMenuBarIcon")->click();
    child<QCheckBox>(pane, "showDockIcon")->click();
    EXPECT_FALSE(get(showMenuBarIconKey));
    EXPECT_FALSE(get(showDockIconKey));
}

TEST_F(SettingsWindowTest, TheTwoIconBoxesEachShowTheirOwnSetting)
{
    auto* pane = open<GeneralSettings>(SettingPane::General);
    auto* tray = child<QCheckBox>(pane, "showMenuBarIcon");
    auto* taskbar = child<QCheckBox>(pane, "showDockIcon");
    EXPECT_EQ(tray->text(), QStringLiteral("Show tray icon"));
    for (const bool trayShown : { true, false }) {
        set(showMenuBarIconKey, trayShown);
        set(showDockIconKey, !trayShown);
        EXPECT_EQ(tray->isChecked(), trayShown);
        EXPECT_EQ(taskbar->isChecked(), !trayShown);
    }
}

TEST_F(SettingsWindowTest, EscapeOrCtrlWClosesTheWindowAndAScreenReaderCanNameItsControls)
{
    auto* pane = open<GeneralSettings>(SettingPane::General);
    EXPECT_EQ(child<QSlider>(pane, "historyLimit")->accessibleName(), QStringLiteral("History limit"));
    auto* window = qobject_cast<SettingsWindow*>(settings().window());
    EXPECT_EQ(window->sidebar()->accessibleName(), QStringLiteral("Settings Panes"));

    for (const QKeyCombination keys : { QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL | Qt::Key_W) }) {
        settings().show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isActiveWindow(); }));
        window->sidebar()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(window->isVisible()) << QKeySequence(keys).toString().toStdString();
    }
}

// Escape belongs to the innermost thing open: a drop-down's list closes, the window stays, the choice stays.
TEST_F(SettingsWindowTest, EscapeOnAnOpenDropDownClosesOnlyTheDropDown)
{
    auto* pane = open<BehaviorsSettings>(SettingPane::Behaviors);
    QWidget* window = settings().window();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isActiveWindow(); }));
    auto* dropDown = child<QComboBox>(pane, "pasteListPosition");
    const int chosen = dropDown->currentIndex();
    dropDown->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(TestSupport::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QWidget* list = QApplication::activePopupWidget();
    QTest::keyClick(list->windowHandle(), Qt::Key_Down);
    QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(TestSupport::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dropDown->currentIndex(), chosen);
    EXPECT_EQ(get(pasteListPositionKey), PasteListPosition::LastPosition);

    // With nothing open, Escape closes the window again.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isActiveWindow(); }));
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SettingsWindowTest, LaunchAtLoginFollowsTheEntryAndSaysWhenItCannotChangeIt)
{
    auto* pane = open<GeneralSettings>(SettingPane::General);
    auto* toggle = child<QCheckBox>(pane, "launchAtLogin");
    EXPECT_FALSE(toggle->isChecked());
    toggle->click();
    EXPECT_TRUE(launchAtLogin);

    loginFails = true;
    toggle->click();
    EXPECT_TRUE(launchAtLogin);
    EXPECT_TRUE(toggle->isChecked());
    auto* error = child<QLabel>(pane, "launchAtLoginError");
    EXPECT_FALSE(error->isHidden());
    EXPECT_TRUE(error->text().contains(
        QStringLiteral("in /home/u/.settings/autostart could not be removed: No space left on device")))
        << error->text().toStdString();

    // Turning it on fails: the box goes back off and says why.
    loginFails = false;
    toggle->click();
    ASSERT_FALSE(toggle->isChecked());
    EXPECT_TRUE(error->isHidden());
    loginFails = true;
    toggle->click();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_TRUE(
        error->text().contains(QStringLiteral("could not be written to /home/u/.settings/autostart: No space left")))
        << error->text().toStdString();
}

TEST_F(SettingsWindowTest, GeneralPaneShowsKeyboardAccessOnlyWhileItIsMissing)
{
    auto* pane = open<GeneralSettings>(SettingPane::General);
    auto* row = pane->findChild<QWidget*>(QStringLiteral("missing"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isVisibleTo(pane));
    probe.setTrusted(false);
    helper->recheck();
    EXPECT_TRUE(row->isVisibleTo(pane));
}

namespace {

// A click on the box's check mark, where a user clicks it.
void clickCheckMark(QCheckBox& box)
{
    QStyleOptionButton option;
    option.initFrom(&box);
    QTest::mouseClick(
        &box, Qt::LeftButton, {}, box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box).center());
}

// The warning's button of that role clicked.
void clickButton(QMessageBox& warning, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* button : warning.buttons()) {
        if (warning.buttonRole(button) == role) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    FAIL() << "no button of that role";
}

} // namespace

// Turning link previews on needs the user's yes to the warning once. While the warning asks, the box reads as the
// click left it, checked, also when the pane shows its settings again meanwhile; declined in any way, it goes back and
// link previews stay off; accepted, they are on. Once accepted, the box turns them off and on with no warning.
TEST_F(SettingsWindowTest, ThePreviewLinksBoxReadsAsClickedWhileItsWarningAsksAndGoesBackOnlyWhenDeclined)
{
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        bool accepted;
    } cases[] = {
        { "Cancel", [](QMessageBox& warning) { clickButton(warning, QMessageBox::RejectRole); }, false },
        { "Escape", [](QMessageBox& warning) { QTest::keyClick(&warning, Qt::Key_Escape); }, false },
        { "Turn On", [](QMessageBox& warning) { clickButton(warning, QMessageBox::AcceptRole); }, true },
        { "Return, its default", [](QMessageBox& warning) { QTest::keyClick(&warning, Qt::Key_Return); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackgroundPool::shared().waitForDone(); // the pane's look-up of the installed languages
        controller.reset();
        SharedValueStore::shared().reset();
        set(previewLinksKey, false);
        set(previewLinksConfirmedKey, false);
        auto* pane = open<BehaviorsSettings>(SettingPane::Behaviors);
        auto* toggle = child<QCheckBox>(pane, "previewLinks");
        ASSERT_FALSE(toggle->isChecked());

        clickCheckMark(*toggle);
        QMessageBox* warning = pane->previewLinksWarning();
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->text().startsWith(QStringLiteral("“Preview Links” may invalidate one-time links.")));
        EXPECT_TRUE(toggle->isChecked());
        EXPECT_FALSE(get(previewLinksKey));
        set(recentHistoriesHotCornerEnabledKey, true); // the pane shows its settings again
        TestSupport::spin(std::chrono::milliseconds(10));
        EXPECT_TRUE(toggle->isChecked());

        c.answer(*warning);
        TestSupport::spin(std::chrono::milliseconds(10));
        EXPECT_EQ(pane->previewLinksWarning(), nullptr);
        EXPECT_EQ(toggle->isChecked(), c.accepted);
        EXPECT_EQ(get(previewLinksKey), c.accepted);
        EXPECT_EQ(get(previewLinksConfirmedKey), c.accepted);
    }

    // Accepted once: off and on again with no warning.
    auto* pane = qobject_cast<BehaviorsSettings*>(settings().pane());
    auto* toggle = child<QCheckBox>(pane, "previewLinks");
    clickCheckMark(*toggle);
    EXPECT_FALSE(get(previewLinksKey));
    EXPECT_FALSE(toggle->isChecked());
    clickCheckMark(*toggle);
    EXPECT_TRUE(get(previewLinksKey));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(pane->previewLinksWarning(), nullptr);
}

TEST_F(SettingsWindowTest, BehaviorsPaneWritesPositionsAndSwitches)
{
    auto* pane = open<BehaviorsSettings>(SettingPane::Behaviors);
    auto* selectLanguages = child<QPushButton>(pane, "selectLanguages");
    auto* position = child<QComboBox>(pane, "hotCornerPosition");
    EXPECT_FALSE(selectLanguages->isEnabled());
    EXPECT_FALSE(position->isEnabled());
    EXPECT_EQ(position->currentText(), QStringLiteral("Right"));
    EXPECT_EQ(child<QComboBox>(pane, "pasteListPosition")->currentText(), QStringLiteral("At Last Position"));

    child<QCheckBox>(pane, "extractTextFromImages")->click();
    child<QCheckBox>(pane, "hotCorner")->click();
    EXPECT_TRUE(get(extractTextFromImagesKey));
    EXPECT_TRUE(get(recentHistoriesHotCornerEnabledKey));
    EXPECT_TRUE(selectLanguages->isEnabled());
    EXPECT_TRUE(position->isEnabled());

    position->setCurrentIndex(0);
    emit position->activated(0);
    EXPECT_EQ(get(recentHistoriesHotCornerPositionKey), RecentHistoriesHotCornerPosition::Left);
    auto* pasteList = child<QComboBox>(pane, "pasteListPosition");
    pasteList->setCurrentIndex(1);
    emit pasteList->activated(1);
    EXPECT_EQ(get(pasteListPositionKey), PasteListPosition::MouseCursor);

    // Switching a feature off keeps its choices.
    child<QCheckBox>(pane, "hotCorner")->click();
    EXPECT_EQ(get(recentHistoriesHotCornerPositionKey), RecentHistoriesHotCornerPosition::Left);
}

TEST_F(SettingsWindowTest, TheSearchableImagesSectionSaysEnglishIsRecognisedByDefault)
{
    auto* pane = open<BehaviorsSettings>(SettingPane::Behaviors);
    QStringList footers;
    for (const QGroupBox* box : pane->findChildren<QGroupBox*>()) {
        if (box->title() == QStringLiteral("Searchable Images")) {
            for (const QLabel* label : box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                footers.append(label->text());
            }
        }
    }
    EXPECT_EQ(footers, QStringList{ QStringLiteral("By default the app only extract English text in images.") });
}

TEST_F(SettingsWindowTest, InstalledLanguagesAreReadAgainWhenThePaneOpensAndMissingEnglishIsNamed)
{
    writeData(QStringLiteral("recognition_langs.json"), R"([{"id":"ja-JP"}])");
    set(extractTextFromImagesKey, true);
    installedLanguages = {};
    auto* pane = open<BehaviorsSettings>(SettingPane::Behaviors);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pane->installedLanguages().has_value(); }));
    EXPECT_EQ(child<QLabel>(pane, "missingLanguages")->text(),
        QStringLiteral("English is not installed: install tesseract-ocr-eng\n"
                       "Japanese is not installed: install tesseract-ocr-jpn"));

    // The user follows the advice; the pane opened again knows.
    set(selectedSettingPaneKey, SettingPane::General);
    installedLanguages = { "eng", "jpn" };
    pane = open<BehaviorsSettings>(SettingPane::Behaviors);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pane->installedLanguages().has_value(); }));
    EXPECT_TRUE(child<QLabel>(pane, "missingLanguages")->isHidden());
}

TEST_F(SettingsWindowTest, LanguageListSaysHowToInstallMissingLanguagesAndStoresTheChosenSet)
{
    writeData(QStringLiteral("recognition_langs.json"), R"([{"id":"ja-JP"},{"id":"fr-FR"},{"id":"ja-JP"}])");
    set(extractTextFromImagesKey, true);
    auto* pane = open<BehaviorsSettings>(SettingPane::Behaviors);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pane->installedLanguages().has_value(); }));
    EXPECT_EQ(child<QLabel>(pane, "languagesSummary")->text(), QStringLiteral("French and Japanese"));
    EXPECT_TRUE(child<QLabel>(pane, "missingLanguages")->text().contains(QStringLiteral("install tesseract-ocr-jpn")));

    child<QPushButton>(pane, "selectLanguages")->click();
    LanguagePicker* picker = pane->languagePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->findChildren<QCheckBox*>().size(), 13);
    EXPECT_TRUE(picker->toggle(RecognitionLanguage::Japanese)->isChecked());
    EXPECT_TRUE(picker->note(RecognitionLanguage::French)->text().isEmpty());
    EXPECT_EQ(picker->note(RecognitionLanguage::SimplifiedChinese)->text(),
        QStringLiteral("Not installed: install tesseract-ocr-chi-sim"));

    picker->toggle(RecognitionLanguage::French)->click();
    EXPECT_EQ(readData(QStringLiteral("recognition_langs.json")), QByteArray(R"([{"id":"ja-JP"}])"));
    picker->toggle(RecognitionLanguage::Japanese)->click();
    EXPECT_EQ(readData(QStringLiteral("recognition_langs.json")), QByteArray("[]"));
    EXPECT_TRUE(child<QLabel>(pane, "languagesSummary")->text().isEmpty());
}

TEST_F(SettingsWindowTest, UnreadableLanguageFileCannotBeEditedOrOverwritten)
{
    const QByteArray broken = R"([{"id":"vi-VN"}])";
    writeData(QStringLiteral("recognition_langs.json"), broken);
    set(extractTextFromImagesKey, true);
    auto* pane = open<BehaviorsSettings>(SettingPane::Behaviors);
    EXPECT_FALSE(child<QPushButton>(pane, "selectLanguages")->isEnabled());
    EXPECT_TRUE(pane->findChild<SettingsFileProblem*>()->isVisibleTo(pane));
    EXPECT_EQ(readData(QStringLiteral("recognition_langs.json")), broken);
}

TEST_F(SettingsWindowTest, ShortcutsPaneHasARecorderPerSettableShortcutInOrder)
{
    auto* pane = open<ShortcutSettings>(SettingPane::Shortcuts);
    QStringList labels;
    for (QLabel* label : pane->findChildren<QLabel*>()) {
        if (label->buddy() && qobject_cast<ShortcutRecorder*>(label->buddy())) {
            labels.append(label->text());
        }
    }
    EXPECT_EQ(labels,
        (QStringList{ "Show Paste List", "Show Paste Stack", "Show Recent Histories", "Show main window",
            "Paste history 1", "Paste history 2", "Paste history 3", "Paste history 4", "Paste history 5",
            "Paste history 6" }));
    EXPECT_EQ(pane->recorder(ShortcutName::PasteHistory7), nullptr);

    pane->recorder(ShortcutName::PasteHistory1)->record(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1));
    EXPECT_EQ(shortcuts.shortcut(QStringLiteral("pasteHistory1")), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1));
}

// A screen reader going through the pane hears each recorder's field by the shortcut it records, then the combination
// it holds; the field's own text is only the combination.
TEST_F(SettingsWindowTest, AScreenReaderNamesEachShortcutRecorderAfterItsShortcut)
{
    shortcuts.setShortcut(QStringLiteral("showPasteStack"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    auto* pane = open<ShortcutSettings>(SettingPane::Shortcuts);
    ASSERT_NE(pane, nullptr);
    QAccessible::setActive(true);
    struct Heard {
        QString name;
        QString description;
    };
    QList<Heard> buttons;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        const QObject* object = node->object();
        if (node->role() == QAccessible::Button && object && object->objectName() == QLatin1String("field")
            && qobject_cast<ShortcutRecorder*>(object->parent())) {
            buttons.append({ node->text(QAccessible::Name), node->text(QAccessible::Description) });
        }
        for (int i = 0; i < node->childCount(); ++i) {
            walk(node->child(i));
        }
    };
    walk(QAccessible::queryAccessibleInterface(settings().window()));
    QAccessible::setActive(false);

    QStringList names;
    for (const Heard& heard : std::as_const(buttons)) {
        names.append(heard.name);
    }
    EXPECT_EQ(names,
        (QStringList{ "Show Paste List", "Show Paste Stack", "Show Recent Histories", "Show main window",
            "Paste history 1", "Paste history 2", "Paste history 3", "Paste history 4", "Paste history 5",
            "Paste history 6" }));
    ASSERT_EQ(buttons.size(), 10);
    EXPECT_EQ(buttons.at(0).description, QStringLiteral("Record Shortcut"));
    EXPECT_EQ(
        buttons.at(1).description, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S).toString(QKeySequence::NativeText));
    auto* clear = pane->recorder(ShortcutName::ShowPasteStack)->findChild<QToolButton*>(QStringLiteral("clear"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(clear)->text(QAccessible::Name), QStringLiteral("Clear Shortcut"));
}

TEST_F(SettingsWindowTest, IgnoreListAddsPickedApplicationsOnceAndRemovesTheSelectedOnes)
{
    // The program itself is offered neither running (by its id, or its window's class and process) nor installed.
    workspace.setRunningApplications(
        { { QStringLiteral("org.example.Vault"), QStringLiteral("Vault"), {}, TestSupport::fakeProcessID(1) },
            { QLatin1String(AppPaths::applicationId), QStringLiteral("Quorvane"), {}, TestSupport::fakeProcessID(2) },
            { QStringLiteral("quorvane"), QStringLiteral("quorvane"), {}, QCoreApplication::applicationPid() } });
    DesktopEntry itself;
    itself.id = QLatin1String(AppPaths::applicationId);
    itself.name = QStringLiteral("Quorvane");
    workspace.addDesktopEntry(itself);
    DesktopEntry editor;
    editor.id = QStringLiteral("org.example.Editor");
    editor.name = QStringLiteral("Editor");
    DesktopEntry hidden = editor;
    hidden.id = QStringLiteral("org.example.Helper");
    hidden.noDisplay = true;
    workspace.addDesktopEntry(editor);
    workspace.addDesktopEntry(hidden);

    auto* pane = open<IgnoreSettings>(SettingPane::IgnoreApps);
    auto* remove = child<QToolButton>(pane, "remove");
    EXPECT_FALSE(remove->isEnabled());
    child<QToolButton>(pane, "add")->click();
    IgnoreAppPicker* picker = pane->appPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->choose(QStringLiteral("org.example.Helper")));
    EXPECT_FALSE(picker->choose(QLatin1String(AppPaths::applicationId)));
    EXPECT_FALSE(picker->choose(QStringLiteral("quorvane")));
    ASSERT_TRUE(picker->choose(QStringLiteral("org.example.Editor")));
    ASSERT_TRUE(picker->choose(QStringLiteral("org.example.Vault")));
    picker->accept();
    EXPECT_EQ(readData(QStringLiteral("ignore_apps.json")),
        QByteArray(R"([{"id":"org.example.Vault","name":"Vault"},{"id":"org.example.Editor","name":"Editor"}])"));

    // The same record again adds nothing; the same id under a new name is a new row.
    IgnoreSettings::addApps({ { QStringLiteral("org.example.Vault"), QStringLiteral("Vault") },
        { QStringLiteral("org.example.Vault"), QStringLiteral("Vault 2") },
        { QStringLiteral("org.example.Vault"), QStringLiteral("Vault 2") } });
    ASSERT_EQ(pane->list()->count(), 3);
    EXPECT_EQ(pane->list()->item(2)->text(), QStringLiteral("Vault 2"));

    pane->list()->item(0)->setSelected(true);
    pane->list()->item(2)->setSelected(true);
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(get(ignoreAppsFileKey),
        (QList<IgnoreApp>{ { QStringLiteral("org.example.Editor"), QStringLiteral("Editor") } }));
    EXPECT_FALSE(remove->isEnabled());
}

// Applications bring icons of every size, or none. In the picker every application's icon fills one box and every
// name starts at one place, in each desktop font and at every scale: looked at in the pixels the list paints.
TEST_F(SettingsWindowTest, ThePickersIconsAndNamesLineUpInEveryFontAtEveryScale)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // side 0 names an icon no theme has; -1 names none.
    const std::pair<const char*, int> applications[] = { { "a.Small", 16 }, { "b.Exact", 24 }, { "c.Large", 48 },
        { "d.Odd", 22 }, { "e.Unknown", 0 }, { "f.Iconless", -1 } };
    for (const auto& [id, side] : applications) {
        DesktopEntry entry;
        entry.id = QString::fromLatin1(id);
        entry.name = QStringLiteral("Hm ") + entry.id;
        if (side > 0) {
            entry.icon = folder.filePath(entry.id + QStringLiteral(".png"));
            QFile file(entry.icon);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ImageFixtures::pngBytes(side, side, Qt::red));
        } else if (side == 0) {
            entry.icon = QStringLiteral("quorvane-test-no-such-icon");
        }
        workspace.addDesktopEntry(entry);
    }
    const auto isRed = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; };
    for (const TestFonts::DesktopFont& font : TestFonts::desktopFonts()) {
        SCOPED_TRACE(TestFonts::nameOf(font));
        ASSERT_TRUE(TestFonts::isInstalled(font));
        const TestFonts::ApplicationFont applied(TestFonts::fontOf(font));
        IgnoreAppPicker picker(workspace);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        QListWidget& list = *picker.list();
        list.setCurrentItem(nullptr);
        const QImage painted = list.viewport()->grab().toImage();
        for (int row = 0; row < list.count(); ++row) {
            list.item(row)->setForeground(Qt::transparent);
        }
        const QImage iconsOnly = list.viewport()->grab().toImage();
        ASSERT_EQ(painted.size(), iconsOnly.size());
        const qreal ratio = painted.devicePixelRatio();

        struct Measured {
            QString name;
            int textLeft = -1;
            QRect ink; // what the row paints besides its name, in the row's own pixels
            QRect red; // the red of the icons drawn from the files
        };
        QList<Measured> rows;
        for (int row = 0; row < list.count(); ++row) {
            const QListWidgetItem* item = list.item(row);
            if (!(item->flags() & Qt::ItemIsSelectable)) {
                continue;
            }
            const QRect logical = list.visualItemRect(item);
            const QRect rect(QPoint(int(logical.left() * ratio), int(logical.top() * ratio)),
                QPoint(int((logical.right() + 1) * ratio) - 1, int((logical.bottom() + 1) * ratio) - 1));
            const QRgb background = iconsOnly.pixel(rect.right() - 1, rect.center().y());
            Measured measured;
            measured.name = item->text();
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    const QPoint inRow(x - rect.left(), y - rect.top());
                    if (painted.pixel(x, y) != iconsOnly.pixel(x, y)
                        && (measured.textLeft < 0 || inRow.x() < measured.textLeft)) {
                        measured.textLeft = inRow.x();
                    }
                    if (iconsOnly.pixel(x, y) != background) {
                        measured.ink |= QRect(inRow, QSize(1, 1));
                    }
                    if (isRed(iconsOnly.pixel(x, y))) {
                        measured.red |= QRect(inRow, QSize(1, 1));
                    }
                }
            }
            rows.append(measured);
        }
        ASSERT_EQ(rows.size(), 6);
        const Measured& exact = rows.at(1);
        ASSERT_FALSE(exact.red.isEmpty());
        for (const Measured& row : std::as_const(rows)) {
            EXPECT_EQ(row.textLeft, exact.textLeft) << row.name.toStdString();
            EXPECT_LT(row.ink.right(), row.textLeft) << row.name.toStdString();
            if (!row.red.isEmpty()) {
                EXPECT_EQ(row.red, exact.red) << row.name.toStdString();
            } else {
                // The generic icon stands in: within the same box.
                EXPECT_FALSE(row.ink.isEmpty()) << row.name.toStdString();
                EXPECT_TRUE(exact.red.contains(row.ink)) << row.name.toStdString();
            }
        }
        EXPECT_EQ(rows.at(0).red.size(), exact.red.size()) << "a small icon fills the box";
    }
}

// An application's id is whatever its window names (a class of the program's choosing, for one without a desktop
// entry); the tooltips that show it show it as written.
TEST_F(SettingsWindowTest, IgnoreListAndPickerShowApplicationIdsAsWritten)
{
    const QString ignored = LiteralTextChecks::markupTitle;
    const QString running = LiteralTextChecks::markupTitle + QStringLiteral(" <i>running</i>");
    set(ignoreAppsFileKey, { IgnoreApp{ ignored, QStringLiteral("Vault") } });
    workspace.setRunningApplications({ { running, QStringLiteral("Notes"), {}, TestSupport::fakeProcessID(1) } });
    auto* pane = open<IgnoreSettings>(SettingPane::IgnoreApps);
    ASSERT_EQ(pane->list()->count(), 1);
    child<QToolButton>(pane, "add")->click();
    ASSERT_NE(pane->appPicker(), nullptr);
    ASSERT_TRUE(pane->appPicker()->choose(running));
    const QList<QListWidgetItem*> chosen = pane->appPicker()->list()->selectedItems();
    ASSERT_EQ(chosen.size(), 1);

    EXPECT_EQ(LiteralTextChecks::shownAsAutoText(pane->list()->item(0)->toolTip()), ignored);
    EXPECT_EQ(LiteralTextChecks::shownAsAutoText(chosen.first()->toolTip()), running);
}

// A row is a record: a record the file names twice (written by hand) shows once and "−" removes every copy, so
// no row of it is left behind. An application no longer installed keeps its row with the generic application icon,
// whatever icon theme the desktop has.
TEST_F(SettingsWindowTest, AnIgnoredRecordIsOneRowWithAnIconAndGoesWhole)
{
    writeData(QStringLiteral("ignore_apps.json"),
        R"([{"id":"org.example.Gone","name":"Gone"},{"id":"org.example.Other","name":"Other"},)"
        R"({"id":"org.example.Gone","name":"Gone"},{"id":"org.example.Gone","name":"Gone Renamed"}])");
    auto* pane = open<IgnoreSettings>(SettingPane::IgnoreApps);
    QListWidget& list = *pane->list();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Gone"));
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("Gone Renamed"));

    const QImage icon = list.item(0)->icon().pixmap(QSize(24, 24)).toImage();
    int drawn = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            drawn += qAlpha(icon.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 24) << "an uninstalled application's row shows an icon";

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
    child<QToolButton>(pane, "remove")->click();
    EXPECT_EQ(get(ignoreAppsFileKey),
        (QList<IgnoreApp>{ { QStringLiteral("org.example.Other"), QStringLiteral("Other") },
            { QStringLiteral("org.example.Gone"), QStringLiteral("Gone Renamed") } }));
    EXPECT_EQ(list.count(), 2);
}

TEST_F(SettingsWindowTest, UnreadableIgnoreListIsShownButNotChangedUntilMended)
{
    const QByteArray broken = R"([{"id":"org.example.Vault","name":"Vault"},{"id":"org.example.Other"}])";
    writeData(QStringLiteral("ignore_apps.json"), broken);
    auto* pane = open<IgnoreSettings>(SettingPane::IgnoreApps);
    EXPECT_EQ(pane->list()->count(), 1);
    pane->list()->item(0)->setSelected(true);
    EXPECT_FALSE(child<QToolButton>(pane, "add")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(pane, "remove")->isEnabled());
    EXPECT_TRUE(pane->findChild<SettingsFileProblem*>()->isVisibleTo(pane));
    EXPECT_EQ(readData(QStringLiteral("ignore_apps.json")), broken);

    writeData(QStringLiteral("ignore_apps.json"), R"([{"id":"org.example.Vault","name":"Vault"}])");
    child<QPushButton>(pane, "tryAgain")->click();
    EXPECT_TRUE(child<QToolButton>(pane, "add")->isEnabled());
    EXPECT_FALSE(pane->findChild<SettingsFileProblem*>()->isVisibleTo(pane));
}

TEST_F(SettingsWindowTest, AboutPaneShowsTheVersionAndChecksOnlyWhenAsked)
{
    auto* pane = open<AboutSettings>(SettingPane::About);
    EXPECT_TRUE(child<QLabel>(pane, "version")->text().startsWith(QStringLiteral("Version: ")));
    EXPECT_EQ(updateChecks, 0);
    child<QPushButton>(pane, "checkForUpdates")->click();
    child<QPushButton>(pane, "checkForUpdates")->click();
    EXPECT_EQ(updateChecks, 2);

    // The switch is the update check's: read from it when the pane is made, written to it only when changed.
    EXPECT_FALSE(child<QCheckBox>(pane, "automaticallyCheckForUpdates")->isChecked());
    EXPECT_EQ(automaticUpdateSwitches, 0);
    child<QCheckBox>(pane, "automaticallyCheckForUpdates")->click();
    EXPECT_TRUE(automaticUpdateChecks);
    EXPECT_EQ(automaticUpdateSwitches, 1);
    set(selectedSettingPaneKey, SettingPane::General);
    auto* reopened = open<AboutSettings>(SettingPane::About);
    EXPECT_TRUE(child<QCheckBox>(reopened, "automaticallyCheckForUpdates")->isChecked());
    EXPECT_EQ(automaticUpdateSwitches, 1);
}
