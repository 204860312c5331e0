#pragma once

#include <QString>

// Shows how far a print run is; the engine's window draws it.
class PrintProgressDisplay {
public:
    virtual ~PrintProgressDisplay();
    virtual void showProgress(int pages) = 0;
    virtual void setProgress(int page, const QString& label) = 0;
    virtual void hideProgress() = 0;
};
