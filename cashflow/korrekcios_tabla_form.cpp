/*
 * Edits the hand-correction rows of the cash-flow calendar in a modal dialog that stays on top. A
 * Dataset reads the correction rows in date order and feeds a DBGrid, whose delegate gives date
 * cells a calendar editor. A toolbar of record-navigator actions drives the Dataset's move,
 * insert, edit, post and cancel steps, each wrapped in guarded(). The Dataset's state and row
 * signals call updateNavigator, so the buttons follow the position and the editing state. Showing
 * the dialog binds the query to the TDM session, reopens it and, when pozicional is set, locates
 * datum; hiding cancels any pending edit and closes the query. Every close passes through done,
 * which first asks what to do with an unsaved row.
 */
#include "cashflow/korrekcios_tabla_form.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/close_question.h"
#include "app/db_grid.h"
#include "app/dialogs.h"
#include "app/dressing.h"
#include "app/grid_delegate.h"
#include "app/guard.h"
#include "app/modal.h"
#include "data/clock.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/tdm.h"

namespace zelvik {

namespace {

// The five amount columns in grid order; kAmountTitles is paired with them by index, so both lists
// must keep the same length and order.
const QStringList kAmountFields{QStringLiteral("terv_osszeg"), QStringLiteral("varhato_osszeg"),
                                QStringLiteral("teny_osszeg"), QStringLiteral("fizetendo"), QStringLiteral("fizetett")};
const QStringList kAmountTitles{QStringLiteral("Terv összeg"), QStringLiteral("Várható összeg"),
                                QStringLiteral("Tény összeg"), QStringLiteral("Fizetendő"), QStringLiteral("Fizetett")};
const QString kAmountFormat = QStringLiteral("###,###,###,###,##0");
// numeric(16,2): fourteen whole digits.
// A date edit that starts a new row's empty date on today; amounts are typed as in
// every grid.
class CorrectionDelegate : public GridEditDelegate {
 public:
  using GridEditDelegate::GridEditDelegate;

  // The editor is chosen by the type of the cell's EditRole value. A QDate cell gets a frameless
  // date editor with a popup calendar in the dotted year.month.day. format; any other cell gets
  // the base delegate's editor.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.data(Qt::EditRole).typeId() == QMetaType::QDate) {
      auto* edit = new QDateEdit(parent);
      edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
      edit->setCalendarPopup(true);
      edit->setFrame(false);
      return edit;
    }
    return GridEditDelegate::createEditor(parent, option, index);
  }

  // An invalid date, which is how an empty cell reads, opens the editor on Clock::today(). A fresh
  // row's date editor therefore starts on today rather than on QDateEdit's default date.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* edit = qobject_cast<QDateEdit*>(editor)) {
      const QDate date = index.data(Qt::EditRole).toDate();
      edit->setDate(date.isValid() ? date : Clock::today());
      return;
    }
    GridEditDelegate::setEditorData(editor, index);
  }
};

}  // namespace

