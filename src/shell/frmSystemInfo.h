#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class Settings;
struct ProgramState;

// What the program runs on: the operating system, the Qt and SQLite versions, where the database
// and the settings live. Shown from the About window.
class frmSystemInfo : public QDialog {
    Q_OBJECT
public:
    // `desks`: on a school server, the desks connected now (Database::desks()).
    frmSystemInfo(const ProgramState& state, const Settings& settings,
                  const QStringList& desks = {}, QWidget* parent = nullptr);

    // The lines the window shows, one "name: value" per line.
    static QString describe(const ProgramState& state, const Settings& settings,
                            const QStringList& desks = {});

private:
    QPlainTextEdit* txtInfo = nullptr;
};
