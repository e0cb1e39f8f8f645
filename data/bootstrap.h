#pragma once

#include <QString>
#include <QStringList>

namespace zelvik {

class TDM;

// Who this workstation is in the presence table of running clients.
struct WorkstationIdentity {
  QString publicIp;
  QString hostName;
  QString localIp;
};

// Bringing the shared database up to what the program needs at start: the update
// scripts shipped beside the program (each run once and recorded in _scriptlog), the
// two fixed statements and the home currency. A part of the data module: TDM inherits
// it, so callers reach its methods on TDM.
class SchemaBootstrap {
 public:
  // What becomes of a script file once it is recorded as run: a program in a folder of
  // its own deletes it; an installed program's scripts belong to the system's package,
  // stay where they are and are skipped by their record in _scriptlog.
  enum class RecordedScripts { Deleted, Kept };

  // Runs every new script of the folder; false when the user chose to stop because
  // other clients are working (the program then ends).
  bool QueryingUpdateScript(const QString& folder, RecordedScripts recorded = RecordedScripts::Deleted);
  void SetNewScriptLogOK();
  bool scriptLogExists() const { return m_scriptLogExists; }
  // -2 without _scriptlog, -1 without a row for the name, else the recorded status.
  int FindScriptlogItem(const QString& name);
  void AddScriptLogItem(const QString& name, int status);
  bool FindLogItem(const QString& muvelet, const QString& leiras);
  // One script in one transaction; a failure is rolled back and recorded 0.
  bool StartUpdateScript(const QString& path, bool log);
  QStringList GetAktivKliens(bool excludeSelf);
  void DevizaCheckAndRebuild();
  // The project-row statement and the correction table; failures are expected and ignored.
  void RunFixedStatements();

  void setWorkstation(const WorkstationIdentity& identity) { m_workstation = identity; }

 protected:
  explicit SchemaBootstrap(TDM& dm) : m_dm(dm) {}
  ~SchemaBootstrap() = default;

 private:
  // Empty when the script ran and was committed; otherwise the server's message.
  QString runScript(const QString& path);
  void reportScriptFailure(const QString& name, const QString& message);

  TDM& m_dm;
  bool m_scriptLogExists = false;
  WorkstationIdentity m_workstation;
};

}  // namespace zelvik
