#pragma once

#include <QString>

// The values that windows hand to each other: which customer to show, which trip the roster
// shows, flags set by one window and read by another. The workspace owns one; nothing is global.
struct ProgramState {
    QString programFolder;
    QString databasePath;

    // The customer that the customer record shows when it opens; -1 means a new, empty record.
    long CurrentCustomerId = -1;
    QString CurrentCustomerName;

    bool SitesOpenFailed = false;
    bool RosterOpenFailed = false;
    bool PrintLogForCustomer = false;

    // The trip shown in the trip roster.
    long CurrentDiveID = -1;

    bool SuppressListClicks = false;
    long CurrentPhotoID = -1;
    long SiteToDeleteID = -1;

    long CurrentEquipmentTypeID = -1;
    long CurrentStockID = -1;

    // The day a new note is dated with (a date number), set by the diary before opening notes.
    long NewNoteDate = 0;
};
