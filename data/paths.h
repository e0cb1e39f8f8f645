#pragma once

#include <QString>
#include <stdexcept>

namespace zelvik {

// The running program's file and folder (with a trailing slash).
QString programFilePath();
QString programFolder();

// Where the administrator of an installed program keeps its settings.
inline constexpr char kSystemConfigFolder[] = "/etc/zelvik-cashflow/";

// Where the program finds the files it ships and the ones its installation sets. A copy
// that lives in a folder of its own (the build folder, a folder under /opt) keeps all of
// them beside the program, which may change that folder (it deletes update scripts once
// they are recorded). An installed package keeps the program in <prefix>/bin and what it
// ships in <prefix>/share/zelvik-cashflow: those folders belong to the system, and the
// program reads them but never writes there.
struct ProgramLayout {
  QString programFolder;  // with a trailing "/"
  QString dataFolder;     // update scripts and the spreadsheet template, trailing "/"
  QString configFolder;   // installation.ini, proxy.cfg, a preset Dorvex.ini; trailing "/"
  bool installed = false;

  // A program folder holding "database_scripts" is a copy of its own; otherwise the
  // shared data folder beside its bin folder makes it installed.
  static ProgramLayout of(const QString& programFolder, const QString& configFolder = kSystemConfigFolder);
  // The running program's, found once.
  static const ProgramLayout& current();

  QString scriptFolder() const { return dataFolder + QStringLiteral("database_scripts/"); }
  QString spreadsheetTemplate() const { return dataFolder + QStringLiteral("ures.ods"); }
  // The settings file `name` that the administrator set: the one beside the program
  // when there is one, else the one in the configuration folder.
  QString configFile(const QString& name) const;
  // Where a save dialog starts: the program's folder for a copy of its own that the
  // user may write, the home folder otherwise.
  QString userFilesFolder() const;
};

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
