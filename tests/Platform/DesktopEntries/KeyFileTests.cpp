/*
 * Tests KeyFile on two levels. The static helpers unescaped and listItems turn one written value
 * into a string or a list. parse turns whole text into named groups of key-value pairs, which
 * group and hasGroup read back, and read returns nothing for a path that cannot be opened.
 */
#include "Platform/DesktopEntries/KeyFile.h"

#include <gtest/gtest.h>

TEST(KeyFile, ValuesAndListsUndoTheirEscapes)
{
    struct Case {
        const char* written;
        const char* value;
        QStringList items;
    };
    // Each written value is checked both ways. unescaped keeps \; and unknown escapes such as \q
    // or a trailing backslash as written. listItems also splits on unescaped semicolons and drops
    // empty items, so "a;;b;" gives only a and b.
    const Case cases[] = {
        { R"(a\sb\tc)", "a b\tc", { u"a b\tc"_qs } },
        { R"(back\\slash)", R"(back\slash)", { uR"(back\slash)"_qs } },
        // A semicolon is a separator only in lists; outside them its escape stays as written.
        { R"(x\;y;z)", R"(x\;y;z)", { u"x;y"_qs, u"z"_qs } },
        // An escaped backslash does not escape the separator after it.
        { R"(a\\;b)", R"(a\;b)", { uR"(a\)"_qs, u"b"_qs } },
        { "a;;b;", "a;;b;", { u"a"_qs, u"b"_qs } },
        { R"(unknown\q end\)", R"(unknown\q end\)", { uR"(unknown\q end\)"_qs } },
        { "", "", {} },
    };
    for (const Case& c : cases) {
        const QString written = QString::fromUtf8(c.written);
        EXPECT_EQ(KeyFile::unescaped(written), QString::fromUtf8(c.value)) << c.written;
        EXPECT_EQ(KeyFile::listItems(written), c.items) << c.written;
    }
}

TEST(KeyFile, GroupsKeepTheFirstOfRepeatedKeys)
{
    // The text mixes CRLF and LF endings and repeats a group and a key. The expectations show that
    // keys and values are trimmed, that lines without '=' or with an empty key are skipped, that
    // the second [Default Applications] merges into the first, and that the first text/plain wins.
    const KeyFile file = KeyFile::parse("# comment\r\n"
                                        "[Default Applications]\r\n"
                                        " text/plain = first.desktop \r\n"
                                        "text/plain=second.desktop\r\n"
                                        "not a key line\n"
                                        "=no key\n"
                                        "[Empty]\n"
                                        "[Added Associations]\n"
                                        "image/png=viewer.desktop;\n"
                                        "[Default Applications]\n"
                                        "text/html=browser.desktop\n");

    EXPECT_EQ(file.group(u"Default Applications"_qs),
        (QHash<QString, QString>{
            { u"text/plain"_qs, u"first.desktop"_qs }, { u"text/html"_qs, u"browser.desktop"_qs } }));
    // group returns values whole, so the list's trailing semicolon stays.
    EXPECT_EQ(file.group(u"Added Associations"_qs).value(u"image/png"_qs), u"viewer.desktop;"_qs);
    EXPECT_TRUE(file.hasGroup(u"Empty"_qs));
    EXPECT_TRUE(file.group(u"Empty"_qs).isEmpty());
    EXPECT_FALSE(file.hasGroup(u"Missing"_qs));
    EXPECT_FALSE(KeyFile::read(u"/nonexistent/mimeapps.list"_qs));
}
