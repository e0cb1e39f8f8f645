/*
 * Keeps the edit-panel widgets of a window in step with the current row of one Dataset. Each bind
 * call appends a Binding and connects the widget's change signal to typed, ticked or chosen, which
 * first put the row into edit through the gate. Check boxes and drop-down lists write at once,
 * while typed text only marks its binding dirty until flushOne writes it, on leaving the widget or
 * on flush. show writes a field into its widget under m_showing, so the signals that raises are
 * ignored, and the dataset's signals decide whether dirty text is kept or dropped.
 */
#include "app/field_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTimer>

#include "app/dressing.h"
#include "app/guard.h"
#include "data/dataset.h"
#include "data/display_format.h"

namespace zelvik {

namespace {
// A value that decimalOf cannot read as a number is shown as its plain text rather than dropped.
QString numberText(const QVariant& value) {
  const std::optional<Decimal> number = decimalOf(value);
  return number ? format::editNumber(*number) : value.toString();
}

}  // namespace

// The formats are tried in order on the trimmed text and the first valid one wins, so the
// "yyyy.MM.dd." that show writes is read back by the first, and eight bare digits only by the
// last; an empty or unreadable text gives an invalid date.
QDate parseDateText(const QString& text) {
  const QString trimmed = text.trimmed();
  for (const char* format : {"yyyy.MM.dd.", "yyyy.MM.dd", "yyyy-MM-dd", "yyyyMMdd"}) {
    const QDate date = QDate::fromString(trimmed, QLatin1String(format));
    if (date.isValid()) return date;
  }
  return {};
}

FieldBinder::FieldBinder(Dataset* dataset, QObject* parent) : QObject(parent), m_dataset(dataset) {
  // A row that is left (saved, cancelled, moved off, re-read) takes unwritten typing with it.
  connect(m_dataset, &Dataset::reset, this, [this] { forgetTyping(); });
  connect(m_dataset, &Dataset::currentChanged, this, [this] { forgetTyping(); });
  // Browse or Inactive means the row was saved, cancelled or closed, so unwritten text is dropped;
  // any other state, such as entering edit, only redraws the widgets that hold no unwritten text.
  connect(m_dataset, &Dataset::stateChanged, this, [this](Dataset::State state) {
    if (state == Dataset::State::Browse || state == Dataset::State::Inactive)
      forgetTyping();
    else
      reload();
  });
  connect(m_dataset, &Dataset::rowChanged, this, [this] { reload(); });
  connect(m_dataset, &Dataset::rowRemoved, this, [this] { reload(); });
}

void FieldBinder::bindText(QLineEdit* edit, const QString& field) { bind(edit, field, Kind::Text); }

void FieldBinder::bindDate(QLineEdit* edit, const QString& field) {
  edit->setPlaceholderText(QStringLiteral("éééé.hh.nn"));
  bind(edit, field, Kind::Date);
}

void FieldBinder::bindNumber(QLineEdit* edit, const QString& field) { bind(edit, field, Kind::Number); }

void FieldBinder::bindCheck(QCheckBox* box, const QString& field) { bind(box, field, Kind::Check); }

void FieldBinder::bindChoice(QComboBox* box, const QString& field) {
  // An editable box binds its line edit as a text field; picking an entry sets that text without
  // textEdited, so the activation handler marks the binding dirty itself and writes it at once.
  // The index is that of the binding bind has just appended.
  if (box->isEditable()) {
    bindText(box->lineEdit(), field);
    const int index = static_cast<int>(m_bindings.size()) - 1;
    connect(box, &QComboBox::textActivated, this, [this, index] {
      guarded([&] {
        typed(index);
        flushOne(m_bindings[index]);
      });
    });
    return;
  }
  bind(box, field, Kind::Choice);
}

void FieldBinder::bindMemo(QPlainTextEdit* memo, const QString& field) { bind(memo, field, Kind::Memo); }

void FieldBinder::bind(QWidget* widget, const QString& field, Kind kind) {
  // The handlers capture this index; bindings are never removed here, so it keeps naming this
  // binding.
  const int index = static_cast<int>(m_bindings.size());
  m_bindings.append({widget, field, kind});
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // textEdited fires only for the user's typing, not for setText from show.
    connect(edit, &QLineEdit::textEdited, this, [this, index] { guarded([&] { typed(index); }); });
    // When the write is refused (guarded returns false) the focus stays in the edit with the typed
    // text.
    connect(edit, &QLineEdit::editingFinished, this, [this, index] {
      if (!guarded([&] { flushOne(m_bindings[index]); })) keepFocusAfterRefusal(m_bindings[index].widget);
    });
  } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    connect(box, &QCheckBox::clicked, this, [this, index](bool checked) { guarded([&] { ticked(index, checked); }); });
  } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
    connect(list, &QComboBox::activated, this, [this, index](int item) { guarded([&] { chosen(index, item); }); });
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
    // textChanged also fires for setPlainText, which typed ignores through m_showing; a memo has
    // no editingFinished, so the event filter writes it when it loses the focus.
    connect(memo, &QPlainTextEdit::textChanged, this, [this, index] { guarded([&] { typed(index); }); });
    memo->installEventFilter(this);
  }
  show(m_bindings[index]);
}

