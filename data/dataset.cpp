/*
 * A row set over one query result that can be browsed, edited and written back to the table its
 * columns come from. open binds the named parameters, runs the SQL and builds field definitions
 * from the result plus setup made before open. Rows are addressed through m_rows: a non-negative
 * entry points into the server result, a negative one into m_overlay, which holds rows inserted or
 * posted locally. Edits go into m_buffer; post checks required fields, writes an INSERT or an
 * optimistic UPDATE through runWrite, then stores the buffer as an overlay row. When an UPDATE or
 * DELETE matches no row, the conflict dialogs decide between overwriting, re-reading and giving
 * up.
 */
#include "data/dataset.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <numeric>

#include "data/dialogs.h"
#include "data/display_format.h"
#include "data/session.h"
#include "data/sql_text.h"

namespace zelvik {

namespace {
// Two nulls are equal, and a null never equals a non-null whatever the variant types; writeUpdate
// uses this to find changed columns.
bool sameValue(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  return a == b;
}

// Doubles each embedded quote, so a column named a"b becomes "a""b".
QString quoteIdent(const QString& name) {
  QString body = name;
  body.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + body + QLatin1Char('"');
}

// Positional parameter marker: slot(3) gives $3.
QString slot(int number) { return QLatin1Char('$') + QString::number(number); }

enum ConflictKind { kUpdateChanged, kUpdateDeleted, kUpdateUnknown, kDeleteChanged, kDeleteDeleted, kDeleteUnknown };

// The buttons each text names must match the buttons offered by resolveUpdateConflict and
// resolveDeleteConflict.
QString conflictText(ConflictKind kind) {
  switch (kind) {
    case kUpdateChanged:
      return QStringLiteral(
          "Ezt a sort időközben egy másik felhasználó módosította.\r\n\r\n"
          "Igen: a saját módosítás felülírja a másik felhasználóét.\r\n"
          "Nem: a sor újraolvasása, a saját módosítás elvész.\r\n"
          "Mégsem: vissza a szerkesztéshez, nem íródik ki semmi.");
    case kUpdateDeleted:
      return QStringLiteral(
          "Ezt a sort időközben egy másik felhasználó törölte, a módosítás nem menthető.\r\n\r\n"
          "OK: a sor eltűnik a listából, a saját módosítás elvész.\r\n"
          "Mégsem: vissza a szerkesztéshez, nem íródik ki semmi.");
    case kUpdateUnknown:
      return QStringLiteral(
          "Ezt a sort időközben egy másik felhasználó módosította vagy törölte, a módosítás nem íródott ki.\r\n\r\n"
          "OK: a lista újraolvasása, a saját módosítás elvész.\r\n"
          "Mégsem: vissza a szerkesztéshez.");
    case kDeleteChanged:
      return QStringLiteral(
          "Ezt a sort időközben egy másik felhasználó módosította.\r\n\r\n"
          "Igen: a sor törlése mégis.\r\n"
          "Nem: a sor újraolvasása, nem törlődik.");
    case kDeleteDeleted:
      return QStringLiteral("Ezt a sort egy másik felhasználó már törölte.");
    case kDeleteUnknown:
      return QStringLiteral(
          "Ezt a sort időközben egy másik felhasználó módosította vagy törölte, nem törlődött. A lista újraolvasása "
          "következik.");
  }
  return {};
}

// Used by locate. Float compares as double, other numeric types as Decimal, dates by date, and
// everything else as text. PartialKey makes the text test a prefix match and CaseInsensitive
// ignores case. A wanted value that is not a number never matches a numeric column.
bool matches(const QVariant& stored, const QVariant& wanted, FieldType type, int options) {
  if (wanted.isNull() || stored.isNull()) return wanted.isNull() == stored.isNull();
  if (type == FieldType::Float) {
    bool ok = false;
    const double w = wanted.toDouble(&ok);
    return ok && stored.toDouble() == w;
  }
  if (isNumericType(type)) {
    const std::optional<Decimal> w = decimalOf(wanted), st = decimalOf(stored);
    return w && st && *w == *st;
  }
  if (type == FieldType::Date) return stored.toDate() == wanted.toDate();
  const QString s = stored.toString(), w = wanted.toString();
  const Qt::CaseSensitivity cs = (options & Dataset::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  return (options & Dataset::PartialKey) ? s.startsWith(w, cs) : s.compare(w, cs) == 0;
}
}  // namespace

// ---- Field -------------------------------------------------------------------------

const QString& Field::name() const { return def().name; }
FieldType Field::type() const { return def().type; }
const FieldDef& Field::def() const { return m_dataset->m_fields.at(m_index); }
FieldDef& Field::def() { return m_dataset->m_fields.at(m_index); }
QVariant Field::value() const { return m_dataset->currentValue(m_index); }
void Field::setValue(const QVariant& value) { m_dataset->setCurrentValue(m_index, value); }
bool Field::isNull() const { return value().isNull(); }
int Field::asInteger() const { return value().toInt(); }
qlonglong Field::asLargeInt() const { return value().toLongLong(); }
double Field::asFloat() const { return value().toDouble(); }
// A null gives a default Decimal; a value with no exact decimal form throws instead of turning
// into 0.
Decimal Field::asDecimal() const {
  const QVariant v = value();
  if (v.isNull()) return {};
  const std::optional<Decimal> exact = decimalOf(v);
  if (!exact) throw DatasetError(QStringLiteral("'%1' nem szám (%2 mező)").arg(v.toString(), name()));
  return *exact;
}
bool Field::asBoolean() const { return value().toBool(); }
// A DateTime column gives its date part; asDateTime does the reverse and puts a Date at the start
// of its day.
QDate Field::asDate() const { return type() == FieldType::DateTime ? value().toDateTime().date() : value().toDate(); }
QDateTime Field::asDateTime() const {
  return type() == FieldType::Date ? value().toDate().startOfDay() : value().toDateTime();
}

// Fixed, locale-free formats. A null gives an empty string for every type.
QString Field::asString() const {
  const QVariant v = value();
  if (v.isNull()) return {};
  switch (type()) {
    case FieldType::Float:
      // The shortest text that reads back as the same double, so 0.1 prints as "0.1".
      return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Decimal: {
      // As a float column's text: no trailing zeros ("1.5", "0").
      const Decimal exact = asDecimal();
      return exact.rounded(exact.fractionDigits()).toPlainText();
    }
    case FieldType::Date:
      return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::DateTime:
      return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldType::Time:
      return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Boolean:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return v.toString();
  }
}

QString Field::displayText() const { return format::displayText(value(), type(), def().displayFormat); }

// Not-null flags come from the catalog lazily, so origins are resolved before the flag is read.
bool Field::required() const {
  m_dataset->resolveOrigins();
  return def().required;
}

void Field::setRequired(bool required) { def().required = required; }

// ---- Dataset: SQL and parameters ----------------------------------------------------

Dataset::Dataset(QObject* owner, Session* session, const QString& name) : QObject(owner), m_session(session) {
  setObjectName(name);
}

Dataset::~Dataset() = default;

// Pads with empty lines: setting index 3 of a one-line SQL leaves indexes 1 and 2 empty.
void Dataset::setSqlLine(int index, const QString& text) {
  while (m_sql.size() <= index) m_sql.append(QString());
  m_sql[index] = text;
}

// Names match without regard to case. An existing entry is overwritten in place; a new name is
// appended.
void Dataset::setParam(const QString& name, const QVariant& value) {
  for (auto& entry : m_params) {
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
      entry.second = value;
      return;
    }
  }
  m_params.append({name, value});
}

QVariant Dataset::param(const QString& name) const {
  for (const auto& entry : m_params)
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return entry.second;
  return {};
}

// ---- Fields ------------------------------------------------------------------------

FieldDef& Dataset::fieldSetup(const QString& name) {
  // On an open dataset the live definition is returned. Otherwise setup is kept under the
  // lower-cased name, in the order first set, and buildFields applies it at the next open.
  const int live = fieldIndex(name);
  if (live >= 0) return m_fields[live];
  const QString key = name.toLower();
  if (!m_setup.contains(key)) {
    FieldDef def;
    def.name = name;
    m_setup.insert(key, def);
    m_setupOrder.append(key);
  }
  return m_setup[key];
}

void Dataset::addCalculatedField(const QString& name, FieldType type, const QString& displayLabel,
                                 const QString& displayFormat) {
  // Calculated fields are always read-only; onCalcFields supplies their values.
  FieldDef& def = fieldSetup(name);
  def.type = type;
  def.calculated = true;
  def.readOnly = true;
  def.displayLabel = displayLabel;
  def.displayFormat = displayFormat;
}

// Case-insensitive linear search: the first of duplicate names wins, and -1 means absent.
int Dataset::fieldIndex(const QString& name) const {
  for (int i = 0; i < fieldCount(); ++i)
    if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

Field Dataset::field(int index) {
  if (index < 0 || index >= fieldCount())
    throw DatasetError(QStringLiteral("%1: nincs %2. mező").arg(objectName()).arg(index));
  return Field(this, index);
}

Field Dataset::field(const QString& name) {
  const int index = fieldIndex(name);
  if (index < 0) throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
  return Field(this, index);
}

// Also works while closed, by falling back to the setup made before open.
bool Dataset::isFieldRequired(const QString& name) const {
  const int live = fieldIndex(name);
  if (live >= 0) return m_fields[live].required;
  return m_setup.value(name.toLower()).required;
}

// Data columns come first. With a session they are the result's columns, merged with setup by
// lower-cased name, but type, precision and scale always come from the server. Without a session
// the setup itself defines them. m_dataColumns marks the boundary; calculated fields follow in
// setup order.
void Dataset::buildFields() {
  m_fields.clear();
  if (m_session) {
    for (int c = 0; c < m_result.columns(); ++c) {
      const QString name = m_result.columnName(c);
      FieldDef def = m_setup.value(name.toLower());
      def.name = name;
      def.type = m_result.columnType(c);
      def.precision = m_result.columnPrecision(c);
      def.scale = m_result.columnScale(c);
      def.calculated = false;
      m_fields.push_back(def);
    }
  } else {
    for (const QString& key : m_setupOrder)
      if (!m_setup[key].calculated) m_fields.push_back(m_setup[key]);
  }
  m_dataColumns = fieldCount();
  for (const QString& key : m_setupOrder)
    if (m_setup[key].calculated) m_fields.push_back(m_setup[key]);
}

// Runs once per open. The write-back table is m_updateTable if set, else the key field's table,
// else the first column's table. That table's columns become required when NOT NULL without a
// default, unless setup already required them. For example, NOT NULL DEFAULT 0 stays optional.
void Dataset::resolveOrigins() {
  if (m_originsResolved || !m_session || m_result.isNull()) return;
  QString keyTable, firstTable;
  for (int c = 0; c < m_dataColumns; ++c) {
    FieldDef& def = m_fields[c];
    const unsigned oid = m_result.columnTable(c);
    // Oid 0 marks an expression rather than a table column; such a column gets no origin and is
    // never written back.
    if (oid == 0) continue;
    def.originTable = m_session->tableName(oid);
    def.originColumn = m_session->columnInfo(oid, m_result.columnTableAttribute(c)).name;
    if (firstTable.isEmpty()) firstTable = def.originTable;
    if (def.name.compare(m_keyField, Qt::CaseInsensitive) == 0) keyTable = def.originTable;
  }
  const QString table = m_updateTable.isEmpty() ? (keyTable.isEmpty() ? firstTable : keyTable) : m_updateTable;
  for (int c = 0; c < m_dataColumns; ++c) {
    FieldDef& def = m_fields[c];
    if (def.originTable.compare(table, Qt::CaseInsensitive) != 0 || def.originColumn.isEmpty()) continue;
    const auto info = m_session->columnInfo(m_result.columnTable(c), m_result.columnTableAttribute(c));
    if (!m_setup.value(def.name.toLower()).required) def.required = info.notNull && !info.hasDefault;
  }
  m_resolvedTable = table;
  m_originsResolved = true;
}

QString Dataset::updateTable() {
  if (!m_updateTable.isEmpty()) return m_updateTable;
  resolveOrigins();
  return m_resolvedTable;
}

// ---- Lifecycle ----------------------------------------------------------------------

void Dataset::open() {
  // An already open dataset is left alone; reopening needs close first, as refresh does.
  if (isOpen()) return;
  beforeOpen(*this);
  if (m_session) {
    if (m_pingBeforeOpen) {
      m_session->ensureAlive(objectName(), QStringLiteral("Dataset"), m_pingTimeout);
      // A re-established session refreshes the open windows, which may have opened us.
      if (isOpen()) return;
    }
    // Values are looked up by name in the order of bound.names, one per positional marker.
    const sql::NamedParams bound = sql::bindNamedParams(sqlText());
    QVector<QVariant> values;
    values.reserve(bound.names.size());
    for (const QString& name : bound.names) values.append(param(name));
    m_result = m_session->exec(bound.text, values);
  } else {
    // Without a session the dataset holds only rows inserted locally.
    m_result = PgResult();
  }
  m_originsResolved = false;
  m_resolvedTable.clear();
  m_overlay.clear();
  m_calcCache.clear();
  m_rows.resize(static_cast<size_t>(m_result.rows()));
  // Every row starts by pointing at its own result row: 0, 1, 2 and so on.
  std::iota(m_rows.begin(), m_rows.end(), 0);
  buildFields();
  // Required flags and origins come from the catalog; read-only lists never post.
  if (!m_readOnly) resolveOrigins();
  m_state = State::Browse;
  // -1 means no current row; bof is true after every open.
  m_current = m_rows.empty() ? -1 : 0;
  m_bof = true;
  m_eof = m_rows.empty();
  emit reset();
  emit stateChanged(m_state);
  afterOpen(*this);
  emit currentChanged(m_current);
  afterScroll(*this);
}

void Dataset::close() {
  if (!isOpen()) return;
  beforeClose(*this);
  // Settings changed on the live fields belong to the dataset, as if set before open.
  for (const FieldDef& def : m_fields) {
    const QString key = def.name.toLower();
    if (!m_setup.contains(key)) m_setupOrder.append(key);
    FieldDef kept = def;
    kept.originTable.clear();
    kept.originColumn.clear();
    if (!m_setup.value(key).required) kept.required = false;
    m_setup.insert(key, kept);
  }
  m_state = State::Inactive;
  m_result = PgResult();
  m_rows.clear();
  m_overlay.clear();
  m_calcCache.clear();
  m_buffer.clear();
  m_fields.clear();
  m_dataColumns = 0;
  m_current = -1;
  m_bof = m_eof = true;
  m_modified = false;
  emit reset();
  emit stateChanged(m_state);
  afterClose(*this);
}

void Dataset::refresh() {
  QVariant key;
  // Stays on the same row by key value when m_keyField names an existing field; otherwise the
  // dataset ends on the first row.
  if (isOpen() && hasField(m_keyField) && m_current >= 0) key = field(m_keyField).value();
  close();
  open();
  if (!key.isNull()) locate(m_keyField, key);
}

// Runs the SQL as a statement and returns the affected row count; the rows, fields and state of
// the dataset are untouched.
long Dataset::execSql() {
  if (!m_session) throw DatasetError(QStringLiteral("%1: nincs adatbázis kapcsolat").arg(objectName()));
  if (m_pingBeforeOpen) m_session->ensureAlive(objectName(), QStringLiteral("Dataset"), m_pingTimeout);
  const sql::NamedParams bound = sql::bindNamedParams(sqlText());
  QVector<QVariant> values;
  for (const QString& name : bound.names) values.append(param(name));
  return m_session->exec(bound.text, values).affectedRows();
}

void Dataset::requireOpen() const {
  if (!isOpen())
    throw DatasetError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
}

// ---- Navigation ---------------------------------------------------------------------

void Dataset::setCurrent(int row, bool notify) {
  // With notify false, signals go out only when the row actually changes; first and last always
  // notify.
  const bool moved = row != m_current;
  m_current = row;
  if (!notify && !moved) return;
  emit currentChanged(row);
  afterScroll(*this);
}

void Dataset::first() {
  requireOpen();
  checkBrowseMode();
  setCurrent(m_rows.empty() ? -1 : 0);
  m_bof = true;
  m_eof = m_rows.empty();
}

void Dataset::last() {
  requireOpen();
  checkBrowseMode();
  setCurrent(recordCount() - 1);
  m_eof = true;
  m_bof = m_rows.empty();
}

void Dataset::next() {
  requireOpen();
  checkBrowseMode();
  // At the last row, next only sets eof, so for (first(); !eof(); next()) visits each row exactly
  // once.
  if (m_current + 1 < recordCount()) {
    setCurrent(m_current + 1, false);
    m_bof = false;
    m_eof = false;
  } else {
    m_eof = true;
  }
}

void Dataset::prior() {
  requireOpen();
  checkBrowseMode();
  if (m_current > 0) {
    setCurrent(m_current - 1, false);
    m_bof = false;
    m_eof = false;
  } else {
    m_bof = true;
  }
}

void Dataset::moveTo(int row) {
  requireOpen();
  if (m_rows.empty()) return;
  checkBrowseMode();
  // The row is clamped: moveTo(99) on 5 rows goes to row 4.
  setCurrent(qBound(0, row, recordCount() - 1), false);
  m_bof = m_eof = false;
}

// Linear scan from the first row after any pending edit is posted; with no match the current row
// stays.
bool Dataset::locate(const QString& fieldName, const QVariant& wanted, int options) {
  requireOpen();
  checkBrowseMode();
  const int column = fieldIndex(fieldName);
  if (column < 0) throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), fieldName));
  const FieldType type = m_fields[column].type;
  for (int row = 0; row < recordCount(); ++row) {
    if (matches(value(row, column), wanted, type, options)) {
      setCurrent(row, false);
      m_bof = m_eof = false;
      return true;
    }
  }
  return false;
}

