#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace zelvik {

class Dataset;

// Binds the edit panel of a window to the current row of its dataset, as data-aware
// controls do: each widget shows its field, the first change of a row asks the window
// to put the row into edit (where the rights are tested), and typed text reaches the
// field when the user leaves the widget or the window saves. Check boxes store 1 when
// ticked and 0 when cleared, at once. Each widget is marked required as its field is
// (setRequiredField), so dressing gives it the required colour.
class FieldBinder : public QObject {
  Q_OBJECT

 public:
  // Asked before a widget changes a row that is not in edit; false refuses the change
  // (the widget shows the field again).
  using EditGate = std::function<bool()>;

  explicit FieldBinder(Dataset* dataset, QObject* parent = nullptr);

  void setEditGate(EditGate gate) { m_gate = std::move(gate); }

  void bindText(QLineEdit* edit, const QString& field);
  // Dates show as "yyyy.MM.dd." as the grids write them; an empty box stores no date.
  void bindDate(QLineEdit* edit, const QString& field);
  void bindCheck(QCheckBox* box, const QString& field);
  // A drop-down list whose entries carry the stored values as item data; a stored value
  // that is not among them shows as the placeholder. An editable box stores its text,
  // typed or chosen.
  void bindChoice(QComboBox* box, const QString& field);
  // A remark of several lines; its text reaches the field when the user leaves it.
  void bindMemo(QPlainTextEdit* memo, const QString& field);
  // Amounts show grouped with a decimal comma and are read by format::parseNumber: a
  // text it cannot read is refused with a message, never stored as another number.
  void bindNumber(QLineEdit* edit, const QString& field);

  // Writes typed text that has not reached its field yet. Throws DatasetError for a
  // text its field cannot take (a date or an amount it cannot read), leaving that
  // widget as typed.
  void flush();
  // Shows the current row in every widget that holds no unwritten text.
  void reload();
  // The widget bound to the field, or null.
  QWidget* widgetOf(const QString& field) const;

 private:
  enum class Kind { Text, Date, Number, Check, Choice, Memo };
  struct Binding {
    QPointer<QWidget> widget;
    QString field;
    Kind kind;
    bool dirty = false;
  };

  void bind(QWidget* widget, const QString& field, Kind kind);
  void typed(int index);
  void ticked(int index, bool checked);
  void chosen(int index, int item);
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool ensureEditing();
  void flushOne(Binding& binding);
  void show(Binding& binding);
  void forgetTyping();

  Dataset* m_dataset;
  EditGate m_gate;
  QList<Binding> m_bindings;
  bool m_showing = false;
};

// The text of a date box as a date: "yyyy.MM.dd" with or without the closing dot,
// "yyyy-MM-dd" or "yyyyMMdd". Invalid for anything else.
QDate parseDateText(const QString& text);

}  // namespace zelvik
