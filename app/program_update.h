#pragma once

#include "app/window_registry.h"

namespace zelvik {

// The program update and the remote-support tool, both fetched through the download
// window; the main window's menu reaches them by the window's name.
class ProgramUpdater {
 public:
  virtual ~ProgramUpdater() = default;
  // Asks, downloads the updater, checks it and starts it; the program then ends.
  virtual void StartProgramUpdate() = 0;
  // Starts the remote-support tool, downloading it first when it is not installed.
  virtual void OpenRemoteHelp() = 0;
};

inline ProgramUpdater* FindProgramUpdater() { return FindWindow<ProgramUpdater>(QStringLiteral("Form_D")); }

}  // namespace zelvik
