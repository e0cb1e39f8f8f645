#pragma once

#include <QString>

namespace zelvik {

class Dataset;
class DbError;
class TDM;

// The user's settings row (_setup), the installation's settings row (_setup_main),
// record stamps and the event log. A part of the data module: TDM inherits it, so
// callers reach its methods on TDM.
class UserSettings {
 public:
  // Loads the settings row of the user into _setupSQL, creating it with every default
  // (all rights allowed) when missing; a colour scheme out of 1..5 is reset to 1.
  void SetSetup(const QString& userid);
  // After _setup_mainSQL opens: the one row exists and its missing values are filled.
  void _setup_mainSQLAfterOpen(Dataset& query);
  // Called before a record is posted: stamps the creating or changing user and the
  // server's date and time into the columns that the record has.
  void StoreUserData(Dataset& dataset);
  // One event-log entry, written on its own session so it is committed at once even
  // when the main session's work is rolled back. Skipped when that session cannot connect.
  void AddLogItem(const QString& muvelet, const QString& leiras);
  // A delete refused by the database because other rows refer to the record.
  void DeleteError(Dataset& dataset, const DbError& error);

  Dataset* _setup_mainSQL() const { return m_setupMain; }

 protected:
  explicit UserSettings(TDM& dm) : m_dm(dm) {}
  ~UserSettings() = default;
  // Creates _setup_mainSQL; the data module calls it where the query takes its place
  // among its datasets.
  void createSetupMainQuery();

 private:
  TDM& m_dm;
  Dataset* m_setupMain = nullptr;
};

}  // namespace zelvik
