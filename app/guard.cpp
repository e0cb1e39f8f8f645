#include "app/guard.h"

#include <QCoreApplication>

#include "app/dialogs.h"
#include "data/dataset.h"
#include "data/db_error.h"

namespace zelvik {

void guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const WriteAbandoned&) {
    // The user was asked about another workstation's change and has answered.
  } catch (const DbError& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
  } catch (const std::exception& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), QString::fromUtf8(error.what()));
  }
}

}  // namespace zelvik
