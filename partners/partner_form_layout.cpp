// The widgets of the partner window: filter area, address-choice panel and the tabs of
// the edit panel. The rules that drive them are in partner_form.cpp.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/field_binder.h"
#include "data/clock.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/tdm.h"
#include "partners/partner_form.h"
#include "partners/partner_sublists.h"

namespace zelvik {

namespace {

// Creates a caption parented to parent, which owns it from then on. The object name is set only
// when one is given. Unit labels, titles and the "-" between the date pickers stay unnamed, while
// captions made by Form and by the filter area get "Label_" plus the object name of the widget
// they describe.
QLabel* label(const QString& text, QWidget* parent, const QString& name = {}) {
  auto* caption = new QLabel(text, parent);
  if (!name.isEmpty()) caption->setObjectName(name);
  return caption;
}

// maxLength caps the characters that can be typed, and width is only a minimum, so column stretch
// can still widen the edit. For example, Edit_Kod takes at most 9 characters at 70 pixels or more,
// and Edit_Nev takes 120 characters at 180 pixels or more.
QLineEdit* filterEdit(QWidget* parent, const char* name, int maxLength, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setMaxLength(maxLength);
  edit->setMinimumWidth(width);
  return edit;
}

// Returns an empty, named combo box. Every caller adds its own entries, and the callers that want
// no entry chosen at the start also set a placeholder and index -1.
QComboBox* choiceBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

// One form of edit fields on a tab page: label and field side by side, in columns.
class Form {
 public:
  // Installs a new grid on the page, so the page must not have a layout yet: a QWidget takes only
  // one. The margins and spacings set here apply only to pages built through this constructor.
  Form(QWidget* page, FieldBinder* binder) : m_page(page), m_binder(binder), m_grid(new QGridLayout(page)) {
    m_grid->setContentsMargins(8, 8, 8, 8);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(4);
  }
  // Reuses a grid that already exists, such as a sub-list's fieldsLayout, and leaves its margins
  // and spacing as they are. In both constructors the grid belongs to the widget it lays out, not
  // to the Form.
  Form(QWidget* page, FieldBinder* binder, QGridLayout* grid) : m_page(page), m_binder(binder), m_grid(grid) {}

  // Lets the tab builders move widgets, add hand-made rows and set column and row stretches after
  // the fields are placed.
  QGridLayout* grid() const { return m_grid; }

  // The caption goes in column and the widget in column + 1, spanning span columns. The caption's
  // name is built from the widget's object name, so the widget must be named before this call. An
  // empty text makes no caption, but the widget still lands in column + 1. Example:
  // place(FirstField, "Név:", 0, 0, 3) puts the caption at row 0, column 0 and the edit across
  // columns 1 to 3.
  template <typename W>
  W* place(W* widget, const QString& text, int row, int column, int span = 1) {
    if (!text.isEmpty()) {
      QLabel* caption = label(text, m_page, QStringLiteral("Label_") + widget->objectName());
      caption->setBuddy(widget);
      m_grid->addWidget(caption, row, column);
    }
    m_grid->addWidget(widget, row, column + 1, 1, span);
    return widget;
  }
  // The field is bound before it is placed. A maxLength of 0 or below leaves Qt's default limit
  // untouched, which is how shown() makes fields with no limit of their own.
  QLineEdit* edit(const QString& name, const QString& text, const QString& field, int maxLength, int row, int column,
                  int span = 1) {
    auto* widget = new QLineEdit(m_page);
    widget->setObjectName(name);
    if (maxLength > 0) widget->setMaxLength(maxLength);
    m_binder->bindText(widget, field);
    return place(widget, text, row, column, span);
  }
  // A date is typed into a plain line edit of at most 11 characters. Turning the text into a value
  // and back is left to the binder's bindDate.
  QLineEdit* date(const QString& name, const QString& text, const QString& field, int row, int column) {
    auto* widget = new QLineEdit(m_page);
    widget->setObjectName(name);
    widget->setMaxLength(11);
    m_binder->bindDate(widget, field);
    return place(widget, text, row, column);
  }
  // A read-only display of a looked-up name.
  QLineEdit* shown(const QString& name, const QString& text, const QString& field, int row, int column, int span = 1) {
    QLineEdit* widget = edit(name, text, field, 0, row, column, span);
    widget->setReadOnly(true);
    widget->setFocusPolicy(Qt::ClickFocus);
    return widget;
  }
  // The box shows its own text, so no caption is made and the box starts at column itself rather
  // than column + 1. Example: check(..., 3, 6, 2) fills columns 6 and 7 of row 3.
  QCheckBox* check(const QString& name, const QString& text, const QString& field, int row, int column, int span = 1) {
    auto* box = new QCheckBox(text, m_page);
    box->setObjectName(name);
    m_binder->bindCheck(box, field);
    m_grid->addWidget(box, row, column, 1, span);
    return box;
  }
  // Entries are added before binding, so the binder meets the complete item list. Each entry's
  // text is shown and its value is kept as item data. An empty list, as for country and second
  // language, leaves the box with no items here.
  QComboBox* choice(const QString& name, const QString& text, const QString& field,
                    const QList<QPair<QString, QVariant>>& entries, int row, int column, int span = 1) {
    auto* box = new QComboBox(m_page);
    box->setObjectName(name);
    for (const auto& [entry, value] : entries) box->addItem(entry, value);
    m_binder->bindChoice(box, field);
    return place(box, text, row, column, span);
  }
  // Tab moves focus instead of inserting a tab character, unless a caller turns this back off. The
  // caption is top-aligned because the memo may span several rows. Unlike place(), the caption
  // gets no buddy. The memo covers rowSpan rows and span columns, starting at column + 1.
  QPlainTextEdit* memo(const QString& name, const QString& text, const QString& field, int row, int column, int rowSpan,
                       int span) {
    auto* widget = new QPlainTextEdit(m_page);
    widget->setObjectName(name);
    widget->setTabChangesFocus(true);
    widget->setToolTip(QStringLiteral("Dupla kattintásra szövegszerkesztőben nyílik meg"));
    m_binder->bindMemo(widget, field);
    if (!text.isEmpty()) {
      QLabel* caption = label(text, m_page, QStringLiteral("Label_") + name);
      m_grid->addWidget(caption, row, column, Qt::AlignTop);
    }
    m_grid->addWidget(widget, row, column + 1, rowSpan, span);
    return widget;
  }
  // A number with its unit after it ("nap", "%", "Ft").
  QLineEdit* number(const QString& name, const QString& text, const QString& field, const QString& unit, int row,
                    int column) {
    auto* box = new QWidget(m_page);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    auto* widget = new QLineEdit(box);
    widget->setObjectName(name);
    widget->setAlignment(Qt::AlignRight);
    widget->setMaximumWidth(110);
    m_binder->bindNumber(widget, field);
    line->addWidget(widget);
    line->addWidget(label(unit, box));
    line->addStretch(1);
    QLabel* caption = label(text, m_page, QStringLiteral("Label_") + name);
    caption->setBuddy(widget);
    m_grid->addWidget(caption, row, column);
    m_grid->addWidget(box, row, column + 1);
    return widget;
  }

