#pragma once

class EntryRegistry;

// The equipment feature: the inventory with its dialogs, the equipment types and an item's
// history.
void registerEquipment(EntryRegistry& entries);
