#pragma once

class EntryRegistry;
class Workspace;

// The customers feature: the search, the customer record and the e-mail address export.
void registerCustomers(EntryRegistry& entries);

// "Export Email Addresses": every customer's address into a text file the user names.
void exportEmailAddresses(Workspace& workspace);
