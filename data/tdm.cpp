/*
 * Data module that owns three sessions, the shared datasets and helpers that run one-off SQL
 * through short-lived datasets on the main session. It registers itself in a file-level pointer so
 * instance() can reach it from anywhere. When the main session reconnects after being
 * re-established, ZConnectionAfterConnect rolls back, reopens the shared datasets, reloads the
 * setup row and reopens each visible window's datasets. Pending edits are kept, and each list
 * returns to its row. OpenCloseDataset and OpenCloseDatasets run the bulk open, close and refresh
 * passes, and the error log helpers write failures to a file.
 */
#include "data/tdm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include "data/clock.h"
#include "data/current_user.h"
#include "data/dialogs.h"
#include "data/paths.h"
#include "data/sql_text.h"
#include "data/text_file.h"
#include "data/ui_hooks.h"

namespace zelvik {

namespace {
// The registered instance: set at the end of the constructor and cleared only by that same
// instance's destructor.
TDM* current = nullptr;
// GetUserPass stores at most this many lookups; later lookups are answered but not stored.
constexpr int kUserCacheSize = 100;
// Used when the setup row gives 0 or lacks the column.
constexpr int kDefaultRecLimit = 50;

const QStringList kTulajdonosSql{QStringLiteral("select *"), QStringLiteral("  from tulajdonos")};

bool isMode(const QString& mode, const char* name) {
  return mode.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
}  // namespace

TDM::TDM(QObject* parent)
    : QObject(parent),
      SchemaBootstrap(*this),
      UserSettings(*this),
      LanguageTexts(*this),
      LookupServices(*this),
      GridLayoutStore(*this),
      ProjectFigures(*this) {
  setObjectName(QStringLiteral("DM"));
  // Three sessions share one set of parameters (setConnectionParams). m_clock runs without
  // autocommit and is used by GetDateTime.
  m_main = new Session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true, this);
  m_clock = new Session(QStringLiteral("ZConnection_nonAutoCommit"), Session::Isolation::Serializable, false, this);
  m_behind = new Session(QStringLiteral("ZConnection_behind"), Session::Isolation::Serializable, true, this);
  // Only the main session's reconnect triggers the refresh, and it does nothing until that session
  // is marked re-established.
  connect(m_main, &Session::connected, this, &TDM::ZConnectionAfterConnect);

