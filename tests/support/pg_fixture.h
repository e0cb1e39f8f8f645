#pragma once

#include <QString>
#include <memory>

#include "data/session.h"

namespace zelvik::test {

// A database of its own for one test process, copied from a template that the test
// command prepared (the commercial schema and the update scripts; the demo template
// adds the demo company). Dropped again when the object goes.
class TestDatabase {
 public:
  // Empty: a new database with nothing in it, for a test that loads what it needs.
  enum class Template { Schema, Demo, Empty };

  explicit TestDatabase(Template from = Template::Schema);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const QString& name() const { return m_name; }
  ConnectionParams params() const;
  // Runs SQL on a connection of its own (fixture rows, checks behind the program's back).
  void exec(const QString& sql);
  QString scalar(const QString& sql);
  // Ends a backend as an administrator would, to test lost connections.
  void terminateBackend(int pid);

  // Connection values of the test server, from the test command's environment.
  static ConnectionParams serverParams(const QString& database);

 private:
  Session& admin();

  QString m_name;
  std::unique_ptr<Session> m_admin;
};

}  // namespace zelvik::test