// ---- Values -------------------------------------------------------------------------

QVariant Dataset::storedValue(int row, int column) const {
  // The row being edited reads from m_buffer. Other rows read the result, or, for a negative entry
  // -n, overlay row n-1 (entry -1 is m_overlay[0]).
  if (isEditing() && row == m_current) return m_buffer[column];
  const int source = m_rows[row];
  if (source >= 0) return m_result.value(source, column);
  return m_overlay[-1 - source][column];
}

// While onCalcFields runs, m_calcRow is set and every request returns the values being filled,
// which stops recursion. Rows not being edited are cached by source index, so the cache survives
// rows moving within m_rows; the edited row is recomputed on each read.
const std::vector<QVariant>& Dataset::calculated(int row) {
  static const std::vector<QVariant> none;
  const int count = fieldCount() - m_dataColumns;
  if (count == 0 || m_calcRow >= 0) return m_calcRow >= 0 ? m_calcValues : none;
  const bool live = isEditing() && row == m_current;
  if (!live) {
    const auto cached = m_calcCache.find(m_rows[row]);
    if (cached != m_calcCache.end()) return cached->second;
  }
  m_calcValues.assign(count, QVariant());
  // Each value starts as a null of its field's type.
  for (int i = 0; i < count; ++i) m_calcValues[i] = QVariant(metaTypeOf(m_fields[m_dataColumns + i].type));
  m_calcRow = row;
  try {
    onCalcFields(*this);
  } catch (...) {
    m_calcRow = -1;
    throw;
  }
  m_calcRow = -1;
  if (live) return m_calcValues;
  return m_calcCache[m_rows[row]] = m_calcValues;
}

