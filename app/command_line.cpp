/*
 * Keeps the program's arguments upper-cased in one static list, skipping the program name at index
 * 0, so HasSwitch compares whole parameters case-insensitively.
 */
#include "app/command_line.h"

namespace zelvik {

QStringList& CommandLineSwitches() {
  static QStringList switches;
  return switches;
}

bool HasSwitch(const QString& name) { return CommandLineSwitches().contains(name.toUpper()); }

void InitCommandLineSwitches(const QStringList& arguments) {
  QStringList& switches = CommandLineSwitches();
  switches.clear();
  for (qsizetype i = 1; i < arguments.size(); ++i) switches.append(arguments[i].toUpper());
}

}  // namespace zelvik
