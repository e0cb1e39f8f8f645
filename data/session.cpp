#include "data/session.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <vector>

#include "data/clock.h"
#include "data/db_error.h"
#include "data/paths.h"
#include "data/sql_text.h"
#include "data/text_file.h"
#include "data/ui_hooks.h"

namespace zelvik {

namespace {
constexpr int kPingSlowMs = 20000;

void silentNotices(void*, const char*) {}

// The channels are the program's own names, never typed by a user.
QByteArray listenStatement(const QString& channel) { return "LISTEN \"" + channel.toUtf8() + '"'; }

QByteArray encodeParam(const QVariant& value, Oid& type, int& format) {
  type = 0;  // let the server infer it from the context
  format = 0;
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? "t" : "f";
    case QMetaType::QDate:
      type = 1082;
      return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
      return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime:
      type = 1114;
      return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    case QMetaType::Double:
    case QMetaType::Float:
      return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
      type = 17;
      format = 1;
      return value.toByteArray();
    default: {
      const QString text = value.toString();
      sql::requireNoNul(text);
      return text.toUtf8();
    }
  }
}
}  // namespace

Session::Session(const QString& name, Isolation isolation, bool autoCommit, QObject* parent)
    : QObject(parent), m_isolation(isolation), m_autoCommit(autoCommit) {
  setObjectName(name);
}

Session::~Session() { disconnectFromServer(); }

void Session::connectToServer() {
  disconnectFromServer();
  QByteArray options = "-c datestyle=ISO -c intervalstyle=postgres -c standard_conforming_strings=on";
  if (m_isolation == Isolation::Serializable) options += " -c default_transaction_isolation=serializable";
  const QByteArray host = m_params.host.toUtf8(), db = m_params.database.toUtf8(), user = m_params.user.toUtf8(),
                   pass = m_params.password.toUtf8(), port = m_params.port > 0 ? QByteArray::number(m_params.port) : "",
                   timeout = QByteArray::number(m_connectTimeout);
  std::vector<const char*> keys{"client_encoding", "application_name", "connect_timeout", "options"};
  std::vector<const char*> values{"UTF8", "Zelvik CashFlow", timeout.constData(), options.constData()};
  auto add = [&](const char* key, const QByteArray& value) {
    if (value.isEmpty()) return;
    keys.push_back(key);
    values.push_back(value.constData());
  };
  add("host", host);
  add("port", port);
  add("dbname", db);
  add("user", user);
  add("password", pass);
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
  if (PQstatus(conn) != CONNECTION_OK) {
    const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    PQfinish(conn);
    throw ConnectionError(message, QStringLiteral("08001"));
  }
  PQsetNoticeProcessor(conn, silentNotices, nullptr);
  m_conn = conn;
  startListening();
  emit connected();
}

void Session::listen(const QString& channel) {
  if (m_channels.contains(channel)) return;
  m_channels << channel;
  if (!isConnected()) return;
  command(listenStatement(channel).constData());
  m_listened = true;
  watchSocket();
}

void Session::watchSocket() {
  if (m_notifier || !m_conn) return;
  m_notifier = new QSocketNotifier(PQsocket(m_conn), QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] { readNotifications(); });
}

// A new connection listens again; if one listened before, what was sent in between
// is gone, and those who rely on it hear so.
void Session::startListening() {
  if (m_channels.isEmpty() || !m_conn) return;
  const bool before = m_listened;
  try {
    for (const QString& channel : m_channels)
      command(listenStatement(channel).constData());
  } catch (const DbError&) {
    // Not listening is told as what it means: anything may change unannounced.
    emit notificationsMissed();
    return;
  }
  m_listened = true;
  watchSocket();
  if (before) emit notificationsMissed();
}

void Session::readNotifications() {
  if (!m_conn) return;
  if (!PQconsumeInput(m_conn) || PQstatus(m_conn) != CONNECTION_OK) {
    // The connection is gone: stop watching its socket until a new one listens.
    delete m_notifier;
    m_notifier = nullptr;
    emit notificationsMissed();
    return;
  }
  deliverNotifications();
}