 private:
  // Parent of every widget and caption the Form creates. The Form itself is a stack object used
  // only while one tab is built, and the widgets outlive it.
  QWidget* m_page;
  // Receives every binding. Page fields go through the form's binder, and sub-list fields through
  // that sub-list's own binder.
  FieldBinder* m_binder;
  QGridLayout* m_grid;
};

// Pairs each text with consecutive integers starting at first. Example: numbered({"Postacím",
// "Telephely", "Szállítási cím"}, 1) gives the values 1, 2 and 3. With first = 0, the four
// E-bizonylat texts get 0 to 3.
QList<QPair<QString, QVariant>> numbered(const QStringList& texts, int first) {
  QList<QPair<QString, QVariant>> entries;
  for (int i = 0; i < texts.size(); ++i) entries.append({texts[i], first + i});
  return entries;
}

}  // namespace

// ---- the filter area ---------------------------------------------------------------------

void PartnerForm::buildFilters() {
  // The grid is made without a parent and handed to filterLayout() at the end, which takes
  // ownership of it. Captions sit in the even columns and fields in the odd columns, over rows 0
  // to 3.
  QWidget* area = Panel_Szures;
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  // Unlike Form::place, these captions align right so each one sits close to its field.
  const auto put = [&](QWidget* widget, const QString& text, int row, int column, int span = 1) {
    QLabel* caption = label(text, area, QStringLiteral("Label_") + widget->objectName());
    caption->setBuddy(widget);
    grid->addWidget(caption, row, column, Qt::AlignRight);
    grid->addWidget(widget, row, column + 1, 1, span);
  };
  Edit_Nev = filterEdit(area, "Edit_Nev", 120, 180);
  Edit_Telepules = filterEdit(area, "Edit_Telepules", 60, 120);
  Edit_Email = filterEdit(area, "Edit_Email", 100, 120);
  Edit_ISO_minosites = filterEdit(area, "Edit_ISO_minosites", 30, 120);
  Edit_Kod = filterEdit(area, "Edit_Kod", 9, 70);
  // The validator accepts 0 to 9 digits, matching the 9-character limit. Empty text stays
  // acceptable, so the field can still be cleared.
  Edit_Kod->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), Edit_Kod));
  Edit_szoveges_kod = filterEdit(area, "Edit_szoveges_kod", 40, 90);
  Edit_Adoszam = filterEdit(area, "Edit_Adoszam", 20, 110);
  ComboBox_partner_tipus = choiceBox(area, "ComboBox_partner_tipus");
  // Adding items to an empty combo makes the first item current, so the index is set back to -1
  // afterwards. Only at index -1 does the "(mind)" placeholder show, meaning no type is chosen.
  ComboBox_partner_tipus->addItems(partner::kPartnerTipusFilter);
  ComboBox_partner_tipus->setPlaceholderText(QStringLiteral("(mind)"));
  ComboBox_partner_tipus->setCurrentIndex(-1);
  ComboBox_hasznalatban = choiceBox(area, "ComboBox_hasznalatban");
  // This box gets no placeholder and no reset, so the state filter starts on its first entry.
  ComboBox_hasznalatban->addItems(partner::kHasznalatbanFilter);
  ComboBox_kvota = choiceBox(area, "ComboBox_kvota");
  // Each entry keeps its value as item data, so the filter can read the value rather than the
  // item's position.
  for (const partner::KvotaEntry& entry : partner::kvotaEntries()) ComboBox_kvota->addItem(entry.text, entry.value);
  ComboBox_kvota->setPlaceholderText(QStringLiteral("(mind)"));
  ComboBox_kvota->setCurrentIndex(-1);
  ComboBox_kvota->setMinimumWidth(160);
  ComboBox_kvota->setMaximumWidth(220);
  Edit_partner_csoport = filterEdit(area, "Edit_partner_csoport", 40, 100);
  Edit_iso_statusz = filterEdit(area, "Edit_iso_statusz", 50, 100);
  Edit_uzletkoto = filterEdit(area, "Edit_uzletkoto", 40, 100);
  // Nothing in this program fills them: they show what a code would filter.
  for (QLineEdit* box : {Edit_partner_csoport, Edit_iso_statusz, Edit_uzletkoto}) {
    // Read-only so the user cannot type over what they display. Each one also gets a dynamic "kod"
    // property, set to 0 here.
    box->setReadOnly(true);
    box->setProperty("kod", 0);
  }

  // Row 0 holds Edit_Nev through Edit_szoveges_kod in columns 0 to 9. Row 1 holds the tax number,
  // the ISO rating and the three combo boxes. Row 2 holds the three read-only code fields in
  // columns 0 to 5, which leaves columns 6 to 9 for the period line.
  put(Edit_Nev, QStringLiteral("Név:"), 0, 0);
  put(Edit_Telepules, QStringLiteral("Település:"), 0, 2);
  put(Edit_Email, QStringLiteral("E-mail:"), 0, 4);
  put(Edit_Kod, QStringLiteral("Kód:"), 0, 6);
  put(Edit_szoveges_kod, QStringLiteral("Partner kód:"), 0, 8);
  put(Edit_Adoszam, QStringLiteral("Adószám:"), 1, 0);
  put(Edit_ISO_minosites, QStringLiteral("ISO minősítés:"), 1, 2);
  put(ComboBox_partner_tipus, QStringLiteral("Besorolás:"), 1, 4);
  put(ComboBox_hasznalatban, QStringLiteral("Állapot:"), 1, 6);
  put(ComboBox_kvota, QStringLiteral("Kvóta:"), 1, 8);
  put(Edit_partner_csoport, QStringLiteral("Csoport:"), 2, 0);
  put(Edit_iso_statusz, QStringLiteral("ISO Státusz:"), 2, 2);
  put(Edit_uzletkoto, QStringLiteral("Üzletkötő:"), 2, 4);

  auto* period = new QHBoxLayout;
  period->setSpacing(4);
  CheckBox_forgalom = new QCheckBox(QStringLiteral("Forgalom:"), area);
  CheckBox_forgalom->setObjectName(QStringLiteral("CheckBox_forgalom"));
  ComboBox_forgalom = choiceBox(area, "ComboBox_forgalom");
  ComboBox_forgalom->addItems(partner::kForgalomFilter);
  DateTimePicker_forgalom1 = new QDateEdit(area);
  DateTimePicker_forgalom1->setObjectName(QStringLiteral("DateTimePicker_forgalom1"));
  DateTimePicker_forgalom2 = new QDateEdit(area);
  DateTimePicker_forgalom2->setObjectName(QStringLiteral("DateTimePicker_forgalom2"));
  for (QDateEdit* picker : {DateTimePicker_forgalom1, DateTimePicker_forgalom2}) {
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
  }
  // The period starts 365 days before Clock::today() and ends today. For example, if today is day
  // D, the first picker shows D - 365 and the second shows D.
  const QDate today = Clock::today();
  DateTimePicker_forgalom1->setDate(today.addDays(-365));
  DateTimePicker_forgalom2->setDate(today);
  period->addWidget(CheckBox_forgalom);
  period->addWidget(ComboBox_forgalom);
  period->addWidget(DateTimePicker_forgalom1);
  period->addWidget(label(QStringLiteral("-"), area));
  period->addWidget(DateTimePicker_forgalom2);
  period->addStretch(1);
  // The period line spans columns 6 to 9 of row 2, beside the three read-only fields.
  grid->addLayout(period, 2, 6, 1, 4);

  auto* flags = new QHBoxLayout;
  CheckBox_adoszam_hibas = new QCheckBox(QStringLiteral("Csak adószám hibás partnerek megjelenítése"), area);
  CheckBox_adoszam_hibas->setObjectName(QStringLiteral("CheckBox_adoszam_hibas"));
  CheckBox_automatikus = new QCheckBox(QStringLiteral("automatikus frissítés"), area);
  CheckBox_automatikus->setObjectName(QStringLiteral("CheckBox_automatikus"));
  flags->addWidget(CheckBox_adoszam_hibas);
  flags->addSpacing(16);
  flags->addWidget(CheckBox_automatikus);
  flags->addStretch(1);
  // The two flags take the whole of row 3, across all ten columns.
  grid->addLayout(flags, 3, 0, 1, 10);
  // Only the field columns 1, 3 and 5 stretch. Extra width goes to the fields in those columns,
  // and the captions keep their natural width.
  for (int column : {1, 3, 5}) grid->setColumnStretch(column, 1);
  filterLayout()->addLayout(grid);

  // Edit_Of_No lives on Panel_offset, accepts up to six digits and starts hidden. Both it and
  // Label_Of_No get this form as an event filter, so their events reach PartnerForm::eventFilter
  // before the widgets themselves see them.
  Edit_Of_No = new QLineEdit(Panel_offset);
  Edit_Of_No->setObjectName(QStringLiteral("Edit_Of_No"));
  Edit_Of_No->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), Edit_Of_No));
  Edit_Of_No->setAlignment(Qt::AlignCenter);
  Edit_Of_No->hide();
  Label_Of_No->installEventFilter(this);
  Edit_Of_No->installEventFilter(this);

  // These are the controls handed to addRefreshOnEnter. The period check box, its combo and date
  // pickers, and the two flag check boxes are left out.
  m_filterControls = {Edit_Nev,
                      Edit_Telepules,
                      Edit_Email,
                      Edit_ISO_minosites,
                      Edit_Kod,
                      Edit_szoveges_kod,
                      Edit_Adoszam,
                      ComboBox_partner_tipus,
                      ComboBox_hasznalatban,
                      ComboBox_kvota,
                      Edit_partner_csoport,
                      Edit_iso_statusz,
                      Edit_uzletkoto};
  for (QWidget* control : std::as_const(m_filterControls)) addRefreshOnEnter(control);

  // Parented to the form, so it is deleted with it. As a single-shot 1000 ms timer, each start
  // fires timeout once. Starting it again while it runs makes Qt restart the count, so a quick
  // series of starts ends in a single tick.
  Timer_automatikus = new QTimer(this);
  Timer_automatikus->setObjectName(QStringLiteral("Timer_automatikus"));
  Timer_automatikus->setSingleShot(true);
  Timer_automatikus->setInterval(1000);
}

