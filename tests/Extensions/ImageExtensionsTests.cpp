#include "Extensions/ImageExtensions.h"

#include "ImageFixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

QImage filledImage(int width, int height, QColor color = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class ImageFiles : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

} // namespace

TEST(ResizedImage, ScalesToExactlyTheGivenSize)
{
    const auto resized = resizedImage(filledImage(30, 10), 7, 9);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->size(), QSize(7, 9));
    EXPECT_FALSE(resizedImage(QImage(), 7, 9));
    EXPECT_FALSE(resizedImage(filledImage(30, 10), 0, 9));
    EXPECT_FALSE(resizedImage(filledImage(30, 10), 7, -1));
}

TEST(AspectFit, FitsTheLargestSameShapedImageIntoTheBox)
{
    struct Case {
        QSize image;
        QSize box;
        QSize expected;
    };
    const Case cases[] = {
        { { 400, 100 }, { 200, 200 }, { 200, 50 } },
        { { 50, 400 }, { 100, 100 }, { 13, 100 } },
        { { 300, 300 }, { 120, 80 }, { 80, 80 } },
        { { 1000, 1 }, { 10, 10 }, { 10, 1 } },
        { { 201, 100 }, { 200, 200 }, { 200, 100 } },
    };
    for (const auto& c : cases) {
        const auto fitted = aspectFit(filledImage(c.image.width(), c.image.height()), c.box.width(), c.box.height());
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->size(), c.expected) << c.image.width() << "x" << c.image.height();
    }
}

TEST(AspectFit, GivesTheSameImageWhenItAlreadyFits)
{
    const QImage image = filledImage(100, 200);
    for (const QSize box : { QSize(100, 200), QSize(500, 500) }) {
        const auto fitted = aspectFit(image, box.width(), box.height());
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->cacheKey(), image.cacheKey());
        EXPECT_EQ(fitted->constBits(), image.constBits());
    }
}

TEST(AspectFit, GivesNoneForAnEmptyImageOrAnEmptyBox)
{
    // QImage(0, 300) is null: the nearest a QImage comes to an image of width 0.
    EXPECT_FALSE(aspectFit(QImage(0, 300, QImage::Format_ARGB32), 200, 200));
    EXPECT_FALSE(aspectFit(QImage(), 200, 200));
    EXPECT_FALSE(aspectFit(filledImage(10, 10), 0, 5));
}

TEST(PngData, EncodesAnImageThatDecodesToTheSamePixels)
{
    QImage image = filledImage(5, 3, QColor(10, 20, 30, 40));
    image.setPixelColor(4, 2, QColor(200, 100, 0, 255));
    const auto png = pngData(image);
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith(QByteArray::fromHex("89504e470d0a1a0a")));
    const QImage decoded = QImage::fromData(*png, "png").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(decoded, image);
    EXPECT_FALSE(pngData(QImage()));
}

TEST_F(ImageFiles, PixelSizeComesFromTheHeaderAlone)
{
    const QByteArray png = encoded(filledImage(37, 21), "png");
    const QString whole = write(QStringLiteral("whole.png"), png);
    // Cut just after the first pixel-data chunk begins: the header is whole, the pixels are not there.
    const qsizetype pixelData = png.indexOf("IDAT");
    ASSERT_GT(pixelData, 0);
    const QString headerOnly = write(QStringLiteral("header.png"), png.left(pixelData + 6));
    ASSERT_TRUE(QImage(headerOnly).isNull());
    const QString jpeg = write(QStringLiteral("photo.jpg"), encoded(filledImage(40, 20), "jpg"));
    ASSERT_TRUE(QFile::link(whole, path(QStringLiteral("link.png"))));

    EXPECT_EQ(imagePixelSize(whole), QSize(37, 21));
    EXPECT_EQ(imagePixelSize(headerOnly), QSize(37, 21));
    EXPECT_EQ(imagePixelSize(jpeg), QSize(40, 20));
    EXPECT_EQ(imagePixelSize(path(QStringLiteral("link.png"))), QSize(37, 21));
}

TEST_F(ImageFiles, RefusesWhatIsNotARegularImageFile)
{
    const QString fifo = path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString text = write(QStringLiteral("notes.png"), "not an image at all");
    QDir().mkpath(path(QStringLiteral("folder.png")));

    // Nobody ever writes into the FIFO: opening it for reading would block for good.
    const QString paths[] = { fifo, text, path(QStringLiteral("folder.png")), path(QStringLiteral("missing.png")),
        QStringLiteral("/dev/null"), QString() };
    for (const QString& candidate : paths) {
        EXPECT_FALSE(imagePixelSize(candidate)) << qPrintable(candidate);
        EXPECT_FALSE(thumbnailImage(candidate, 64)) << qPrintable(candidate);
    }
}