QWidget* FieldBinder::widgetOf(const QString& field) const {
  for (const Binding& binding : m_bindings)
    if (binding.field.compare(field, Qt::CaseInsensitive) == 0) return binding.widget;
  return nullptr;
}

// The gate may return true without starting the edit, so success also needs the dataset to be
// editing afterwards; a closed dataset or a missing gate refuses.
bool FieldBinder::ensureEditing() {
  if (m_dataset->isEditing()) return true;
  if (!m_dataset->isOpen() || !m_gate) return false;
  return m_gate() && m_dataset->isEditing();
}

void FieldBinder::typed(int index) {
  if (m_showing) return;
  QWidget* widget = m_bindings[index].widget.data();
  auto* edit = qobject_cast<QLineEdit*>(widget);
  auto* memo = qobject_cast<QPlainTextEdit*>(widget);
  if (!edit && !memo) return;
  // Starting the edit shows the row again; what the user typed must survive that.
  const QString text = edit ? edit->text() : memo->toPlainText();
  const int cursor = edit ? edit->cursorPosition() : memo->textCursor().position();
  // Refused: the widget shows the field again, undoing the keystroke.
  if (!ensureEditing()) {
    show(m_bindings[index]);
    return;
  }
  const QScopedValueRollback showing(m_showing, true);
  if (edit && edit->text() != text) {
    edit->setText(text);
    edit->setCursorPosition(cursor);
  } else if (memo && memo->toPlainText() != text) {
    memo->setPlainText(text);
    QTextCursor at = memo->textCursor();
    at.setPosition(qMin(cursor, static_cast<int>(text.size())));
    memo->setTextCursor(at);
  }
  m_bindings[index].dirty = true;
}

void FieldBinder::chosen(int index, int item) {
  auto* box = qobject_cast<QComboBox*>(m_bindings[index].widget.data());
  if (!box || m_showing) return;
  // Item -1 (no entry) stores null; otherwise the entry's item data, not its text, is stored.
  const QVariant value = item >= 0 ? box->itemData(item) : QVariant();
  if (!ensureEditing()) {
    show(m_bindings[index]);
    return;
  }
  Field field = m_dataset->field(m_bindings[index].field);
  // The field is written only when the value or its nullness differs, so choosing the shown entry
  // again changes nothing.
  if (field.value() != value || field.isNull() != value.isNull()) field.setValue(value);
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event) {
  // Only memos install this filter, so a FocusOut here writes a memo's typed text; the event is
  // always passed on.
  if (event->type() == QEvent::FocusOut) {
    for (Binding& binding : m_bindings)
      if (binding.widget == watched && !guarded([&] { flushOne(binding); })) keepFocusAfterRefusal(binding.widget);
  }
  return QObject::eventFilter(watched, event);
}

void FieldBinder::ticked(int index, bool checked) {
  auto* box = qobject_cast<QCheckBox*>(m_bindings[index].widget.data());
  if (!box || m_showing) return;
  if (!ensureEditing()) {
    show(m_bindings[index]);
    return;
  }
  // Ticked stores 1 and cleared stores 0, whatever the field held before.
  m_dataset->field(m_bindings[index].field).setValue(checked ? 1 : 0);
}

void FieldBinder::flush() {
  // A refusal thrown by one binding ends the loop, so the bindings after it stay dirty for the
  // next flush.
  for (Binding& binding : m_bindings) flushOne(binding);
}