  // The order of the shared queries is the order of their bulk open.
  createLanguageQuery();
  m_tulajdonos = new Dataset(this, m_main, QStringLiteral("TulajdonosZQuery"));
  m_tulajdonos->setSql(kTulajdonosSql);
  createSetupMainQuery();
  m_teszt = new Dataset(this, m_main, QStringLiteral("TesztZQuery"));
  m_teszt->setSql(kTulajdonosSql);
  m_setup = new Dataset(this, m_main, QStringLiteral("_setupSQL"));
  m_setup->setSql(
      {QStringLiteral("SELECT *"), QStringLiteral("from _setup"), QStringLiteral("where userid = :userID")});
  // Bulk passes open and close only datasets whose tag is 0 or more and not 10, so this dataset is
  // left out of them.
  m_setup->setTag(-1);
  current = this;
}

TDM::~TDM() {
  // The pointer is cleared only while it still points here, so a destroyed older instance cannot
  // unregister a newer one.
  if (current == this) current = nullptr;
}

TDM& TDM::instance() {
  // Callers that may run without a module check exists() first.
  Q_ASSERT(current);
  return *current;
}

bool TDM::exists() { return current != nullptr; }

void TDM::setConnectionParams(const ConnectionParams& params) {
  m_main->setParams(params);
  m_clock->setParams(params);
  m_behind->setParams(params);
}

bool TDM::SafeZConnection(Session& session) {
  UiHooks& ui = UiHooks::instance();
  QElapsedTimer elapsed;
  elapsed.start();
  // Dropping the session first makes each call build a fresh connection.
  session.disconnectFromServer();
  int attempts = 0;
  // Retries until connected or until m_retryTimeoutMs has passed. If that limit is not positive,
  // no attempt is made.
  while (elapsed.elapsed() < m_retryTimeoutMs && !session.isConnected()) {
    QElapsedTimer attempt;
    attempt.start();
    try {
      session.connectToServer();
    } catch (const ConnectionError&) {
      // Resetting after a failed attempt makes the next attempt start from nothing.
      session.disconnectFromServer();
    }
    if (session.isConnected()) break;
    ++attempts;
    // The busy bar appears only after the first failure, and its position counts the attempts.
    if (!ui.busyVisible()) ui.busyShow(30);
    ui.busySetText(QStringLiteral("Szerver-kapcsolat létesítési kísérlet ..."));
    ui.busySetPosition(attempts);
    ui.processEvents();
    // A refused connection fails at once; about one attempt a second keeps the
    // thirty steps of the bar meaningful and the processor free.
    while (attempt.elapsed() < 1000 && elapsed.elapsed() < m_retryTimeoutMs) {
      QThread::msleep(50);
      ui.processEvents();
    }
  }
  const bool ok = session.isConnected();
  if (ok) {
    ui.busySetText(QStringLiteral("Kapcsolódás sikerült!"));
    ui.busyHide();
  } else {
    // On failure the bar stays visible with the failure text.
    ui.busySetText(QStringLiteral("Kapcsolódás SIKERTELEN!"));
  }
  ui.processEvents();
  ui.setCursor(CursorShape::Default);
  return ok;
}

void TDM::ZConnectionAfterConnect() {
  // The first connect of a session needs no refresh.
  if (!m_main->reestablished()) return;
  try {
    // Clears any transaction state carried over from before; an error here is ignored because the
    // refresh continues either way.
    m_main->rollback();
  } catch (const DbError&) {
  }
  OpenCloseDatasets(this, QStringLiteral("CLOSE"));
  OpenCloseDatasets(this, QStringLiteral("OPEN"));
  if (!CurrentUser().UserId.isEmpty()) SetSetup(CurrentUser().UserId);
  // Every visible window except the menu window.
  for (QObject* window : UiHooks::instance().visibleWindows()) {
    if (window->objectName() == QLatin1String("MenuForm")) continue;
    reopenKeepingEdits(window);
  }
}

// A pending edit outlives the reconnect: the user says whether it is saved on the new
// session or dropped; one that is not saved stays pending and its list unread. The other
// lists are read again and stay on their row, so a grid and its edit panel still agree.
void TDM::reopenKeepingEdits(QObject* window) {
  struct Place {
    Dataset* dataset;
    QVariant key;
    int row;
  };
  // For each dataset: the key value and row number to return to after it is read again.
  std::vector<Place> places;
  for (Dataset* dataset : window->findChildren<Dataset*>()) {
    // An edit that stays pending keeps its dataset open and out of the reopen list.
    if (dataset->isEditing() && !settlePendingEdit(*dataset, window)) continue;
    QVariant key;
    // A key is taken only when the dataset is open, on a row and has its key field.
    if (dataset->isOpen() && dataset->recNo() >= 0 && dataset->hasField(dataset->keyField()))
      key = dataset->field(dataset->keyField()).value();
    places.push_back({dataset, key, dataset->isOpen() ? dataset->recNo() : -1});
    OpenCloseDataset(dataset, QStringLiteral("CLOSE"));
  }
  for (const Place& place : places) {
    // A dataset that failed to open or is still closed is skipped.
    if (!OpenCloseDataset(place.dataset, QStringLiteral("OPEN")) || !place.dataset->isOpen()) continue;
    try {
      // The row is found by key first; the old row number is used only when that fails.
      if (!place.key.isNull() && place.dataset->locate(place.dataset->keyField(), place.key)) continue;
      if (place.row >= 0) place.dataset->moveTo(place.row);
    } catch (const std::exception&) {
      // Finding the row again is a courtesy; the list is read either way.
    }
  }
}

// Returns true when the edit is settled (saved or dropped) and the dataset may be reopened.
// Returns false when the edit stays pending.
bool TDM::settlePendingEdit(Dataset& dataset, QObject* window) {
  // Typing not yet handed to the row may sit in its edit panel: the edit stays as it is.
  if (!dataset.modified()) return false;
  const QString text =
      QStringLiteral(
          "A szerverkapcsolat megszakadt, majd helyreállt. Egy nem mentett módosítás vár mentésre (%1).\r\n\r\n"
          "Igen: mentés most.\r\nNem: a módosítás elvetése.")
          .arg(window->property("windowTitle").toString());
  if (!Dialogs::instance().ask(Dialogs::questionCaption(), text)) {
    dataset.cancel();
    return true;
  }
  try {
    dataset.post();
    return true;
  } catch (const WriteAbandoned&) {
  } catch (const DbError& error) {
    UiHooks::instance().errorBox(QStringLiteral("Error"), error.message());
  } catch (const std::exception& error) {
    UiHooks::instance().errorBox(QStringLiteral("Error"), QString::fromUtf8(error.what()));
  }
  // Refused by a rule or the server: it waits, unsaved, for the user to finish it.
  return !dataset.isEditing();
}

// Returns the first row's fields joined by commas, or empty text when there are no rows. Example:
// a row (1, 'a') gives "1,a".
QString TDM::GetSQLResult(const QString& sql) {
  Dataset query(nullptr, m_main, QStringLiteral("GetSQLResultSQL"));
  query.setReadOnly(true);
  query.setSql({sql});
  query.open();
  if (query.isEmpty()) return {};
  QStringList values;
  for (int c = 0; c < query.fieldCount(); ++c) values << query.field(c).asString();
  return values.join(QLatin1Char(','));
}

std::unique_ptr<Dataset> TDM::GetSQLResultTable(const QString& sql) {
  // The random suffix gives each returned dataset its own object name; the caller owns the
  // dataset.
  const quint32 suffix = QRandomGenerator::global()->bounded(0x6FC0FFFFu);
  auto query =
      std::make_unique<Dataset>(nullptr, m_main, QStringLiteral("GetSQLResultTableSQL_") + QString::number(suffix));
  query->setSql({sql});
  query->open();
  return query;
}

void TDM::ExecSQL(const QString& sql) {
  Dataset query(nullptr, m_main, QStringLiteral("ExecSQLSQL"));
  query.setSql({sql});
  query.execSql();
}

int TDM::GetSQLRowCount(const Dataset& source) {
  Dataset query(nullptr, m_main, QStringLiteral("GetSQLRowCountSQL"));
  query.setReadOnly(true);
  // The source's own lines and parameters are reused, so the count matches its filter. "count" is
  // the column name PostgreSQL gives COUNT(*).
  query.setSql(sql::rowCountLines(source.sql()));
  for (const auto& [name, value] : source.params()) query.setParam(name, value);
  query.open();
  return query.isEmpty() ? 0 : query.field(QStringLiteral("count")).asInteger();
}

UserRecord TDM::GetUserPass(const QString& userid) {
  // The search runs newest first, in the cache of earlier lookups, which is never refreshed.
  for (auto it = m_users.rbegin(); it != m_users.rend(); ++it)
    if (it->UserId == userid) return *it;
  Dataset query(nullptr, m_main, QStringLiteral("GetUserPassSQL"));
  query.setReadOnly(true);
  query.setSql({QStringLiteral("select *"), QStringLiteral("   from munkatars"),
                QStringLiteral("   where userid = ") + sql::quote(userid)});
  query.open();
  UserRecord user;
  if (!query.isEmpty()) {
    user.UserId = query.field(QStringLiteral("userid")).asString();
    user.pass = query.field(QStringLiteral("pass")).asString();
    user.superuser = query.field(QStringLiteral("superuser")).asInteger();
    user.Nev = query.field(QStringLiteral("nev")).asString();
    user.kod = query.field(QStringLiteral("kod")).asInteger();
  }
  if (m_users.size() < kUserCacheSize) {
    UserRecord cached = user;
    // An unknown user is stored too, under the asked id with empty fields, so asking again does
    // not reach the server.
    cached.UserId = userid;
    m_users.push_back(cached);
  }
  return user;
}

ServerClock TDM::GetDateTime() {
  // When the clock session cannot connect, the local clock answers.
  if (!SafeZConnection(*m_clock)) {
    const QDateTime now = Clock::now();
    return {now.date(), now.time(), now};
  }
  try {
    // Each call connects, reads the time in one serializable transaction, commits and disconnects.
    m_clock->startTransaction();
    Dataset query(nullptr, m_clock, QStringLiteral("GetDateTimeSQL"));
    query.setReadOnly(true);
    query.setSql({QStringLiteral(
        "SELECT EXTRACT(YEAR FROM LOCALTIMESTAMP) as syear, EXTRACT(MONTH FROM LOCALTIMESTAMP) as smonth,    "
        "EXTRACT(DAY FROM LOCALTIMESTAMP) as sday, EXTRACT(HOUR FROM LOCALTIMESTAMP) as shour,    "
        "EXTRACT(MINUTE FROM LOCALTIMESTAMP) as smin,EXTRACT(SECOND FROM LOCALTIMESTAMP) as ssec")});
    query.open();
    // EXTRACT gives numbers; each is truncated toward zero, so a second of 12.75 becomes 12.
    auto part = [&](const char* name) { return int(query.field(QLatin1String(name)).asDecimal().truncated()); };
    const QDate date(part("syear"), part("smonth"), part("sday"));
    // The seconds come with a fraction; only whole seconds count.
    const QTime time(part("shour"), part("smin"), part("ssec"));
    query.close();
    m_clock->commit();
    m_clock->disconnectFromServer();
    return {date, time, QDateTime(date, time)};
  } catch (...) {
    // On any failure the work is rolled back (its own DbError ignored), the session is dropped,
    // and the original exception goes on.
    try {
      m_clock->rollback();
    } catch (const DbError&) {
    }
    m_clock->disconnectFromServer();
    throw;
  }
}

// Returns 0 when the setup row is not open, is empty or lacks the column.
int TDM::setupInt(const QString& column) const {
  if (!m_setup->isOpen() || m_setup->isEmpty() || !m_setup->hasField(column)) return 0;
  return m_setup->field(column).asInteger();
}

// Example: datareclimit 0 and page 2 give "  LIMIT 50 OFFSET 100". The returned notice is built
// from language texts under "All", with their built-in defaults.
QString TDM::SetDataRecLimit(Dataset& query, int page, bool off) {
  int limit = setupInt(QStringLiteral("datareclimit"));
  if (limit == 0) limit = kDefaultRecLimit;
  sql::putRecLimitLine(query.sql(), sql::recLimitLine(limit, page, off));
  const QString all = QStringLiteral("All");
  if (off) return GetLangText(all, QStringLiteral("limit_offed"), QStringLiteral("limit kikapcsolva."));
  return GetLangText(all, QStringLiteral("limit_max"), QStringLiteral("max.")) + QLatin1Char(' ') +
         QString::number(limit) + QLatin1Char(' ') +
         GetLangText(all, QStringLiteral("limit_tetel"), QStringLiteral("tétel!"));
}

void TDM::AutoDisableReqField(Dataset& query) {
  // Every field definition loses its required flag.
  for (int i = 0; i < query.fieldCount(); ++i) query.fieldDef(i).required = false;
}

namespace {

// A query that failed in a bulk pass: shown and logged, and the pass goes on.
void reportPassFailure(const std::exception& error) {
  // A DbError gives its message and class name; any other exception gives its what() text.
  const auto* dbError = dynamic_cast<const DbError*>(&error);
  const QString message = dbError ? dbError->message() : QString::fromUtf8(error.what());
  const QString kind = dbError ? QLatin1String(dbError->className()) : QStringLiteral("std::exception");
  UiHooks::instance().errorBox(QStringLiteral("Error"), message);
  WriteErrorLog(message + QStringLiteral(" [") + kind + QLatin1Char(']'));
}

}  // namespace

// Modes are compared case-insensitively. Returns false when the open, close or refresh failed.
bool OpenCloseDataset(Dataset* component, const QString& mode) {
  // A window tried out without a data module has nothing to open.
  if (!TDM::exists()) return true;
  // Without a connection nothing was opened or read again: that is no success.
  if (!TDM::instance().ZConnection().isConnected()) return isMode(mode, "CLOSE");
  UiHooks& ui = UiHooks::instance();
  ui.setCursor(CursorShape::DatabaseBusy);
  bool result = true;
  // Datasets tagged below 0 or 10 are skipped for OPEN and CLOSE but are still refreshed.
  if (component->tag() >= 0 && component->tag() != 10) {
    if (ui.splashVisible()) ui.splashSetTableName(component->objectName());
    const bool ping = component->pingServerBeforeOpen();
    try {
      if (isMode(mode, "OPEN")) {
        // Pinging is turned off for this open and restored afterwards, also when the open throws.
        component->setPingServerBeforeOpen(false);
        component->open();
        component->setPingServerBeforeOpen(ping);
      } else if (isMode(mode, "CLOSE")) {
        // A pending edit is cancelled so the close cannot leave it half done.
        component->cancel();
        component->close();
      }
    } catch (const std::exception& error) {
      component->setPingServerBeforeOpen(ping);
      reportPassFailure(error);
      result = false;
    }
  }
  if (isMode(mode, "REFRESH")) {
    try {
      component->refresh();
    } catch (const std::exception& error) {
      reportPassFailure(error);
      result = false;
    }
  }
  if (ui.splashVisible()) ui.splashSetTableName(QString());
  ui.setCursor(CursorShape::Default);
  return result;
}

bool OpenCloseDatasets(QObject* owner, const QString& mode) {
  UiHooks& ui = UiHooks::instance();
  ui.setCursor(CursorShape::DatabaseBusy);
  bool result = true;
  if (!TDM::exists()) {
    ui.setCursor(CursorShape::Default);
    return true;
  }
  if (!TDM::instance().ZConnection().isConnected()) {
    result = isMode(mode, "CLOSE");
  } else {
    try {
      bool first = true;
      // Datasets are visited in findChildren order. One dataset's failure marks the result false
      // but does not stop the pass.
      for (Dataset* component : owner->findChildren<Dataset*>()) {
        // Only the first dataset's session is checked, and only if it has one. A failed
        // re-establishment throws and ends the whole pass.
        if (first && component->session()) {
          component->session()->ensureAlive(component->objectName(), QStringLiteral("Dataset"),
                                            component->pingServerTimeout());
        }
        first = false;
        if (!OpenCloseDataset(component, mode)) result = false;
      }
    } catch (const std::exception& error) {
      // A session that cannot be re-established ends the pass; the windows stay without
      // data, and the user is told why.
      reportPassFailure(error);
      result = false;
    }
  }
  ui.splashSetTableName(QString());
  ui.setCursor(CursorShape::Default);
  return result;
}

namespace {
QString& errorLogOverride() {
  // Empty until setErrorLogPath sets it.
  static QString path;
  return path;
}
}  // namespace

void setErrorLogPath(const QString& path) { errorLogOverride() = path; }

QString errorLogPath() {
  // An override wins. Otherwise the log is the program's base name plus ".log". When the temp
  // folder cannot be had for an installed program, the path is empty.
  if (!errorLogOverride().isEmpty()) return errorLogOverride();
  const QFileInfo program(programFilePath());
  const QString name = program.completeBaseName() + QStringLiteral(".log");
  // An installed program's folder belongs to the system, also for root: the log goes to
  // the user's working folder.
  if (ProgramLayout::current().installed) {
    try {
      return GetProgramTempFolder() + name;
    } catch (const TempFolderError&) {
      return {};
    }
  }
  return program.absolutePath() + QLatin1Char('/') + name;
}

void WriteErrorLog(const QString& text) {
  // Each entry is a timestamp, the text and a blank line that separates it from the next.
  const QStringList entry{Clock::now().toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")), text, QString()};
  if (appendLines1250(errorLogPath(), entry)) return;
  // An installed program's folder is read-only; the log then goes to the working folder.
  try {
    // A failed append is retried once in the temp folder, under the same file name.
    appendLines1250(GetProgramTempFolder() + QFileInfo(errorLogPath()).fileName(), entry);
  } catch (const TempFolderError&) {
    // Nowhere safe to log; the error itself has been shown already.
  }
}

}  // namespace zelvik
