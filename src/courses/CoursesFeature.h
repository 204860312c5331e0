#pragma once

class EntryRegistry;

// The courses feature: course management, the agencies and their course names.
void registerCourses(EntryRegistry& entries);
