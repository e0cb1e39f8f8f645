/*
 * Brings the shared database up to date at start. QueryingUpdateScript checks through
 * SetNewScriptLogOK whether _scriptlog exists, lists the folder's .sql files in name order and
 * asks FindScriptlogItem and FindLogItem whether each has already run. A new script goes to
 * StartUpdateScript, which runs it through runScript in a single exec and commit, then records the
 * outcome with AddScriptLogItem. m_scriptLogExists must be set by SetNewScriptLogOK before the log
 * methods are used: while it is false, FindScriptlogItem returns -2 and AddScriptLogItem writes
 * nothing. RunFixedStatements and DevizaCheckAndRebuild stand on their own.
 */
#include "data/bootstrap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "data/dialogs.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "data/ui_hooks.h"

namespace zelvik {

namespace {
// Whether scripts may run while other clients are active. It is asked only once, at the first new
// script, and only when others are present; the answer holds for the rest of the folder.
enum class Decision { Undecided, GoOn, Stop };

// Scripts are UTF-8; older ones written on workstations may be in code page 1250.
QString readScript(const QString& path) {
  // An unopenable file is thrown as DbError, so runScript reports it the same way as a server
  // error.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("%1 nem olvasható").arg(path));
  const QByteArray bytes = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  // One invalid UTF-8 sequence makes the whole file be decoded again with decode1250; the two
  // encodings are never mixed within one file.
  if (utf8.hasError()) text = decode1250(bytes);
  return text;
}
}  // namespace

void SchemaBootstrap::SetNewScriptLogOK() {
  // Asks information_schema instead of selecting from _scriptlog, so a missing table gives an
  // empty result rather than a server error.
  const auto query = m_dm.GetSQLResultTable(QStringLiteral(
      "select *\nfrom information_schema.tables\nwhere table_schema = 'public'\nand  table_name = '_scriptlog'"));
  m_scriptLogExists = !query->isEmpty();
}

// Takes statusz from the first row in kod order. When the table has no statusz column, every
// recorded script reports status 0.
int SchemaBootstrap::FindScriptlogItem(const QString& name) {
  if (!m_scriptLogExists) return -2;
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("FindScriptlogItemSQL"));
  query.setReadOnly(true);
  query.setSql({QStringLiteral("SELECT *"), QStringLiteral("  from _scriptlog"),
                QStringLiteral("  where script = ") + sql::quote(name), QStringLiteral("  order by kod")});
  query.open();
  if (query.isEmpty()) return -1;
  return query.hasField(QStringLiteral("statusz")) ? query.field(QStringLiteral("statusz")).asInteger() : 0;
}

void SchemaBootstrap::AddScriptLogItem(const QString& name, int status) {
  if (!m_scriptLogExists) return;
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("AddScriptLogItemSQL"));
  query.setSql({QStringLiteral("select *"), QStringLiteral("  from _scriptlog"),
                QStringLiteral("  where script = ") + sql::quote(name), QStringLiteral("  limit 1")});
  query.open();
  m_dm.AutoDisableReqField(query);
  // The row is edited only when one came back with exactly this name; otherwise a new row is
  // appended, so repeated calls keep updating the same row.
  if (!query.isEmpty() && query.field(QStringLiteral("script")).asString() == name)
    query.edit();
  else
    query.append();
  query.field(QStringLiteral("script")).setValue(name);
  // A log table without statusz still gets the script name, which is enough for FindScriptlogItem
  // to return 0.
  if (query.hasField(QStringLiteral("statusz"))) query.field(QStringLiteral("statusz")).setValue(status);
  query.post();
}

// True when _masterlog has a row matching both values; QueryingUpdateScript uses it to recognize
// scripts recorded there instead of in _scriptlog.
bool SchemaBootstrap::FindLogItem(const QString& muvelet, const QString& leiras) {
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("FindLogItemSQL"));
  query.setReadOnly(true);
  query.setSql({QStringLiteral("SELECT *"), QStringLiteral("  from _masterlog"),
                QStringLiteral("  where \"muvelet\" = ") + sql::quote(muvelet),
                QStringLiteral("   and \"leiras\" = ") + sql::quote(leiras)});
  query.open();
  return !query.isEmpty();
}