// Builds the query, its field set-up and the widgets, but does not open the query: it has no
// session until FormShow attaches one.
KorrekciosTablaForm::KorrekciosTablaForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("korrekcios_tablaForm"));
  setWindowTitle(QStringLiteral("Korrekciós tábla"));

  // Created without a session; FormShow sets the TDM connection before every open, so the query
  // must not be opened before that.
  m_query = new Dataset(this, nullptr, QStringLiteral("_Flw_naptar_korrekcioZQuery"));
  m_query->setSql({QStringLiteral("SELECT datum, terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett"),
                   QStringLiteral("   FROM \"_Flw_naptar_korrekcio\""), QStringLiteral("   order by datum")});
  m_query->fieldSetup(QStringLiteral("datum")).displayLabel = QStringLiteral("Dátum");
  // Label and display format are taken by the same index from the two lists above.
  for (int i = 0; i < kAmountFields.size(); ++i) {
    FieldDef& amount = m_query->fieldSetup(kAmountFields[i]);
    amount.displayLabel = kAmountTitles[i];
    amount.displayFormat = kAmountFormat;
  }
  // An empty amount would make the calendar's balance term of the whole row empty, so
  // the row would move no balance; it is stored as 0 instead.
  m_query->beforePost.add([](Dataset& query) {
    // Each of the five amount fields is checked. For example, a row typed with only terv_osszeg =
    // 1000 is posted with 0 in the other four.
    for (const QString& name : kAmountFields)
      if (query.field(name).isNull()) query.field(name).setValue(0.0);
  });

  PanelFej = new QLabel(QStringLiteral("Korrekciós tábla"), this);
  PanelFej->setObjectName(QStringLiteral("PanelFej"));
  PanelFej->setAlignment(Qt::AlignCenter);
  PanelFej->setMinimumHeight(36);

  DBGrid1 = new DBGrid(QStringLiteral("DBGrid1"), this);
  DBGrid1->setDataset(m_query);
  // The delegate is parented to the grid, so the grid owns it.
  DBGrid1->setItemDelegate(new CorrectionDelegate(DBGrid1));
  DBGrid1->setShowGrid(true);
  DBGrid1->verticalHeader()->setDefaultSectionSize(20);
  DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  DBGrid1->setFieldWidth(QStringLiteral("datum"), 90);
  for (const QString& name : kAmountFields) DBGrid1->setFieldWidth(name, 128);

  Panel_Also = new QWidget(this);
  Panel_Also->setObjectName(QStringLiteral("Panel_Also"));
  Panel_Also->setMinimumHeight(8);

  Kilepes = makeWindowAction(this, QStringLiteral("Kilepes"), QStringLiteral("&Kilépés"));
  Segitseg =
      makeWindowAction(this, QStringLiteral("Segitseg"), QStringLiteral("&Segítség"), QStyle::SP_MessageBoxQuestion);
  // F1 is bound, but the action is disabled on the next line, so the shortcut does nothing.
  Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
  // No help page belongs to this window; an action without work is shown disabled.
  Segitseg->setEnabled(false);
  Frissit = makeWindowAction(this, QStringLiteral("Frissit"), QStringLiteral("&Frissit"), QStyle::SP_BrowserReload);
  Frissit->setShortcut(QKeySequence(Qt::Key_F12));
  // reject goes through done(), so Kilépés also gets the pending-row question.
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
  // This refresh reopens without restoring the position; the navigator's refresh keeps the row.
  connect(Frissit, &QAction::triggered, this, [this] { guarded([this] { FrissitExecute(); }); });

  DBNavPanel = new QWidget(this);
  DBNavPanel->setObjectName(QStringLiteral("DBNavPanel"));
  // Must run after DBNavPanel exists, because the navigator bar is parented to it, and before the
  // layout below adds DBNavigator1.
  buildNavigator();
  ActionToolBar_jobb = new QToolBar(DBNavPanel);
  ActionToolBar_jobb->setObjectName(QStringLiteral("ActionToolBar_jobb"));
  ActionToolBar_jobb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar_jobb->addAction(Frissit);
  ActionToolBar_jobb->addAction(Segitseg);
  ActionToolBar_jobb->addSeparator();
  ActionToolBar_jobb->addAction(Kilepes);
  auto* bar = new QHBoxLayout(DBNavPanel);
  bar->setContentsMargins(4, 2, 4, 2);
  bar->addWidget(DBNavigator1);
  bar->addStretch(1);
  bar->addWidget(ActionToolBar_jobb);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelFej);
  layout->addWidget(DBGrid1, 1);
  layout->addWidget(Panel_Also);
  layout->addWidget(DBNavPanel);
  resize(780, 520);

  connect(m_query, &Dataset::stateChanged, this, [this] { updateNavigator(); });
  connect(m_query, &Dataset::currentChanged, this, [this] { updateNavigator(); });
  connect(m_query, &Dataset::reset, this, [this] { updateNavigator(); });
  connect(m_query, &Dataset::rowInserted, this, [this] { updateNavigator(); });
  connect(m_query, &Dataset::rowRemoved, this, [this] { updateNavigator(); });
  // The query is still closed here, so every navigator button starts disabled until the first open
  // signals arrive.
  updateNavigator();
}

