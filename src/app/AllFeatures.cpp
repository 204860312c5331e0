#include "app/AllFeatures.h"

#include "customers/CustomersFeature.h"
#include "equipment/EquipmentFeature.h"

void registerAllFeatures(EntryRegistry& entries) {
    registerCustomers(entries);
    registerEquipment(entries);
}