bool SchemaBootstrap::StartUpdateScript(const QString& path, bool log) {
  UiHooks& ui = UiHooks::instance();
  const QString name = QFileInfo(path).fileName();
  ui.splashSetTableName(QStringLiteral("Szkript fájl futtatása: ") + name);
  // An empty return means success. The failure text is reported before the outcome is logged, so
  // the user sees the error even when logging fails.
  const QString failure = runScript(path);
  const bool ok = failure.isEmpty();
  if (!ok) reportScriptFailure(name, failure);
  if (log) AddScriptLogItem(name, ok ? 1 : 0);
  // The "(OK)" suffix appears only for logged runs; unlogged successes keep the plain progress
  // line.
  if (ok && log) ui.splashSetTableName(QStringLiteral("Szkript fájl futtatása: ") + name + QStringLiteral(" (OK)"));
  return ok;
}

// Errors come back as text instead of being thrown, so StartUpdateScript can both report and
// record them.
QString SchemaBootstrap::runScript(const QString& path) {
  Session& session = m_dm.ZConnection();
  try {
    const QString text = readScript(path);
    session.ensureAlive(QStringLiteral("UpdateScriptSQL"), QStringLiteral("Dataset"), 30);
    // Everything from here to commit forms one transaction; an exception leaves this scope before
    // commit is reached.
    const ManualCommit manual(session);
    // The whole file at once: it may hold several statements, and no ":name" in it is a parameter.
    session.exec(text);
    session.commit();
    return {};
  } catch (const DbError& error) {
    // An empty server message is replaced by a fixed text, because an empty return would read as
    // success.
    return error.message().isEmpty() ? QStringLiteral("ismeretlen hiba") : error.message();
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  }
}

// A failure is shown in three places: the splash line, the error log and a modal message that
// waits for OK.
void SchemaBootstrap::reportScriptFailure(const QString& name, const QString& message) {
  UiHooks::instance().splashSetTableName(QStringLiteral("Szkript fájl futtatása HIBA: ") + name);
  WriteErrorLog(QStringLiteral("Szkript fájl futtatása HIBA: ") + name + QStringLiteral(": ") + message);
  Dialogs::instance().message(QStringLiteral("Szkript fájl futtatása HIBA"),
                              QStringLiteral("A(z) %1 frissítő szkript futtatása nem sikerült, a változásai nem "
                                             "kerültek az adatbázisba.\r\rA szerver üzenete:\r%2")
                                  .arg(name, message),
                              MsgIcon::Error, MsgOk, MsgOk);
}

QStringList SchemaBootstrap::GetAktivKliens(bool excludeSelf) {
  // A client counts as active when its last sign-in is from today and at most 55 seconds old.
  const auto query = m_dm.GetSQLResultTable(QStringLiteral(
      "select logged_username, ip, host, local_ip\n from _currentip\n where lastsign_date = current_date\n"
      "   and lastsign_time >= current_time - interval '55 second'"));
  QStringList names;
  // A presence table without an ip column gives no names at all.
  if (!query->hasField(QStringLiteral("ip"))) return names;
  for (query->first(); !query->eof(); query->next()) {
    // This workstation is recognized only when all three match: public IP, host name and local IP.
    const bool self = query->field(QStringLiteral("ip")).asString() == m_workstation.publicIp &&
                      query->field(QStringLiteral("host")).asString() == m_workstation.hostName &&
                      query->field(QStringLiteral("local_ip")).asString() == m_workstation.localIp;
    if (excludeSelf && self) continue;
    names << query->field(QStringLiteral("logged_username")).asString();
  }
  return names;
}

