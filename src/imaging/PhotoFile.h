#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures that the user gives to a record (customer and staff photos, site photos and maps):
// checked before anything is stored, and stored at a size the windows and printouts can use.
namespace PhotoFile {

// A picture file larger than this is refused before it is read.
constexpr qint64 kMaxFileBytes = 20LL * 1024 * 1024;
// A picture of more pixels than this is stored scaled down to this many.
constexpr qint64 kMaxStoredPixels = 4'000'000;

struct Picture {
    QByteArray bytes;     // what to store: the file itself, or the scaled-down picture
    QSize size;           // its size in pixels
    QString refusal;      // why the file was refused; empty when it was taken
    bool refusedAsCorrupt = false;  // refused as unreadable, unrecognised or not decodable
};

// Reads a picture file for storing. The size limit is checked first, then the header (the
// image header reader must recognise the type), then the picture must decode. A picture of more
// than kMaxStoredPixels is scaled down, keeping its format where Qt can write it and PNG
// otherwise (there is no GIF writer).
Picture readForStoring(const QString& path);

// Decodes stored picture bytes at no more than `box` pixels, without decoding a large picture at
// full size first. A null image when the bytes are no picture.
QImage decodeToFit(const QByteArray& bytes, const QSize& box);

}  // namespace PhotoFile