void Session::deliverNotifications() {
  const int own = PQbackendPID(m_conn);
  while (PGnotify* notify = PQnotifies(m_conn)) {
    const QString channel = QString::fromUtf8(notify->relname);
    const QString payload = QString::fromUtf8(notify->extra);
    const bool fromOthers = notify->be_pid != own;
    PQfreemem(notify);
    if (fromOthers) emit notified(channel, payload);
  }
}

void Session::disconnectFromServer() {
  delete m_notifier;
  m_notifier = nullptr;
  if (m_conn) PQfinish(m_conn);
  m_conn = nullptr;
  m_tableNames.clear();
  m_columns.clear();
}

bool Session::isConnected() const { return m_conn && PQstatus(m_conn) == CONNECTION_OK; }

bool Session::ping() {
  if (!isConnected()) return false;
  PGresult* result = PQexec(m_conn, "");
  const bool alive = result && PQresultStatus(result) == PGRES_EMPTY_QUERY;
  PQclear(result);
  return alive && isConnected();
}

int Session::backendPid() const { return m_conn ? PQbackendPID(m_conn) : 0; }

void Session::raise(PGresult* result) {
  QString message, state;
  if (result) {
    message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    PQclear(result);
  }
  if (message.isEmpty()) message = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
  if (state.isEmpty() && PQstatus(m_conn) != CONNECTION_OK) state = QStringLiteral("08006");
  throw DbError(message, state);
}

PgResult Session::exec(const QString& sql, const QVector<QVariant>& params) { return run(sql, params, 0); }

PgResult Session::execBinary(const QString& sql, const QVector<QVariant>& params) { return run(sql, params, 1); }

PgResult Session::run(const QString& sql, const QVector<QVariant>& params, int resultFormat) {
  if (!m_conn) throw DbError(QStringLiteral("Nincs adatbázis kapcsolat."), QStringLiteral("08003"));
  // Texts are checked before anything is sent, so a refused one leaves no transaction begun.
  sql::requireNoNul(sql);
  const int n = static_cast<int>(params.size());
  std::vector<QByteArray> buffers(n);
  std::vector<const char*> values(n);
  std::vector<Oid> types(n);
  std::vector<int> lengths(n), formats(n);
  for (int i = 0; i < n; ++i) {
    if (params[i].isNull()) continue;
    buffers[i] = encodeParam(params[i], types[i], formats[i]);
    values[i] = buffers[i].constData();
    lengths[i] = static_cast<int>(buffers[i].size());
  }
  if (!m_autoCommit && !inTransaction()) command("BEGIN");
  const QByteArray text = sql.toUtf8();
  PGresult* result = params.isEmpty() && resultFormat == 0
                         ? PQexec(m_conn, text.constData())
                         : PQexecParams(m_conn, text.constData(), n, types.data(), values.data(), lengths.data(),
                                        formats.data(), resultFormat);
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY) raise(result);
  // A statement reads what the server sent before its answer, notifications too; the
  // socket has nothing more to say about them.
  if (m_notifier) deliverNotifications();
  return PgResult(result);
}

long Session::copyIn(const QString& sql, const std::function<QByteArray()>& next) {
  if (!m_conn) throw DbError(QStringLiteral("Nincs adatbázis kapcsolat."), QStringLiteral("08003"));
  sql::requireNoNul(sql);
  if (!m_autoCommit && !inTransaction()) command("BEGIN");
  PGresult* started = PQexec(m_conn, sql.toUtf8().constData());
  if (!started || PQresultStatus(started) != PGRES_COPY_IN) raise(started);
  PQclear(started);
  const auto finish = [this](const char* abandon) {
    PQputCopyEnd(m_conn, abandon);
    PgResult last;
    while (PGresult* result = PQgetResult(m_conn)) {
      if (PQresultStatus(result) != PGRES_COMMAND_OK && !abandon) raise(result);
      last = PgResult(result);
    }
    return last;
  };
  try {
    for (QByteArray piece = next(); !piece.isEmpty(); piece = next())
      if (PQputCopyData(m_conn, piece.constData(), static_cast<int>(piece.size())) != 1) break;
  } catch (...) {
    finish("abandoned by the client");
    throw;
  }
  return finish(nullptr).affectedRows();
}

