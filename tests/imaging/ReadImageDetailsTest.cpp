#include "imaging/ReadImageDetails.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

static_assert(ReadImageDetails::NotRecognised == 0);
static_assert(ReadImageDetails::Gif == 1);
static_assert(ReadImageDetails::Jpeg == 2);
static_assert(ReadImageDetails::Png == 3);
static_assert(ReadImageDetails::Bmp == 4);

namespace {

// Builds picture headers byte by byte.
class Bytes {
public:
    Bytes& raw(std::initializer_list<int> values) {
        for (const int v : values) {
            data_.append(static_cast<char>(v));
        }
        return *this;
    }
    Bytes& text(const char* s) {
        data_.append(s);
        return *this;
    }
    Bytes& fill(qsizetype count, int value = 0) {
        data_.append(count, static_cast<char>(value));
        return *this;
    }
    Bytes& padTo(qsizetype size) { return fill(size - data_.size()); }
    Bytes& le16(quint32 v) { return raw({int(v & 0xFF), int((v >> 8) & 0xFF)}); }
    Bytes& be16(quint32 v) { return raw({int((v >> 8) & 0xFF), int(v & 0xFF)}); }
    Bytes& le32(quint32 v) { return le16(v & 0xFFFF).le16(v >> 16); }
    Bytes& be32(quint32 v) { return be16(v >> 16).be16(v & 0xFFFF); }
    Bytes& append(const QByteArray& more) {
        data_.append(more);
        return *this;
    }

    // A JPEG segment: marker, a length that counts itself, then the payload.
    Bytes& jpegSegment(int marker, const QByteArray& payload) {
        return raw({0xFF, marker}).be16(quint32(payload.size() + 2)).append(payload);
    }
    // A start-of-frame segment: precision 8, height, width, then one entry per component.
    Bytes& jpegFrame(quint32 height, quint32 width, int components, int marker = 0xC0) {
        raw({0xFF, marker}).be16(quint32(8 + 3 * components)).raw({8}).be16(height).be16(width);
        raw({components});
        for (int c = 1; c <= components; ++c) {
            raw({c, 0x11, 0});
        }
        return *this;
    }