// ---- the address-choice panel ---------------------------------------------------------------

void PartnerForm::buildAddressChoice() {
  // The form's outer layout is cast to a box layout that holds DBGridMAIN. The grid's index is
  // read before removal so the new row can go back into the same slot. removeWidget keeps the grid
  // alive and still parented.
  auto* outer = qobject_cast<QBoxLayout*>(layout());
  const int at = outer->indexOf(DBGridMAIN);
  outer->removeWidget(DBGridMAIN);
  // The grid takes all spare width (stretch 1), and the 300-pixel choice panel stays on its right.
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  row->addWidget(DBGridMAIN, 1);
  Panel_cimvalaszto = new QWidget(this);
  Panel_cimvalaszto->setObjectName(QStringLiteral("Panel_cimvalaszto"));
  Panel_cimvalaszto->setFixedWidth(300);
  auto* lists = new QVBoxLayout(Panel_cimvalaszto);
  lists->setContentsMargins(0, 0, 0, 0);
  lists->setSpacing(2);
  ListBox_szamlazasi_cim = new QListWidget(Panel_cimvalaszto);
  ListBox_szamlazasi_cim->setObjectName(QStringLiteral("ListBox_szamlazasi_cim"));
  ListBox_szallitasi_cim = new QListWidget(Panel_cimvalaszto);
  ListBox_szallitasi_cim->setObjectName(QStringLiteral("ListBox_szallitasi_cim"));
  lists->addWidget(label(QStringLiteral("Számlázási cím"), Panel_cimvalaszto, QStringLiteral("Label_szamlazasi_cim")));
  lists->addWidget(ListBox_szamlazasi_cim, 1);
  lists->addWidget(
      label(QStringLiteral("Szállítási- / Postacím"), Panel_cimvalaszto, QStringLiteral("Label_szallitasi_cim")));
  lists->addWidget(ListBox_szallitasi_cim, 1);
  row->addWidget(Panel_cimvalaszto);
  // The row gets stretch 1 in the outer layout. The panel starts hidden, so the grid fills the row
  // alone until the panel is shown.
  outer->insertLayout(at, row, 1);
  Panel_cimvalaszto->hide();
}

// ---- the edit panel ---------------------------------------------------------------------------

void PartnerForm::buildEditPanel() {
  // The tab widget is placed on Panel_Also. The tab bar's font is copied and made bold, which
  // changes only the tab captions, not the page contents.
  PageControl1 = new QTabWidget(Panel_Also);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setDocumentMode(false);
  QFont bold = PageControl1->tabBar()->font();
  bold.setBold(true);
  PageControl1->tabBar()->setFont(bold);
  // Tabs are added at indices 0 to 8 in this order. Each build*Tab returns a page with no parent,
  // and addTab then parents it to the tab widget.
  PageControl1->addTab(buildAdatokTab(), QStringLiteral("Adatok"));
  PageControl1->addTab(buildBankTab(), QStringLiteral("Bank és fizetés"));
  PageControl1->addTab(buildIsoTab(), QStringLiteral("ISO lap"));
  PageControl1->addTab(buildMegjegyzesTab(), QStringLiteral("Megjegyzés"));
  PageControl1->addTab(buildEgyebTab(), QStringLiteral("Egyéb"));
  PageControl1->addTab(buildMaganTab(), QStringLiteral("Magán"));
  PageControl1->addTab(buildCimekTab(), QStringLiteral("Címek"));
  PageControl1->addTab(buildKapcsolatTab(), QStringLiteral("Kapcsolat"));
  PageControl1->addTab(buildKedvezmenyTab(), QStringLiteral("Kedvezmény"));
  // The tabs share one height, so the list above keeps its room whichever tab shows.
  PageControl1->setFixedHeight(262);
  // Covers rows 0 and 1 and columns 0 to 9 of the edit layout. Row 1 stretches, so spare height
  // goes below the fixed-height tabs.
  editLayout()->addWidget(PageControl1, 0, 0, 2, 10);
  editLayout()->setRowStretch(1, 1);
}

