#pragma once

class EntryRegistry;

// The office tools: the diary, the notes, the contacts and the emergency plan.
void registerOffice(EntryRegistry& entries);