bool SchemaBootstrap::QueryingUpdateScript(const QString& folder, RecordedScripts recorded) {
  // Must come first, because FindScriptlogItem and AddScriptLogItem read the flag it sets.
  SetNewScriptLogOK();
  // Other users are read once, before any script runs, and joined with \r for the warning text.
  const QString others = GetAktivKliens(true).join(QLatin1Char('\r'));
  m_dm.TulajdonosZQuery()->close();
  // Name order, so that a script may build on the ones before it.
  const QStringList files = QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
  Decision decision = Decision::Undecided;
  for (const QString& file : files) {
    // Lets the interface handle pending events between scripts.
    UiHooks::instance().processEvents();
    const QString path = QDir(folder).filePath(file);
    // 1 means done; 0 or another non-negative status means it failed earlier and is skipped; -1
    // (no row) and -2 (no table) mean it has not been recorded.
    const int status = FindScriptlogItem(file);
    if (status == 1) {
      // A folder the user may not write keeps its scripts; that is fine.
      if (recorded == RecordedScripts::Deleted) QFile::remove(path);
      continue;
    }
    if (status >= 0) continue;  // failed before: left for a person to look at
    // A script known only from _masterlog counts as run and is copied into _scriptlog with status
    // 1. Without _scriptlog, this lookup repeats on every start.
    if (FindLogItem(QStringLiteral("UpdateScript"), file)) {
      AddScriptLogItem(file, 1);
      continue;
    }
    if (!others.isEmpty() && decision == Decision::Undecided) {
      Dialogs::instance().message(
          QStringLiteral("Más kliensek a rendszerben."),
          QStringLiteral("Az új verzióra való átállás során nem lehet más kliens nem lehet aktív!\r"
                         "Jelenleg a következő felhasználók vannak a rendszerben: \r") +
              others +
              QStringLiteral("\r\rGondoskodjon arról, hogy a fenti felhasználók elhagyják a rendszert és indítsa "
                             "újra a programot!"),
          MsgIcon::Warning, MsgOk, MsgOk);
      decision =
          Dialogs::instance().ask(QStringLiteral("Kényszerített frissítés"),
                                  QStringLiteral("A figyelmeztetés ellenére megpróbálja a felhasználók jelenléte "
                                                 "mellett a frissítést elvégezni? (legtöbbször nincs "
                                                 "következémnye)"),
                                  MsgNo)
              ? Decision::GoOn
              : Decision::Stop;
    }
    // Stopping closes the connection and returns false; scripts already run in this loop stay
    // committed.
    if (decision == Decision::Stop) {
      m_dm.ZConnection().disconnectFromServer();
      return false;
    }
    // The result is ignored: a failed script is reported and recorded as 0, and the loop goes on
    // with the next file.
    StartUpdateScript(path, true);
  }
  return true;
}

void SchemaBootstrap::RunFixedStatements() {
  // Each statement has its own try, so a failure of the first does not skip the second. Only
  // DbError is swallowed; other exceptions pass on.
  try {
    m_dm.ExecSQL(
        QStringLiteral("UPDATE projektek  SET forditott_adozas = 0,      forditott_adozas_afakulcs = (SELECT kod FROM "
                       "afa_kulcs WHERE forditott_adozas = 1 ORDER BY kod LIMIT 1)  WHERE kod = 0"));
  } catch (const DbError&) {
  }
  // Asked first, so a start on a database that has the table leaves no error in the
  // server's log.
  try {
    const PgResult missing =
        m_dm.ZConnection().exec(QStringLiteral("SELECT to_regclass('public.\"_Flw_naptar_korrekcio\"') IS NULL"));
    // to_regclass is NULL for a missing table, so only "t" leads to CREATE TABLE; any other answer
    // returns.
    if (missing.text(0, 0) != QLatin1String("t")) return;
    m_dm.ExecSQL(
        QStringLiteral("CREATE TABLE public.\"_Flw_naptar_korrekcio\" ( kod serial, datum date, terv_osszeg "
                       "numeric(16,2), varhato_osszeg numeric(16,2), teny_osszeg numeric(16,2), fizetendo "
                       "numeric(16,2), fizetett numeric(16,2), CONSTRAINT \"_Flw_naptar_korrekcio_pkey\" PRIMARY "
                       "KEY (kod) ) WITHOUT OIDS;"));
  } catch (const DbError&) {
  }
}

// Makes sure deviza has a HUF row, appending it with its note when none is found; an existing row
// is left unchanged.
void SchemaBootstrap::DevizaCheckAndRebuild() {
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("DevizaCheckSQL"));
  query.setSql({QStringLiteral("SELECT *"), QStringLiteral(" from deviza"), QStringLiteral(" where nev = 'HUF'")});
  query.open();
  if (!query.isEmpty()) return;
  m_dm.AutoDisableReqField(query);
  query.append();
  query.field(QStringLiteral("nev")).setValue(QStringLiteral("HUF"));
  query.field(QStringLiteral("megjegyzes")).setValue(QStringLiteral("Magyar forint"));
  query.post();
}

}  // namespace zelvik