void Session::setAutoCommit(bool on) {
  if (on == m_autoCommit) return;
  const bool pending = on && isConnected() && inTransaction();
  // Switched first: a commit that fails on a lost connection must not leave the session
  // without autocommit, where later statements would wait for a commit that never comes.
  m_autoCommit = on;
  if (pending) commit();
}

void Session::command(const char* sql) {
  if (!m_conn) throw DbError(QStringLiteral("Nincs adatbázis kapcsolat."), QStringLiteral("08003"));
  PGresult* result = PQexec(m_conn, sql);
  if (PQresultStatus(result) != PGRES_COMMAND_OK) raise(result);
  PQclear(result);
}

void Session::startTransaction() {
  if (inTransaction()) return;
  command("BEGIN");
}

void Session::commit() {
  if (inTransaction()) command("COMMIT");
}

void Session::rollback() {
  if (isConnected() && inTransaction()) command("ROLLBACK");
}

bool Session::inTransaction() const { return m_conn && PQtransactionStatus(m_conn) != PQTRANS_IDLE; }

QString Session::debugLogPath() const { return GetProgramTempFolder() + objectName() + QStringLiteral("_debug.txt"); }

void Session::log(const QString& queryName, const QString& queryClass, const QString& message) const {
  const QString line = Clock::now().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")) + QStringLiteral(" --- ") +
                       queryName + QStringLiteral(": ") + queryClass + QStringLiteral(" : ") + message;
  try {
    appendLines1250(debugLogPath(), {line});
  } catch (const TempFolderError&) {
    // Without a safe working folder there is no reconnect log; the reconnect goes on.
  }
}

// A server that answers at once is back without a word. Otherwise the user sees each
// failed try on the busy window and may stop waiting; a stop ends the loop as the
// time-out does. Events are handled only while waiting, never before the first try, so
// a quick reconnect cannot run other work in the middle of the caller's.
void Session::reconnectLoop(const QString& queryName, const QString& queryClass, int timeoutSeconds) {
  UiHooks& ui = UiHooks::instance();
  ui.setCursor(CursorShape::Busy);
  bool ownBusyWindow = false;
  bool busyShown = false;
  disconnectFromServer();
  QElapsedTimer elapsed;
  elapsed.start();
  const qint64 timeoutMs = qint64(timeoutSeconds) * 1000;
  for (int tries = 1; elapsed.elapsed() < timeoutMs; ++tries) {
    QElapsedTimer attempt;
    attempt.start();
    try {
      connectToServer();
    } catch (const ConnectionError&) {
      disconnectFromServer();
    }
    if (isConnected()) break;
    log(queryName, queryClass, QStringLiteral("* reconnect: Unsuccessful"));
    if (!busyShown) {
      busyShown = true;
      ownBusyWindow = !ui.busyVisible();
      if (ownBusyWindow) ui.busyShow(timeoutSeconds);
      ui.busyOfferStop(true);
    }
    ui.busySetText(QStringLiteral("Kapcsolódás az adatbázishoz \u2026 (%1/%2)").arg(tries).arg(timeoutSeconds));
    ui.busySetPosition(tries);
    ui.processEvents();
    // A refused connection fails at once; pacing the attempts keeps a dead server
    // from turning the wait into a busy loop, and the stop button answers meanwhile.
    while (attempt.elapsed() < 1000 && elapsed.elapsed() < timeoutMs && !ui.busyStopRequested()) {
      QThread::msleep(50);
      ui.processEvents();
    }
    if (ui.busyStopRequested()) break;
  }
  if (busyShown) ui.busyOfferStop(false);
  if (ownBusyWindow) ui.busyHide();
  ui.setCursor(CursorShape::Default);
}

