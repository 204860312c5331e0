#include "app/AllFeatures.h"

#include "customers/CustomersFeature.h"

void registerAllFeatures(EntryRegistry& entries) {
    registerCustomers(entries);
}
