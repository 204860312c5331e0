#pragma once

class EntryRegistry;

// Settings and the care of the database file.
void registerSettings(EntryRegistry& entries);
