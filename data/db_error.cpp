#include "data/db_error.h"

namespace zelvik {

DbError::DbError(const QString& message, QString sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(std::move(sqlState)) {}

bool DbError::isConnectionError() const {
  // 57P01..57P03: the backend was terminated or the server is shutting down.
  return m_sqlState.startsWith(QLatin1String("08")) || m_sqlState.startsWith(QLatin1String("57P"));
}

}  // namespace zelvik
