#pragma once

#include <QString>
#include <functional>

namespace zelvik {

// Runs the work of a slot; an exception it raises is shown in the standard error box
// (the application title as caption, the error's text) and the action ends there.
// No exception ever leaves a Qt slot. False when the work failed.
bool guarded(const std::function<void()>& work);

}  // namespace zelvik