// Each `on` call binds an action to a Dataset member step and appends it to the bar, so the bar's
// order is the call order. Delete and refresh have their own handlers but are still appended at
// their place in that order.
void KorrekciosTablaForm::buildNavigator() {
  DBNavigator1 = new QToolBar(DBNavPanel);
  DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
  DBNavigator1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  nbFirst = makeWindowAction(this, QStringLiteral("nbFirst"), QStringLiteral("Első"), QStyle::SP_MediaSkipBackward);
  nbPrior = makeWindowAction(this, QStringLiteral("nbPrior"), QStringLiteral("Előző"), QStyle::SP_MediaSeekBackward);
  nbNext = makeWindowAction(this, QStringLiteral("nbNext"), QStringLiteral("Következő"), QStyle::SP_MediaSeekForward);
  nbLast = makeWindowAction(this, QStringLiteral("nbLast"), QStringLiteral("Utolsó"), QStyle::SP_MediaSkipForward);
  nbInsert = makeWindowAction(this, QStringLiteral("nbInsert"), QStringLiteral("Új sor"), QStyle::SP_FileIcon);
  nbDelete = makeWindowAction(this, QStringLiteral("nbDelete"), QStringLiteral("Törlés"), QStyle::SP_TrashIcon);
  nbEdit =
      makeWindowAction(this, QStringLiteral("nbEdit"), QStringLiteral("Módosítás"), QStyle::SP_FileDialogDetailedView);
  nbPost = makeWindowAction(this, QStringLiteral("nbPost"), QStringLiteral("Mentés"), QStyle::SP_DialogApplyButton);
  nbCancel =
      makeWindowAction(this, QStringLiteral("nbCancel"), QStringLiteral("Mégsem"), QStyle::SP_DialogCancelButton);
  nbRefresh =
      makeWindowAction(this, QStringLiteral("nbRefresh"), QStringLiteral("Frissítés"), QStyle::SP_BrowserReload);
  const auto on = [this](QAction* action, void (Dataset::*step)()) {
    connect(action, &QAction::triggered, this, [this, step] { guarded([this, step] { (m_query->*step)(); }); });
    DBNavigator1->addAction(action);
  };
  on(nbFirst, &Dataset::first);
  on(nbPrior, &Dataset::prior);
  on(nbNext, &Dataset::next);
  on(nbLast, &Dataset::last);
  on(nbInsert, &Dataset::insert);
  DBNavigator1->addAction(nbDelete);
  connect(nbDelete, &QAction::triggered, this, [this] { guarded([this] { deleteRow(); }); });
  on(nbEdit, &Dataset::edit);
  on(nbPost, &Dataset::post);
  on(nbCancel, &Dataset::cancel);
  DBNavigator1->addAction(nbRefresh);
  connect(nbRefresh, &QAction::triggered, this, [this] { guarded([this] { refreshKeepingRow(); }); });
}

// The buttons follow the rows and the editing state, as a record navigator's do.
void KorrekciosTablaForm::updateNavigator() {
  const bool open = m_query->isOpen();
  const bool editing = m_query->isEditing();
  const bool rows = open && !m_query->isEmpty();
  const int row = m_query->recNo();
  // With 3 rows: at row 0, First and Prior are off and Next and Last are on; at row 2 (recordCount
  // − 1) it is the reverse.
  nbFirst->setEnabled(rows && row > 0);
  nbPrior->setEnabled(rows && row > 0);
  nbNext->setEnabled(rows && row < m_query->recordCount() - 1);
  nbLast->setEnabled(rows && row < m_query->recordCount() - 1);
  // Insert needs only an open query, so an empty table can still get its first row.
  nbInsert->setEnabled(open);
  nbDelete->setEnabled(rows);
  // Edit is offered only outside editing, and Post and Cancel only during it, so exactly one side
  // of the pair is usable.
  nbEdit->setEnabled(rows && !editing);
  nbPost->setEnabled(editing);
  nbCancel->setEnabled(editing);
  nbRefresh->setEnabled(open);
}