QVariant Dataset::value(int row, int column) {
  // An out-of-range row or column gives a null QVariant instead of throwing.
  if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount()) return {};
  if (column < m_dataColumns) return storedValue(row, column);
  return calculated(row)[column - m_dataColumns];
}

void Dataset::recalculateRow(int row) {
  if (row < 0 || row >= recordCount()) return;
  m_calcCache.erase(m_rows[row]);
  emit rowChanged(row);
}

QString Dataset::displayText(int row, int column) {
  if (column < 0 || column >= fieldCount()) return {};
  const FieldDef& def = m_fields[column];
  return format::displayText(value(row, column), def.type, def.displayFormat);
}

QVariant Dataset::currentValue(int column) {
  // Inside onCalcFields the row being calculated counts as current, so handlers read its fields
  // through the ordinary Field accessors. With no current row the result is a typed null.
  const int row = m_calcRow >= 0 ? m_calcRow : m_current;
  if (row < 0 || row >= recordCount()) return QVariant(metaTypeOf(m_fields[column].type));
  if (column >= m_dataColumns) {
    if (m_calcRow >= 0) return m_calcValues[column - m_dataColumns];
    return calculated(row)[column - m_dataColumns];
  }
  return storedValue(row, column);
}

void Dataset::setCurrentValue(int column, const QVariant& value) {
  const FieldDef& def = m_fields[column];
  // Calculated fields can be written only inside onCalcFields.
  if (column >= m_dataColumns) {
    if (m_calcRow < 0) throw DatasetError(QStringLiteral("Field '%1' cannot be modified").arg(def.name));
    m_calcValues[column - m_dataColumns] = value;
    return;
  }
  if (!isEditing()) throw DatasetError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
  QVariant converted(metaTypeOf(def.type));
  // Blank text in a non-text column is stored as null: "  " into an Integer column becomes null,
  // while a String column keeps "  ".
  const bool blank = value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty() &&
                                        def.type != FieldType::String && def.type != FieldType::Memo);
  if (!blank && isNumericType(def.type)) {
    converted = checkedNumber(def, value);
  } else if (!blank) {
    converted = value;
    if (!converted.convert(metaTypeOf(def.type)))
      throw DatasetError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value.toString(), def.name));
  }
  m_buffer[column] = converted;
  m_modified = true;
  emit rowChanged(m_current);
  // Called after the buffer is updated, so handlers see the new value.
  onFieldChange(Field(this, column));
}

