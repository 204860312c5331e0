#include "app/AllFeatures.h"

#include "customers/CustomersFeature.h"
#include "equipment/EquipmentFeature.h"
#include "settings/SettingsFeature.h"

void registerAllFeatures(EntryRegistry& entries) {
    registerCustomers(entries);
    registerEquipment(entries);
    registerSettings(entries);
}
