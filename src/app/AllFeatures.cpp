#include "app/AllFeatures.h"

#include "customers/CustomersFeature.h"
#include "dives/TripTypesFeature.h"
#include "equipment/EquipmentFeature.h"
#include "settings/SettingsFeature.h"
#include "sites/SitesFeature.h"

void registerAllFeatures(EntryRegistry& entries) {
    registerCustomers(entries);
    registerSites(entries);
    registerTripTypes(entries);
    registerEquipment(entries);
    registerSettings(entries);
}
