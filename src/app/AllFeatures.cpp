/*
 * Runs each feature's registration against one shared EntryRegistry, in a fixed order from
 * customers through dive logging.
 */
#include "app/AllFeatures.h"

#include "courses/CoursesFeature.h"
#include "customers/CustomersFeature.h"
#include "dives/TripTypesFeature.h"
#include "dives/RosterFeature.h"
#include "dives/DiveLoggingFeature.h"
#include "equipment/EquipmentFeature.h"
#include "office/OfficeFeature.h"
#include "settings/SettingsFeature.h"
#include "sites/SitesFeature.h"
#include "staff/StaffFeature.h"

// Each registration is called once; a new feature needs its own call here to appear anywhere.
void registerAllFeatures(EntryRegistry& entries) {
    registerCustomers(entries);
    registerCourses(entries);
    registerStaff(entries);
    registerSites(entries);
    registerTripTypes(entries);
    registerEquipment(entries);
    registerOffice(entries);
    registerSettings(entries);
    registerRoster(entries);
    registerDiveLogging(entries);
}
