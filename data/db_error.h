#pragma once

#include <QString>
#include <stdexcept>

namespace zelvik {

// A database failure, carrying the server's own message and SQLSTATE so that the
// standard error box shows what PostgreSQL said and callers can trap by state.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString& message, QString sqlState = {});

  QString message() const { return m_message; }
  QString sqlState() const { return m_sqlState; }
  // Class 08 and a dead socket: the session must be re-established.
  bool isConnectionError() const;
  // Name used in the ".log" file entry, as "[DbError]".
  virtual const char* className() const { return "DbError"; }

 private:
  QString m_message;
  QString m_sqlState;
};

// Connecting failed (bad host, refused, wrong password, time-out).
class ConnectionError : public DbError {
 public:
  using DbError::DbError;
  const char* className() const override { return "ConnectionError"; }
};

}  // namespace zelvik
