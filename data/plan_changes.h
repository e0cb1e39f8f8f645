#pragma once

#include <QObject>
#include <QPointer>

namespace zelvik {

class Session;

// What other workstations announce of the plan: a planned item, a correction or a
// project changed (database_scripts/0012_plan_notifications.sql sends it). Listens on
// the given session for as long as the session lives.
class PlanChanges : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kChannel = "zelvik_terv";
  // The project code of a calendar correction in a notification.
  static constexpr int kCalendarCorrection = -1;

  PlanChanges(Session& session, QObject* parent = nullptr);
  Session* session() const { return m_session; }

 signals:
  // The plan or the row of one project changed (kCalendarCorrection: a calendar
  // correction).
  void projectChanged(int projekt);
  // Anything may have changed: a table was emptied, or notifications were lost.
  void anythingChanged();

 private:
  void take(const QString& channel, const QString& payload);
  QPointer<Session> m_session;
};

}  // namespace zelvik
