#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <unordered_map>
#include <vector>

#include "data/db_error.h"
#include "data/display_format.h"
#include "data/pg_result.h"

namespace zelvik {

class Session;
class Dataset;

// A dataset misused by the program (unknown field, post outside edit): the message of
// the standard error box.
class DatasetError : public DbError {
 public:
  explicit DatasetError(const QString& message) : DbError(message) {}
  const char* className() const override { return "EDatabaseError"; }
};

// A post or delete that wrote nothing: another workstation had changed or deleted the
// row, and the user, already asked, chose to reload it or to go back to editing. Callers
// stop without a further message and skip what follows a write.
class WriteAbandoned : public DatasetError {
 public:
  WriteAbandoned() : DatasetError(QStringLiteral("A sor nem íródott ki (egy másik felhasználó változtatta).")) {}
  const char* className() const override { return "WriteAbandoned"; }
};

// Handlers of one dataset event, run in the order they were added. A handler aborts the
// operation by throwing (a before-post check, say).
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  void add(Handler handler) { m_handlers.push_back(std::move(handler)); }
  void clear() { m_handlers.clear(); }
  bool empty() const { return m_handlers.empty(); }
  void operator()(Args... args) const {
    for (const Handler& handler : m_handlers) handler(args...);
  }

 private:
  std::vector<Handler> m_handlers;
};

// What the program knows of one field. Properties set before the dataset opens (by
// name, through Dataset::fieldSetup) survive every re-open.
struct FieldDef {
  QString name;
  FieldType type = FieldType::String;
  QString displayLabel;   // grid title; the name when empty
  QString displayFormat;  // "###,###,##0", "yyyy.mm.dd"
  int displayWidth = 0;   // in characters; 0 lets the grid decide
  bool visible = true;
  bool readOnly = false;
  bool calculated = false;
  // numeric(precision, scale) of a server column: what an amount entry may hold.
  int precision = 0;
  int scale = -1;
  // Written by every save (the audit stamps): the last writer wins and another
  // workstation's stamp is never a conflict of an update.
  bool lastWriterWins = false;
  // Filled from the catalog when a row is first edited or the flag is asked for.
  bool required = false;
  QString originTable;
  QString originColumn;
};

// A handle on one field of a dataset's current row (or of the row being calculated).
class Field {
 public:
  Field(Dataset* dataset, int index) : m_dataset(dataset), m_index(index) {}

  int index() const { return m_index; }
  const QString& name() const;
  FieldType type() const;
  const FieldDef& def() const;
  FieldDef& def();

  QVariant value() const;
  void setValue(const QVariant& value);
  void clear() { setValue(QVariant()); }
  bool isNull() const;
  // Plain text: numbers with "." as decimal point, dates 'yyyy-mm-dd', as SQL text takes them.
  QString asString() const;
  int asInteger() const;
  qlonglong asLargeInt() const;
  // A float column's value; amounts (numeric) are read with asDecimal.
  double asFloat() const;
  Decimal asDecimal() const;
  bool asBoolean() const;
  QDate asDate() const;
  QDateTime asDateTime() const;
  // The text a grid shows, by the field's display format.
  QString displayText() const;

  bool required() const;
  void setRequired(bool required);

 private:
  Dataset* m_dataset;
  int m_index;
};

// A query on a session, or an in-memory table when it has no session.
//
// The SQL is held as lines so that handlers can write a filter, a sort clause or the
// row-limit line at a fixed index. Parameters ":name" travel as libpq parameters.
// Fetched rows stay in the server's result and are converted when read, so opening a
// large list costs little more than the fetch itself. Edited rows are written to the
// table the columns come from, found by the key field or, without one, by all values.
class Dataset : public QObject {
  Q_OBJECT

 public:
  enum class State { Inactive, Browse, Edit, Insert };
  enum LocateOption { NoOptions = 0, CaseInsensitive = 1, PartialKey = 2 };

  explicit Dataset(QObject* owner = nullptr, Session* session = nullptr, const QString& name = {});
  ~Dataset() override;

  // SQL text and parameters
  QStringList& sql() { return m_sql; }
  const QStringList& sql() const { return m_sql; }
  void setSql(const QStringList& lines) { m_sql = lines; }
  // Writes a line, padding the text with empty lines up to it.
  void setSqlLine(int index, const QString& text);
  QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
  void setParam(const QString& name, const QVariant& value);
  QVariant param(const QString& name) const;
  // Parameters in the order they were first set.
  const QList<QPair<QString, QVariant>>& params() const { return m_params; }
  void clearParams() { m_params.clear(); }

