#pragma once

#include <QString>

// An entry of a pick list: the text shown and the record it stands for (-1: none).
struct Choice {
    QString text;
    qint64 value = -1;
    bool operator==(const Choice&) const = default;
};
