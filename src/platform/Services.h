#pragma once

class Clock;
class Desktop;
class FileDialogs;
class Messages;
class PrinterChooser;

// Everything a window asks of the user or the system that a test must answer or watch. The
// program hands in the Qt implementations; tests hand in scripted fakes.
struct Services {
    Messages& messages;
    FileDialogs& files;
    PrinterChooser& printers;
    Desktop& desktop;
    Clock& clock;
};
