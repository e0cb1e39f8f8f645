#pragma once

class QApplication;

namespace zelvik {

// The program's entry after QApplication exists: builds the windows, runs the start-up
// and the message loop. Returns the exit code.
int runApplication(QApplication& application);

}  // namespace zelvik
