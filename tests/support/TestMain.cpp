// Shared main of every test executable: a private temporary home, then a QApplication with the
// process-wide thread pool and shared-value store, as the program's main installs them, and one
// font chosen here rather than the machine's default (which fontconfig picks from whatever is installed).
#include "Core/BackgroundPool.h"
#include "Core/ProcessInstance.h"
#include "Core/Translations.h"
#include "SharedValues/SharedValueStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Each test starts with no modifier taken as held, whatever keys the test before it typed.
class ModifiersLetGo : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { TestSupport::letGoOfModifiers(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quorvane-test-XXXXXX"));
    if (!home.isValid()) {
        return 2;
    }
    const QByteArray root = home.path().toUtf8();
    const std::pair<const char*, const char*> folders[]
        = { { "XDG_DATA_HOME", "/data" }, { "XDG_CONFIG_HOME", "/config" }, { "XDG_CACHE_HOME", "/cache" },
              { "XDG_RUNTIME_DIR", "/runtime" }, { "HOME", "/home" } };
    for (const auto& [name, suffix] : folders) {
        const QByteArray path = root + suffix;
        QDir().mkpath(QString::fromUtf8(path));
        QFile::setPermissions(QString::fromUtf8(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, path);
    }
    if (qEnvironmentVariableIsEmpty("QUORVANE_TEST_X11")) {
        // One screen as large as the X11 tests' Xvfb screen, whatever the platform would choose.
        const QString screens = home.filePath(QStringLiteral("screens.json"));
        QFile file(screens);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1280, "height": 1024}]})") < 0) {
            return 2;
        }
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toUtf8());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // Every widget, delegate and document reads the application font; tests that are about fonts set theirs.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    if (QFontInfo(font).family() != font.family()) {
        std::fprintf(stderr, "The tests' font DejaVu Sans is not installed (scripts/install-deps.sh installs it)\n");
        return 2;
    }
    QApplication::setFont(font);
    installTranslations();
    BackgroundPool backgroundPool;
    const ProcessInstance<BackgroundPool> backgroundPoolInstance(backgroundPool);
    SharedValueStore sharedValues;
    const ProcessInstance<SharedValueStore> sharedValuesInstance(sharedValues);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModifiersLetGo);
    const int status = RUN_ALL_TESTS();
    // As the program's main does at quit: no task still reads the shared values as they go.
    backgroundPool.waitForDone();
    return status;
}
