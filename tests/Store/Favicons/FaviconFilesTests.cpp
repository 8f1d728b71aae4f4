#include "Store/Favicons/FaviconFiles.h"
#include "Store/UUIDText.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

TEST(FaviconFiles, SavesReadsAndDeletesOnlyUuidNamedFiles)
{
    QTemporaryDir root;
    const FaviconFiles favicons(root.path() + QStringLiteral("/Favicons"));
    const QString name = UUIDText::uppercase(QUuid::createUuid());
    EXPECT_FALSE(favicons.faviconData(name));
    ASSERT_TRUE(favicons.saveFavicon("icon", name));
    EXPECT_EQ(favicons.faviconData(name), QByteArray("icon"));
    const auto permissions = QFileInfo(favicons.directory() + QLatin1Char('/') + name).permissions();
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    EXPECT_FALSE(favicons.saveFavicon("x", QStringLiteral("../escape")));
    EXPECT_FALSE(favicons.faviconData(QStringLiteral("../escape")));
    favicons.deleteFavicons({ QStringLiteral(".."), UUIDText::uppercase(QUuid::createUuid()), name });
    EXPECT_FALSE(favicons.faviconData(name));
    EXPECT_TRUE(QFileInfo::exists(favicons.directory()));
}