// FirstField is an existing base-form edit. It is reparented onto this page, limited to 120
// characters and bound to "nev", then placed across columns 1 to 3 of row 0.
QWidget* PartnerForm::buildAdatokTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Adatok"));
  Form form(page, binder());
  FirstField->setParent(page);
  FirstField->setMaxLength(120);
  binder()->bindText(FirstField, QStringLiteral("nev"));
  form.place(FirstField, QStringLiteral("Név:"), 0, 0, 3);
  DBEdit_kod = form.shown(QStringLiteral("DBEdit_kod"), QStringLiteral("Kód:"), QStringLiteral("kod_str"), 0, 4);
  DBComboBox_hasznalatban = form.choice(
      QStringLiteral("DBComboBox_hasznalatban"), QStringLiteral("Állapot:"), QStringLiteral("hasznalatban"),
      {{QStringLiteral("Aktív"), 1}, {QStringLiteral("Inaktív"), 0}, {QStringLiteral("Potenciális"), -1}}, 0, 6);
  // Row 1 ends up as follows: the "Székhely:" caption in column 0 and DBEdit_Iszam (at most 70
  // pixels) in 1, DBEdit_Telepules in 2, DBEdit_Cim in 3, the country caption and box in 4 and 5,
  // and the text code in 6 and 7. Telepules and Cim have no caption of their own.
  DBEdit_Iszam =
      form.edit(QStringLiteral("DBEdit_Iszam"), QStringLiteral("Székhely:"), QStringLiteral("iszam"), 20, 1, 0);
  DBEdit_Iszam->setMaximumWidth(70);
  DBEdit_Telepules = form.edit(QStringLiteral("DBEdit_Telepules"), QString(), QStringLiteral("telepules"), 60, 1, 1);
  form.grid()->removeWidget(DBEdit_Telepules);
  form.grid()->addWidget(DBEdit_Telepules, 1, 2);
  DBEdit_Cim = form.edit(QStringLiteral("DBEdit_Cim"), QString(), QStringLiteral("cim"), 60, 1, 2);
  form.grid()->removeWidget(DBEdit_Cim);
  form.grid()->addWidget(DBEdit_Cim, 1, 3);
  DBComboBox_Orszag =
      form.choice(QStringLiteral("DBComboBox_Orszag"), QStringLiteral("Ország:"), QStringLiteral("orszag"), {}, 1, 4);
  // This builder gives the country box no items. The minimum content length keeps it wide enough
  // for 14 characters even while it is empty.
  DBComboBox_Orszag->setMinimumContentsLength(14);
  DBEdit_Telepules->setMinimumWidth(130);
  form.edit(QStringLiteral("DBEdit_szoveges_kod"), QStringLiteral("Partner kódmező.:"), QStringLiteral("szoveges_kod"),
            40, 1, 6);

  // The tax number with its register-check button.
  auto* taxBox = new QWidget(page);
  // The tax number has a button beside it, so the caption, edit and button are laid out by hand
  // instead of through Form. The caption's buddy is the edit inside the box, and the box spans
  // columns 1 and 2 of row 2.
  auto* taxLine = new QHBoxLayout(taxBox);
  taxLine->setContentsMargins(0, 0, 0, 0);
  taxLine->setSpacing(2);
  DBEdit_Adoszam = new QLineEdit(taxBox);
  DBEdit_Adoszam->setObjectName(QStringLiteral("DBEdit_Adoszam"));
  DBEdit_Adoszam->setMaxLength(20);
  DBEdit_Adoszam->setToolTip(QStringLiteral("Adószám helye\nkülföldi partner esetén is."));
  binder()->bindText(DBEdit_Adoszam, QStringLiteral("adoszam"));
  SpeedButton_AdoszamStatusz = new QToolButton(taxBox);
  SpeedButton_AdoszamStatusz->setObjectName(QStringLiteral("SpeedButton_AdoszamStatusz"));
  SpeedButton_AdoszamStatusz->setAutoRaise(true);
  // With AdoszamStatusz as its default action, clicking the button triggers that action, and the
  // button shows the action's text or icon. The action must exist before this tab is built.
  SpeedButton_AdoszamStatusz->setDefaultAction(AdoszamStatusz);
  taxLine->addWidget(DBEdit_Adoszam, 1);
  taxLine->addWidget(SpeedButton_AdoszamStatusz);
  QLabel* taxLabel = label(QStringLiteral("Adószám:"), page, QStringLiteral("Label_DBEdit_Adoszam"));
  taxLabel->setBuddy(DBEdit_Adoszam);
  form.grid()->addWidget(taxLabel, 2, 0);
  form.grid()->addWidget(taxBox, 2, 1, 1, 2);
  DBEdit_adoszam_csoportos =
      form.edit(QStringLiteral("DBEdit_adoszam_csoportos"), QStringLiteral("Csoportos közös adószám:"),
                QStringLiteral("adoszam_csoportos"), 20, 2, 4);
  DBEdit_Adoszam_EU = form.edit(QStringLiteral("DBEdit_Adoszam_EU"), QStringLiteral("EU adószám:"),
                                QStringLiteral("adoszam_eu"), 20, 2, 6);
  DBEdit_Adoszam_EU->setToolTip(QStringLiteral("Belföldi (Mo.i) partner\nközösségi adószámának helye"));
  // The partner types are stored as 1 to 5 in the order listed. The box spans columns 1 and 2 of
  // row 3.
  DBComboBox_Partner_tipus = form.choice(
      QStringLiteral("DBComboBox_Partner_tipus"), QStringLiteral("Besorolás:"), QStringLiteral("partner_tipus"),
      numbered({QStringLiteral("Vevő"), QStringLiteral("Szállító"), QStringLiteral("Vevő / Szállító"),
                QStringLiteral("Vállalkozáson belüli"), QStringLiteral("Bizományos értékesítőnk")},
               1),
      3, 0, 2);
  form.shown(QStringLiteral("DBEdit_partner_csoport_str"), QStringLiteral("Partner csoport:"),
             QStringLiteral("partner_csoport_str"), 3, 4);
  form.check(QStringLiteral("DBCheckBox_gyujto"), QStringLiteral("Gyűjtő"), QStringLiteral("gyujto"), 3, 6, 2);
  form.edit(QStringLiteral("DBEdit_Telefon"), QStringLiteral("Telefon:"), QStringLiteral("telefon"), 60, 4, 0, 2);
  form.edit(QStringLiteral("DBEdit_Fax"), QStringLiteral("Fax:"), QStringLiteral("fax"), 60, 4, 4);
  form.edit(QStringLiteral("DBEdit_cegjegyzekszam"), QStringLiteral("Cégjegyz.szám:"), QStringLiteral("cegjegyzekszam"),
            30, 4, 6);
  DBComboBox_masodik_nyelv =
      form.choice(QStringLiteral("DBComboBox_masodik_nyelv"), QStringLiteral("Második nyelv a bizonylatokon:"),
                  QStringLiteral("masodik_nyelv"), {}, 5, 0, 2);
  form.check(QStringLiteral("DBCheckBox_kata_adoalany"), QStringLiteral("KATA adóalany"),
             QStringLiteral("kata_adoalany"), 5, 4, 2);
  form.check(QStringLiteral("DBCheckBox_penzforgalmi_afas_adoalany"), QStringLiteral("Pénzforgalmi áfás adóalany"),
             QStringLiteral("penzforgalmi_afas_adoalany"), 5, 6, 2);
  // Columns 2, 3, 5 and 7 share spare width in the ratio 2:3:2:2, so DBEdit_Cim in column 3 grows
  // fastest. Row 6 is empty and takes the spare height, which keeps the fields at the top.
  for (int column : {2, 3, 5, 7}) form.grid()->setColumnStretch(column, column == 3 ? 3 : 2);
  form.grid()->setRowStretch(6, 1);
  return page;
}

