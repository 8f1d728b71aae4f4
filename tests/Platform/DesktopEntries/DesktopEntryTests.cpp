/*
 * Tests the desktop-entry parser. parse turns literal text into an optional entry, taking keys
 * only from the main group and undoing escapes. localizedName, execArguments and execProgram are
 * then checked against entries built by hand, so no file is read.
 */
#include "Platform/DesktopEntries/DesktopEntry.h"

#include <gtest/gtest.h>

TEST(DesktopEntry, ReadsTheMainGroupOnly)
{
    // The action group after the main one repeats Name and Exec and sets Hidden. The expectations
    // show that none of these override the main group, and the spaces around Icon's '=' are
    // dropped.
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(R"(# written by hand
[Desktop Entry]
Type=Application
Name=Text\sEditor
Name[de]=Texteditor
Name[de_AT]=Texteditor (AT)
Icon = org.example.Editor
Exec=editor --new-window %U
StartupWMClass=ExampleEditor
MimeType=text/plain;text/x-weird\;name;;
NoDisplay=true
Keywords=ignored;

[Desktop Action new]
Name=New Window
Exec=editor --other
Hidden=true
)");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, u"Application"_qs);
    EXPECT_EQ(entry->name, u"Text Editor"_qs);
    EXPECT_EQ(entry->icon, u"org.example.Editor"_qs);
    EXPECT_EQ(entry->exec, u"editor --new-window %U"_qs);
    EXPECT_EQ(entry->startupWMClass, u"ExampleEditor"_qs);
    // \; keeps a semicolon inside an item, and the empty item between the trailing ;; is dropped,
    // leaving two types.
    EXPECT_EQ(entry->mimeTypes, (QStringList{ u"text/plain"_qs, u"text/x-weird;name"_qs }));
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden);

    EXPECT_EQ(entry->localizedName(QLocale(u"de_AT"_qs)), u"Texteditor (AT)"_qs);
    // de_CH has no exact key, so the language-only Name[de] is expected. fr_FR has neither and
    // falls back to the plain Name.
    EXPECT_EQ(entry->localizedName(QLocale(u"de_CH"_qs)), u"Texteditor"_qs);
    EXPECT_EQ(entry->localizedName(QLocale(u"fr_FR"_qs)), u"Text Editor"_qs);
}

TEST(DesktopEntry, RejectsFilesWithoutTheMainGroup)
{
    EXPECT_FALSE(DesktopEntry::parse("Name=Orphan\n"));
    EXPECT_FALSE(DesktopEntry::parse("[Desktop Action x]\nName=Orphan\n"));
    EXPECT_FALSE(DesktopEntry::parse(""));
}

TEST(DesktopEntry, SplitsExecByTheQuotingRules)
{
    struct Case {
        const char* exec;
        QStringList arguments;
        const char* program;
    };
    // In the env case the expected program is the first argument after the assignments,
    // /usr/bin/app, not env. An empty exec gives no arguments and an empty program.
    const Case cases[] = {
        { "gedit %U", { u"gedit"_qs, u"%U"_qs }, "gedit" },
        { R"("/opt/My App/run" --flag  "a \"quoted\" \\ \$x" %f)",
            { u"/opt/My App/run"_qs, u"--flag"_qs, u"a \"quoted\" \\ $x"_qs, u"%f"_qs }, "/opt/My App/run" },
        { "env GTK_THEME=Adwaita LANG=C /usr/bin/app --x",
            { u"env"_qs, u"GTK_THEME=Adwaita"_qs, u"LANG=C"_qs, u"/usr/bin/app"_qs, u"--x"_qs }, "/usr/bin/app" },
        { "", {}, "" },
    };
    for (const Case& c : cases) {
        DesktopEntry entry;
        entry.exec = QString::fromUtf8(c.exec);
        EXPECT_EQ(entry.execArguments(), c.arguments) << c.exec;
        EXPECT_EQ(entry.execProgram(), QString::fromUtf8(c.program)) << c.exec;
    }
}
