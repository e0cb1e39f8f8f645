/*
 * Turns the session's notifications on the plan channel into signals, and passes lost
 * notifications on as a change to anything.
 */
#include "data/plan_changes.h"

#include "data/session.h"

namespace zelvik {

PlanChanges::PlanChanges(Session& session, QObject* parent) : QObject(parent), m_session(&session) {
  connect(&session, &Session::notified, this, &PlanChanges::take);
  connect(&session, &Session::notificationsMissed, this, &PlanChanges::anythingChanged);
  session.listen(QString::fromLatin1(kChannel));
}

void PlanChanges::take(const QString& channel, const QString& payload) {
  if (channel != QLatin1String(kChannel)) return;
  bool number = false;
  // A payload that is not a whole number, an empty one included, gives anythingChanged.
  const int projekt = payload.toInt(&number);
  if (number)
    emit projectChanged(projekt);
  else
    emit anythingChanged();
}

}  // namespace zelvik
