#include "cashflow/menu_form.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "app/command_line.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "data/current_user.h"
#include "data/tdm.h"

namespace zelvik {

MenuForm::MenuForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MenuForm"));
  InitCommandLineSwitches(QApplication::arguments());
  setWindowTitle(QApplication::applicationName());

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Panel_hatter"));
  m_header = new QLabel(QStringLiteral("Zelvik CashFlow"), central);
  m_header->setObjectName(QStringLiteral("PanelFej"));
  m_header->setAlignment(Qt::AlignCenter);
  m_header->setMinimumHeight(40);
  m_owner = new QLabel(central);
  m_owner->setObjectName(QStringLiteral("Label_tulajdonos"));
  m_owner->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_header);
  layout->addWidget(m_owner, 1);
  setCentralWidget(central);
  resize(1024, 700);
}

void MenuForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  guarded([this] { FormShow(); });
}

void MenuForm::FormShow() {
  CurrentUser().UserId = QStringLiteral("admin2");
  CurrentUser().UserName = QStringLiteral("Adminisztrátor VAroz");
  DressWindow(this);
  if (TDM::exists() && TDM::instance().TulajdonosZQuery()->isOpen() && !TDM::instance().TulajdonosZQuery()->isEmpty())
    m_owner->setText(TDM::instance().TulajdonosZQuery()->field(QStringLiteral("nev")).asString());
}

}  // namespace zelvik
