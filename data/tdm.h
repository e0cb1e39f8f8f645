#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <functional>
#include <memory>
#include <vector>

#include "data/bootstrap.h"
#include "data/dataset.h"
#include "data/grid_layout_store.h"
#include "data/lang_texts.h"
#include "data/lookups.h"
#include "data/project_figures.h"
#include "data/session.h"
#include "data/user_settings.h"

namespace zelvik {

// A row of the employee table as the user lookup returns it.
struct UserRecord {
  int kod = 0;
  QString Nev;
  QString UserId;
  QString pass;
  int superuser = 0;
};

// The database server's local clock.
struct ServerClock {
  QDate date;
  QTime time;
  QDateTime dateTime;
};

// The data module: owns the three sessions and the shared queries, and offers the SQL
// helpers every window uses instead of its own plumbing. One instance per program.
class TDM : public QObject,
            public SchemaBootstrap,
            public UserSettings,
            public LanguageTexts,
            public LookupServices,
            public GridLayoutStore,
            public ProjectFigures {
  Q_OBJECT

 public:
  explicit TDM(QObject* parent = nullptr);
  ~TDM() override;

  // The data module of the running program (the last one created).
  static TDM& instance();
  static bool exists();

  // Main session: every window's queries and all helpers; autocommit, read committed.
  Session& ZConnection() { return *m_main; }
  // The server clock's own short transactions.
  Session& ZConnection_nonAutoCommit() { return *m_clock; }
  // Writes that must be committed at once whatever the main session does (event log).
  Session& ZConnection_behind() { return *m_behind; }
  // Gives all three sessions the same server, database and account.
  void setConnectionParams(const ConnectionParams& params);

  // The data module's own queries that take part in its bulk open.
  Dataset* TulajdonosZQuery() const { return m_tulajdonos; }
  Dataset* TesztZQuery() const { return m_teszt; }
  // The loaded user settings row (opened by the user-settings step, tag -1).
  Dataset* setupSQL() const { return m_setup; }

  // Connects with retries for up to 30 seconds, reporting to the busy window.
  bool SafeZConnection(Session& session);
  void setRetryTimeoutMs(int ms) { m_retryTimeoutMs = ms; }
  // After the main session has once been re-established automatically, every connect
  // re-opens the data module's queries, the user settings and the visible windows' data.
  void ZConnectionAfterConnect();

  QString GetSQLResult(const QString& sql);
  std::unique_ptr<Dataset> GetSQLResultTable(const QString& sql);
  void ExecSQL(const QString& sql);
  int GetSQLRowCount(const Dataset& query);
  UserRecord GetUserPass(const QString& userid);
  void clearUserCache() { m_users.clear(); }
  int cachedUserCount() const { return static_cast<int>(m_users.size()); }
  ServerClock GetDateTime();
  QDate GetDate() { return GetDateTime().date; }
  // Writes the row-limit line into a list window's query; returns the limit label's text.
  QString SetDataRecLimit(Dataset& query, int page, bool off);
  void AutoDisableReqField(Dataset& query);

  // An integer column of the loaded user settings row; 0 when none is loaded.
  int setupInt(const QString& column) const;

 private:
  void reopenKeepingEdits(QObject* window);
  // False when the edit is still pending (not saved): the dataset is left as it is.
  bool settlePendingEdit(Dataset& dataset, QObject* window);
  Session* m_main;
  Session* m_clock;
  Session* m_behind;
  Dataset* m_tulajdonos;
  Dataset* m_teszt;
  Dataset* m_setup;
  int m_retryTimeoutMs = 30000;
  std::vector<UserRecord> m_users;
};

// Opens, closes or refreshes every query of a window or of the data module; queries
// with a negative tag or tag 10 stay as they are (a refresh takes every query).
// False when a query failed; each failure was shown and logged.
bool OpenCloseDatasets(QObject* owner, const QString& mode);
bool OpenCloseDataset(Dataset* component, const QString& mode);

// Appends an entry to the program's error log (the program file with ".log").
void WriteErrorLog(const QString& text);
// Puts the error log elsewhere (each test process keeps its own); empty puts it back
// beside the program.
void setErrorLogPath(const QString& path);
QString errorLogPath();

}  // namespace zelvik