TEST_F(ImageFiles, ThumbnailsAreScaledDownButNeverUp)
{
    const QString wide = write(QStringLiteral("wide.png"), encoded(filledImage(400, 100), "png"));
    const QString small = write(QStringLiteral("small.png"), encoded(filledImage(50, 20), "png"));
    struct Case {
        QString file;
        int maxPixelSize;
        QSize expected;
    };
    const Case cases[] = {
        { wide, 100, { 100, 25 } },
        { wide, 400, { 400, 100 } },
        { small, 100, { 50, 20 } },
        { small, 25, { 25, 10 } },
    };
    for (const auto& c : cases) {
        const auto thumbnail = thumbnailImage(c.file, c.maxPixelSize);
        ASSERT_TRUE(thumbnail) << c.maxPixelSize;
        EXPECT_EQ(thumbnail->size(), c.expected) << c.maxPixelSize;
    }
    EXPECT_FALSE(thumbnailImage(wide, 0));
}

TEST_F(ImageFiles, ThumbnailsAreTurnedUprightByTheOrientationTag)
{
    // Orientation 6: the stored pixels must be turned a quarter clockwise to be shown upright.
    const QString rotated
        = write(QStringLiteral("rotated.jpg"), ImageFixtures::jpegWithOrientation(filledImage(40, 20), 6));
    const QString upright
        = write(QStringLiteral("upright.jpg"), ImageFixtures::jpegWithOrientation(filledImage(40, 20), 1));

    EXPECT_EQ(thumbnailImage(rotated, 100)->size(), QSize(20, 40));
    EXPECT_EQ(thumbnailImage(rotated, 10)->size(), QSize(5, 10));
    EXPECT_EQ(thumbnailImage(upright, 10)->size(), QSize(10, 5));
    // The pixel size stays that of the stored pixels.
    EXPECT_EQ(imagePixelSize(rotated), QSize(40, 20));
}

TEST(ImageExtensions, ThumbnailsOfBytesAreUprightAndFitABoxOfAnyShape)
{
    // Stored 40 x 20, shown 20 x 40: a box 100 wide and 10 tall fits the upright image, not the stored one.
    const QByteArray rotated = ImageFixtures::jpegWithOrientation(filledImage(40, 20), 6);
    const struct {
        QByteArray bytes;
        QSize box;
        QSize expected;
    } cases[] = {
        { rotated, { 100, 10 }, { 5, 10 } },
        { rotated, { 10, 100 }, { 10, 20 } },
        { rotated, { 100, 100 }, { 20, 40 } },
        { encoded(filledImage(400, 100), "png"), { 1200, 40 }, { 160, 40 } },
        { encoded(filledImage(50, 20), "png"), { 1200, 40 }, { 50, 20 } },
    };
    for (const auto& c : cases) {
        const auto thumbnail = thumbnailImage(c.bytes, c.box);
        ASSERT_TRUE(thumbnail) << c.box.width() << "x" << c.box.height();
        EXPECT_EQ(thumbnail->size(), c.expected) << c.box.width() << "x" << c.box.height();
    }
    EXPECT_FALSE(thumbnailImage(QByteArray("no image"), QSize(10, 10)));
    EXPECT_FALSE(thumbnailImage(rotated, QSize(0, 10)));
}

namespace {

// A PNG written sample by sample, so that every colour type and bit depth the format has can be read back:
// Qt's own writer makes only a few of them.
struct PngSpec {
    const char* name;
    quint8 colourType; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    quint8 bitDepth;
};

void appendBigEndian(QByteArray& bytes, quint32 value, int size = 4)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
        bytes.append(char((value >> shift) & 0xff));
    }
}

quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png.append(typed);
    appendBigEndian(png, crc32Of(typed));
}

// Packs samples of `bitDepth` bits (1 to 16) into the bytes of one row, most significant first.
class RowWriter {
public:
    explicit RowWriter(int bitDepth)
        : m_depth(bitDepth)
    {
    }
    void add(quint32 sample)
    {
        if (m_depth >= 8) {
            appendBigEndian(m_bytes, sample, m_depth / 8);
            return;
        }
        m_pending = (m_pending << m_depth) | sample;
        m_bits += m_depth;
        if (m_bits == 8) {
            m_bytes.append(char(m_pending));
            m_pending = 0;
            m_bits = 0;
        }
    }
    QByteArray finish()
    {
        if (m_bits > 0) {
            m_bytes.append(char(m_pending << (8 - m_bits)));
        }
        return m_bytes;
    }

private:
    int m_depth;
    QByteArray m_bytes;
    quint32 m_pending = 0;
    int m_bits = 0;
};

