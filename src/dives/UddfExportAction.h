#pragma once

#include <QString>

#include "dives/UddfExport.h"

class QWidget;
class Workspace;

// "Export Dive Log (UDDF)...": asks for a file, writes the person's dive log into it and says
// how it went. Used by the customer and the staff records.
void exportDiveLogUddf(Workspace& workspace, QWidget* parent, UddfExport::Whose whose,
                       qint64 personId, const QString& personName);
