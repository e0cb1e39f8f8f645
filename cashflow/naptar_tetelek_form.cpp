/*
 * A modal dialog that lists the items behind one calendar row in a read-only grid. showRow stores
 * the row and an optional callback, then shows the dialog modally. On each showing, showEvent
 * builds the heading from the row, binds the items query to the shared connection with the row's
 * forras and kulcs, and reopens it. hideEvent closes the query again. The Projekt adatlap action
 * and a double-click both run the stored callback.
 */
#include "cashflow/naptar_tetelek_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/modal.h"
#include "cashflow/calendar_items_query.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/tdm.h"

namespace zelvik {

NaptarTetelekForm::NaptarTetelekForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NaptarTetelekForm"));
  setWindowTitle(QStringLiteral("Naptársor tételei"));

  TetelekZQuery = new Dataset(this, nullptr, QStringLiteral("TetelekZQuery"));
  TetelekZQuery->setTag(-1);
  calendar_items::setup(*TetelekZQuery);

  PanelFej = new QLabel(QStringLiteral("Naptársor tételei"), this);
  PanelFej->setObjectName(QStringLiteral("PanelFej"));
  PanelFej->setAlignment(Qt::AlignCenter);
  PanelFej->setMinimumHeight(32);
  Label_sor = new QLabel(this);
  Label_sor->setObjectName(QStringLiteral("Label_sor"));
  Label_sor->setContentsMargins(6, 4, 6, 4);

  DBGridTetelek = new DBGrid(QStringLiteral("DBGridTetelek"), this);
  DBGridTetelek->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridTetelek->verticalHeader()->hide();
  // The grid is read-only: the edit triggers are off and the dataset binding is set not editable.
  DBGridTetelek->setDataset(TetelekZQuery, calendar_items::gridFields())->setEditable(false);

  Projekt_adatlap = makeWindowAction(this, QStringLiteral("Projekt_adatlap"), QStringLiteral("&Projekt adatlap"));
  Kilepes = makeWindowAction(this, QStringLiteral("Kilepes"), QStringLiteral("&Kilépés"));
  connect(Projekt_adatlap, &QAction::triggered, this, [this] {
    guarded([this] {
      // Without a callback from showRow, the action does nothing.
      if (m_openSheet) m_openSheet();
    });
  });
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
  // A double-click goes through the same action, so it also does nothing when no callback was
  // given.
  connect(DBGridTetelek, &QAbstractItemView::doubleClicked, Projekt_adatlap, &QAction::trigger);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("DBNavPanel"));
  auto* left = new QToolBar(bar);
  left->setObjectName(QStringLiteral("ActionToolBar1"));
  left->setToolButtonStyle(Qt::ToolButtonTextOnly);
  left->addAction(Projekt_adatlap);
  auto* right = new QToolBar(bar);
  right->setObjectName(QStringLiteral("ActionToolBar2"));
  right->setToolButtonStyle(Qt::ToolButtonTextOnly);
  right->addAction(Kilepes);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(4, 2, 4, 2);
  barLayout->addWidget(left);
  barLayout->addStretch(1);
  barLayout->addWidget(right);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelFej);
  layout->addWidget(Label_sor);
  layout->addWidget(DBGridTetelek, 1);
  layout->addWidget(bar);
  resize(1000, 360);
}

void NaptarTetelekForm::showRow(const Row& row, std::function<void()> openSheet) {
  // Both are stored before showModal, because showEvent reads m_row while the dialog is being
  // shown.
  m_row = row;
  m_openSheet = std::move(openSheet);
  showModal(*this);
}

void NaptarTetelekForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] {
    DressWindow(this);
    QStringList heading{m_row.datum.toString(QStringLiteral("yyyy.MM.dd."))};
    // Empty names are skipped. With no projekt, for example, the heading is just the date and the
    // partner, joined by a spaced en dash.
    for (const QString& name : {m_row.partner, m_row.projekt})
      if (!name.isEmpty()) heading << name;
    Label_sor->setText(heading.join(QStringLiteral("  \u2013  ")));
    // The session and row parameters are set again on every showing, so each call to showRow reads
    // its own row.
    TetelekZQuery->setSession(&TDM::instance().ZConnection());
    calendar_items::setRow(*TetelekZQuery, m_row.forras, m_row.kulcs);
    // Closing before opening makes the query read again with the new parameters even if it was
    // still open.
    TetelekZQuery->close();
    TetelekZQuery->open();
    DBGridTetelek->setFocus();
  });
}

void NaptarTetelekForm::hideEvent(QHideEvent* event) {
  // The query is closed on hide, so no rows stay loaded between showings.
  TetelekZQuery->close();
  QDialog::hideEvent(event);
}

}  // namespace zelvik
