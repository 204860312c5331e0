#pragma once

#include <QMainWindow>

class QTextBrowser;

// The program's help: HTML pages shipped with the program, one per topic number, with a contents
// page for topic 0.
class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void showTopic(int topic);
    // The page shown for a topic: "topic-N.html" when there is one, else the contents.
    static QString pageForTopic(int topic);

    QTextBrowser* txtHelp = nullptr;
};

// The one help window of the program, made on first use and kept until the viewer goes.
class HelpViewer {
public:
    HelpViewer() = default;
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;
    void show(int topic);

private:
    HelpWindow* window_ = nullptr;
};