// `width` x `height` pixels, the left half `left` and the right half `right`, in the colour type and depth of
// `spec`. Greys are written from the colours' red; palettes hold other colours around the two used.
QByteArray twoColourPng(const PngSpec& spec, int width, int height, QColor left, QColor right)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(spec.bitDepth)).append(char(spec.colourType)).append(char(0)).append(char(0)).append(char(0));
    appendChunk(png, "IHDR", header);
    const int entries = spec.colourType == 3 ? 1 << spec.bitDepth : 0;
    const int leftIndex = entries / 4;
    const int rightIndex = entries - 1;
    if (entries > 0) {
        QByteArray palette;
        for (int i = 0; i < entries; ++i) {
            const QColor colour = i == leftIndex ? left : i == rightIndex ? right : QColor(0, (i * 37) % 256, 128);
            palette.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
        }
        appendChunk(png, "PLTE", palette);
    }
    const quint32 maximum = (1u << spec.bitDepth) - 1;
    const auto scaled = [maximum](int channel) { return quint32(std::lround(channel / 255.0 * maximum)); };
    QByteArray pixels;
    for (int y = 0; y < height; ++y) {
        pixels.append(char(0)); // no filter
        RowWriter row(spec.bitDepth);
        for (int x = 0; x < width; ++x) {
            const bool isLeft = x < width / 2;
            const QColor colour = isLeft ? left : right;
            switch (spec.colourType) {
            case 3:
                row.add(quint32(isLeft ? leftIndex : rightIndex));
                break;
            case 0:
            case 4:
                row.add(scaled(colour.red()));
                if (spec.colourType == 4) {
                    row.add(scaled(colour.alpha()));
                }
                break;
            default:
                row.add(scaled(colour.red()));
                row.add(scaled(colour.green()));
                row.add(scaled(colour.blue()));
                if (spec.colourType == 6) {
                    row.add(scaled(colour.alpha()));
                }
                break;
            }
        }
        pixels.append(row.finish());
    }
    appendChunk(png, "IDAT", qCompress(pixels).mid(4)); // qCompress puts the length before the zlib stream
    appendChunk(png, "IEND", {});
    return png;
}

bool isClose(const QColor& shown, const QColor& expected)
{
    constexpr int tolerance = 6;
    return std::abs(shown.red() - expected.red()) <= tolerance
        && std::abs(shown.green() - expected.green()) <= tolerance
        && std::abs(shown.blue() - expected.blue()) <= tolerance
        && std::abs(shown.alpha() - expected.alpha()) <= tolerance;
}

} // namespace

