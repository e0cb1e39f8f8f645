/*
 * Supplies the in-cell editors of grids over a DatasetModel. A numeric field gets a frameless
 * right-aligned QLineEdit carrying its precision and scale as dynamic properties; setEditorData
 * fills it through editNumber and setModelData hands the trimmed text, or null when blank, to the
 * model. The event filter checks the text with parseAmount when the user leaves the editor and, on
 * refusal, shows an error and keeps the editor open; every other field uses the standard editors.
 */
#include "app/grid_delegate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include "app/guard.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/display_format.h"

namespace zelvik {

namespace {
// These dynamic properties carry the field's amount limits to the event filter; the precision one
// also marks an editor as a number editor.
const char* const kPrecision = "zelvikPrecision";
const char* const kScale = "zelvikScale";

const FieldDef* fieldOf(const QModelIndex& index) {
  const auto* model = qobject_cast<const DatasetModel*>(index.model());
  if (!model || !model->dataset()) return nullptr;
  // The view column is mapped to a dataset field; a column without a field gives null, and so the
  // standard editor.
  const int field = model->fieldIndexOf(index.column());
  if (field < 0 || field >= model->dataset()->fieldCount()) return nullptr;
  return &model->dataset()->fieldDefs()[field];
}

QLineEdit* numberEditor(QObject* object) {
  auto* edit = qobject_cast<QLineEdit*>(object);
  return edit && edit->property(kPrecision).isValid() ? edit : nullptr;
}

bool leavesEditor(const QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    // A message box or a pop-up over the editor does not end the entry.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  // Enter, Return, Tab and Backtab commit the cell, so they are checked like a loss of focus.
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}
}  // namespace

QWidget* GridEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  const FieldDef* def = fieldOf(index);
  if (!def || !isNumericType(def->type)) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const format::AmountLimits limits = Dataset::amountLimits(*def);
  edit->setProperty(kPrecision, limits.precision);
  edit->setProperty(kScale, limits.scale);
  return edit;
}

void GridEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  QLineEdit* edit = numberEditor(editor);
  if (!edit) {
    QStyledItemDelegate::setEditorData(editor, index);
    return;
  }
  const std::optional<Decimal> value = decimalOf(index.data(Qt::EditRole));
  edit->setText(value ? format::editNumber(*value) : QString());
}

void GridEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  QLineEdit* edit = numberEditor(editor);
  if (!edit) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  const QString text = edit->text().trimmed();
  // The model gets the text as typed; the field reads it by its own rule.
  model->setData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::EditRole);
}

bool GridEditDelegate::eventFilter(QObject* object, QEvent* event) {
  QLineEdit* edit = numberEditor(object);
  if (!edit || !leavesEditor(event)) return QStyledItemDelegate::eventFilter(object, event);
  // While the error box is open, any further leaving event is swallowed, so the message is not
  // shown twice and the editor stays open.
  if (m_complaining) return true;
  const QString text = edit->text().trimmed();
  // A blank cell passes and stores null.
  if (text.isEmpty()) return QStyledItemDelegate::eventFilter(object, event);
  const format::AmountEntry entry =
      format::parseAmount(text, {edit->property(kPrecision).toInt(), edit->property(kScale).toInt()});
  if (entry.ok()) return QStyledItemDelegate::eventFilter(object, event);
  {
    const QScopedValueRollback complaining(m_complaining, true);
    Dialogs::instance().error(QCoreApplication::applicationName(), entry.error);
  }
  keepFocusAfterRefusal(edit);
  // Returning true consumes the event, so the base filter neither commits the text nor closes the
  // editor.
  return true;
}

}  // namespace zelvik
