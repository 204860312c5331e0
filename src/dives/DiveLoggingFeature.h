#pragma once

class EntryRegistry;
class Workspace;

// Dive logging: the window and its entry ("DiveLogging", "Dive &Logging").
void registerDiveLogging(EntryRegistry& entries);
// Opens dive logging as its entries do.
void openDiveLogging(Workspace& workspace);
