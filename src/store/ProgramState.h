#pragma once

#include <QString>

// The values that windows hand to each other: which customer to show, which trip the roster
// shows, flags set by one window and read by another. The workspace owns one; nothing is global.
struct ProgramState {
    QString programFolder;
    // Where file dialogs open that would open in the program's folder: that folder, unless the
    // program is installed (its bin folder holds no files of the user's), when it is empty and
    // the dialog opens where the user last chose a file, or in their documents.
    QString fileFolder;
    // The school file's path, or on a school server its libpq connection.
    QString databasePath;
    bool onServer = false;
    // Where the school is, in words (the file, or the server's database, host and user).
    QString schoolPlace;
    // Why the database is not beside the program, when it is not (shown in the system
    // information); empty when it is.
    QString dataLocationNote;

    // The customer that the customer record shows when it opens; -1 means a new, empty record.
    qint64 CurrentCustomerId = -1;
    QString CurrentCustomerName;

    bool SitesOpenFailed = false;
    bool RosterOpenFailed = false;
    bool PrintLogForCustomer = false;

    // The trip shown in the trip roster.
    qint64 CurrentDiveID = -1;

    bool SuppressListClicks = false;
    qint64 CurrentPhotoID = -1;
    qint64 SiteToDeleteID = -1;

    qint64 CurrentEquipmentTypeID = -1;
    qint64 CurrentStockID = -1;

    // The day a new note is dated with (a date number), set by the diary before opening notes.
    long NewNoteDate = 0;
};
