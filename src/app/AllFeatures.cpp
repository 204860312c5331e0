#include "app/AllFeatures.h"

#include "customers/CustomersFeature.h"
#include "dives/TripTypesFeature.h"
#include "sites/SitesFeature.h"

void registerAllFeatures(EntryRegistry& entries) {
    registerCustomers(entries);
    registerSites(entries);
    registerTripTypes(entries);
}
