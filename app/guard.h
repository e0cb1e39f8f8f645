#pragma once

#include <QString>

class QWidget;
#include <functional>

namespace zelvik {

// Runs the work of a slot; an exception it raises is shown in the standard error box
// (the application title as caption, the error's text) and the action ends there.
// No exception ever leaves a Qt slot. False when the work failed.
bool guarded(const std::function<void()>& work);

// A refused entry keeps the focus in its box (text selected), so the user corrects it
// where it is; applied once the message about it is gone.
void keepFocusAfterRefusal(QWidget* widget);

// Runs the program from start-up to the end of its message loop. An error that escapes
// is logged and shown in a message box, and the result is exit code 1, so the program
// never ends in a bare termination; otherwise the body's exit code.
int guardedMain(const std::function<int()>& body);

// For an exception that even so reaches std::terminate (thrown through the event loop or
// a destructor): logged and shown the same way, then the program ends with exit code 1.
void installTerminateHandler();

}  // namespace zelvik
