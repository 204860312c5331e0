#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Takes a picture's width, height and colour depth from fixed places in the first bytes of a GIF,
// JPEG, PNG or BMP, without decoding the picture, so windows can lay out a photo cheaply. Only
// the first 64 KiB are looked at; positions past the end of a shorter picture read as 0.
// Width and height come from 16-bit fields, so a side of 65536 or more reports only its low 16
// bits.
class ReadImageDetails {
public:
    enum Type : qint32 { NotRecognised = 0, Gif = 1, Jpeg = 2, Png = 3, Bmp = 4 };

    // A missing or unreadable file gives all four properties 0.
    void ReadImageInfo(const QString& sFileName);
    // The same for a picture already in memory, such as one stored in the database.
    void ReadImageBytes(const QByteArray& bytes);

    qint32 Width() const { return width_; }
    qint32 Height() const { return height_; }
    // Bits per pixel, kept to its low 8 bits.
    quint8 Depth() const { return depth_; }
    // One of Type; NotRecognised means "no picture", and then every other property is 0 too.
    qint32 ImageType() const { return imageType_; }

private:
    void readStart(const QByteArray& start);

    qint32 width_ = 0;
    qint32 height_ = 0;
    quint8 depth_ = 0;
    qint32 imageType_ = NotRecognised;
};
