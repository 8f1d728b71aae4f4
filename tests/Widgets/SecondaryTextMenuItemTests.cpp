#include "Widgets/SecondaryTextMenuItem.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QTest>

namespace {

class SecondaryTextMenuItemTest : public ::testing::Test {
protected:
    SecondaryTextMenuItemTest()
    {
        for (const char* name : { "Editor", "Viewer" }) {
            auto* item = new SecondaryTextMenuItem(QIcon(), QLatin1String(name), QStringLiteral(" (2.0)"), &menu);
            menu.addAction(item);
            QObject::connect(item, &QAction::triggered, [this, name] { triggered.append(QLatin1String(name)); });
            items.append(item);
        }
    }

    bool open()
    {
        menu.popup(QPoint(40, 40));
        return QTest::qWaitForWindowActive(&menu);
    }

    QMenu menu;
    QList<SecondaryTextMenuItem*> items;
    QStringList triggered;
};

// Counts the pixels of the image close to a colour, in the columns from `from` to `to`.
int pixelsNear(const QImage& image, const QColor& color, int from, int to)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = from; x < to; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                    + std::abs(pixel.blue() - color.blue())
                < 40) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

TEST_F(SecondaryTextMenuItemTest, TheMenuHighlightsAndTriggersItLikeAPlainItem)
{
    EXPECT_EQ(items[1]->text(), QStringLiteral("Viewer (2.0)"));
    ASSERT_TRUE(open());
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Down);
    EXPECT_EQ(menu.activeAction(), items[1]);
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(triggered, QStringList{ QStringLiteral("Viewer") });

    ASSERT_TRUE(open());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(items[0]).center());
    EXPECT_EQ(triggered, (QStringList{ QStringLiteral("Viewer"), QStringLiteral("Editor") }));
}

TEST_F(SecondaryTextMenuItemTest, TheSecondaryPartIsDrawnInTheSecondaryTextColour)
{
    QPalette palette = menu.palette();
    palette.setColor(QPalette::Text, Qt::blue);
    palette.setColor(QPalette::PlaceholderText, Qt::red);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    menu.setPalette(palette);
    QFont font = menu.font();
    font.setPixelSize(28);
    menu.setFont(font);
    ASSERT_TRUE(open());
    menu.setActiveAction(nullptr);

    const QRect row = menu.actionGeometry(items[0]);
    const QImage image = menu.grab(row).toImage();
    const int nameEnd = QFontMetrics(font).horizontalAdvance(QStringLiteral("Editor"));
    // The name is drawn before the version; each part in its own colour.
    const int split = row.width() - QFontMetrics(font).horizontalAdvance(QStringLiteral(" (2.0)")) - nameEnd / 2;
    EXPECT_GT(pixelsNear(image, Qt::blue, 0, split), 20);
    EXPECT_EQ(pixelsNear(image, Qt::red, 0, split), 0);
    EXPECT_GT(pixelsNear(image, Qt::red, 0, image.width()), 20);
    EXPECT_EQ(SecondaryTextMenuItem::secondaryColor(palette, false), QColor(Qt::red));
}
