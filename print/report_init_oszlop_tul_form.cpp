/*
 * A modal dialog that edits the minimum and maximum width of one column. edit() loads the caller's
 * two values into spin boxes, runs the dialog through showModal, and on acceptance writes back the
 * entries rounded to whole numbers. The Rendben and Kilepes actions drive accept and reject, and
 * the push buttons built from them only trigger those actions. The report number and header
 * position passed to edit() stay readable through the accessors.
 */
#include "print/report_init_oszlop_tul_form.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/dressing.h"
#include "app/guard.h"
#include "app/modal.h"

namespace zelvik {

namespace {

// Two decimals and a range of 0 to 100000; setValue clamps a handed-over width outside that range,
// so a negative width comes back as 0.
QDoubleSpinBox* widthBox(const QString& name, QWidget* owner) {
  auto* box = new QDoubleSpinBox(owner);
  box->setObjectName(name);
  box->setDecimals(2);
  box->setRange(0, 100000);
  return box;
}

// The button copies the action's text once, when it is created, and its object name is the
// action's with a "Button_" prefix, for example "Button_Rendben".
QPushButton* actionButton(QAction* action, QWidget* owner) {
  auto* button = new QPushButton(action->text(), owner);
  button->setObjectName(QStringLiteral("Button_") + action->objectName());
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  return button;
}

// lround rounds halves away from zero: 12.5 gives 13 and 12.49 gives 12.
int nearestWhole(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

Report_Init_oszlop_tul_Form::Report_Init_oszlop_tul_Form(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Report_Init_oszlop_tul_Form"));
  setWindowTitle(QStringLiteral("Oszlop tulajdonságok"));
  RxSpinEdit_min = widthBox(QStringLiteral("RxSpinEdit_min"), this);
  RxSpinEdit_max = widthBox(QStringLiteral("RxSpinEdit_max"), this);
  Rendben = new QAction(QStringLiteral("Mentés"), this);
  Rendben->setObjectName(QStringLiteral("Rendben"));
  Kilepes = new QAction(QStringLiteral("Kilépés"), this);
  Kilepes->setObjectName(QStringLiteral("Kilepes"));
  connect(Rendben, &QAction::triggered, this, &QDialog::accept);
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Minimális oszlop szélesség:"), this), 0, 0);
  grid->addWidget(RxSpinEdit_min, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("pixel / inch"), this), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Maximális oszlop szélesség:"), this), 1, 0);
  grid->addWidget(RxSpinEdit_max, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("pixel / inch"), this), 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* save = actionButton(Rendben, this);
  save->setDefault(true);
  buttons->addWidget(save);
  buttons->addWidget(actionButton(Kilepes, this));
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addLayout(buttons);
  setFixedSize(sizeHint());
}

// The spin boxes are loaded from the caller on every call, so a cancelled entry never carries
// over; on cancel the two references keep the values they came in with.
bool Report_Init_oszlop_tul_Form::edit(int reportNumber, int headerPosition, int& minWidth, int& maxWidth) {
  m_reportNumber = reportNumber;
  m_headerPosition = headerPosition;
  RxSpinEdit_min->setValue(minWidth);
  RxSpinEdit_max->setValue(maxWidth);
  if (showModal(*this) != QDialog::Accepted) return false;
  minWidth = nearestWhole(RxSpinEdit_min->value());
  maxWidth = nearestWhole(RxSpinEdit_max->value());
  return true;
}

void Report_Init_oszlop_tul_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { DressWindow(this); });
}

}  // namespace zelvik