// The page has two columns side by side: the payment settings, bound to the partner row, on the
// left and the Bank sub-list on the right.
QWidget* PartnerForm::buildBankTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Bank"));
  auto* columns = new QHBoxLayout(page);
  columns->setContentsMargins(4, 4, 4, 4);
  auto* payment = new QWidget(page);
  payment->setObjectName(QStringLiteral("Panel_fizetes"));
  Form form(payment, binder());
  DBEdit_fizetesmod_str = form.shown(QStringLiteral("DBEdit_fizetesmod_str"), QStringLiteral("Fizetés módja:"),
                                     QStringLiteral("fizetesmod_str"), 0, 0);
  form.number(QStringLiteral("DBEdit_Fizetesi_hat_ido"), QStringLiteral("Fizetési határidő:"),
              QStringLiteral("fizetesi_hat_ido"), QStringLiteral("nap"), 1, 0);
  form.number(QStringLiteral("DBEdit_kesedelmi_kamat_fix"), QStringLiteral("Késedelmi kamat:"),
              QStringLiteral("kesedelmi_kamat_fix"), QStringLiteral("%"), 2, 0);
  // The completion-date rule is stored as 1 or 2, in the order of its texts.
  QComboBox* teljesites =
      form.choice(QStringLiteral("DBComboBox_teljesites_datum"), QStringLiteral("Teljesítés dátum meghatározása:"),
                  QStringLiteral("szallitobol_szamlazaskor_teljesites_datum"),
                  numbered({QStringLiteral("Teljesítés dátum minden esetben a számla kelte."),
                            QStringLiteral("Folyamatos teljesítés szabályainak megfelelően.")},
                           1),
                  3, 0);
  // The list shows the whole texts when it opens.
  teljesites->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  teljesites->setMinimumContentsLength(16);
  form.check(QStringLiteral("DBCheckBox_gyujtoszamla"), QStringLiteral("Megállapodás gyűjtőszámla használatára"),
             QStringLiteral("szamla_gyujtoszamla_formatum_megallapodas"), 4, 0, 2);
  form.shown(QStringLiteral("DBEdit_jellemzo_deviza_nev"), QStringLiteral("Jellemző elszámolási deviza:"),
             QStringLiteral("jellemzo_deviza_nev"), 5, 0)
      ->setMaximumWidth(60);
  form.grid()->setRowStretch(6, 1);
  columns->addWidget(payment, 2);

  // The bank fields go through Bank's own binder and fieldsLayout, so they show and edit the bank
  // sub-list's current row, not the partner row.
  Bank = new PartnerSubList(bankConfig(), page);
  Form bank(Bank, Bank->binder(), Bank->fieldsLayout());
  bank.edit(QStringLiteral("DBEdit_bank_neve"), QStringLiteral("Bank neve:"), QStringLiteral("bank_neve"), 30, 0, 0);
  bank.edit(QStringLiteral("DBEdit_bankszamla"), QStringLiteral("Bankszámla sz.:"), QStringLiteral("bankszamla"), 30, 1,
            0);
  bank.edit(QStringLiteral("DBEdit_swift"), QStringLiteral("SWIFT kód:"), QStringLiteral("swift"), 15, 2, 0);
  bank.edit(QStringLiteral("DBEdit_iban"), QStringLiteral("IBAN:"), QStringLiteral("iban"), 40, 3, 0);
  // The check box starts at column 1, under the edit fields, rather than in the caption column.
  bank.check(QStringLiteral("DBCheckBox_bank_alapertelmezett"), QStringLiteral("Alapértelmezett bankszámla"),
             QStringLiteral("alapertelmezetett"), 4, 1);
  Bank->fieldsLayout()->setRowStretch(5, 1);
  // The sub-list gets stretch 5 against the payment column's 2. Together with the payment column's
  // 375-pixel cap, this sends most of the width to the accounts.
  columns->addWidget(Bank, 5);
  // The accounts are long: the grid takes the larger share.
  payment->setMaximumWidth(375);
  // The width cap applies only if the sub-list has a child named "Panel_Bank_mezok"; otherwise the
  // line does nothing.
  if (auto* fields = Bank->findChild<QWidget*>(QStringLiteral("Panel_Bank_mezok"))) fields->setMaximumWidth(250);
  return page;
}

QWidget* PartnerForm::buildIsoTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_ISO"));
  Form form(page, binder());
  // The products memo spans rows 0 to 4 in column 1. The ISO fields use caption column 2 and field
  // column 3 beside it, and columns 1 and 3 share spare width 3:2.
  DBMemo_ISO_beszallitott_termekek =
      form.memo(QStringLiteral("DBMemo_ISO_beszallitott_termekek"), QStringLiteral("Termékek:"),
                QStringLiteral("iso_beszallitott_termekek"), 0, 0, 5, 1);
  form.edit(QStringLiteral("DBEdit_ISO_minosites"), QStringLiteral("ISO minősítés:"), QStringLiteral("iso_minosites"),
            30, 0, 2);
  form.date(QStringLiteral("DBEdit_ISO_minosites_datuma"), QStringLiteral("ISO minősítés dátuma:"),
            QStringLiteral("iso_minosites_datuma"), 1, 2);
  form.edit(QStringLiteral("DBEdit_ISO_minosito"), QStringLiteral("Minősítő neve:"), QStringLiteral("iso_minosito"), 30,
            2, 2);
  form.shown(QStringLiteral("DBEdit_iso_engedely_str"), QStringLiteral("Státusz:"), QStringLiteral("iso_engedely_str"),
             3, 2);
  form.grid()->setColumnStretch(1, 3);
  form.grid()->setColumnStretch(3, 2);
  form.grid()->setRowStretch(4, 1);
  return page;
}