// Integer gets 9 whole digits, which always fits in an int; LargeInt gets Decimal's maximum;
// Decimal gets the column's own precision and scale.
format::AmountLimits Dataset::amountLimits(const FieldDef& def) {
  switch (def.type) {
    case FieldType::Integer:
      return {9, 0};
    case FieldType::LargeInt:
      return {Decimal::kMaxDigits, 0};
    case FieldType::Decimal:
      return {def.precision, def.scale};
    default:
      return {};
  }
}

// A number for a numeric column: exact, and within what the column holds, so the server
// never rounds or refuses it behind the user's back.
QVariant Dataset::checkedNumber(const FieldDef& def, const QVariant& value) {
  const format::AmountLimits limits = amountLimits(def);
  const auto tooLarge = [&] {
    return DatasetError(
        QStringLiteral("Az összeg túl nagy: a(z) %1 mező legfeljebb %2 lehet.")
            .arg(def.displayLabel.isEmpty() ? def.name : def.displayLabel, format::largestAmount(limits)));
  };
  std::optional<Decimal> number;
  // Text comes from people: it is read by the one Hungarian amount rule.
  if (value.typeId() == QMetaType::QString) {
    // Typed text is parsed against the column's limits, which catch both bad syntax and values
    // that are too large.
    const format::AmountEntry typed = format::parseAmount(value.toString(), limits);
    if (!typed.ok()) throw DatasetError(typed.error);
    number = typed.value;
  } else {
    number = decimalOf(value);
    // A number beyond 18 digits is too large for the field, not "no number" (nor 0).
    const bool numeric = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::ULongLong ||
                         (value.typeId() == QMetaType::Double && std::isfinite(value.toDouble()));
    if (!number && numeric) throw tooLarge();
    if (!number) throw DatasetError(QStringLiteral("'%1' nem szám (%2 mező).").arg(value.toString(), def.name));
    // Values computed by the program (a VAT of 27 %) are rounded to what the column keeps.
    if (def.type == FieldType::Decimal && def.scale >= 0) number = number->rounded(def.scale);
    // A scale-0 column refuses 2.5 rather than truncating it.
    if (limits.scale == 0 && number->fractionDigits() > 0)
      throw DatasetError(QStringLiteral("'%1' nem egész szám (%2 mező).").arg(number->toPlainText(), def.name));
    // Checked after rounding, so a rounding that carries into a new whole digit is caught too.
    if (number->wholeDigits() > limits.wholeDigits()) throw tooLarge();
  }
  switch (def.type) {
    case FieldType::Integer:
      return static_cast<int>(number->truncated());
    case FieldType::LargeInt:
      return static_cast<qlonglong>(number->truncated());
    case FieldType::Float:
      return number->toDouble();
    default:
      return QVariant::fromValue(*number);
  }
}

