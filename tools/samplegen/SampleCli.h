#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace samplegen {

// samplegen --size demo|large [--seed N] [--today yyyy-mm-dd] OUTPUT
// Gives the exit status: 0 done, 1 the school could not be made (OUTPUT exists, engine
// failure), 2 the command line is wrong.
int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                   const std::function<void(const QString&)>& workFile = {});

}  // namespace samplegen