QWidget* PartnerForm::buildMegjegyzesTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Megjegyzes"));
  Form form(page, binder());
  DBMemo_Megjegyzes = form.memo(QStringLiteral("DBMemo_Megjegyzes"), QStringLiteral("Megjegyzés:"),
                                QStringLiteral("megjegyzes"), 0, 0, 2, 1);
  // Here Tab inserts a tab character, overriding memo()'s default for this field only. This memo
  // spans two rows, and the warning and document memos stack beside it in column 3, one row each.
  DBMemo_Megjegyzes->setTabChangesFocus(false);
  DBMemo_megjegyzes_figyelmeztetes =
      form.memo(QStringLiteral("DBMemo_megjegyzes_figyelmeztetes"), QStringLiteral("Figyelmeztetés:"),
                QStringLiteral("megjegyzes_figyelmeztetes"), 0, 2, 1, 1);
  DBMemo_megjegyzes_biz = form.memo(QStringLiteral("DBMemo_megjegyzes_biz"), QStringLiteral("Bizonylat megjegyzés:"),
                                    QStringLiteral("megjegyzes_biz"), 1, 2, 1, 1);
  form.grid()->setColumnStretch(1, 1);
  form.grid()->setColumnStretch(3, 1);
  return page;
}

QWidget* PartnerForm::buildEgyebTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Egyeb"));
  Form form(page, binder());
  // The two debt amounts are read-only displays in rows 0 and 1 of the left column.
  form.shown(QStringLiteral("DBEdit_Lejart_tartozas"), QStringLiteral("Lejárt tartozás:"),
             QStringLiteral("lejart_tartozas_str"), 0, 0);
  form.shown(QStringLiteral("DBEdit_Osszes_tartozas"), QStringLiteral("Összes tartozás:"),
             QStringLiteral("osszes_tartozas_str"), 1, 0);
  // This uses the same kvotaEntries as the quota filter combo, so the stored value and the filter
  // value come from one list.
  QList<QPair<QString, QVariant>> kvota;
  for (const partner::KvotaEntry& entry : partner::kvotaEntries()) kvota.append({entry.text, entry.value});
  DBComboBox_Kvota_engedely = form.choice(QStringLiteral("DBComboBox_Kvota_engedely"), QStringLiteral("Kvóta:"),
                                          QStringLiteral("kvota_engedely"), kvota, 2, 0);
  form.shown(QStringLiteral("DBEdit_Uzletkoto_str"), QStringLiteral("Üzletkötő:"), QStringLiteral("uzletkoto_str"), 3,
             0);
  form.number(QStringLiteral("DBEdit_Uzletkoto_jutalek"), QStringLiteral("Üzletkötői jutalék:"),
              QStringLiteral("uzletkoto_jutalek"), QStringLiteral("%"), 4, 0);
  form.edit(QStringLiteral("DBEdit_Eng_szam"), QStringLiteral("Engedély szám:"), QStringLiteral("eng_szam"), 30, 5, 0);
  // The E-bizonylat choice is stored as 0 to 3, in the order of its texts.
  form.choice(
      QStringLiteral("DBComboBox_szamla_kuldese_emailban"), QStringLiteral("E-bizonylat:"),
      QStringLiteral("szamla_kuldese_emailban"),
      numbered({QStringLiteral("nem"), QStringLiteral("csak számla első példányát"),
                QStringLiteral("számla és szállító első példányát"), QStringLiteral("minden bizonylat első példányát")},
               0),
      6, 0);
  // The check boxes fill rows 0 to 5 of the right half, each spanning columns 2 and 3.
  DBCheckBox_afa_mentes_forgalom_eu =
      form.check(QStringLiteral("DBCheckBox_afa_mentes_forgalom_eu"),
                 QStringLiteral("Rendeltetési ország elv alkalmazása Európai tagállam esetén "),
                 QStringLiteral("afa_mentes_forgalom_eu"), 0, 2, 2);
  DBCheckBox_afa_mentes_forgalom =
      form.check(QStringLiteral("DBCheckBox_afa_mentes_forgalom"),
                 QStringLiteral("Külföldön teljesített termékértékesítés, szolgáltatás esete"),
                 QStringLiteral("afa_mentes_forgalom"), 1, 2, 2);
  form.check(QStringLiteral("DBCheckBox_kedvezmeny_megj_tiltasa"),
             QStringLiteral("Kedvezmény megjelenítésének tiltása minden főbizonylaton"),
             QStringLiteral("kedvezmeny_megj_tiltasa"), 2, 2, 2);
  form.check(QStringLiteral("DBCheckBox_forditott_ados_nyiltkozat"), QStringLiteral("Fordított adóra jogosult"),
             QStringLiteral("forditott_ados_nyiltkozat"), 3, 2, 2);
  form.check(QStringLiteral("DBCheckBox_szallitolevel_tiltasa"), QStringLiteral("Szállítólevél tiltása"),
             QStringLiteral("szallitolevel_tiltasa"), 4, 2, 2);
  form.check(QStringLiteral("DBCheckBox_szallitolevel_ar_tiltasa"), QStringLiteral("Szállítólevél ár tiltása"),
             QStringLiteral("szallitolevel_ar_tiltasa"), 5, 2, 2);
  // The warning line sits inside a group box, so it is bound directly through the form's binder
  // and the box is placed by hand at row 6, columns 2 and 3. The message holds at most 500
  // characters.
  GroupBox_figyelmezteto = new QGroupBox(QStringLiteral(" Figyelmeztető üzenet "), page);
  GroupBox_figyelmezteto->setObjectName(QStringLiteral("GroupBox_figyelmezteto"));
  auto* warning = new QVBoxLayout(GroupBox_figyelmezteto);
  warning->setContentsMargins(6, 2, 6, 4);
  auto* warningEdit = new QLineEdit(GroupBox_figyelmezteto);
  warningEdit->setObjectName(QStringLiteral("DBEdit_figyelmezteto_uzenet"));
  warningEdit->setMaxLength(500);
  binder()->bindText(warningEdit, QStringLiteral("figyelmezteto_uzenet"));
  warning->addWidget(warningEdit);
  form.grid()->addWidget(GroupBox_figyelmezteto, 6, 2, 1, 2);
  GroupBox_webaruhaz = new QGroupBox(QStringLiteral(" Webáruház "), page);
  GroupBox_webaruhaz->setObjectName(QStringLiteral("GroupBox_webaruhaz"));
  // A Form on the group box creates a grid inside it. Both web-shop fields still bind through the
  // form's binder, so they belong to the partner row.
  Form shop(GroupBox_webaruhaz, binder());
  shop.edit(QStringLiteral("DBEdit_webbolt_userid"), QStringLiteral("Felhasználó:"), QStringLiteral("webbolt_userid"),
            50, 0, 0);
  shop.edit(QStringLiteral("DBEdit_webbolt_password"), QStringLiteral("Jelszó:"), QStringLiteral("webbolt_password"),
            50, 1, 0);
  form.grid()->addWidget(GroupBox_webaruhaz, 7, 2, 1, 2);
  // The web-shop box is hidden when built. Row 8 then takes the spare height, keeping the rows
  // above at the top.
  GroupBox_webaruhaz->hide();
  form.grid()->setRowStretch(8, 1);
  form.grid()->setColumnStretch(1, 1);
  form.grid()->setColumnStretch(3, 1);
  form.grid()->setColumnMinimumWidth(2, 16);
  return page;
}

