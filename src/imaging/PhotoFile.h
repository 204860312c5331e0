#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures that the user gives to a record (customer and staff photos, site photos and maps):
// checked before anything is stored, stored as the file holds them, and decoded only at the
// size they are shown.
namespace PhotoFile {

// A picture file larger than this is refused before it is read.
constexpr qint64 kMaxFileBytes = 20LL * 1024 * 1024;
// The largest box a stored picture is ever decoded for (an enlarged picture on a large screen).
inline constexpr QSize kLargestShown{2560, 2560};

struct Picture {
    QByteArray bytes;     // what to store: the file's bytes, unchanged
    QSize size;           // its size in pixels
    QString refusal;      // why the file was refused; empty when it was taken
    bool refusedAsCorrupt = false;  // refused as unreadable, unrecognised or not decodable
};

// Reads a picture file for storing. The size limit is checked first, then the header (the
// image header reader must recognise the type), then the picture must decode at the sizes it is
// shown. What is stored is the file's bytes as they are: a picture saved back gives the user
// the very file chosen.
Picture readForStoring(const QString& path);

// Decodes stored picture bytes at no more than `box` pixels, without decoding a large picture at
// full size first. A null image when the bytes are no picture.
QImage decodeToFit(const QByteArray& bytes, const QSize& box);

// The extension a stored picture is saved back under, read from its bytes: `current` (the
// extension of the name it was stored under) when it fits the format the bytes are, in any
// letter case; else the format's usual one ("png" for PNG bytes stored under a ".gif" name).
// Bytes of no recognised format keep `current`.
QString savingExtension(const QByteArray& bytes, const QString& current);

}  // namespace PhotoFile
