#include "imaging/PhotoFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>

#include "imaging/ReadImageDetails.h"

namespace PhotoFile {

namespace {

Picture corrupt() {
    Picture p;
    p.refusal = QStringLiteral("Error uploading image, please check that the image is not corrupted");
    p.refusedAsCorrupt = true;
    return p;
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
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.isEmpty() || bytes.size() > kMaxFileBytes) {
        return corrupt();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        return corrupt();
    }
    const qint64 pixels = static_cast<qint64>(size.width()) * size.height();
    Picture p;
    if (pixels <= kMaxStoredPixels) {
        // Small enough: it must still decode before it is stored.
        buffer.seek(0);
        QImageReader check(&buffer);
        QImage image;
        QImageReader::setAllocationLimit(1024);
        if (!check.read(&image)) {
            return corrupt();
        }
        p.bytes = bytes;
        p.size = image.size();
        return p;
    }
    const double scale = std::sqrt(static_cast<double>(kMaxStoredPixels) / pixels);
    const QSize scaled(std::max(1, static_cast<int>(size.width() * scale)),
                       std::max(1, static_cast<int>(size.height() * scale)));
    reader.setScaledSize(scaled);
    QImageReader::setAllocationLimit(1024);
    QImage image;
    if (!reader.read(&image)) {
        return corrupt();
    }
    QByteArray format = reader.format();
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        format = "png";
    }
    QBuffer out(&p.bytes);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, format);
    if (format == "jpeg" || format == "jpg") {
        writer.setQuality(90);
    }
    if (!writer.write(image)) {
        return corrupt();
    }
    p.size = image.size();
    return p;
}

QImage decodeToFit(const QByteArray& bytes, const QSize& box) {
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
    QImage image;
    reader.read(&image);
    return image;
}

}  // namespace PhotoFile