QWidget* PartnerForm::buildMaganTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Magan"));
  Form form(page, binder());
  // Fields come in two caption-and-field pairs per row: columns 0 and 1 on the left, 2 and 3 on
  // the right.
  form.edit(QStringLiteral("DBEdit_adoazonosito"), QStringLiteral("Adóazonosító:"), QStringLiteral("adoazonosito"), 20,
            0, 0);
  form.edit(QStringLiteral("DBEdit_Ostermeloi_szam"), QStringLiteral("Őstermelői szám:"),
            QStringLiteral("ostermeloi_szam"), 30, 1, 0);
  form.date(QStringLiteral("DBEdit_ostermeloi_szam_lejarat"), QStringLiteral("lejárati dátuma:"),
            QStringLiteral("ostermeloi_szam_lejarat"), 1, 2);
  form.edit(QStringLiteral("DBEdit_osterm_regszam"), QStringLiteral("MVH reg. szám:"), QStringLiteral("osterm_regszam"),
            20, 2, 0);
  form.edit(QStringLiteral("DBEdit_csalgazd_nyilv_szam"), QStringLiteral("Családigazd. nyilv.sz:"),
            QStringLiteral("csalgazd_nyilv_szam"), 20, 2, 2);
  QLineEdit* taj =
      form.edit(QStringLiteral("DBEdit_taj_szam"), QStringLiteral("TAJ szám:"), QStringLiteral("taj_szam"), 20, 3, 0);
  // In an input mask, each '9' position accepts only a digit, and the mask has nine positions. The
  // field therefore holds at most nine digits, below the maxLength of 20 set by edit().
  taj->setInputMask(QStringLiteral("999999999"));
  form.date(QStringLiteral("DBEdit_szuletesi_datum"), QStringLiteral("Születési dátum:"),
            QStringLiteral("szuletesi_datum"), 3, 2);
  form.edit(QStringLiteral("DBEdit_szuletesi_hely"), QStringLiteral("Születési hely:"),
            QStringLiteral("szuletesi_hely"), 60, 4, 0);
  form.edit(QStringLiteral("DBEdit_szuletesi_nev"), QStringLiteral("Születési név:"), QStringLiteral("szuletesi_nev"),
            60, 4, 2);
  form.edit(QStringLiteral("DBEdit_anyja_neve"), QStringLiteral("Anyja neve:"), QStringLiteral("anyja_neve"), 60, 5, 0);
  form.edit(QStringLiteral("DBEdit_agrar_kamarai_reg_szam"), QStringLiteral("Agrárkamarai reg. szám:"),
            QStringLiteral("agrar_kamarai_reg_szam"), 60, 5, 2);
  form.edit(QStringLiteral("DBEdit_ggn_szam"), QStringLiteral("GGN szám:"), QStringLiteral("ggn_szam"), 60, 6, 0);
  // The check box sits at (6, 2) without a span, which leaves column 3 free for the combo added by
  // hand below.
  form.check(QStringLiteral("DBCheckBox_magannyugdijp_tag"), QStringLiteral("Magánnyugdíj pt.tag:"),
             QStringLiteral("magannyugdijp_tag"), 6, 2);
  auto* fund = new QComboBox(page);
  fund->setObjectName(QStringLiteral("DBComboBox_magannyugdijp"));
  // The combo is editable, so besides the fixed entries any text of up to 50 characters may be
  // typed. It is bound through bindChoice like the other combo boxes.
  fund->setEditable(true);
  fund->addItems({"AEGON", "ALLIANZ", "ARANYKOR", "AXA", "BUDAPEST", "DIMENZIÓ", "ÉLETÚT", "ERSTE", "ÉVGYŰRŰK",
                  "HONVÉD", "ING", "MKB", "OTP", "POSTÁS", "PREMIUM", "QUAESTOR", "VASUTAS", "VILLAMOSENERGIA-IPARI",
                  "GENERÁLI"});
  fund->lineEdit()->setMaxLength(50);
  binder()->bindChoice(fund, QStringLiteral("magannyugdijp"));
  form.grid()->addWidget(fund, 6, 3);
  form.grid()->setColumnStretch(1, 1);
  form.grid()->setColumnStretch(3, 1);
  form.grid()->setRowStretch(7, 1);
  return page;
}

QWidget* PartnerForm::buildCimekTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Cimek"));
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(4, 4, 4, 4);
  // The address fields use Cimtar's binder and fieldsLayout. So "nev", "iszam", "telepules" and
  // "cim" here belong to the address rows, even though the partner row has fields with the same
  // names.
  Cimtar = new PartnerSubList(cimtarConfig(), page);
  Form form(Cimtar, Cimtar->binder(), Cimtar->fieldsLayout());
  // The address type is stored as 1 to 3, in the order listed.
  form.choice(QStringLiteral("DBComboBox_cim_tipus"), QStringLiteral("Típus:"), QStringLiteral("cim_tipus"),
              numbered({QStringLiteral("Postacím"), QStringLiteral("Telephely"), QStringLiteral("Szállítási cím")}, 1),
              0, 0);
  form.edit(QStringLiteral("DBEdit_cim_nev"), QStringLiteral("Név:"), QStringLiteral("nev"), 120, 1, 0);
  form.edit(QStringLiteral("DBEdit_cim_iszam"), QStringLiteral("Irányítószám:"), QStringLiteral("iszam"), 20, 2, 0);
  form.edit(QStringLiteral("DBEdit_cim_telepules"), QStringLiteral("Település:"), QStringLiteral("telepules"), 60, 3,
            0);
  form.edit(QStringLiteral("DBEdit_cim_cim"), QStringLiteral("Cím:"), QStringLiteral("cim"), 60, 4, 0);
  form.edit(QStringLiteral("DBEdit_cim_orszag"), QStringLiteral("Ország:"), QStringLiteral("orszag"), 50, 5, 0);
  form.check(QStringLiteral("DBCheckBox_cim_alapertelmezett"),
             QStringLiteral("Alapértelmezett cím (típusonként egy lehet)"), QStringLiteral("alapertelmezett"), 6, 0, 2);
  Cimtar->fieldsLayout()->setRowStretch(7, 1);
  box->addWidget(Cimtar);
  return page;
}

