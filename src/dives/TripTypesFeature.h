#pragma once

class EntryRegistry;

// The trip types of the dives feature: the window and its entries.
void registerTripTypes(EntryRegistry& entries);
