#include "printing/P001.h"