QWidget* PartnerForm::buildKapcsolatTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Kapcsolat"));
  auto* box = new QVBoxLayout(page);
  box->setContentsMargins(4, 4, 4, 4);
  // The notice sits above the contact sub-list in the same column and is hidden when built.
  Label_kapcsolat_info = label(QStringLiteral("Kapcsolat sorok csak a partner rögzítése után adhatók meg."), page,
                               QStringLiteral("Label_kapcsolat_info"));
  Label_kapcsolat_info->setAlignment(Qt::AlignCenter);
  Label_kapcsolat_info->hide();
  box->addWidget(Label_kapcsolat_info);
  // Like the other sub-lists, the contact fields bind through Kapcsolat's own binder and go into
  // its fieldsLayout, so they edit contact rows, not the partner row.
  Kapcsolat = new PartnerSubList(kapcsolatConfig(), page);
  Form form(Kapcsolat, Kapcsolat->binder(), Kapcsolat->fieldsLayout());
  form.edit(QStringLiteral("DBEdit_kapcsolat_nev"), QStringLiteral("Név:"), QStringLiteral("nev"), 60, 0, 0);
  form.edit(QStringLiteral("DBEdit_kapcsolat_beosztas"), QStringLiteral("Beosztás:"), QStringLiteral("beosztas"), 60, 1,
            0);
  form.edit(QStringLiteral("DBEdit_kapcsolat_email"), QStringLiteral("Email:"), QStringLiteral("email"), 100, 2, 0);
  form.edit(QStringLiteral("DBEdit_kapcsolat_telefon"), QStringLiteral("Telefon:"), QStringLiteral("telefon"), 50, 3,
            0);
  form.edit(QStringLiteral("DBEdit_kapcsolat_leiras"), QStringLiteral("Leírás:"), QStringLiteral("leiras"), 500, 4, 0);
  form.check(QStringLiteral("DBCheckBox_kapcsolat_alapertelmezett"), QStringLiteral("Alapértelmezett kapcsolattartó"),
             QStringLiteral("alapertelmezett"), 5, 0, 2);
  form.check(QStringLiteral("DBCheckBox_kapcsolat_szamla_cimzett"), QStringLiteral("Elektronikus számla címzettje"),
             QStringLiteral("szamla_cimzett"), 6, 0, 2);
  Kapcsolat->fieldsLayout()->setRowStretch(7, 1);
  box->addWidget(Kapcsolat);
  return page;
}

QWidget* PartnerForm::buildKedvezmenyTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet_Kedvezmeny"));
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(4, 4, 4, 4);
  // Each grid gets its title above it and stretch 1, so the two grids split the width equally. The
  // button column between them keeps only its own width.
  const auto gridBox = [&](DBGrid* grid, const QString& title) {
    auto* column = new QVBoxLayout;
    column->addWidget(label(title, page));
    column->addWidget(grid, 1);
    row->addLayout(column, 1);
  };
  // Both lists use the same three fields, titles and widths, so a discount looks the same in
  // either grid.
  const QStringList fields{QStringLiteral("kedvezmeny_nev"), QStringLiteral("kedvezmeny_mertek"),
                           QStringLiteral("kot_fizetesmod_szoveg")};
  const QStringList titles{QStringLiteral("Kedvezmény"), QStringLiteral("%"), QStringLiteral("Kötött fizetésmód")};
  DBGrid_kedvezmeny = new DBGrid(QStringLiteral("DBGrid_kedvezmeny"), page);
  DBGrid_kedvezmeny_szabad = new DBGrid(QStringLiteral("DBGrid_kedvezmeny_szabad"), page);
  for (DBGrid* grid : {DBGrid_kedvezmeny, DBGrid_kedvezmeny_szabad}) {
    for (int i = 0; i < fields.size(); ++i) grid->setFieldTitle(fields[i], titles[i]);
    grid->setFieldWidth(fields[0], 160);
    grid->setFieldWidth(fields[1], 50);
    grid->setFieldWidth(fields[2], 140);
  }
  // The datasets are handed over here, so KedvezmenyZQuery and Kedvezmeny_szabadZQuery must exist
  // before this tab is built. setDataset's result then gets setEditable(false).
  DBGrid_kedvezmeny->setDataset(KedvezmenyZQuery, fields)->setEditable(false);
  DBGrid_kedvezmeny_szabad->setDataset(Kedvezmeny_szabadZQuery, fields)->setEditable(false);
  for (DBGrid* grid : {DBGrid_kedvezmeny, DBGrid_kedvezmeny_szabad}) {
    // With no edit triggers as well, neither a double-click nor typing opens an editor in a cell.
    // Rows are 20 pixels high and the row header 14 pixels wide.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setFixedWidth(14);
  }
  gridBox(DBGrid_kedvezmeny, QStringLiteral("Partner választott kedvezményei"));
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  // According to their tooltips, "<" assigns the selected free discount, ">" removes the selected
  // assigned one, and ">>" removes them all. The arrows point from one grid to the other: assigned
  // on the left, free on the right.
  Button_kedvezmeny_hozzaad = new QPushButton(QStringLiteral("<"), page);
  Button_kedvezmeny_hozzaad->setObjectName(QStringLiteral("Button_kedvezmeny_hozzaad"));
  Button_kedvezmeny_hozzaad->setToolTip(QStringLiteral("A kijelölt kedvezmény hozzárendelése"));
  Button_kedvezmeny_torol = new QPushButton(QStringLiteral(">"), page);
  Button_kedvezmeny_torol->setObjectName(QStringLiteral("Button_kedvezmeny_torol"));
  Button_kedvezmeny_torol->setToolTip(QStringLiteral("A kijelölt kedvezmény elvétele"));
  Button_kedvezmeny_mindtorol = new QPushButton(QStringLiteral(">>"), page);
  Button_kedvezmeny_mindtorol->setObjectName(QStringLiteral("Button_kedvezmeny_mindtorol"));
  Button_kedvezmeny_mindtorol->setToolTip(QStringLiteral("Minden kedvezmény elvétele"));
  // With autoDefault off, none of these becomes the button that Enter presses where a default
  // button applies. Each is 40 pixels wide, and the stretches above and below centre the column
  // vertically.
  for (QPushButton* button : {Button_kedvezmeny_hozzaad, Button_kedvezmeny_torol, Button_kedvezmeny_mindtorol}) {
    button->setAutoDefault(false);
    button->setFixedWidth(40);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  row->addLayout(buttons);
  gridBox(DBGrid_kedvezmeny_szabad, QStringLiteral("Még hozzá nem rendelt kedvezmények"));
  return page;
}

}  // namespace zelvik
