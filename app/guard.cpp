#include "app/guard.h"

#include <QCoreApplication>

#include "app/dialogs.h"
#include "data/db_error.h"

namespace zelvik {

bool guarded(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const DbError& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
  } catch (const std::exception& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), QString::fromUtf8(error.what()));
  }
  return false;
}

}  // namespace zelvik