// A thumbnail shows the image's own colours whatever way its PNG stores them: a 1-bit palette image scaled as
// black and white bits would come out as noise.
TEST(ImageExtensions, ThumbnailsKeepTheColoursOfEveryKindOfPng)
{
    const QColor orange(230, 120, 20);
    const QColor teal(20, 140, 160);
    const QColor darkGrey(51, 51, 51);
    const QColor lightGrey(204, 204, 204);
    const struct {
        PngSpec spec;
        QColor left;
        QColor right;
    } cases[] = {
        { { "1-bit palette", 3, 1 }, orange, teal },
        { { "2-bit palette", 3, 2 }, orange, teal },
        { { "4-bit palette", 3, 4 }, orange, teal },
        { { "8-bit palette", 3, 8 }, orange, teal },
        { { "1-bit grey", 0, 1 }, Qt::black, Qt::white },
        { { "2-bit grey", 0, 2 }, QColor(85, 85, 85), QColor(170, 170, 170) },
        { { "8-bit grey", 0, 8 }, darkGrey, lightGrey },
        { { "16-bit grey", 0, 16 }, darkGrey, lightGrey },
        { { "grey and alpha", 4, 8 }, darkGrey, QColor(204, 204, 204, 128) },
        { { "16-bit grey and alpha", 4, 16 }, darkGrey, QColor(204, 204, 204, 128) },
        { { "RGB", 2, 8 }, orange, teal },
        { { "16-bit RGB", 2, 16 }, orange, teal },
        { { "RGBA", 6, 8 }, orange, QColor(20, 140, 160, 128) },
        { { "16-bit RGBA", 6, 16 }, orange, QColor(20, 140, 160, 128) },
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec.name);
        // Shrunk by a factor that is no whole number, as a thumbnail usually is.
        const QByteArray png = twoColourPng(c.spec, 150, 60, c.left, c.right);
        const QString path = folder.filePath(QStringLiteral("image.png"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(png);
        file.close();
        ASSERT_EQ(imageDataPixelSize(png), QSize(150, 60));
        for (const std::optional<QImage>& thumbnail :
            { thumbnailImage(png, QSize(40, 40)), thumbnailImage(path, 40) }) {
            ASSERT_TRUE(thumbnail);
            ASSERT_EQ(thumbnail->size(), QSize(40, 16));
            // Away from the middle, where the halves blend.
            for (int y = 0; y < thumbnail->height(); ++y) {
                for (int x = 0; x < thumbnail->width(); ++x) {
                    if (std::abs(x * 2 + 1 - thumbnail->width()) < 6) {
                        continue;
                    }
                    const QColor expected = x < thumbnail->width() / 2 ? c.left : c.right;
                    const QColor shown = thumbnail->pixelColor(x, y);
                    ASSERT_TRUE(isClose(shown, expected))
                        << "at " << x << "," << y << ": " << shown.name(QColor::HexArgb).toStdString() << " for "
                        << expected.name(QColor::HexArgb).toStdString();
                }
            }
        }
    }
}

namespace {

// Bounds of the pixels that differ from the base image, in pixels.
QRect changedArea(const QImage& base, const QImage& result)
{
    const QImage a = base.convertToFormat(QImage::Format_ARGB32);
    const QImage b = result.convertToFormat(QImage::Format_ARGB32);
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

} // namespace

TEST(OverlayingSymbol, DrawsTheSymbolCentredAndTwoPixelsLow)
{
    for (const qreal ratio : { 1.0, 2.0 }) {
        QImage base(qRound(40 * ratio), qRound(40 * ratio), QImage::Format_ARGB32_Premultiplied);
        base.setDevicePixelRatio(ratio);
        base.fill(Qt::transparent);
        const auto result = overlayingSymbol(base, QStringLiteral("star.circle.fill"), { 14, { Qt::white, Qt::gray } });
        ASSERT_EQ(result.size(), base.size());
        EXPECT_EQ(result.devicePixelRatio(), ratio);
        const QRect area = changedArea(base, result);
        const int left = area.left();
        const int right = base.width() - 1 - area.right();
        const int top = area.top();
        const int bottom = base.height() - 1 - area.bottom();
        EXPECT_NEAR(left, right, 1) << ratio;
        EXPECT_NEAR(top - bottom, qRound(4 * ratio), 1) << ratio;
        EXPECT_NEAR(area.height(), 14 * ratio, 2) << ratio;
    }
}

TEST(OverlayingSymbol, DrawsInThePaletteColoursOverTheBase)
{
    const QImage base = filledImage(32, 32, Qt::darkGray);
    const QImage star = overlayingSymbol(base, QStringLiteral("star.fill"), { 13, { Qt::red } });
    EXPECT_EQ(star.pixelColor(0, 0), QColor(Qt::darkGray));
    EXPECT_EQ(star.pixelColor(16, 18), QColor(Qt::red));

    const QImage badge = overlayingSymbol(base, QStringLiteral("star.circle.fill"), { 14, { Qt::white, Qt::blue } });
    EXPECT_EQ(badge.pixelColor(16, 18), QColor(Qt::white));
    EXPECT_EQ(badge.pixelColor(16, 18 + 5), QColor(Qt::blue));

    const QImage palette = overlayingSymbol(base, QStringLiteral("paintpalette.fill"), { 13, {} });
    EXPECT_FALSE(changedArea(base, palette).isEmpty());
}

TEST(OverlayingSymbol, GivesTheBaseUnchangedWhenThereIsNoSymbol)
{
    const QImage base = filledImage(32, 32);
    const std::pair<QString, SymbolConfiguration> cases[] = {
        { QStringLiteral("no.such.symbol"), { 13, {} } },
        { QStringLiteral("customMissingAsset"), { 13, {} } },
        { QStringLiteral("star.fill"), { 0, { Qt::red } } },
        { QStringLiteral("star.fill"), { -3, { Qt::red } } },
    };
    for (const auto& [name, configuration] : cases) {
        EXPECT_EQ(overlayingSymbol(base, name, configuration).cacheKey(), base.cacheKey()) << qPrintable(name);
    }
    EXPECT_TRUE(overlayingSymbol(QImage(), QStringLiteral("star.fill"), { 13, {} }).isNull());
}
