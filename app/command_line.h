#pragma once

#include <QStringList>

namespace zelvik {

// The program's parameters, upper-cased, one entry each; filled by the main window's
// creation before anything else needs them.
QStringList& CommandLineSwitches();
// Whole-parameter, case-insensitive test: "/localsafe" counts as "/LOCALSAFE".
bool HasSwitch(const QString& name);
void InitCommandLineSwitches(const QStringList& arguments);

}  // namespace zelvik