    qsizetype size() const { return data_.size(); }
    operator QByteArray() const { return data_; }

private:
    QByteArray data_;
};

QByteArray gif(quint32 width, quint32 height, int packed) {
    return Bytes().text("GIF89a").le16(width).le16(height).raw({packed, 0, 0});
}

QByteArray png(quint32 width, quint32 height, int bitDepth, int colourType) {
    return Bytes()
        .raw({137, 80, 78, 71, 13, 10, 26, 10})
        .be32(13)
        .text("IHDR")
        .be32(width)
        .be32(height)
        .raw({bitDepth, colourType, 0, 0, 0})
        .be32(0);
}

QByteArray bmp(quint32 width, quint32 height, int bitsPerPixel) {
    return Bytes()
        .text("BM")
        .le32(54)
        .le32(0)
        .le32(54)
        .le32(40)
        .le32(width)
        .le32(height)
        .le16(1)
        .le16(quint32(bitsPerPixel))
        .padTo(54);
}

// A JFIF application segment: 16 bytes including its length.
QByteArray jfifApp0() {
    return Bytes().jpegSegment(0xE0,
                               Bytes().text("JFIF").raw({0, 1, 1, 0}).be16(1).be16(1).raw({0, 0}));
}

// Start of image, a JFIF segment, then a frame header.
QByteArray jpeg(quint32 height, quint32 width, int components) {
    return Bytes().raw({0xFF, 0xD8}).append(jfifApp0()).jpegFrame(height, width, components);
}

// Start of image, then a comment segment long enough that the next marker starts at `framePos`,
// where a 480 x 640 frame header follows. The scan gets there in one jump.
QByteArray jpegJumpingTo(qsizetype framePos) {
    const qsizetype commentLength = framePos - 4;
    return Bytes()
        .raw({0xFF, 0xD8})
        .jpegSegment(0xFE, QByteArray(commentLength - 2, 'c'))
        .jpegFrame(480, 640, 3);
}

// Start of image, fill, then zeros up to a 480 x 640 frame header at `framePos`. The scan gets
// there byte by byte (FF 00 reads as a segment of length 0).
QByteArray jpegWalkingTo(qsizetype framePos) {
    return Bytes().raw({0xFF, 0xD8, 0xFF, 0xFF}).padTo(framePos).jpegFrame(480, 640, 3);
}

struct Expected {
    qint32 type;
    qint32 width;
    qint32 height;
    int depth;
};

struct HeaderCase {
    std::string name;
    QByteArray bytes;
    Expected expected;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name << " (" << c.bytes.size() << " bytes)";
}

enum class Source { Memory, File };

void PrintTo(Source source, std::ostream* os) {
    *os << (source == Source::Memory ? "from bytes" : "from a file");
}

constexpr qint32 kNone = ReadImageDetails::NotRecognised;
constexpr qint32 kGif = ReadImageDetails::Gif;
constexpr qint32 kJpeg = ReadImageDetails::Jpeg;
constexpr qint32 kPng = ReadImageDetails::Png;
constexpr qint32 kBmp = ReadImageDetails::Bmp;
constexpr Expected kNothing{kNone, 0, 0, 0};

std::vector<HeaderCase> gifCases() {
    return {
        {"Packed F7", gif(640, 480, 0xF7), {kGif, 640, 480, 8}},
        {"Packed 80", gif(640, 480, 0x80), {kGif, 640, 480, 1}},
        {"Packed 91", gif(640, 480, 0x91), {kGif, 640, 480, 2}},
        // Only the low three bits count.
        {"Packed 0F", gif(640, 480, 0x0F), {kGif, 640, 480, 8}},
        {"Packed F8", gif(640, 480, 0xF8), {kGif, 640, 480, 1}},
        {"Largest", gif(65535, 65535, 0x07), {kGif, 65535, 65535, 8}},
        {"Tiny", gif(1, 2, 0x00), {kGif, 1, 2, 1}},
    };
}

std::vector<HeaderCase> pngCases() {
    return {
        {"Grey 8", png(300, 200, 8, 0), {kPng, 300, 200, 8}},
        {"Grey 1", png(300, 200, 1, 0), {kPng, 300, 200, 1}},
        {"Colour type 1 unknown", png(300, 200, 8, 1), kNothing},
        {"RGB 8", png(300, 200, 8, 2), {kPng, 300, 200, 24}},
        {"RGB 16", png(300, 200, 16, 2), {kPng, 300, 200, 48}},
        // Palette pictures report 8 whatever their index size.
        {"Palette 4", png(300, 200, 4, 3), {kPng, 300, 200, 8}},
        {"Palette 1", png(300, 200, 1, 3), {kPng, 300, 200, 8}},
        {"Grey alpha 8", png(300, 200, 8, 4), {kPng, 300, 200, 16}},
        // An unknown colour type must not leave the bit depth behind.
        {"Colour type 5 unknown", png(300, 200, 8, 5), kNothing},
        {"RGBA 8", png(300, 200, 8, 6), {kPng, 300, 200, 32}},
        {"RGBA 16", png(300, 200, 16, 6), {kPng, 300, 200, 64}},
        {"Colour type 7 unknown", png(300, 200, 8, 7), kNothing},
        {"Colour type 255 unknown", png(300, 200, 16, 255), kNothing},
        // Only the low 16 bits of each 32-bit size are read.
        {"Wider than 65535", png(70000, 200, 8, 6), {kPng, 70000 - 65536, 200, 32}},
        {"Height 65536", png(300, 65536, 8, 6), {kPng, 300, 0, 32}},
        {"Largest 16 bit", png(65535, 65535, 8, 0), {kPng, 65535, 65535, 8}},
    };
}

std::vector<HeaderCase> bmpCases() {
    return {
        {"True colour", bmp(800, 600, 24), {kBmp, 800, 600, 24}},
        {"Palette", bmp(16, 16, 8), {kBmp, 16, 16, 8}},
        {"Wider than 65535", bmp(70000, 600, 32), {kBmp, 70000 - 65536, 600, 32}},
        // A top-down bitmap stores a negative height; its low half reads as a large number.
        {"Top down", bmp(800, static_cast<quint32>(-600), 24), {kBmp, 800, 65536 - 600, 24}},
        // The depth is the low byte of the 16-bit field.
        {"Depth low byte", bmp(800, 600, 0x0120), {kBmp, 800, 600, 0x20}},
        {"Larger than the buffer",
         Bytes().append(bmp(1024, 768, 24)).padTo(100000),
         {kBmp, 1024, 768, 24}},
    };
}

std::vector<HeaderCase> jpegCases() {
    std::vector<HeaderCase> cases = {
        // The 16-byte JFIF segment before the frame would read as another size if taken for it.
        {"After 16 byte application segment", jpeg(480, 640, 3), {kJpeg, 640, 480, 24}},
        {"Grey", jpeg(100, 200, 1), {kJpeg, 200, 100, 8}},
        {"CMYK", jpeg(100, 200, 4), {kJpeg, 200, 100, 32}},
        {"Depth low byte", jpeg(100, 200, 255), {kJpeg, 200, 100, (8 * 255) & 0xFF}},
        {"Largest", jpeg(65535, 65535, 3), {kJpeg, 65535, 65535, 24}},
        {"Frame right after start",
         Bytes().raw({0xFF, 0xD8}).jpegFrame(10, 20, 3),
         {kJpeg, 20, 10, 24}},
        {"After 100 bytes of other data",
         Bytes().fill(100, 0x41).append(jpeg(480, 640, 3)),
         {kJpeg, 640, 480, 24}},
        // FF D8 without a following FF does not start a JPEG; the later real start does.
        {"False start before real one",
         Bytes().raw({0xFF, 0xD8, 0x00, 0x00}).append(jpeg(480, 640, 3)),
         {kJpeg, 640, 480, 24}},
        {"Fill bytes before frame",
         Bytes().raw({0xFF, 0xD8, 0xFF, 0xFF, 0xFF}).jpegFrame(30, 40, 3),
         {kJpeg, 40, 30, 24}},
        // A frame marker inside a skipped segment's data is not a marker.
        {"Frame inside skipped segment",
         Bytes()
             .raw({0xFF, 0xD8})
             .jpegSegment(0xFE, Bytes().jpegFrame(11, 22, 1).fill(4))
             .jpegFrame(480, 640, 3),
         {kJpeg, 640, 480, 24}},
        // A corrupt zero length still moves the scan on, byte by byte to the frame.
        {"Zero length segment",
         Bytes().raw({0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x00}).fill(50).jpegFrame(480, 640, 3),
         {kJpeg, 640, 480, 24}},
        {"Length 1 segment",
         Bytes().raw({0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01}).fill(50).jpegFrame(480, 640, 3),
         {kJpeg, 640, 480, 24}},
        // A length jumping past the scanned range ends the search.
        // The largest length jumps past the scanned range, over a frame header in its data.
        {"Largest length jumps past range",
         Bytes()
             .raw({0xFF, 0xD8})
             .jpegSegment(0xFE, Bytes().jpegFrame(11, 22, 1).padTo(0xFFFF - 2))
             .jpegFrame(480, 640, 3),
         kNothing},
        {"Start of image only", Bytes().raw({0xFF, 0xD8, 0xFF}), kNothing},
        {"No frame header", Bytes().raw({0xFF, 0xD8}).append(jfifApp0()).raw({0xFF, 0xD9}),
         kNothing},
        {"Jump to frame at last scanned position", jpegJumpingTo(65524), {kJpeg, 640, 480, 24}},
        {"Jump to frame just past scanned range", jpegJumpingTo(65525), kNothing},
        {"Walk to frame at last scanned position", jpegWalkingTo(65524), {kJpeg, 640, 480, 24}},
        {"Walk to frame just past scanned range", jpegWalkingTo(65525), kNothing},
        {"Walk to frame past buffer", jpegWalkingTo(70000), kNothing},
        {"Start marker at last searched position",
         Bytes().fill(65524).raw({0xFF, 0xD8}).jpegFrame(480, 640, 3), kNothing},
        {"Larger than the buffer",
         Bytes().append(jpeg(480, 640, 3)).padTo(100000),
         {kJpeg, 640, 480, 24}},
        {"Start marker past buffer", Bytes().fill(70000).append(jpeg(480, 640, 3)), kNothing},
    };
    return cases;
}

// Every marker from C0 to CF is either a frame header or an ordinary segment; the first segment
// here would read as 512 x 256, one component, if taken for a frame.
std::vector<HeaderCase> jpegMarkerCases() {
    std::vector<HeaderCase> cases;
    const Expected asFrame{kJpeg, 512, 256, 8};
    const Expected skipped{kJpeg, 640, 480, 24};
    const auto withFirstMarker = [](int marker) {
        return QByteArray(
            Bytes().raw({0xFF, 0xD8}).jpegFrame(256, 512, 1, marker).jpegFrame(480, 640, 3));
    };
    for (int marker = 0xC0; marker <= 0xCF; ++marker) {
        const bool segment = marker == 0xC4 || marker == 0xC8 || marker == 0xCC;
        cases.push_back({"Marker " + std::to_string(marker), withFirstMarker(marker),
                         segment ? skipped : asFrame});
    }
    for (const int marker : {0x01, 0xBF, 0xD0, 0xD9, 0xDA, 0xDB, 0xDD, 0xE0, 0xEF, 0xFE}) {
        cases.push_back({"Marker " + std::to_string(marker), withFirstMarker(marker), skipped});
    }
    return cases;
}

// Short pictures read as if padded with zeros.
std::vector<HeaderCase> truncatedCases() {
    return {
        {"Empty", QByteArray(), kNothing},
        {"One byte", Bytes().raw({0xFF}), kNothing},
        {"GIF signature only", Bytes().text("GIF"), {kGif, 0, 0, 1}},
        {"GIF without height", Bytes().text("GIF89a").le16(640), {kGif, 640, 0, 1}},
        // Colour type 0 with bit depth 0: a PNG, with nothing else known.
        {"PNG signature only", Bytes().raw({137, 80, 78}), {kPng, 0, 0, 0}},
        {"PNG cut after width", png(300, 200, 8, 6).left(20), {kPng, 300, 0, 0}},
        {"BMP signature only", Bytes().text("BM"), {kBmp, 0, 0, 0}},
        {"BMP cut before depth", bmp(800, 600, 24).left(28), {kBmp, 800, 600, 0}},
        {"JPEG cut inside frame", jpeg(480, 640, 3).left(2 + 18 + 7), {kJpeg, 0, 480, 0}},
        {"Text", Bytes().text("Just some text, no picture"), kNothing},
        {"Zeros", Bytes().fill(70000), kNothing},
    };
}

// The signature tests run one after the other; JPEG is only looked for when none matched.
std::vector<HeaderCase> overlapCases() {
    const QByteArray embeddedJpeg = jpeg(123, 456, 3);
    return {
        {"BMP containing JPEG",
         Bytes().append(bmp(800, 600, 24)).append(embeddedJpeg),
         {kBmp, 800, 600, 24}},
        {"GIF containing JPEG",
         Bytes().append(gif(640, 480, 0xF7)).append(embeddedJpeg),
         {kGif, 640, 480, 8}},
        {"PNG containing JPEG",
         Bytes().append(png(300, 200, 8, 2)).append(embeddedJpeg),
         {kPng, 300, 200, 24}},
        // A PNG with an unknown colour type counts as nothing, so the JPEG search runs.
        {"Unknown PNG containing JPEG",
         Bytes().append(png(300, 200, 8, 5)).append(embeddedJpeg),
         {kJpeg, 456, 123, 24}},
        // "BM" followed by bytes that would be a JPEG from the start.
        // Whatever follows "BM" is read as the bitmap header.
        {"BM before JPEG start",
         Bytes().text("BM").append(embeddedJpeg),
         {kBmp, 0x0100, 0xC0FF, 123}},
    };
}

class ReadImageDetailsTest : public ::testing::TestWithParam<std::tuple<HeaderCase, Source>> {
protected:
    void read(ReadImageDetails& details, const QByteArray& bytes, Source source) {
        if (source == Source::Memory) {
            details.ReadImageBytes(bytes);
            return;
        }
        ASSERT_TRUE(dir_.isValid());
        const QString path = dir_.filePath(QStringLiteral("picture.img"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        details.ReadImageInfo(path);
    }

    QTemporaryDir dir_;
};

TEST_P(ReadImageDetailsTest, ReportsTypeSizeAndDepth) {
    const auto& [c, source] = GetParam();
    ReadImageDetails details;
    ASSERT_NO_FATAL_FAILURE(read(details, c.bytes, source));
    EXPECT_EQ(details.ImageType(), c.expected.type);
    EXPECT_EQ(details.Width(), c.expected.width);
    EXPECT_EQ(details.Height(), c.expected.height);
    EXPECT_EQ(int(details.Depth()), c.expected.depth);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<HeaderCase, Source>>& info) {
    std::string name = std::get<0>(info.param).name;
    for (char& ch : name) {
        const bool alnum =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (!alnum) {
            ch = '_';
        }
    }
    return name + (std::get<1>(info.param) == Source::Memory ? "_Bytes" : "_File");
}

const auto kBothSources = ::testing::Values(Source::Memory, Source::File);

INSTANTIATE_TEST_SUITE_P(Gif, ReadImageDetailsTest,
                         ::testing::Combine(::testing::ValuesIn(gifCases()), kBothSources),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Png, ReadImageDetailsTest,
                         ::testing::Combine(::testing::ValuesIn(pngCases()), kBothSources),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Bmp, ReadImageDetailsTest,
                         ::testing::Combine(::testing::ValuesIn(bmpCases()), kBothSources),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Jpeg, ReadImageDetailsTest,
                         ::testing::Combine(::testing::ValuesIn(jpegCases()), kBothSources),
                         caseName);
INSTANTIATE_TEST_SUITE_P(JpegMarkers, ReadImageDetailsTest,
                         ::testing::Combine(::testing::ValuesIn(jpegMarkerCases()), kBothSources),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Truncated, ReadImageDetailsTest,
                         ::testing::Combine(::testing::ValuesIn(truncatedCases()), kBothSources),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Overlap, ReadImageDetailsTest,
                         ::testing::Combine(::testing::ValuesIn(overlapCases()), kBothSources),
                         caseName);

void expectNothing(const ReadImageDetails& details) {
    EXPECT_EQ(details.ImageType(), ReadImageDetails::NotRecognised);
    EXPECT_EQ(details.Width(), 0);
    EXPECT_EQ(details.Height(), 0);
    EXPECT_EQ(details.Depth(), 0);
}

TEST(ReadImageDetailsFiles, UnreadableNamesGiveNothingEvenAfterAPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString unreadable[] = {
        dir.filePath(QStringLiteral("missing.jpg")),
        dir.filePath(QStringLiteral("no such folder/missing.gif")),
        dir.path(),
        QString(),
    };
    for (const QString& name : unreadable) {
        SCOPED_TRACE(name.toStdString());
        ReadImageDetails details;
        details.ReadImageBytes(gif(640, 480, 0xF7));
        ASSERT_EQ(details.ImageType(), ReadImageDetails::Gif);
        details.ReadImageInfo(name);
        expectNothing(details);
    }
}

TEST(ReadImageDetailsReuse, EachReadStartsFromNothing) {
    ReadImageDetails details;
    details.ReadImageBytes(bmp(800, 600, 24));
    details.ReadImageBytes(QByteArray("not a picture"));
    expectNothing(details);

    details.ReadImageBytes(png(300, 200, 8, 6));
    details.ReadImageBytes(png(300, 200, 8, 5));
    expectNothing(details);

    details.ReadImageBytes(png(300, 200, 16, 6));
    details.ReadImageBytes(jpeg(480, 640, 1));
    EXPECT_EQ(details.ImageType(), ReadImageDetails::Jpeg);
    EXPECT_EQ(details.Width(), 640);
    EXPECT_EQ(details.Height(), 480);
    EXPECT_EQ(details.Depth(), 8);
}

}  // namespace
