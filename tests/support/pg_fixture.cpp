/*
 * Gives each `TestDatabase` a PostgreSQL database of its own, named after the process id and a
 * counter and copied from a template chosen by environment variables. Creating and dropping it go
 * through `execOn`, which connects to the postgres database. Fixture SQL goes through `admin()`, a
 * session on the test database that is opened again whenever it is absent or lost.
 */
#include "tests/support/pg_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAtomicInt>
#include <QCoreApplication>

#include "data/db_error.h"

namespace zelvik::test {

namespace {
// Shared by all instances in the process and atomic, so two databases never get the same name.
QAtomicInt counter;

QString env(const char* name) { return qEnvironmentVariable(name); }

// Opens a fresh session on `database` for a single statement. The database being created or
// dropped cannot be the one the session is connected to.
void execOn(const QString& database, const QString& sql) {
  Session session(QStringLiteral("TestAdmin"), Session::Isolation::ReadCommitted, true);
  session.setParams(TestDatabase::serverParams(database));
  session.connectToServer();
  session.exec(sql);
}
}  // namespace

ConnectionParams TestDatabase::serverParams(const QString& database) {
  ConnectionParams params;
  params.host = env("PGHOST");
  params.port = env("PGPORT").toInt();
  params.user = env("PGUSER");
  params.database = database;
  params.protocol = QStringLiteral("postgresql-8");
  return params;
}

TestDatabase::TestDatabase(Template from) {
  // Both variables are required whatever template is asked for.
  if (env("PGHOST").isEmpty() || env("ZELVIK_TEST_TEMPLATE").isEmpty())
    throw std::runtime_error("No test server: run the tests with scripts/test.sh, which starts one.");
  const QString source = from == Template::Demo    ? env("ZELVIK_DEMO_TEMPLATE")
                         : from == Template::Schema ? env("ZELVIK_TEST_TEMPLATE")
                                                    : QStringLiteral("template0");
  // For example, the second database of process 4711 is "t_4711_1".
  m_name = QStringLiteral("t_%1_%2").arg(getpid()).arg(counter.fetchAndAddRelaxed(1));
  execOn(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_name, source));
}

TestDatabase::~TestDatabase() {
  // The admin session is closed first, and FORCE ends any other connections still open on the
  // database.
  m_admin.reset();
  try {
    execOn(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
  } catch (const DbError&) {
    // The server went down at the end of the run; it is thrown away with its data.
  }
}

ConnectionParams TestDatabase::params() const { return serverParams(m_name); }

Session& TestDatabase::admin() {
  if (!m_admin || !m_admin->isConnected()) {
    m_admin = std::make_unique<Session>(QStringLiteral("TestAdmin"), Session::Isolation::ReadCommitted, true);
    m_admin->setParams(params());
    m_admin->connectToServer();
  }
  return *m_admin;
}

void TestDatabase::exec(const QString& sql) { admin().exec(sql); }

QString TestDatabase::scalar(const QString& sql) {
  const PgResult result = admin().exec(sql);
  // Returns the first column of the first row, or a null QString when there are no rows.
  return result.rows() > 0 ? result.text(0, 0) : QString();
}

void TestDatabase::terminateBackend(int pid) {
  exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
  // Wait until the server has really let the backend go.
  for (int i = 0; i < 100; ++i) {
    if (scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)) == QLatin1String("0"))
      return;
    usleep(20000);
  }
}

}  // namespace zelvik::test
