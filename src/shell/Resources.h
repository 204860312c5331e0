#pragma once

// Makes the program's pictures, icons and help pages available as ":/..." resources. The
// resources live in a static library, so every user of them calls this first; it is cheap after
// the first call.
void loadResources();
