#include "PasteboardTestData.h"
#include "Platform/Pasteboard/X11Pasteboard.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

// Without an X display the pasteboard is the clipboard of this process.
TEST(X11Pasteboard, WithoutADisplayKeepsContentWithinTheProcess)
{
    X11Pasteboard pasteboard;
    const QList<PasteboardItemData> written{
        item({ { "public.utf8-plain-text", "#ff0000" },
            { "com.apple.cocoa.pasteboard.color", QByteArray("\xff\xff\x00\x00\x00\x00\xff\xff", 8) },
            { "org.nspasteboard.TransientType", "" } }),
    };

    ASSERT_TRUE(pasteboard.writeItems(written));
    EXPECT_EQ(pasteboard.changeCount(), 1);
    EXPECT_EQ(pasteboard.items(), written);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->colorData().value<QColor>(), QColor(255, 0, 0));

    QGuiApplication::clipboard()->setText(u"copied elsewhere in this process"_qs);
    EXPECT_EQ(pasteboard.changeCount(), 2);
    EXPECT_EQ(pasteboard.items(),
        QList<PasteboardItemData>{ item({ { "public.utf8-plain-text", "copied elsewhere in this process" } }) });

    pasteboard.clearContents();
    EXPECT_EQ(pasteboard.changeCount(), 3);
    EXPECT_TRUE(pasteboard.items().isEmpty());
    EXPECT_FALSE(pasteboard.writeItems({}));
}
