#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "samplegen/SampleSchool.h"

namespace samplegen {

struct TableCount {
    QString table;
    qint64 rows = 0;
};

struct SampleReport {
    std::vector<TableCount> counts;  // every table of the schema, in the schema's order
    qint64 milliseconds = 0;
};

// Builds a sample school into a new database file at `output`. An existing file is never
// touched: the school is built in a hidden file beside the target and renamed into place only
// when it is complete. `workFile` hears the hidden file's path when it is made and an empty path
// once it is gone or renamed, so that a caller can remove it if the process is stopped.
// Failures throw DbError.
SampleReport generateSample(const QString& output, const SampleOptions& options,
                            const std::function<void(const QString&)>& workFile = {});

}  // namespace samplegen
