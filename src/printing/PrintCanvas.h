#pragma once

// The printer as the reports see it: positions and sizes in twips from the top left of the
// printable area. Reports draw on this interface only, so that a test can record every call.
class PrintCanvas {
public:
    virtual ~PrintCanvas();
};
