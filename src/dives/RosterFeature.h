#pragma once

class EntryRegistry;
class Workspace;

// The trip roster: its window by name and the entry "TripList".
void registerRoster(EntryRegistry& entries);
// Opens the roster from the navigation bar or the menu.
void openTripRoster(Workspace& workspace);
