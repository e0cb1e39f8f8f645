#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "data/pg_result.h"

struct pg_conn;
class QSocketNotifier;

namespace zelvik {

struct ConnectionParams {
  QString host;
  QString database;
  QString protocol;
  QString user;
  QString password;
  int port = 0;  // 0: the client library's default port
};

// One PostgreSQL connection. Texts travel as UTF-8 (the server converts), dates in ISO
// style; one connect attempt gives up after the connect time-out.
class Session : public QObject {
  Q_OBJECT

 public:
  enum class Isolation { ReadCommitted, Serializable };

  Session(const QString& name, Isolation isolation, bool autoCommit, QObject* parent = nullptr);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void setParams(const ConnectionParams& params) { m_params = params; }
  const ConnectionParams& params() const { return m_params; }
  void setConnectTimeoutSeconds(int seconds) { m_connectTimeout = seconds; }

  // One attempt; throws ConnectionError with the library's message on failure.
  void connectToServer();
  void disconnectFromServer();
  bool isConnected() const;
  // A cheap round trip; false (and the session counts as lost) when it fails.
  bool ping();
  int backendPid() const;

  // Runs SQL; with parameters it is one statement whose ":name" slots are already "$n".
  // Throws DbError with the server's message.
  PgResult exec(const QString& sql, const QVector<QVariant>& params = {});
  // The same with the result in binary form: a bytea column arrives as its bytes, not
  // as hex text twice their size (large stored files are read this way).
  PgResult execBinary(const QString& sql, const QVector<QVariant>& params);
  // Runs a "COPY ... FROM STDIN" and sends the rows' text piece by piece, as `next`
  // hands it over, until `next` gives an empty piece: large contents travel without
  // being held whole in memory. Returns the rows copied. When `next` throws, the copy is
  // abandoned on the server (nothing of it stays) and the exception goes on.
  long copyIn(const QString& sql, const std::function<QByteArray()>& next);

  bool autoCommit() const { return m_autoCommit; }
  // Without autocommit a transaction starts with the first statement and lasts until
  // commit or rollback.
  void setAutoCommit(bool on);
  void startTransaction();
  void commit();
  void rollback();
  bool inTransaction() const;

  // Before a query opens: checks the session and re-establishes it for up to
  // timeoutSeconds, logging to "<name>_debug.txt". Throws DbError("PingServer error!").
  void ensureAlive(const QString& queryName, const QString& queryClass, int timeoutSeconds);

  // Set after the first automatic re-establishment; from then on every connect
  // refreshes the open windows' data.
  bool reestablished() const { return m_reestablished; }
  void setReestablished(bool mark) { m_reestablished = mark; }

  // Asks the server to announce notifications on the channel to this session (LISTEN),
  // now and after every later connect. Notifications are read whenever the server
  // sends them, also while no statement runs.
  void listen(const QString& channel);

  QString debugLogPath() const;
  // What the catalog says of a result column's origin (cached for the session).
  struct ColumnInfo {
    QString name;
    bool notNull = false;
    bool hasDefault = false;
  };
  QString tableName(unsigned oid);
  ColumnInfo columnInfo(unsigned tableOid, int attribute);

 signals:
  void connected();
  // A notification that another server session sent on a listened channel; those this
  // session sends itself are not reported.
  void notified(const QString& channel, const QString& payload);
  // Notifications may have been lost: the listening connection broke, or a new one
  // was made in its place. Whoever relies on them must assume anything changed.
  void notificationsMissed();

 private:
  PgResult run(const QString& sql, const QVector<QVariant>& params, int resultFormat);
  void log(const QString& queryName, const QString& queryClass, const QString& message) const;
  void reconnectLoop(const QString& queryName, const QString& queryClass, int timeoutSeconds);
  void loadCatalog(unsigned tableOid);
  [[noreturn]] void raise(pg_result* result);
  void command(const char* sql);
  void startListening();
  void watchSocket();
  void readNotifications();
  void deliverNotifications();

  ConnectionParams m_params;
  Isolation m_isolation;
  bool m_autoCommit;
  bool m_reestablished = false;
  int m_connectTimeout = 3;
  pg_conn* m_conn = nullptr;
  QStringList m_channels;
  // Whether a connection has listened before: the next one may have missed something.
  bool m_listened = false;
  QSocketNotifier* m_notifier = nullptr;
  QHash<unsigned, QString> m_tableNames;
  QHash<quint64, ColumnInfo> m_columns;
};

// Rolls back on scope exit unless committed, so all-or-nothing work stays whole.
class Transaction {
 public:
  explicit Transaction(Session& session);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // Throws DbError when the transaction is gone (the connection was lost and re-established).
  void commit();

 private:
  Session& m_session;
  bool m_done = false;
};

// Autocommit off for a piece of work, and back as it was when the work ends in any way:
// what was not committed by then is rolled back, never committed by accident, and a
// lost connection cannot leave the session without autocommit.
class ManualCommit {
 public:
  explicit ManualCommit(Session& session);
  ~ManualCommit();
  ManualCommit(const ManualCommit&) = delete;
  ManualCommit& operator=(const ManualCommit&) = delete;

 private:
  Session& m_session;
  bool m_before;
};

}  // namespace zelvik
