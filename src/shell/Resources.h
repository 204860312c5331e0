#pragma once

// Makes the program's pictures, icons and help pages available as ":/..." resources. The
// resources live in a static library, so every user of them calls this first; it is cheap after
// the first call.
void loadResources();

class QWidget;

// The program's own dark blue with white text, worn by the splash screen and the About window.
void paintInHouseColours(QWidget* window);
