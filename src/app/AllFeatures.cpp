#include "app/AllFeatures.h"

#include "customers/CustomersFeature.h"
#include "settings/SettingsFeature.h"

void registerAllFeatures(EntryRegistry& entries) {
    registerCustomers(entries);
    registerSettings(entries);
}
