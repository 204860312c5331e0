/*
 * Tests PhotoFile's reading of pictures for storage and its choice of extension for saving, using
 * pictures that Qt encodes in memory. The fixture writes each byte array under a given name in a
 * temporary directory and passes the path to readForStoring. The returned Picture is checked for
 * its stored bytes, decoded size, refusal message and corrupt flag. savingExtension keeps the
 * current extension when it already names the detected format, in any case or alias, and otherwise
 * switches to the format's lowercase name.
 */
#include "imaging/PhotoFile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Fills a solid colour and encodes it through a QBuffer, so no file is involved until the fixture
// writes the bytes out.
QByteArray encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x2a, 0x7f, 0xc9));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// One transparent pixel: Qt reads GIF but cannot write it.
const QByteArray kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
    "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
    "D\x01\x00;",
    43);

class PhotoFileTest : public ::testing::Test {
protected:
    // The QFile closes when it leaves scope, so the bytes are on disk before the returned path is
    // read; a failed open is reported but the path is still returned.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Each test gets its own directory, removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(PhotoFileTest, APictureIsStoredByteForByteUpToTheLimit) {
    const QByteArray jpeg = encoded(QSize(400, 300), "JPG");
    // Data after a picture's end is carried along: it pads a real picture to the limit.
    QByteArray atLimit = jpeg;
    // Zero padding makes the total exactly kMaxFileBytes, so a picture of N bytes gains
    // kMaxFileBytes minus N zeros and must still be accepted.
    atLimit.append(PhotoFile::kMaxFileBytes - jpeg.size(), '\0');
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        // More than the 4 megapixels earlier versions kept.
        {"large.jpg", encoded(QSize(3000, 2000), "JPG"), QSize(3000, 2000)},
        {"tall.png", encoded(QSize(1200, 4000), "PNG"), QSize(1200, 4000)},
        {"pixel.gif", kGif, QSize(1, 1)},
        {"scan.bmp", encoded(QSize(300, 200), "BMP"), QSize(300, 200)},
        {"at-limit.jpg", atLimit, QSize(400, 300)},
    };
    // Equal size and equal bytes together show that reading returns the file as it was, not a
    // re-encoding, while the size still comes from decoding.
    for (const auto& c : cases) {
        const PhotoFile::Picture p =
            PhotoFile::readForStoring(write(QLatin1String(c.name), c.bytes));
        EXPECT_EQ(p.refusal, QString()) << c.name;
        EXPECT_EQ(p.bytes.size(), c.bytes.size()) << c.name;
        // EXPECT_TRUE on == reports a failure without printing both arrays, which may be the full
        // limit in size.
        EXPECT_TRUE(p.bytes == c.bytes) << c.name;
        EXPECT_EQ(p.size, c.size) << c.name;
    }
}

TEST_F(PhotoFileTest, OneByteOverTheLimitIsRefusedNamingTheLimit) {
    QByteArray over = encoded(QSize(400, 300), "JPG");
    // The total is kMaxFileBytes plus one, the smallest size that must be refused.
    over.append(PhotoFile::kMaxFileBytes + 1 - over.size(), '\0');
    const PhotoFile::Picture p = PhotoFile::readForStoring(write(QStringLiteral("over.jpg"), over));
    EXPECT_TRUE(p.bytes.isEmpty());
    // Refusing for size is kept apart from refusing as corrupt, and no bytes are returned.
    EXPECT_FALSE(p.refusedAsCorrupt);
    EXPECT_TRUE(p.refusal.contains(QStringLiteral("over.jpg"))) << p.refusal.toStdString();
    EXPECT_TRUE(p.refusal.contains(QStringLiteral("larger than 20 MB"))) << p.refusal.toStdString();
}

// Covers half a PNG, a JPEG cut just before its first FF DA marker so its headers remain but its
// image data is gone, and plain text named as a JPEG.
TEST_F(PhotoFileTest, APictureThatDoesNotDecodeWholeIsRefused) {
    const QByteArray png = encoded(QSize(300, 200), "PNG");
    const QByteArray jpeg = encoded(QSize(300, 200), "JPG");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut.png", png.left(png.size() / 2)},
        {"cut.jpg", jpeg.left(jpeg.indexOf(QByteArray("\xff\xda", 2)))},
        {"text.jpg", QByteArray("Dive briefing at nine")},
    };
    for (const auto& c : cases) {
        const PhotoFile::Picture p =
            PhotoFile::readForStoring(write(QLatin1String(c.name), c.bytes));
        EXPECT_TRUE(p.refusedAsCorrupt) << c.name;
        EXPECT_TRUE(p.bytes.isEmpty()) << c.name;
    }
}

// The current extension is passed without a dot; an empty one takes the detected format's name.
TEST(PhotoFileSaving, TheExtensionFollowsWhatTheBytesAre) {
    const QByteArray png = encoded(QSize(20, 10), "PNG");
    const QByteArray jpeg = encoded(QSize(20, 10), "JPG");
    const QByteArray bmp = encoded(QSize(20, 10), "BMP");
    const struct {
        QByteArray bytes;
        const char* current;
        const char* saved;
    } cases[] = {
        {png, "gif", "png"},  // stored re-encoded under its GIF's name
        {png, "png", "png"},
        {png, "PNG", "PNG"},
        {png, "", "png"},
        {jpeg, "jpg", "jpg"},
        {jpeg, "JPEG", "JPEG"},
        {jpeg, "jfif", "jfif"},
        {jpeg, "png", "jpg"},
        {kGif, "jpg", "gif"},
        {kGif, "gif", "gif"},
        {bmp, "gif", "bmp"},
        {bmp, "dib", "dib"},
        // Bytes of no known format keep the name they came with.
        {QByteArray("not a picture"), "gif", "gif"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhotoFile::savingExtension(c.bytes, QLatin1String(c.current)),
                  QLatin1String(c.saved))
            << c.current << " -> " << c.saved;
    }
}

}  // namespace
