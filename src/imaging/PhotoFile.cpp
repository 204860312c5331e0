#include "imaging/PhotoFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include "imaging/ReadImageDetails.h"

namespace PhotoFile {

namespace {

Picture corrupt() {
    Picture p;
    p.refusal = QStringLiteral("Error uploading image, please check that the image is not corrupted");
    p.refusedAsCorrupt = true;
    return p;
}

// The extensions a format goes by, its usual one first.
QStringList extensionsOf(qint32 type) {
    switch (type) {
        case ReadImageDetails::Gif:
            return {QStringLiteral("gif")};
        case ReadImageDetails::Jpeg:
            return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"),
                    QStringLiteral("jfif")};
        case ReadImageDetails::Png:
            return {QStringLiteral("png")};
        case ReadImageDetails::Bmp:
            return {QStringLiteral("bmp"), QStringLiteral("dib")};
        default:
            return {};
    }
}

// Reads the picture at no more than `box` pixels into `image`; false when it does not decode
// whole (a cut file may still give the part that was there).
bool decode(const QByteArray& bytes, const QSize& box, QImage* image) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty() && !box.isEmpty() &&
        (size.width() > box.width() || size.height() > box.height())) {
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    }
    QImageReader::setAllocationLimit(1024);
    return reader.read(image);
}

}  // namespace

Picture readForStoring(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && info.size() > kMaxFileBytes) {
        Picture p;
        p.refusal = QStringLiteral("The picture %1 is larger than %2 MB. Please choose a smaller "
                                   "picture, or make this one smaller first.")
                        .arg(info.fileName())
                        .arg(kMaxFileBytes / (1024 * 1024));
        return p;
    }
    ReadImageDetails header;
    header.ReadImageInfo(path);
    if (header.ImageType() == ReadImageDetails::NotRecognised) {
        return corrupt();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return corrupt();
    }
    // One byte more than the limit tells a file that grew since it was measured.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.isEmpty() || bytes.size() > kMaxFileBytes) {
        return corrupt();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    if (!size.isValid() || size.isEmpty()) {
        return corrupt();
    }
    // It must decode whole as it will be shown, which reads all of the picture without keeping
    // a large one at full size.
    QImage shown;
    if (!decode(bytes, kLargestShown, &shown)) {
        return corrupt();
    }
    Picture p;
    p.bytes = bytes;
    p.size = size;
    return p;
}

QImage decodeToFit(const QByteArray& bytes, const QSize& box) {
    // What decodes of a stored picture is shown, even of one cut short.
    QImage image;
    decode(bytes, box, &image);
    return image;
}

QString savingExtension(const QByteArray& bytes, const QString& current) {
    ReadImageDetails header;
    header.ReadImageBytes(bytes);
    const QStringList extensions = extensionsOf(header.ImageType());
    if (extensions.isEmpty() || extensions.contains(current, Qt::CaseInsensitive)) {
        return current;
    }
    return extensions.first();
}

}  // namespace PhotoFile
