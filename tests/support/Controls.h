#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

// A window's control found by its object name, as the user finds it by its caption. A name that
// is missing, or a control of another kind, fails the test with a readable message instead of
// crashing the test program: the exception ends the test and GoogleTest reports its text.
template <class T>
T* control(const QObject* window, const char* name) {
    if (!window) {
        throw std::runtime_error(std::string("no window to find control '") + name + "' in");
    }
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found) {
        throw std::runtime_error(std::string("window '") + window->objectName().toStdString() +
                                 "' has no control '" + name + "' of the kind looked for");
    }
    return found;
}

// A window of the workspace found by its object name, or a readable failure.
template <class T = QWidget, class Ws>
T* window(Ws& workspace, const char* name) {
    auto* found = qobject_cast<T*>(workspace.find(QLatin1String(name)));
    if (!found) {
        throw std::runtime_error(std::string("no open window '") + name + "'");
    }
    return found;
}
