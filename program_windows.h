#pragma once

#include <memory>

namespace zelvik {

class Shell;

// Every window created after the data module, once each, in the program's fixed order,
// and registered with the window registry through the shell. The program and the test
// that walks every window create the same set through here.
class ProgramWindows {
 public:
  explicit ProgramWindows(Shell& shell);
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

 private:
  struct Windows;
  std::unique_ptr<Windows> m_windows;
};

}  // namespace zelvik
