#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "dives/PrintoutGrids.h"
#include "printing/GridDocument.h"
#include "printing/ReportGrid.h"
#include "shell/HandOffs.h"

class Messages;
class Workspace;

// The dive log of one customer or staff member as the grid engine prints it. Never shown: the
// customer and staff windows hand it the person, it prints, and they close it again.
class frmPrintLog : public QWidget, public DiveLogPrintHandOff {
    Q_OBJECT
public:
    explicit frmPrintLog(Workspace& workspace, QWidget* parent = nullptr);

    bool printLog(const DiveLogOwner& owner) override;

    // Reads the person's performed dives and fills MSFlexGrid1; nothing (the user told) when
    // the database failed.
    std::optional<int> fillGrid(const DiveLogOwner& owner);
    const ReportGrid& grid() const { return MSFlexGrid1; }

    static GridRun run(const ReportGrid& grid, const DiveLogOwner& owner);

private:
    Workspace& workspace_;
    ReportGrid MSFlexGrid1;
};