// ---- Editing ------------------------------------------------------------------------

void Dataset::setState(State state) {
  if (m_state == state) return;
  m_state = state;
  emit stateChanged(state);
}

void Dataset::checkBrowseMode() {
  // Navigation posts a pending edit instead of dropping it; a failed post throws and the dataset
  // stays where it is.
  if (isEditing()) post();
}

// Inserts before the current row, or at 0 on an empty dataset.
void Dataset::insert() { beginInsert(m_current < 0 ? 0 : m_current); }

void Dataset::append() { beginInsert(recordCount()); }

void Dataset::beginInsert(int at) {
  requireOpen();
  checkBrowseMode();
  if (m_readOnly) throw DatasetError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
  beforeInsert(*this);
  m_buffer.assign(static_cast<size_t>(m_dataColumns), QVariant());
  // The new row is added to m_overlay at once, filled with typed nulls, so views show it before
  // post.
  for (int c = 0; c < m_dataColumns; ++c) m_buffer[c] = QVariant(metaTypeOf(m_fields[c].type));
  m_overlay.push_back(m_buffer);
  // The entry points at the overlay row just pushed: with two earlier overlay rows it is -3.
  m_rows.insert(m_rows.begin() + at, -static_cast<int>(m_overlay.size()));
  m_current = at;
  m_oldValues = m_buffer;
  m_modified = false;
  setState(State::Insert);
  m_bof = m_eof = false;
  emit rowInserted(at);
  onNewRecord(*this);
  emit currentChanged(at);
}

