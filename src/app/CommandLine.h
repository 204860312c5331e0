#pragma once

#include <QString>
#include <QStringList>

// The program's command line. The program takes no arguments to run as a school's office
// program; these are for trying a demo school, a second branch's file, and scripts.
namespace CommandLine {

struct Parsed {
    enum class Action {
        Run,    // start the program (on `databasePath` when given)
        Print,  // print `output` on standard output and end with status 0
        Fail,   // print `output` on standard error and end with status 2
    };
    Action action = Action::Run;
    QString output;
    QString databasePath;  // absolute; empty for the usual database
    QString server;        // a school server's connection; empty for a school file
    QString copyToServer;  // copy the school file to this server and end
};

// `arguments` as the process got them, the program's own name first. The options Qt's own
// application object takes (-platform, -style, ...) are let through for it.
Parsed parse(const QStringList& arguments);

QString usage();

}  // namespace CommandLine
