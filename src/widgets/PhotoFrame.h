#pragma once

#include <QByteArray>
#include <QSize>

class QLabel;

// The photograph of a customer or staff record: a label inside a frame of 1815 x 2175 twips,
// the picture fitted to the frame by its header's size and centred in it.
namespace PhotoFrame {

QSize size();
// "No Photo" filling the frame.
void clear(QLabel* picture);
// Bytes that are no picture, or that do not decode, leave the label as it was.
void show(QLabel* picture, const QByteArray& bytes);

}  // namespace PhotoFrame
