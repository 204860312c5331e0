#pragma once

class EntryRegistry;

// Every feature of the program registers its entries and windows. The one list of features:
// the program, the tests and the tools all start from it.
void registerAllFeatures(EntryRegistry& entries);
