#pragma once

class EntryRegistry;
class Workspace;

// The dive sites feature: the site window with its dialogs and the enlarged picture.
void registerSites(EntryRegistry& entries);

// "Dive Sites": the open site window in front, or the window opened on its first site (asking
// for a first site when there is none).
void openDiveSites(Workspace& workspace);
