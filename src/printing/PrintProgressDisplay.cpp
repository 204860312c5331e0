/*
 * Gives the progress interface its virtual destructor, and nothing else.
 */
#include "printing/PrintProgressDisplay.h"

PrintProgressDisplay::~PrintProgressDisplay() = default;
