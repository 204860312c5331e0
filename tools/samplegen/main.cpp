// samplegen --size demo|large [--seed N] [--today yyyy-mm-dd] OUTPUT.mdb
// Fills a new database with an invented diving school, for demonstrations and benchmarks.
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

#include "samplegen/SampleCli.h"

namespace {

// The half-made file, kept where a signal handler may read it without allocating.
char workPath[4096];

extern "C" void stopped(int signal) {
    if (workPath[0] != '\0') {
        unlink(workPath);
    }
    _exit(128 + signal);
}

void remember(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    const size_t length = std::min(static_cast<size_t>(bytes.size()), sizeof(workPath) - 1);
    workPath[0] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (length == 0) {
        return;
    }
    std::memcpy(workPath + 1, bytes.constData() + 1, length - 1);
    workPath[length] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    // The first byte last: the handler sees either no path or a whole one.
    workPath[0] = bytes[0];
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::signal(SIGINT, stopped);
    std::signal(SIGTERM, stopped);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return samplegen::runCommandLine(QCoreApplication::arguments().mid(1), out, err, remember);
}