void Dataset::edit() {
  requireOpen();
  if (isEditing()) return;
  // On an empty dataset, edit becomes insert.
  if (m_rows.empty()) {
    insert();
    return;
  }
  if (m_readOnly) throw DatasetError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
  beforeEdit(*this);
  m_buffer.resize(static_cast<size_t>(m_dataColumns));
  // The stored values go into both the buffer and m_oldValues; the optimistic write later compares
  // against the latter.
  for (int c = 0; c < m_dataColumns; ++c) m_buffer[c] = storedValue(m_current, c);
  m_oldValues = m_buffer;
  m_modified = false;
  setState(State::Edit);
}

void Dataset::cancel() {
  if (!isEditing()) return;
  const int row = m_current;
  // A cancelled insert loses its entry in m_rows, while its overlay slot stays unreferenced. A
  // cancelled edit just leaves the buffer, since stored values were never touched.
  if (m_state == State::Insert) {
    m_rows.erase(m_rows.begin() + row);
    m_current = std::min(row, recordCount() - 1);
    m_modified = false;
    setState(State::Browse);
    emit rowRemoved(row);
    emit currentChanged(m_current);
  } else {
    m_modified = false;
    setState(State::Browse);
    emit rowChanged(row);
  }
  afterCancel(*this);
}

void Dataset::checkRequired() {
  resolveOrigins();
  for (int c = 0; c < m_dataColumns; ++c) {
    const FieldDef& def = m_fields[c];
    // Only data columns are checked, and only for null; an empty string passes.
    if (def.required && m_buffer[c].isNull())
      throw DatasetError(QStringLiteral("Field '%1' must have a value").arg(def.name));
  }
}

void Dataset::post() {
  if (!isEditing()) throw DatasetError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
  beforePost(*this);
  // The order matters: writeRow runs before storeBuffer, so a failed write throws while still in
  // edit, and the stored row is untouched.
  checkRequired();
  writeRow();
  storeBuffer(m_current);
  m_modified = false;
  setState(State::Browse);
  emit rowChanged(m_current);
  afterPost(*this);
}

void Dataset::remove() {
  requireOpen();
  // An unsaved inserted row is simply cancelled. An edit in progress is dropped, and the delete
  // then compares against the stored values.
  if (m_state == State::Insert) {
    cancel();
    return;
  }
  if (m_rows.empty())
    throw DatasetError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
  if (m_state == State::Edit) cancel();
  if (m_readOnly) throw DatasetError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
  beforeDelete(*this);
  // The server delete and the onDeleteWrite handlers share one transaction when a handler is
  // attached.
  runWrite(!onDeleteWrite.empty(), [this] {
    if (m_session) writeDelete();
    onDeleteWrite(*this);
  });
  const int row = m_current;
  m_calcCache.erase(m_rows[row]);
  m_rows.erase(m_rows.begin() + row);
  m_current = std::min(row, recordCount() - 1);
  m_eof = m_rows.empty();
  emit rowRemoved(row);
  afterDelete(*this);
  emit currentChanged(m_current);
  afterScroll(*this);
}

// A row that cannot be written, or whose follow-ups fail, stays in edit with the values
// the user typed: what the database returned is dropped with the rolled-back work.
void Dataset::writeRow() {
  const std::vector<QVariant> typed = m_buffer;
  try {
    runWrite(!onPostWrite.empty(), [this] {
      // An insert is always written; an update only when a field was set since edit began.
      if (m_session && m_state == State::Insert)
        writeInsert();
      else if (m_session && m_modified)
        writeUpdate();
      onPostWrite(*this);
    });
  } catch (...) {
    m_buffer = typed;
    throw;
  }
}

// The row statement and its follow-ups are one transaction, unless the caller's own
// transaction already holds them. A lone statement needs none.
void Dataset::runWrite(bool withFollowUps, const std::function<void()>& work) {
  // work runs directly when there is no session, no follow-up handler, no autocommit, or a
  // transaction is already open. Otherwise Transaction wraps it and commit is reached only if work
  // returns normally.
  if (!m_session || !withFollowUps || !m_session->autoCommit() || m_session->inTransaction()) {
    work();
    return;
  }
  Transaction transaction(*m_session);
  work();
  transaction.commit();
}

void Dataset::clearRows() {
  if (isEditing()) cancel();
  m_rows.clear();
  m_overlay.clear();
  m_calcCache.clear();
  m_current = -1;
  m_bof = m_eof = true;
  emit reset();
}

void Dataset::storeBuffer(int row) {
  // Once posted, a result row moves to the overlay: its entry is redirected to a new overlay row,
  // and the server result is never modified.
  const int source = m_rows[row];
  m_calcCache.erase(source);
  if (source < 0) {
    m_overlay[-1 - source] = m_buffer;
  } else {
    m_overlay.push_back(m_buffer);
    m_rows[row] = -static_cast<int>(m_overlay.size());
  }
}

std::vector<int> Dataset::updateColumns() {
  // Returns the data columns whose origin is the update table, in field order. It throws when
  // there is no such table, or when none of its columns is in the query.
  const QString table = updateTable();
  if (table.isEmpty())
    throw DatasetError(QStringLiteral("%1: a lekérdezés sorai nem írhatók vissza (nincs alaptábla)").arg(objectName()));
  std::vector<int> columns;
  for (int c = 0; c < m_dataColumns; ++c) {
    const FieldDef& def = m_fields[c];
    if (!def.originColumn.isEmpty() && def.originTable.compare(table, Qt::CaseInsensitive) == 0) columns.push_back(c);
  }
  if (columns.empty())
    throw DatasetError(QStringLiteral("%1: a(z) %2 tábla egy oszlopa sincs a lekérdezésben").arg(objectName(), table));
  return columns;
}

