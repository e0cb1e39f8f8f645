/*
 * Puts exception boundaries around the program's work. guarded catches what slot work throws and
 * shows it in an error box. guardedMain catches anything escaping the whole run, then logs and
 * reports it. The terminate handler reports the same way, then ends the process at once. describe
 * turns a captured exception into text, using a database error's own message first, then what().
 */
#include "app/guard.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <exception>

#include "app/dialogs.h"
#include "data/dataset.h"
#include "data/db_error.h"
#include "data/tdm.h"

namespace zelvik {

namespace {
QString describe(std::exception_ptr error) {
  try {
    // A null pointer skips the rethrow and, like an exception of no known type, ends in the fixed
    // fallback text.
    if (error) std::rethrow_exception(error);
  } catch (const DbError& e) {
    return e.message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("ismeretlen hiba");
}

void reportFatal(const QString& message) {
  WriteErrorLog(QStringLiteral("A program hiba miatt leáll: ") + message);
  Dialogs::instance().message(QCoreApplication::applicationName(),
                              QStringLiteral("Váratlan hiba történt, a program leáll.\r\r") + message, MsgIcon::Error,
                              MsgOk, MsgOk);
}

[[noreturn]] void onTerminate() {
  // Reporting must not start a second termination.
  try {
    reportFatal(describe(std::current_exception()));
  } catch (...) {
  }
  // std::_Exit skips atexit handlers and static destructors, so nothing else runs after the
  // report.
  std::_Exit(1);
}
}  // namespace

bool guarded(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const WriteAbandoned&) {
    // The user was asked about another workstation's change and has answered.
  } catch (const DbError& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
  } catch (const std::exception& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), QString::fromUtf8(error.what()));
  }
  return false;
}

void keepFocusAfterRefusal(QWidget* widget) {
  QPointer<QWidget> target(widget);
  // A zero-delay timer runs after the current event, so focus returns once the refusal's message
  // box has closed; QPointer drops the call if the widget was deleted.
  QTimer::singleShot(0, widget, [target] {
    if (!target || !target->isVisible()) return;
    target->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(target.data())) edit->selectAll();
  });
}

int guardedMain(const std::function<int()>& body) {
  try {
    return body();
  } catch (...) {
    reportFatal(describe(std::current_exception()));
  }
  return 1;
}

void installTerminateHandler() { std::set_terminate(onTerminate); }

}  // namespace zelvik