  Session* session() const { return m_session; }
  void setSession(Session* session) { m_session = session; }
  int tag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }
  bool pingServerBeforeOpen() const { return m_pingBeforeOpen; }
  void setPingServerBeforeOpen(bool on) { m_pingBeforeOpen = on; }
  int pingServerTimeout() const { return m_pingTimeout; }
  void setPingServerTimeout(int seconds) { m_pingTimeout = seconds; }
  bool readOnly() const { return m_readOnly; }
  void setReadOnly(bool on) { m_readOnly = on; }
  // The table that posts go to; by default the table the key (or first) column comes from.
  void setUpdateTable(const QString& table) { m_updateTable = table; }
  QString updateTable();
  QString keyField() const { return m_keyField; }
  void setKeyField(const QString& name) { m_keyField = name; }

  // Lifecycle
  void open();
  void close();
  bool isOpen() const { return m_state != State::Inactive; }
  // Re-opens and moves back to the row with the same key.
  void refresh();
  // Runs the SQL as a statement that returns no rows; returns the rows it matched.
  long execSql();

  // Fields
  // Settings of a field by name, kept across opens; for an in-memory table the fields
  // set up here (with their type) are its columns.
  FieldDef& fieldSetup(const QString& name);
  void addCalculatedField(const QString& name, FieldType type, const QString& displayLabel = {},
                          const QString& displayFormat = {});
  int fieldCount() const { return static_cast<int>(m_fields.size()); }
  int fieldIndex(const QString& name) const;
  bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
  // The required flag as known without asking the server: set by the window (also
  // before the dataset opens), or read from the catalog once a row was edited.
  bool isFieldRequired(const QString& name) const;
  Field field(int index);
  Field field(const QString& name);
  const std::vector<FieldDef>& fieldDefs() const { return m_fields; }
  FieldDef& fieldDef(int index) { return m_fields.at(index); }
  // What a typed number of the field may hold (its column's digits and decimals).
  static format::AmountLimits amountLimits(const FieldDef& def);
  // Fills the required flags and origins of the fields from the catalog.
  void resolveOrigins();

  // Navigation
  int recordCount() const { return static_cast<int>(m_rows.size()); }
  bool isEmpty() const { return m_rows.empty(); }
  int recNo() const { return m_current; }
  bool bof() const { return m_bof; }
  bool eof() const { return m_eof; }
  void first();
  void last();
  void next();
  void prior();
  void moveTo(int row);
  bool locate(const QString& fieldName, const QVariant& value, int options = NoOptions);

  // Values of any row, for grids and reports; calculated fields are computed on the
  // first read of a row and cached until the row changes.
  QVariant value(int row, int column);
  QString displayText(int row, int column);
  // Drops the row's cached calculated values (what they depend on has changed); they are
  // computed again at the next read, and the row is announced as changed.
  void recalculateRow(int row);

  // Editing
  State state() const { return m_state; }
  bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
  bool modified() const { return m_modified; }
  void insert();
  void append();
  void edit();
  void post();
  void cancel();
  void remove();
  // Posts a pending edit before the dataset moves, as a grid expects.
  void checkBrowseMode();
  // In-memory tables: drops every row.
  void clearRows();

  Event<Dataset&> beforeOpen, afterOpen, beforeClose, afterClose, afterScroll;
  Event<Dataset&> beforeInsert, onNewRecord, beforeEdit, beforePost, afterPost, afterCancel;
  Event<Dataset&> beforeDelete, afterDelete, onCalcFields;
  // Run after the row statement of a post or a delete and before it is committed: the
  // statements that must stand or fall with the row (default flags of the other rows).
  // The current row shows the values as written, with what the database returned.
  Event<Dataset&> onPostWrite, onDeleteWrite;
  Event<Field> onFieldChange;

 signals:
  // Opened, closed or re-read: every row may have changed.
  void reset();
  void rowInserted(int row);
  void rowRemoved(int row);
  void rowChanged(int row);
  void currentChanged(int row);
  void stateChanged(zelvik::Dataset::State state);

 private:
  friend class Field;

  QVariant currentValue(int column);
  void setCurrentValue(int column, const QVariant& value);
  static QVariant checkedNumber(const FieldDef& def, const QVariant& value);
  QVariant storedValue(int row, int column) const;
  const std::vector<QVariant>& calculated(int row);
  void buildFields();
  void setCurrent(int row, bool notify = true);
  void setState(State state);
  void beginInsert(int at);
  void checkRequired();
  void writeRow();
  void runWrite(bool withFollowUps, const std::function<void()>& work);
  void writeInsert();
  void writeUpdate();
  void writeDelete();
  // Optimistic writes: the row is the one read only while the old values of the given
  // columns still hold on the server.
  PgResult execUpdate(const std::vector<int>& written, bool checkOld);
  long execDelete(bool checkOld);
  QString whereClause(int& next, QVector<QVariant>& params, const std::vector<int>& checked);
  QString keyTerm(int& next, QVariant& key);
  QString oldValueTerm(int column, int slotNumber, QVector<QVariant>& params);
  // Nothing matched: what became of the row, and the user's answer.
  enum class RowFate { Changed, Deleted, Unknown };
  RowFate rowFate();
  PgResult resolveUpdateConflict(const std::vector<int>& written);
  void resolveDeleteConflict();
  [[noreturn]] void reloadAfterConflict();
  std::vector<int> updateColumns();
  void storeBuffer(int row);
  void applyReturned(const PgResult& result, const std::vector<int>& columns);
  void requireOpen() const;

  Session* m_session = nullptr;
  QStringList m_sql;
  QList<QPair<QString, QVariant>> m_params;
  int m_tag = 0;
  bool m_pingBeforeOpen = true;
  int m_pingTimeout = 30;
  bool m_readOnly = false;
  QString m_updateTable;
  QString m_keyField = QStringLiteral("kod");
  bool m_originsResolved = false;
  QString m_resolvedTable;

  QHash<QString, FieldDef> m_setup;  // lower-case name -> settings
  QStringList m_setupOrder;
  std::vector<FieldDef> m_fields;
  int m_dataColumns = 0;

  PgResult m_result;
  // Each row is a result row (>= 0) or a row of m_overlay (-1 - index).
  std::vector<int> m_rows;
  std::vector<std::vector<QVariant>> m_overlay;
  std::unordered_map<int, std::vector<QVariant>> m_calcCache;  // by row source
  int m_calcRow = -1;
  std::vector<QVariant> m_calcValues;

  State m_state = State::Inactive;
  int m_current = -1;
  bool m_bof = true;
  bool m_eof = true;
  std::vector<QVariant> m_buffer;
  std::vector<QVariant> m_oldValues;
  bool m_modified = false;
};

}  // namespace zelvik
