#pragma once

class EntryRegistry;

// The staff feature: the staff records.
void registerStaff(EntryRegistry& entries);