// A column's old value as the WHERE of an optimistic write compares it. Values are read
// with millisecond precision and float columns are held as doubles, so the server's value is
// brought to the same precision; texts of types without "=" compare in their text form.
QString Dataset::oldValueTerm(int column, int slotNumber, QVector<QVariant>& params) {
  const FieldDef& def = m_fields[column];
  const QVariant& old = m_oldValues[column];
  const QString name = quoteIdent(def.originColumn), value = slot(slotNumber);
  params.append(old);
  // IS NOT DISTINCT FROM lets a null old value match a null column, where = would never match.
  const QString same = QStringLiteral(" IS NOT DISTINCT FROM ");
  switch (def.type) {
    case FieldType::DateTime:
      // A column holding 10:00:00.1234 is compared as 10:00:00.123, the precision the value was
      // read with.
      return QStringLiteral("date_trunc('milliseconds', %1)").arg(name) + same + value;
    case FieldType::Time:
      return QStringLiteral("date_trunc('milliseconds', %1::interval)").arg(name) + same + value +
             QStringLiteral("::time::interval");
    case FieldType::Float:
      // Only when the old value is a double; otherwise the plain comparison below is used.
      if (old.typeId() != QMetaType::Double) break;
      return name + QStringLiteral("::float8") + same + value + QStringLiteral("::float8");
    case FieldType::String:
    case FieldType::Memo:
      // Blank-padded char keeps its padding only when compared as its own type.
      if (m_result.isBlankPadded(column)) break;
      return name + QStringLiteral("::text") + same + value + QStringLiteral("::text");
    default:
      break;
  }
  return name + same + value;
}

QString Dataset::keyTerm(int& next, QVariant& key) {
  // Empty when the key field is missing, calculated, null in the old values or not from the update
  // table. Otherwise it gives "col" = $n, advances next and returns the value through key.
  const int index = fieldIndex(m_keyField);
  if (index < 0 || index >= m_dataColumns || m_oldValues[index].isNull() || m_fields[index].originColumn.isEmpty() ||
      m_fields[index].originTable.compare(updateTable(), Qt::CaseInsensitive) != 0)
    return {};
  key = m_oldValues[index];
  return quoteIdent(m_fields[index].originColumn) + QStringLiteral(" = ") + slot(next++);
}

QString Dataset::whereClause(int& next, QVector<QVariant>& params, const std::vector<int>& checked) {
  QVariant key;
  const QString byKey = keyTerm(next, key);
  // With a key, the condition is the key plus the old values of the checked columns. Without one,
  // it compares the old values of every updatable column, and because identical rows may all
  // match, the ctid subquery picks a single one. Blob columns are never compared.
  QStringList terms;
  if (!byKey.isEmpty()) {
    params.append(key);
    terms << byKey;
  }
  // Without a key the row is the first one holding every old value.
  const std::vector<int> compared = byKey.isEmpty() ? updateColumns() : checked;
  for (int c : compared)
    if (m_fields[c].type != FieldType::Blob) terms << oldValueTerm(c, next++, params);
  if (!byKey.isEmpty()) return terms.join(QStringLiteral(" AND "));
  return QStringLiteral("ctid = (SELECT ctid FROM ") + quoteIdent(updateTable()) + QStringLiteral(" WHERE ") +
         terms.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1)");
}

void Dataset::applyReturned(const PgResult& result, const std::vector<int>& columns) {
  // RETURNING values overwrite the buffer column by column, so values set by the server show after
  // post. No returned row leaves the buffer as it is.
  if (result.rows() == 0) return;
  for (size_t i = 0; i < columns.size(); ++i) m_buffer[columns[i]] = result.value(0, static_cast<int>(i));
}

static QString returningList(const std::vector<FieldDef>& fields, const std::vector<int>& columns) {
  QStringList names;
  for (int c : columns) names << quoteIdent(fields[c].originColumn);
  return QStringLiteral(" RETURNING ") + names.join(QStringLiteral(", "));
}

void Dataset::writeInsert() {
  const std::vector<int> columns = updateColumns();
  QStringList names, placeholders;
  QVector<QVariant> params;
  for (int c : columns) {
    // Null values are left out so that column defaults apply; with nothing set the statement
    // becomes DEFAULT VALUES.
    if (m_buffer[c].isNull()) continue;
    names << quoteIdent(m_fields[c].originColumn);
    params << m_buffer[c];
    // Placeholders count only included columns: when column 1 is null, columns 0 and 2 get $1 and
    // $2.
    placeholders << slot(static_cast<int>(params.size()));
  }
  QString text = QStringLiteral("INSERT INTO ") + quoteIdent(updateTable());
  text += names.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                          : QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
  applyReturned(m_session->exec(text + returningList(m_fields, columns), params), columns);
}

void Dataset::writeUpdate() {
  std::vector<int> written;
  for (int c : updateColumns())
    if (!sameValue(m_buffer[c], m_oldValues[c])) written.push_back(c);
  if (written.empty()) return;
  PgResult result = execUpdate(written, true);
  if (result.rows() == 0) result = resolveUpdateConflict(written);
  applyReturned(result, updateColumns());
}

