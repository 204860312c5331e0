#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>

#include "imaging/PhotoFile.h"

class Messages;
class QLabel;
class QString;
class QWidget;

// The photograph of a customer or staff record: a label inside a frame of 1815 x 2175 twips,
// the picture fitted to the frame by its header's size and centred in it.
namespace PhotoFrame {

QSize size();
// "No Photo" filling the frame.
void clear(QLabel* picture);
// Bytes that are no picture, or that do not decode, leave the label as it was.
void show(QLabel* picture, const QByteArray& bytes);

// A picture file checked for storing (size, header, decoding) under the hourglass. When it is
// refused the user is told why, and nothing is given.
std::optional<PhotoFile::Picture> readForStoring(Messages& messages, QWidget* parent,
                                                 const QString& file);

}  // namespace PhotoFrame
