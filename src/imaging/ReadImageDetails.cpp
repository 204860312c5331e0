#include "imaging/ReadImageDetails.h"

#include <QFile>
#include <QIODevice>

#include <optional>

namespace {

// How much of a picture is looked at. JPEG frame headers of ordinary photos sit well inside it,
// after the application segments.
constexpr qsizetype kBufferSize = 65536;
// The last position where a JPEG start marker (three bytes) is looked for.
constexpr qsizetype kLastJpegStart = 65524;
// The JPEG marker scan stops before here, so the furthest field it reads (the component count,
// nine bytes after the marker) still lies inside the buffer.
constexpr qsizetype kJpegScanEnd = 65525;
static_assert(kJpegScanEnd - 1 + 9 < kBufferSize);
static_assert(kLastJpegStart + 2 < kBufferSize);

// The first bytes of a picture, seen as a fixed-size buffer padded with zeros.
class HeaderBuffer {
public:
    explicit HeaderBuffer(const QByteArray& start) : bytes_(start.left(kBufferSize)) {}

    // Anything outside the bytes read, including outside the buffer, reads as 0.
    quint8 at(qsizetype p) const {
        return p >= 0 && p < bytes_.size() ? static_cast<quint8>(bytes_[p]) : quint8{0};
    }
    qint32 le16(qsizetype p) const { return at(p) + 256 * at(p + 1); }
    qint32 be16(qsizetype p) const { return 256 * at(p) + at(p + 1); }
    bool startsWith(quint8 a, quint8 b) const { return at(0) == a && at(1) == b; }
    bool startsWith(quint8 a, quint8 b, quint8 c) const { return startsWith(a, b) && at(2) == c; }

private:
    QByteArray bytes_;
};

// PNG bits per pixel from the bit depth per sample and the colour type; none for a colour type
// the format does not define.
std::optional<int> pngDepth(quint8 bitDepth, quint8 colourType) {
    switch (colourType) {
        case 0:  // grey
            return bitDepth;
        case 2:  // RGB
            return 3 * bitDepth;
        case 3:  // palette: always shown as 8 bits, whatever the index size
            return 8;
        case 4:  // grey and alpha
            return 2 * bitDepth;
        case 6:  // RGB and alpha
            return 4 * bitDepth;
        default:
            return std::nullopt;
    }
}

// Start-of-frame markers carry the picture size. C4 (Huffman tables), C8 (reserved) and
// CC (arithmetic coding conditioning) share the range but are ordinary segments.
bool isJpegFrameMarker(quint8 marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Where a JPEG's start-of-frame marker is, if there is one within the scanned range.
std::optional<qsizetype> findJpegFrame(const HeaderBuffer& buf) {
    // The start marker need not be at the very beginning (some programs put other data first),
    // so it is searched for.
    qsizetype start = 0;
    while (start <= kLastJpegStart &&
           !(buf.at(start) == 0xFF && buf.at(start + 1) == 0xD8 && buf.at(start + 2) == 0xFF)) {
        ++start;
    }
    if (start > kLastJpegStart) {
        return std::nullopt;
    }

    for (qsizetype p = start + 2; p < kJpegScanEnd; ++p) {
        // FF FF is fill, not a marker; the second FF is looked at again on the next step.
        if (buf.at(p) != 0xFF || buf.at(p + 1) == 0xFF) {
            continue;
        }
        if (isJpegFrameMarker(buf.at(p + 1))) {
            return p;
        }
        // Move to the segment's last byte; the loop's step then lands on the next marker. The
        // length counts itself, and even a corrupt length of 0 moves the scan forward.
        p += 1 + buf.be16(p + 2);
    }
    return std::nullopt;
}

}  // namespace

void ReadImageDetails::ReadImageInfo(const QString& sFileName) {
    QByteArray start;
    QFile file(sFileName);
    if (file.open(QIODevice::ReadOnly)) {
        // A read error gives an empty array, which is then simply not recognised.
        start = file.read(kBufferSize);
    }
    readStart(start);
}

void ReadImageDetails::ReadImageBytes(const QByteArray& bytes) {
    readStart(bytes);
}

void ReadImageDetails::readStart(const QByteArray& start) {
    width_ = 0;
    height_ = 0;
    depth_ = 0;
    imageType_ = NotRecognised;

    const HeaderBuffer buf(start);

    if (buf.startsWith(137, 80, 78)) {
        // An unknown colour type leaves everything at 0: callers take type 0 as "no picture" and
        // must not be handed a depth for it.
        if (const std::optional<int> depth = pngDepth(buf.at(24), buf.at(25))) {
            imageType_ = Png;
            depth_ = static_cast<quint8>(*depth);
            // Low halves of the 32-bit big-endian width and height.
            width_ = buf.be16(18);
            height_ = buf.be16(22);
        }
    }

    if (buf.startsWith(71, 73, 70)) {
        imageType_ = Gif;
        width_ = buf.le16(6);
        height_ = buf.le16(8);
        // The packed field's low three bits give the global colour table size as 2^(n+1).
        depth_ = static_cast<quint8>((buf.at(10) & 7) + 1);
    }

    if (buf.startsWith(66, 77)) {
        imageType_ = Bmp;
        // Low halves of the 32-bit little-endian width and height; a top-down bitmap's negative
        // height therefore shows as a large number.
        width_ = buf.le16(18);
        height_ = buf.le16(22);
        depth_ = buf.at(28);
    }

    if (imageType_ != NotRecognised) {
        return;
    }

    if (const std::optional<qsizetype> frame = findJpegFrame(buf)) {
        const qsizetype p = *frame;
        imageType_ = Jpeg;
        height_ = buf.be16(p + 5);
        width_ = buf.be16(p + 7);
        // Eight bits per component.
        depth_ = static_cast<quint8>(8 * buf.at(p + 9));
    }
}