void Session::ensureAlive(const QString& queryName, const QString& queryClass, int timeoutSeconds) {
  bool lost = !isConnected();
  if (!lost) {
    QElapsedTimer pingTime;
    pingTime.start();
    lost = !ping();
    if (!lost && pingTime.elapsed() > kPingSlowMs) {
      log(queryName, queryClass, QStringLiteral("Ping timeout (>20sec)"));
      lost = true;
    }
  }
  if (!lost) return;

  log(queryName, queryClass, QStringLiteral("Reconnect cycle starting now."));
  reconnectLoop(queryName, queryClass, timeoutSeconds);
  if (!isConnected()) {
    log(queryName, queryClass, QStringLiteral("PingServer error!"));
    throw DbError(QStringLiteral("PingServer error!"), QStringLiteral("08006"));
  }
  log(queryName, queryClass, QStringLiteral("The reconnection process was successful."));
  m_reestablished = true;
}

void Session::loadCatalog(unsigned tableOid) {
  const PgResult names = exec(QStringLiteral("SELECT c.relname, a.attnum, a.attname, a.attnotnull, a.atthasdef "
                                             "FROM pg_class c "
                                             "JOIN pg_attribute a ON a.attrelid = c.oid "
                                             "WHERE c.oid = $1 AND a.attnum > 0 AND NOT a.attisdropped"),
                              {QVariant(tableOid)});
  for (int r = 0; r < names.rows(); ++r) {
    m_tableNames.insert(tableOid, names.text(r, 0));
    m_columns.insert(
        (quint64(tableOid) << 32) | names.text(r, 1).toUInt(),
        ColumnInfo{names.text(r, 2), names.text(r, 3) == QLatin1String("t"), names.text(r, 4) == QLatin1String("t")});
  }
  if (!m_tableNames.contains(tableOid)) m_tableNames.insert(tableOid, QString());
}

QString Session::tableName(unsigned oid) {
  if (oid == 0) return {};
  if (!m_tableNames.contains(oid)) loadCatalog(oid);
  return m_tableNames.value(oid);
}

Session::ColumnInfo Session::columnInfo(unsigned tableOid, int attribute) {
  if (tableOid == 0 || attribute <= 0) return {};
  const quint64 key = (quint64(tableOid) << 32) | unsigned(attribute);
  // A column unknown to the cache was added since (an update script ran): read again.
  if (!m_columns.contains(key)) loadCatalog(tableOid);
  return m_columns.value(key);
}

Transaction::Transaction(Session& session) : m_session(session) { m_session.startTransaction(); }

Transaction::~Transaction() {
  if (m_done) return;
  try {
    m_session.rollback();
  } catch (...) {
    // The connection is gone; the server has rolled back already.
  }
}

void Transaction::commit() {
  // A session re-established since the start (a follow-up query pinged a dead backend)
  // has lost the work; what ran after the reconnect was committed alone.
  if (!m_session.inTransaction())
    throw DbError(QStringLiteral("Az adatbázis-kapcsolat megszakadt, a módosítás nem került rögzítésre."),
                  QStringLiteral("08006"));
  m_session.commit();
  m_done = true;
}

ManualCommit::ManualCommit(Session& session) : m_session(session), m_before(session.autoCommit()) {
  m_session.setAutoCommit(false);
}

ManualCommit::~ManualCommit() {
  try {
    m_session.rollback();
  } catch (...) {
    // The connection is gone; the server has rolled back already.
  }
  try {
    m_session.setAutoCommit(m_before);
  } catch (...) {
    // Nothing is pending after the rollback; the switch itself has happened.
  }
}

}  // namespace zelvik
