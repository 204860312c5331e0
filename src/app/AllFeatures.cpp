#include "app/AllFeatures.h"

#include "customers/CustomersFeature.h"
#include "office/OfficeFeature.h"

void registerAllFeatures(EntryRegistry& entries) {
    registerCustomers(entries);
    registerOffice(entries);
}
