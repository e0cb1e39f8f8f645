#pragma once

#include <QString>
#include <stdexcept>

namespace zelvik {

// The running program's file and folder (with a trailing slash).
QString programFilePath();
QString programFolder();

// The program's temporary folder is refused: it belongs to another account, is a
// symbolic link or no folder, or others may write in it and that cannot be changed.
class TempFolderError : public std::runtime_error {
 public:
  explicit TempFolderError(const QString& message);
  QString message() const { return m_message; }

 private:
  QString m_message;
};

// The user's own working folder under the system's temporary folder:
// "<temp>/<program file name>-<user id>/", created with mode 0700 when missing. Working
// files, query dumps, opened attachments and the reconnect log live here. Another
// account could have created the folder first, in the shared temporary folder, to read
// or redirect what we write: so the folder is used only when it is a real folder of
// this user that nobody else may enter; loose permissions are tightened. Throws
// TempFolderError otherwise.
QString GetProgramTempFolder();

}  // namespace zelvik
