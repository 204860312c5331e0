#include "printing/PrintCanvas.h"

PrintCanvas::~PrintCanvas() = default;