// Does nothing on a closed or empty query. The question defaults to No, and only a Yes removes the
// current row.
void KorrekciosTablaForm::deleteRow() {
  if (!m_query->isOpen() || m_query->isEmpty()) return;
  if (!Dialogs::instance().ask(Dialogs::questionCaption(), QStringLiteral("Törli a kijelölt sort?"), MsgNo)) return;
  m_query->remove();
}

// The rows carry no key, so the navigator's refresh comes back to the same position.
void KorrekciosTablaForm::refreshKeepingRow() {
  // Settles the browse mode first, as FrissitExecute does, and only then captures the row index.
  m_query->checkBrowseMode();
  // The position is kept by index, not by date. If rows changed on the server meanwhile, the same
  // index can land on a different day.
  const int row = m_query->recNo();
  m_query->close();
  m_query->open();
  // Row 0 needs no move; any later row, e.g. 5 of 10, is moved to again after the reopen.
  if (row > 0) m_query->moveTo(row);
}

// An invalid date means a plain opening. Both values are stored before showModal, because FormShow
// reads them when the show event arrives.
void KorrekciosTablaForm::showCorrections(const QDate& positionOn) {
  m_pozicional = positionOn.isValid();
  m_datum = positionOn;
  showModal(*this);
}

void KorrekciosTablaForm::showEvent(QShowEvent* event) {
  // Centring comes before the base show so the window first appears already in place; the data is
  // loaded after it.
  centreOnOwner();
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

void KorrekciosTablaForm::centreOnOwner() {
  // The owner is the parent's top-level window, or else the application's active window. Centring
  // is skipped when there is none, when it is this dialog, or when it is hidden.
  QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  if (!owner || owner == this || !owner->isVisible()) return;
  // Matches the two centres. For example, an owner frame centred at (600,400) and a dialog rect
  // centred at (390,260) put the top-left corner at (210,140).
  move(owner->frameGeometry().center() - rect().center());
}

void KorrekciosTablaForm::FormShow() {
  DressWindow(this);
  m_query->setSession(&TDM::instance().ZConnection());
  m_query->close();
  m_query->open();
  // A positioned opening looks for the exact date and falls back to the first row. A plain opening
  // leaves the row wherever open put it.
  if (m_pozicional && !m_query->locate(QStringLiteral("datum"), m_datum)) m_query->first();
  DBGrid1->setFocus();
}

void KorrekciosTablaForm::FrissitExecute() {
  m_query->checkBrowseMode();
  m_query->close();
  m_query->open();
}

// Leaving with a pending change asks what becomes of it. When the server refuses to
// save it the error has been shown and the window stays open, so the user can correct
// or cancel the row.
void KorrekciosTablaForm::done(int result) {
  // leave starts false, so if settleBeforeClose throws inside guarded, the dialog stays open.
  bool leave = false;
  guarded([&] { leave = settleBeforeClose(); });
  if (leave) QDialog::done(result);
}

// With no open query or no edit there is nothing to settle and the window may close. On Save, a
// failing post throws before `return true`, so done keeps the window.
bool KorrekciosTablaForm::settleBeforeClose() {
  if (!m_query->isOpen() || !m_query->isEditing()) return true;
  switch (AskPendingClose()) {
    case PendingClose::Stay:
      return false;
    case PendingClose::Discard:
      m_query->cancel();
      return true;
    case PendingClose::Save:
      m_query->post();
      return true;
  }
  // Reached only if AskPendingClose yields none of the three cases; the window then stays.
  return false;
}

void KorrekciosTablaForm::hideEvent(QHideEvent* event) {
  // Cleared so a later plain opening does not reuse an earlier positioning date.
  m_pozicional = false;
  // Drops any edit that was not settled through done; closing frees the rows, and the next show
  // reopens them.
  m_query->cancel();
  m_query->close();
  QDialog::hideEvent(event);
}

// Esc on a changed row takes the change back, as in any data grid; otherwise it closes.
void KorrekciosTablaForm::keyPressEvent(QKeyEvent* event) {
  // Only a bare Esc during editing is taken here. Accepting it keeps QDialog from also rejecting,
  // while any other Esc falls through to QDialog and closes through done.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_query->isEditing()) {
    guarded([this] { m_query->cancel(); });
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zelvik