void FieldBinder::flushOne(Binding& binding) {
  // Clean bindings and rows not in edit are skipped, so leaving an untouched widget writes
  // nothing.
  if (!binding.dirty || !m_dataset->isEditing()) return;
  auto* edit = qobject_cast<QLineEdit*>(binding.widget.data());
  auto* memo = qobject_cast<QPlainTextEdit*>(binding.widget.data());
  if (!edit && !memo) return;
  const QString text = edit ? edit->text() : memo->toPlainText();
  QVariant value = text;
  if (binding.kind == Kind::Date) {
    const QDate date = parseDateText(text);
    // An unreadable date throws before dirty is cleared, so reload leaves the typed text in the
    // widget; blank text stores null.
    if (!text.trimmed().isEmpty() && !date.isValid())
      throw DatasetError(QStringLiteral("'%1' nem érvényes dátum.").arg(text));
    value = text.trimmed().isEmpty() ? QVariant() : QVariant(date);
  } else if (binding.kind == Kind::Number && text.trimmed().isEmpty()) {
    value = QVariant();
  }
  // A number goes to its field as typed: the field reads it by the one amount rule of
  // the program and refuses what it cannot hold exactly, so nothing else is stored.
  Field field = m_dataset->field(binding.field);
  // A non-empty amount is always handed to the field, which may throw and leave the binding dirty;
  // once accepted, show redraws it through editNumber in the program's edit format.
  if (binding.kind == Kind::Number && !value.isNull()) {
    field.setValue(value);
    binding.dirty = false;
    show(binding);
    return;
  }
  binding.dirty = false;
  // Text is written only when it differs from the field in value or nullness.
  if (field.value() != value || field.isNull() != value.isNull()) field.setValue(value);
}

void FieldBinder::reload() {
  for (Binding& binding : m_bindings)
    if (!binding.dirty) show(binding);
}

void FieldBinder::forgetTyping() {
  for (Binding& binding : m_bindings) binding.dirty = false;
  reload();
}

void FieldBinder::show(Binding& binding) {
  if (!binding.widget) return;
  const QScopedValueRollback showing(m_showing, true);
  // Dressing paints a required field's widget in the required colour; this is the one
  // place that marks it.
  setRequiredField(binding.widget, m_dataset->isFieldRequired(binding.field));
  // Without an open dataset, a current row (recNo at least 0) or the field, every widget shows the
  // null value: a clear box, no entry, empty text.
  const bool hasRow = m_dataset->isOpen() && m_dataset->recNo() >= 0 && m_dataset->hasField(binding.field);
  const QVariant value = hasRow ? m_dataset->field(binding.field).value() : QVariant();
  if (auto* box = qobject_cast<QCheckBox*>(binding.widget.data())) {
    // Only the value 1 ticks the box; 0, null or any other number such as 2 leave it clear.
    box->setChecked(!value.isNull() && value.toInt() == 1);
    return;
  }
  if (auto* box = qobject_cast<QComboBox*>(binding.widget.data())) {
    // A stored value missing from the entries leaves no entry selected and shows the raw value as
    // placeholder; null shows neither.
    const int item = value.isNull() ? -1 : box->findData(value);
    box->setCurrentIndex(item);
    box->setPlaceholderText(item < 0 && !value.isNull() ? value.toString() : QString());
    return;
  }
  if (auto* memo = qobject_cast<QPlainTextEdit*>(binding.widget.data())) {
    const QString text = value.isNull() ? QString() : value.toString();
    // Text is replaced only when it differs, so a redraw does not raise textChanged needlessly.
    if (memo->toPlainText() != text) memo->setPlainText(text);
    return;
  }
  auto* edit = qobject_cast<QLineEdit*>(binding.widget.data());
  if (!edit) return;
  QString text;
  if (binding.kind == Kind::Date)
    text = value.isNull() ? QString() : value.toDate().toString(QStringLiteral("yyyy.MM.dd."));
  else if (binding.kind == Kind::Number)
    text = numberText(value);
  else
    text = value.isNull() ? QString() : value.toString();
  // Setting only a changed text keeps the cursor where the user left it.
  if (edit->text() != text) edit->setText(text);
}

}  // namespace zelvik
