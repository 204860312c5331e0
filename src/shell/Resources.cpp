/*
 * Registers the embedded resource bundle once per process and gives a window the program's
 * dark-blue, white-text palette.
 */
#include "shell/Resources.h"

#include <QPalette>
#include <QWidget>
#include <QtGlobal>

void loadResources() {
    // A function-local static is initialised only once, so Q_INIT_RESOURCE runs on the first call
    // only.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(loaded);
}

void paintInHouseColours(QWidget* window) {
    // Without automatic background filling, the Window colour set below would not be painted
    // behind the widget.
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, QColor(0x1C, 0x4A, 0x8C));
    pal.setColor(QPalette::WindowText, Qt::white);
    window->setPalette(pal);
}
