#include "app/AllFeatures.h"

#include "customers/CustomersFeature.h"
#include "courses/CoursesFeature.h"
#include "staff/StaffFeature.h"

void registerAllFeatures(EntryRegistry& entries) {
    registerCustomers(entries);
    registerCourses(entries);
    registerStaff(entries);
}
