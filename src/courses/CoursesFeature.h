#pragma once

class EntryRegistry;

// The courses feature: the agencies and their course names.
void registerCourses(EntryRegistry& entries);
