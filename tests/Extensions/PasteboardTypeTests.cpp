#include "Extensions/PasteboardType.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(PasteboardType, ListsImageTypesInPreferenceOrder)
{
    const QStringList expected = { QStringLiteral("public.png"), QStringLiteral("public.tiff"),
        QStringLiteral("com.apple.icns"), QStringLiteral("public.jpeg"), QStringLiteral("public.heic") };
    EXPECT_EQ(PasteboardType::imageTypes(), expected);
}

TEST(PasteboardType, HashSetsHoldOneIdentifierEach)
{
    EXPECT_EQ(PasteboardType::contentHashSkippedTypes(),
        QSet<QString>{ QStringLiteral("org.chromium.internal.source-rfh-token") });
    EXPECT_EQ(PasteboardType::contentHashFileIconTypes(), QSet<QString>{ QStringLiteral("com.apple.icns") });
}