// Only the changed columns are written, and only while their old values hold: changes of
// other fields by another workstation are kept, a change of the same field is a conflict.
PgResult Dataset::execUpdate(const std::vector<int>& written, bool checkOld) {
  QStringList sets;
  QVector<QVariant> params;
  int next = 1;
  for (int c : written) {
    params << m_buffer[c];
    sets << quoteIdent(m_fields[c].originColumn) + QStringLiteral(" = ") + slot(next++);
  }
  QString where;
  if (checkOld) {
    std::vector<int> checked;
    for (int c : written)
      if (!m_fields[c].lastWriterWins) checked.push_back(c);
    where = whereClause(next, params, checked);
  } else {
    // The key alone selects the row; used once the user has chosen to overwrite or delete anyway.
    QVariant key;
    where = keyTerm(next, key);
    params << key;
  }
  return m_session->exec(QStringLiteral("UPDATE ") + quoteIdent(updateTable()) + QStringLiteral(" SET ") +
                             sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where +
                             returningList(m_fields, updateColumns()),
                         params);
}

// A delete needs the whole row as it was read: a row changed since is a conflict.
long Dataset::execDelete(bool checkOld) {
  QVector<QVariant> params;
  int next = 1;
  QString where;
  if (checkOld) {
    where = whereClause(next, params, updateColumns());
  } else {
    QVariant key;
    where = keyTerm(next, key);
    params << key;
  }
  return m_session
      ->exec(QStringLiteral("DELETE FROM ") + quoteIdent(updateTable()) + QStringLiteral(" WHERE ") + where, params)
      .affectedRows();
}

void Dataset::writeDelete() {
  m_oldValues.resize(static_cast<size_t>(m_dataColumns));
  // Old values come from the stored row, since remove has already cancelled any edit.
  for (int c = 0; c < m_dataColumns; ++c) m_oldValues[c] = storedValue(m_current, c);
  if (execDelete(true) == 0) resolveDeleteConflict();
}

// ---- Conflicts between workstations ------------------------------------------------------

Dataset::RowFate Dataset::rowFate() {
  int next = 1;
  QVariant key;
  const QString byKey = keyTerm(next, key);
  // Without a usable key, a changed row cannot be told from a deleted one. With a key, a row still
  // present means its old values no longer matched.
  if (byKey.isEmpty()) return RowFate::Unknown;
  const PgResult found = m_session->exec(
      QStringLiteral("SELECT 1 FROM ") + quoteIdent(updateTable()) + QStringLiteral(" WHERE ") + byKey, {key});
  return found.rows() > 0 ? RowFate::Changed : RowFate::Deleted;
}

PgResult Dataset::resolveUpdateConflict(const std::vector<int>& written) {
  Dialogs& dialogs = Dialogs::instance();
  const RowFate fate = rowFate();
  if (fate == RowFate::Changed) {
    const MsgButton answer = dialogs.message(Dialogs::questionCaption(), conflictText(kUpdateChanged), MsgIcon::Warning,
                                             MsgYes | MsgNo | MsgCancel, MsgCancel);
    // reloadAfterConflict always throws WriteAbandoned, so the next check acts only on Cancel.
    if (answer == MsgNo) reloadAfterConflict();
    if (answer != MsgYes) throw WriteAbandoned();
    PgResult result = execUpdate(written, false);
    // When the forced update also finds nothing, the deleted-or-unknown dialog follows.
    if (result.rows() > 0) return result;
  }
  const QString text = conflictText(fate == RowFate::Unknown ? kUpdateUnknown : kUpdateDeleted);
  if (dialogs.message(Dialogs::questionCaption(), text, MsgIcon::Warning, MsgOk | MsgCancel, MsgCancel) == MsgOk)
    reloadAfterConflict();
  throw WriteAbandoned();
}

void Dataset::resolveDeleteConflict() {
  Dialogs& dialogs = Dialogs::instance();
  const RowFate fate = rowFate();
  if (fate == RowFate::Changed) {
    // Any answer but Yes re-reads and abandons through reloadAfterConflict's throw; Yes deletes by
    // key alone.
    if (dialogs.message(Dialogs::questionCaption(), conflictText(kDeleteChanged), MsgIcon::Warning, MsgYes | MsgNo,
                        MsgNo) != MsgYes)
      reloadAfterConflict();
    if (execDelete(false) > 0) return;
  }
  // Reached when the key shows the row gone, the key is missing, or the forced delete removed
  // nothing; the list is always re-read.
  dialogs.warning(Dialogs::questionCaption(), conflictText(fate == RowFate::Unknown ? kDeleteUnknown : kDeleteDeleted));
  reloadAfterConflict();
}

// The own change is dropped and the list re-read, staying on the row (or near it when it
// is gone), so the other workstation's values are what the user sees next.
void Dataset::reloadAfterConflict() {
  // The row and key are captured before close and open reset the current row and fields.
  const int row = m_current;
  const int keyIndex = fieldIndex(m_keyField);
  const QVariant key =
      keyIndex >= 0 && keyIndex < static_cast<int>(m_oldValues.size()) ? m_oldValues[keyIndex] : QVariant();
  cancel();
  close();
  open();
  const bool found = !key.isNull() && locate(m_keyField, key);
  // When the row is gone, the dataset stays near it: from row 7, with 7 rows left, it lands on row
  // 6.
  if (!found && !m_rows.empty()) moveTo(std::min(row, recordCount() - 1));
  // Always throws, so the post or delete that led here never completes.
  throw WriteAbandoned();
}

}  // namespace zelvik
