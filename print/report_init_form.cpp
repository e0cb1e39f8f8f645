/*
 * A print panel dialog for one banded report: the user picks, orders and checks the columns,
 * chooses printer, paper, orientation, copies and margins, and then previews, prints or exports
 * the list. OpenPrintPanel hands the report and its header, detail and summary bands to the single
 * panel, and showing it loads the stored settings and rebuilds the column list and the tag maps
 * that join header labels to detail and summary controls. Every laid-out output goes through
 * produce: ReportPrepare applies and remembers the settings, measures each column over all dataset
 * rows, places the columns across the band width, then report::layout builds the document. CSV and
 * clipboard export skip layout and read the dataset directly. List items carry a header position
 * and minimum and maximum widths in item data roles, and the numbered ReportSettings entry keeps
 * them between runs.
 */
#include "print/report_init_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "app/action_icons.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/machine_settings.h"
#include "app/modal.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/display_format.h"
#include "data/text_file.h"
#include "data/ui_hooks.h"
#include "print/print_panel.h"
#include "print/report_init_oszlop_tul_form.h"
#include "print/report_settings.h"
#include "print/text_export.h"

namespace zelvik {

namespace {

// Item data roles: the index into headerLabels() the item stands for, and the minimum and maximum
// widths from the column properties dialog, where 0 means unset. addItem writes all three;
// rememberSettings, csvExport, Export_clip_Execute and Oszlop_tulajdonsagok_Execute read them
// back.
constexpr int kHeaderPositionRole = Qt::UserRole;
constexpr int kMinWidthRole = Qt::UserRole + 1;
constexpr int kMaxWidthRole = Qt::UserRole + 2;
// The gap between two printed columns, in report pixels.
constexpr double kColumnGap = 10;

// Kilepes shows the cancel caption while a preparation runs and endBusy puts this caption back;
// its button copies the action's text through the changed signal.
const QString kExitCaption = QStringLiteral("Kilépés");
const QString kCancelCaption = QStringLiteral("Megszakítás");

// The column list: an item pressed with the left button and released over another item
// moves there with its check mark; released in the list below the last item it moves to
// the end. A release over the same item or outside the list changes nothing.
class FieldCheckList : public QListWidget {
 public:
  using QListWidget::QListWidget;
  // Called with the source and target rows of a move; the panel sets it to moveItem, and while it
  // is empty a release moves nothing.
  std::function<void(int from, int to)> dropped;

 protected:
  // The base handler runs first so selection and check toggling work as usual; a row is remembered
  // only for a left press on an item, otherwise -1 blocks the next release.
  void mousePressEvent(QMouseEvent* event) override {
    QListWidget::mousePressEvent(event);
    const QModelIndex item = indexAt(event->position().toPoint());
    m_source = event->button() == Qt::LeftButton && item.isValid() ? item.row() : -1;
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    QListWidget::mouseReleaseEvent(event);
    // The press is read and cleared before any check, so one press never serves two releases.
    const int source = m_source;
    m_source = -1;
    if (source < 0 || event->button() != Qt::LeftButton || !dropped) return;
    const int target = targetRow(event->position().toPoint());
    if (target >= 0 && target != source) dropped(source, target);
  }

 private:
  // Gives the row under the point, or the last row when the point is inside the viewport but below
  // the last item's rect. Example: five items and a release below the fifth gives 4. Points
  // outside the viewport, in an empty list, or in a gap that is not below the last item give -1.
  int targetRow(const QPoint& at) const {
    if (!viewport()->rect().contains(at)) return -1;
    if (const QModelIndex item = indexAt(at); item.isValid()) return item.row();
    if (count() == 0) return -1;
    const QRect last = visualItemRect(item(count() - 1));
    return at.y() > last.bottom() ? count() - 1 : -1;
  }

  int m_source = -1;
};

// The button only triggers the action, so clicks, shortcuts and the context menu all reach the
// same guarded handler.
QPushButton* bigButton(const QString& name, const QString& text, QAction* action, QWidget* owner) {
  auto* button = new QPushButton(text, owner);
  button->setObjectName(name);
  button->setMinimumHeight(40);
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  return button;
}

// A narrow text box for one margin; the value is parsed and written back by marginOf.
QLineEdit* marginBox(const QString& name, QWidget* owner) {
  auto* box = new QLineEdit(owner);
  box->setObjectName(name);
  box->setMaximumWidth(60);
  return box;
}

// A checked downcast: gives nullptr for a null control or any kind other than DataText, so callers
// skip columns whose detail control does not show a field.
report::DataText* dataTextOf(report::Control* control) {
  return control && control->kind() == report::Control::Kind::DataText ? static_cast<report::DataText*>(control)
                                                                       : nullptr;
}

// Amounts and counts: their totals are added up and they get the wider margin.
bool isNumberField(FieldType type) {
  // Only these four types count as numbers: their values are summed and padded by 10 pixels
  // instead of 5.
  return type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Float ||
         type == FieldType::Decimal;
}

// The text a value prints as: by the control's mask, else the field's display format,
// else plainly, as the report engine writes it.
QString printedText(const QVariant& value, const FieldDef& def, const QString& mask) {
  // A null value prints as empty text and so adds no width. When the mask is empty the field's
  // display format is used. Example: a Decimal with mask "# ##0.00" is written by that mask, not
  // by the field's format.
  if (value.isNull()) return {};
  const QString format = mask.isEmpty() ? def.displayFormat : mask;
  return format::displayText(value, def.type, format);
}

// The width a text of the measured width needs in its column, with the room beside it.
double paddedWidth(double textWidth, bool number) { return textWidth > 0 ? textWidth + (number ? 10 : 5) : 0; }

// The width a text needs in its column; a blank text needs none.
double neededWidth(const QFont& font, const QString& text, bool number) {
  // Blank or all-space text needs no width, so a column with only blank values can end at 0 and be
  // left out by placeColumns.
  if (text.trimmed().isEmpty()) return 0;
  return paddedWidth(report::textWidth(font, text), number);
}

// Measures the texts of one column. A list repeats shapes of text (amounts, dates, codes)
// thousands of times; where the font gives every digit the same advance, as the list fonts
// do, texts that differ only in their digits are measured once.
class WidthMeter {
 public:
  // Measures "0" once and compares each of "1" to "9" against it; one different advance turns
  // digit folding off for this font.
  explicit WidthMeter(const QFont& font) : m_font(font) {
    const double zero = report::textWidth(font, QStringLiteral("0"));
    for (char digit = '1'; digit <= '9'; ++digit)
      if (report::textWidth(font, QString(QLatin1Char(digit))) != zero) m_sameDigits = false;
  }

  // With folding on, "1 234.50" and "9 876.12" both map to "0 000.00" and share one measurement;
  // the padding for numbers or text is added after the lookup.
  double needed(const QString& text, bool number) {
    if (text.trimmed().isEmpty()) return 0;
    QString shape = text;
    if (m_sameDigits)
      for (QChar& c : shape)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) c = QLatin1Char('0');
    // The cache is keyed by the folded shape; on a miss the shape itself is measured and stored,
    // and insert returns the iterator used below.
    auto found = m_widths.constFind(shape);
    if (found == m_widths.constEnd()) found = m_widths.insert(shape, report::textWidth(m_font, shape));
    return paddedWidth(*found, number);
  }

 private:
  // The font the column's data text prints in; every width is measured in it.
  QFont m_font;
  // Set in the constructor only; cleared when any digit's advance differs from the zero's.
  bool m_sameDigits = true;
  // Folded text to raw measured width, before padding.
  QHash<QString, double> m_widths;
};

}  // namespace

// One place of the column list while the report is prepared.
struct Report_Init_Form::Column {
  // The header label of the place; data and summary are the detail and summary controls that share
  // its tag, either of which may be null.
  report::Label* label = nullptr;
  report::DataText* data = nullptr;
  report::Control* summary = nullptr;
  bool checked = false;
  // The cap from the column properties, in report pixels; 0 means no cap.
  int maxWidth = 0;
  // The dataset field index of the data text's field; -1 when there is no data text or the field
  // is not found, and such columns are not measured.
  int field = -1;
  FieldType type = FieldType::String;
  // The running width in report pixels: it starts at the minimum or the design width and grows to
  // the widest text of the rows.
  double width = 0;
  // The widest number of the column: a maximum width never cuts one.
  double widestNumber = 0;
  // Sum of the column's numeric values over all rows; measureTotals measures the printed total so
  // the summary fits.
  Decimal total;
};

// The settings controls stay disabled while an output runs, whatever way it ends.
class Report_Init_Form::SettingsLock {
 public:
  // Disables the settings controls on construction and enables them again on destruction, so every
  // return path, including exceptions caught by guarded, leaves them usable.
  explicit SettingsLock(Report_Init_Form& form) : m_form(form) { set(false); }
  ~SettingsLock() { set(true); }
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

 private:
  void set(bool enabled) {
    // The big buttons are not in this list, so the Kilepes button stays usable as the cancel
    // button during a preparation.
    const QList<QWidget*> controls{m_form.ComboBoxPrinter,
                                   m_form.ComboBox_Meret,
                                   m_form.SpeedButton_allo,
                                   m_form.SpeedButton_fekvo,
                                   m_form.SpinEditPeldany,
                                   m_form.Edit_FM,
                                   m_form.Edit_AM,
                                   m_form.Edit_BM,
                                   m_form.Edit_JM,
                                   m_form.CheckBox_EmptyCol,
                                   m_form.CheckListBox_Fields};
    for (QWidget* control : controls) control->setEnabled(enabled);
  }
  Report_Init_Form& m_form;
};

// installedPrinters can be replaced; by default it asks Qt for the installed printer names.
// Actions are built before the window because buildColumnPanel and buildWindow attach them.
Report_Init_Form::Report_Init_Form(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Report_Init_Form"));
  setWindowTitle(QStringLiteral("Nyomtatást vezérlő panel"));
  installedPrinters = [] { return QPrinterInfo::availablePrinterNames(); };
  buildActions();
  buildWindow();
}

Report_Init_Form::~Report_Init_Form() = default;

// One panel per process, created without a parent on first use; the QPointer becomes null if the
// dialog is deleted, so the next call makes a fresh one.
Report_Init_Form& Report_Init_Form::instance() {
  static QPointer<Report_Init_Form> panel;
  if (!panel) panel = new Report_Init_Form;
  return *panel;
}

// The column properties dialog is created on first use as a child of this panel and then reused.
Report_Init_oszlop_tul_Form& Report_Init_Form::columnProperties() {
  if (!m_properties) m_properties = new Report_Init_oszlop_tul_Form(this);
  return *m_properties;
}

// Creates the named actions that the buttons and the list's context menu share; all but the two
// check-all actions run their handler inside guarded.
void Report_Init_Form::buildActions() {
  Elonezet = makeNamedAction(this, QStringLiteral("Elonezet"), QStringLiteral("Képernyős előnézet"));
  Nyomtatas = makeNamedAction(this, QStringLiteral("Nyomtatas"), QStringLiteral("Közvetlen nyomtatás"));
  Export = makeNamedAction(this, QStringLiteral("Export"), QStringLiteral("Export (RTF,XLS,CSV)"));
  Export_clip = makeNamedAction(this, QStringLiteral("Export_clip"), QStringLiteral("Exportálás vágólapra"));
  MindetKijelol = makeNamedAction(this, QStringLiteral("MindetKijelol"), QStringLiteral("Mindet kijelöli"));
  MindetTorli = makeNamedAction(this, QStringLiteral("MindetTorli"), QStringLiteral("Minden kijelölést töröl"));
  Alapertelmezett =
      makeNamedAction(this, QStringLiteral("Alapertelmezett"), QStringLiteral("Alapértelmezett beállítás"));
  Oszlop_tulajdonsagok =
      makeNamedAction(this, QStringLiteral("Oszlop_tulajdonsagok"), QStringLiteral("Oszlop tulajdonságok"));
  Kilepes = makeNamedAction(this, QStringLiteral("Kilepes"), kExitCaption);
  const QList<std::pair<QAction*, void (Report_Init_Form::*)()>> handlers{
      {Elonezet, &Report_Init_Form::Elonezet_Execute},
      {Nyomtatas, &Report_Init_Form::Nyomtatas_Execute},
      {Export, &Report_Init_Form::Export_Execute},
      {Export_clip, &Report_Init_Form::Export_clip_Execute},
      {Alapertelmezett, &Report_Init_Form::Alapertelmezett_Execute},
      {Oszlop_tulajdonsagok, &Report_Init_Form::Oszlop_tulajdonsagok_Execute},
      {Kilepes, &Report_Init_Form::Kilepes_Execute}};
  // The init-capture copies the member-function pointer into the lambda, so it does not depend on
  // the loop's binding after the loop ends.
  for (const auto& [action, handler] : handlers)
    connect(action, &QAction::triggered, this, [this, handler = handler] { guarded([&] { (this->*handler)(); }); });
  connect(MindetKijelol, &QAction::triggered, this, [this] { setAllChecked(true); });
  connect(MindetTorli, &QAction::triggered, this, [this] { setAllChecked(false); });
}

QWidget* Report_Init_Form::buildColumnPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel_Oszlopok"));
  auto* heading = new QLabel(QStringLiteral("Nyomtatásra kerülő oszlopok:"), panel);
  heading->setObjectName(QStringLiteral("Label_Oszlopok"));
  // The list is a FieldCheckList so that dragging an item moves it together with its check mark.
  auto* list = new FieldCheckList(panel);
  list->setObjectName(QStringLiteral("CheckListBox_Fields"));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Moves made with the mouse go through moveItem, which keeps the moved item current.
  list->dropped = [this](int from, int to) { moveItem(from, to); };
  // The context menu is built from the list's actions in order, with separators between the check,
  // default and properties groups.
  list->setContextMenuPolicy(Qt::ActionsContextMenu);
  list->addActions({MindetKijelol, MindetTorli});
  auto* separator1 = new QAction(list);
  separator1->setSeparator(true);
  auto* separator2 = new QAction(list);
  separator2->setSeparator(true);
  list->addActions({separator1, Alapertelmezett, separator2, Oszlop_tulajdonsagok});
  CheckListBox_Fields = list;
  // Two rows under the list: the three captions do not fit beside one another.
  auto* tools = new QWidget(panel);
  tools->setObjectName(QStringLiteral("Panel_Oszlop_gombok"));
  auto* toolGrid = new QGridLayout(tools);
  toolGrid->setContentsMargins(0, 0, 0, 0);
  const QList<std::pair<QAction*, QString>> toolTexts{{MindetKijelol, QStringLiteral("&Mindet kijelöli")},
                                                      {MindetTorli, QStringLiteral("M&inden kijelölést töröl")},
                                                      {Alapertelmezett, QStringLiteral("&Alapértelmezett beállítás")}};
  // Buttons fill a two-column grid: index 0 goes to (0,0), 1 to (0,1) and 2 to (1,0).
  for (int index = 0; index < toolTexts.size(); ++index) {
    auto* button = new QToolButton(tools);
    button->setObjectName(QStringLiteral("ToolButton_") + toolTexts[index].first->objectName());
    button->setText(toolTexts[index].second);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, toolTexts[index].first, &QAction::trigger);
    toolGrid->addWidget(button, index / 2, index % 2, Qt::AlignLeft);
  }
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(heading);
  layout->addWidget(CheckListBox_Fields, 1);
  layout->addWidget(tools);
  return panel;
}

QWidget* Report_Init_Form::buildPrinterPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel_Nyomtato"));
  // The printer names are filled in by fillPrinters each time the panel is shown.
  ComboBoxPrinter = new QComboBox(panel);
  ComboBoxPrinter->setObjectName(QStringLiteral("ComboBoxPrinter"));
  ComboBox_Meret = new QComboBox(panel);
  ComboBox_Meret->setObjectName(QStringLiteral("ComboBox_Meret"));
  // The item order A3, A4, A5, A2 matches the Paper values 0 to 3, so applyPaper casts the index
  // straight to Paper; Custom is not offered.
  ComboBox_Meret->addItems({QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A2")});
  SpeedButton_allo = new QToolButton(panel);
  SpeedButton_allo->setObjectName(QStringLiteral("SpeedButton_allo"));
  SpeedButton_allo->setText(QStringLiteral("Álló"));
  SpeedButton_fekvo = new QToolButton(panel);
  SpeedButton_fekvo->setObjectName(QStringLiteral("SpeedButton_fekvo"));
  SpeedButton_fekvo->setText(QStringLiteral("Fekvő"));
  // The two buttons are mutually exclusive and write the orientation into the page setup as soon
  // as one is clicked.
  for (QToolButton* button : {SpeedButton_allo, SpeedButton_fekvo}) {
    button->setCheckable(true);
    button->setAutoExclusive(true);
    connect(button, &QToolButton::clicked, this, [this] { applyOrientation(); });
  }
  SpinEditPeldany = new QSpinBox(panel);
  SpinEditPeldany->setObjectName(QStringLiteral("SpinEditPeldany"));
  // The copy count is 1 to 999; ReportPrepare copies it into the page setup last.
  SpinEditPeldany->setRange(1, 999);
  Edit_FM = marginBox(QStringLiteral("Edit_FM"), panel);
  Edit_AM = marginBox(QStringLiteral("Edit_AM"), panel);
  Edit_BM = marginBox(QStringLiteral("Edit_BM"), panel);
  Edit_JM = marginBox(QStringLiteral("Edit_JM"), panel);
  // A margin is normalised and written into the page setup when editing of its box finishes.
  for (QLineEdit* box : {Edit_FM, Edit_AM, Edit_BM, Edit_JM})
    connect(box, &QLineEdit::editingFinished, this, [this] { applyMargins(); });
  CheckBox_EmptyCol = new QCheckBox(QStringLiteral("Üres oszlopok elrejtése és oszlopok  tömörítése."), panel);
  CheckBox_EmptyCol->setObjectName(QStringLiteral("CheckBox_EmptyCol"));
  // activated fires only on a user choice, so setCurrentIndex in showEntry and fillPrinters does
  // not call these handlers.
  connect(ComboBox_Meret, &QComboBox::activated, this, [this] { applyPaper(); });
  connect(ComboBoxPrinter, &QComboBox::activated, this, [this] { applyPrinter(); });

  auto* grid = new QGridLayout(panel);
  grid->addWidget(new QLabel(QStringLiteral("Nyomtató beállítása:"), panel), 0, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Nyomtató:"), panel), 1, 0);
  grid->addWidget(ComboBoxPrinter, 1, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Papír:"), panel), 2, 0);
  grid->addWidget(ComboBox_Meret, 2, 1);
  grid->addWidget(SpeedButton_allo, 2, 2);
  grid->addWidget(SpeedButton_fekvo, 2, 3);
  grid->addWidget(new QLabel(QStringLiteral("Példány:"), panel), 3, 0);
  grid->addWidget(SpinEditPeldany, 3, 1);
  const QList<std::pair<QString, QLineEdit*>> margins{{QStringLiteral("Felső margó:"), Edit_FM},
                                                      {QStringLiteral("Alsó margó:"), Edit_AM},
                                                      {QStringLiteral("Bal margó:"), Edit_BM},
                                                      {QStringLiteral("Jobb margó:"), Edit_JM}};
  // Places the margins in two rows: top and bottom on row 4, left and right on row 5, with labels
  // in columns 0 and 2 and boxes in columns 1 and 3.
  for (int row = 0; row < margins.size(); ++row) {
    grid->addWidget(new QLabel(margins[row].first, panel), 4 + row / 2, 2 * (row % 2));
    grid->addWidget(margins[row].second, 4 + row / 2, 2 * (row % 2) + 1);
  }
  grid->addWidget(CheckBox_EmptyCol, 6, 0, 1, 4);
  // The empty row below the controls takes the spare height so the controls stay at the top.
  grid->setRowStretch(7, 1);
  return panel;
}

void Report_Init_Form::buildWindow() {
  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("PanelGomb"));
  auto* row = new QHBoxLayout(buttons);
  // The buttons take the actions' captions, apart from Export, which gets its own text.
  QPushButton* preview = bigButton(QStringLiteral("Button_Elonezet"), Elonezet->text(), Elonezet, buttons);
  // Return previews: what the list was asked for.
  preview->setDefault(true);
  row->addWidget(preview);
  row->addWidget(bigButton(QStringLiteral("Button_Export_clip"), Export_clip->text(), Export_clip, buttons));
  row->addWidget(bigButton(QStringLiteral("Button_Nyomtatas"), Nyomtatas->text(), Nyomtatas, buttons));
  row->addWidget(bigButton(QStringLiteral("Button_Export"), QStringLiteral("Exportálás fájlba"), Export, buttons));
  // Kept as a member so its caption can follow the Kilepes action between the exit and cancel
  // captions.
  Button_Kilepes = bigButton(QStringLiteral("Button_Kilepes"), kExitCaption, Kilepes, buttons);
  row->addWidget(Button_Kilepes);
  connect(Kilepes, &QAction::changed, Button_Kilepes, [this] { Button_Kilepes->setText(Kilepes->text()); });

  auto* top = new QHBoxLayout;
  top->addWidget(buildColumnPanel(), 1);
  top->addWidget(buildPrinterPanel(), 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  outer->addWidget(buttons);
  // The panel is 720 by 440 pixels and cannot be resized.
  setFixedSize(720, 440);
}

// Only stores raw pointers; the report and bands stay owned by the caller and are used by every
// later output until the next handOver.
void Report_Init_Form::handOver(report::Report* report, report::Band* headerBand, report::Band* detailBand,
                                report::Band* summaryBand, int reportNumber, const QString& style) {
  Handled_Report = report;
  HeaderBand = headerBand;
  QRBand_Detail = detailBand;
  SummaryBand = summaryBand;
  ReportNumber = reportNumber;
  Style = style;
}

// FormShow runs inside guarded, so an error while loading settings does not escape the show event.
void Report_Init_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

// Runs on every show: the printers come first, the stored settings next, and
// Alapertelmezett_Execute last, which rebuilds the column list and the tag maps from the current
// bands. The copy count is reset to 1 each time.
void Report_Init_Form::FormShow() {
  DressWindow(this);
  fillPrinters();
  SpinEditPeldany->setValue(1);
  showEntry();
  Alapertelmezett_Execute();
}

// Picks the printer in this order: the one saved in machine settings if installed, else the system
// default, else the first installed one. With no printers, findText gives -1, the combo stays
// empty and applyPrinter writes an empty name, which the page setup reads as the default printer.
void Report_Init_Form::fillPrinters() {
  ComboBoxPrinter->clear();
  const QStringList printers = installedPrinters ? installedPrinters() : QStringList();
  ComboBoxPrinter->addItems(printers);
  QString current = MachineSettings().CurrentPrinter;
  if (current.isEmpty() || !printers.contains(current)) current = QPrinterInfo::defaultPrinterName();
  if (!printers.contains(current) && !printers.isEmpty()) current = printers.first();
  ComboBoxPrinter->setCurrentIndex(ComboBoxPrinter->findText(current));
  applyPrinter();
}

// Loads the paper, orientation (0: portrait), margins and empty-column flag of this report's
// settings entry into the controls; the page setup itself is written only when an output is
// prepared.
void Report_Init_Form::showEntry() {
  const ReportEntry& entry = ReportSettings(ReportNumber);
  ComboBox_Meret->setCurrentIndex(entry.paper);
  (entry.orientation == 0 ? SpeedButton_allo : SpeedButton_fekvo)->setChecked(true);
  Edit_JM->setText(format::plainNumber(entry.rightMargin));
  Edit_BM->setText(format::plainNumber(entry.leftMargin));
  Edit_FM->setText(format::plainNumber(entry.topMargin));
  Edit_AM->setText(format::plainNumber(entry.bottomMargin));
  CheckBox_EmptyCol->setChecked(entry.emptyColumns != 0);
}

// One entry per header band control, null for each control that is not a label, so a header
// position is the control's index in the band.
QList<report::Label*> Report_Init_Form::headerLabels() const {
  QList<report::Label*> labels;
  if (!HeaderBand) return labels;
  for (const auto& control : HeaderBand->controls())
    labels << (control->kind() == report::Control::Kind::Label ? static_cast<report::Label*>(control.get()) : nullptr);
  return labels;
}

// Callers pass only positions whose entry is a label, because the caption is read without a null
// check.
QListWidgetItem* Report_Init_Form::addItem(int headerPosition, bool checked, int minWidth, int maxWidth) {
  auto* item = new QListWidgetItem(headerLabels().at(headerPosition)->caption, CheckListBox_Fields);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  item->setData(kHeaderPositionRole, headerPosition);
  item->setData(kMinWidthRole, minWidth);
  item->setData(kMaxWidthRole, maxWidth);
  return item;
}

// Rebuilds the list. When settings were saved, items come first in slot order, skipping
// out-of-range positions, non-labels and duplicates. Then every label not yet listed is appended,
// checked. Example: saved slots 2, 0 for three labels give the order 2, 0, 1, with label 1
// checked.
void Report_Init_Form::Alapertelmezett_Execute() {
  CheckListBox_Fields->clear();
  const QList<report::Label*> labels = headerLabels();
  const ReportEntry& entry = ReportSettings(ReportNumber);
  QList<bool> listed(labels.size(), false);
  // An occupied first slot marks a saved arrangement; without one the saved slots only hold
  // widths.
  if (entry.columns[0].occupied()) {
    for (const ReportColumnSlot& slot : entry.columns) {
      const int position = slot.headerPosition;
      if (position < 0 || position >= labels.size() || !labels[position] || listed[position]) continue;
      addItem(position, slot.checked, slot.minWidth, slot.maxWidth);
      listed[position] = true;
    }
  }
  for (int position = 0; position < labels.size(); ++position) {
    if (!labels[position] || listed[position]) continue;
    // Before the first preparation the widths set for a place wait in its slot.
    const int place = CheckListBox_Fields->count();
    // The slot of the item's place, clamped to the last slot, so the index stays inside the slot
    // array.
    const ReportColumnSlot& slot = entry.columns[std::min(place, kReportSlots - 1)];
    // Before the first preparation, the widths set for a place are kept in its slot; after that,
    // an appended item starts with no width limits.
    const bool fresh = !entry.columns[0].occupied() && place < kReportSlots;
    addItem(position, true, fresh ? slot.minWidth : 0, fresh ? slot.maxWidth : 0);
  }
  // The tag maps follow the rebuilt list, so outputs see the bands as they are now.
  Refresh_CrossTables(QRBand_Detail);
}

// Rebuilds the tag maps from the detail band's controls. For each tag, the header entry is the
// last label with that tag in the header band and the summary entry is the last control of any
// kind with it in the summary band; either may be null.
void Report_Init_Form::Refresh_CrossTables(report::Band* band) {
  m_headers.clear();
  m_details.clear();
  m_summaries.clear();
  if (!band) return;
  const auto lastWithTag = [](report::Band* in, int tag, bool labelsOnly) -> report::Control* {
    report::Control* found = nullptr;
    if (!in) return found;
    for (const auto& control : in->controls())
      if (control->tag == tag && (!labelsOnly || control->kind() == report::Control::Kind::Label))
        found = control.get();
    return found;
  };
  for (const auto& control : band->controls()) {
    const int tag = control->tag;
    m_headers.insert(tag, static_cast<report::Label*>(lastWithTag(HeaderBand, tag, true)));
    m_details.insert(tag, control.get());
    m_summaries.insert(tag, lastWithTag(SummaryBand, tag, false));
  }
}

// takeItem keeps the item object, so its check state and data roles move with it. Example: moving
// row 1 to 3 in five rows leaves it at index 3, and the old rows 2 and 3 shift up one.
void Report_Init_Form::moveItem(int from, int to) {
  QListWidgetItem* item = CheckListBox_Fields->takeItem(from);
  CheckListBox_Fields->insertItem(to, item);
  CheckListBox_Fields->setCurrentItem(item);
}

void Report_Init_Form::setAllChecked(bool checked) {
  for (int row = 0; row < CheckListBox_Fields->count(); ++row)
    CheckListBox_Fields->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Strips all whitespace, turns a decimal comma into a point and parses the result; text that does
// not parse gives Decimal(). The box then shows the parsed value as format::plainNumber writes it.
// Example: " 12,5 " is parsed as "12.5".
Decimal Report_Init_Form::marginOf(QLineEdit* box) {
  QString text = box->text();
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  const Decimal value = Decimal::fromPlainText(text).value_or(Decimal());
  box->setText(format::plainNumber(value));
  return value;
}

// Does nothing without a report. For a spreadsheet the page becomes a custom paper 5000 mm wide,
// so every column fits and none is left out by placeColumns.
void Report_Init_Form::applyPaper(bool spreadsheet) {
  if (!Handled_Report) return;
  report::PageSetup& page = Handled_Report->page;
  if (spreadsheet) {
    // One page as wide as any list gets, so no column is left out of the spreadsheet.
    page.paper = report::Paper::Custom;
    page.customWidthMm = 5000;
    return;
  }
  // An index of -1 (nothing chosen) is clamped to 0, which is A3.
  page.paper = static_cast<report::Paper>(std::max(0, ComboBox_Meret->currentIndex()));
}

void Report_Init_Form::applyOrientation() {
  if (!Handled_Report) return;
  Handled_Report->page.orientation =
      SpeedButton_allo->isChecked() ? report::Orientation::Portrait : report::Orientation::Landscape;
}

// The boxes are normalised even when there is no report to write to.
void Report_Init_Form::applyMargins() {
  const Decimal top = marginOf(Edit_FM), bottom = marginOf(Edit_AM);
  const Decimal left = marginOf(Edit_BM), right = marginOf(Edit_JM);
  if (!Handled_Report) return;
  report::PageSetup& page = Handled_Report->page;
  page.topMm = top.toDouble();
  page.bottomMm = bottom.toDouble();
  page.leftMm = left.toDouble();
  page.rightMm = right.toDouble();
}

void Report_Init_Form::applyPrinter() {
  if (Handled_Report) Handled_Report->page.printerName = ComboBoxPrinter->currentText();
}

// Writes the panel's current state into this report's in-memory settings entry. All slots are
// cleared first, then the first kReportSlots items are saved in list order; items beyond that are
// not saved. StoreReportSettings saves the entry later.
void Report_Init_Form::rememberSettings() {
  ReportEntry& entry = ReportSettings(ReportNumber);
  entry.paper = std::max(0, ComboBox_Meret->currentIndex());
  entry.orientation = SpeedButton_allo->isChecked() ? 0 : 1;
  entry.rightMargin = marginOf(Edit_JM);
  entry.leftMargin = marginOf(Edit_BM);
  entry.topMargin = marginOf(Edit_FM);
  entry.bottomMargin = marginOf(Edit_AM);
  entry.emptyColumns = CheckBox_EmptyCol->isChecked() ? 1 : 0;
  entry.columns.fill(ReportColumnSlot{});
  for (int place = 0; place < std::min(CheckListBox_Fields->count(), kReportSlots); ++place) {
    const QListWidgetItem* item = CheckListBox_Fields->item(place);
    entry.columns[place] = {item->data(kHeaderPositionRole).toInt(), item->checkState() == Qt::Checked,
                            item->data(kMinWidthRole).toInt(), item->data(kMaxWidthRole).toInt()};
  }
}

// Builds one Column per saved slot from the entry rememberSettings just wrote, so it must run
// after rememberSettings. A label's design width is cached per report number and header position
// the first time it is seen, because placeColumns overwrites label widths. Example: with hiding
// off and no minimum, a 120-pixel design column starts at 120 on every run; with hiding on it
// starts at its minimum, possibly 0.
std::vector<Report_Init_Form::Column> Report_Init_Form::startColumns() {
  const ReportEntry& entry = ReportSettings(ReportNumber);
  const QList<report::Label*> labels = headerLabels();
  std::vector<Column> columns;
  for (int place = 0; place < std::min(CheckListBox_Fields->count(), kReportSlots); ++place) {
    const ReportColumnSlot& slot = entry.columns[place];
    Column column;
    column.label = labels.at(slot.headerPosition);
    const auto key = qMakePair(ReportNumber, slot.headerPosition);
    if (!m_designWidths.contains(key)) m_designWidths.insert(key, column.label->width);
    column.data = dataTextOf(m_details.value(column.label->tag));
    column.summary = m_summaries.value(column.label->tag);
    column.checked = slot.checked;
    column.maxWidth = slot.maxWidth;
    if (entry.emptyColumns != 0 || slot.minWidth != 0)
      column.width = slot.minWidth;
    else
      column.width = m_designWidths.value(key);
    columns.push_back(column);
  }
  return columns;
}

// Shows an error and gives false when the report has no dataset; a closed dataset is opened, an
// open one is used as it is.
bool Report_Init_Form::openDataset() {
  Dataset* data = Handled_Report->dataset;
  if (!data) {
    Dialogs::instance().error(Dialogs::questionCaption(),
                              QStringLiteral("Hiba a report adatbázisának megnyitásakor (Report_Init 528 sor)"));
    return false;
  }
  if (!data->isOpen()) data->open();
  return true;
}

// Hides the progress display, restores the cursor and puts back the exit caption; ReportPrepare
// may call it more than once.
void Report_Init_Form::endBusy() {
  UiHooks& ui = UiHooks::instance();
  ui.busyHide();
  ui.setCursor(CursorShape::Default);
  Kilepes->setText(kExitCaption);
}

// Looks up each column's field and type and gives each measured column its own WidthMeter. For
// every row it updates progress, stops when cancelled, lets the UI run, then grows each column to
// its widest printed text, capped by maxWidth. Numbers are also summed and their uncapped width
// kept. Example: maxWidth 60 and a text needing 75 leave width 60 but widestNumber 75.
bool Report_Init_Form::measureRows(std::vector<Column>& columns) {
  Dataset& data = *Handled_Report->dataset;
  std::vector<std::unique_ptr<WidthMeter>> meters;
  for (Column& column : columns) {
    column.field = column.data ? data.fieldIndex(column.data->field) : -1;
    if (column.field >= 0) column.type = data.fieldDefs().at(column.field).type;
    meters.push_back(column.field >= 0 ? std::make_unique<WidthMeter>(column.data->font) : nullptr);
  }
  UiHooks& ui = UiHooks::instance();
  for (int row = 0; row < data.recordCount(); ++row) {
    ui.busySetPosition(row + 1);
    // Cancellation is checked before processEvents, so a cancel made during one row is seen at the
    // next row.
    if (m_cancel) return false;
    ui.processEvents();
    for (std::size_t place = 0; place < columns.size(); ++place) {
      Column& column = columns[place];
      if (column.field < 0) continue;
      try {
        const bool number = isNumberField(column.type);
        const QVariant value = data.value(row, column.field);
        // A value that does not convert to Decimal adds Decimal() to the total.
        if (number && !value.isNull()) column.total += decimalOf(value).value_or(Decimal());
        const FieldDef& def = data.fieldDefs().at(column.field);
        const double needed = meters[place]->needed(printedText(value, def, column.data->mask), number);
        column.width = std::max(column.width, needed);
        // The cap is applied after each row, so width never passes maxWidth here; measureTotals
        // may raise it again for numbers.
        if (column.maxWidth != 0 && column.maxWidth < column.width) column.width = column.maxWidth;
        if (number) column.widestNumber = std::max(column.widestNumber, needed);
      } catch (const std::exception&) {
        // A value that cannot be read or measured keeps the width reached so far.
      }
    }
  }
  // Gives false when the cancel came during the last row's event processing.
  return !m_cancel;
}

// Undoes the maximum width for numbers and widens columns that have a summary to fit the printed
// total: measured as a Decimal by the data text's font and mask, and, for a Sum control, also in
// the Sum's own font and mask, keeping the wider.
void Report_Init_Form::measureTotals(std::vector<Column>& columns) {
  const Dataset& data = *Handled_Report->dataset;
  for (Column& column : columns) {
    // A number cut to a maximum width would read as another number.
    column.width = std::max(column.width, column.widestNumber);
    if (!column.summary || column.field < 0 || !isNumberField(column.type)) continue;
    // A copy with the type set to Decimal, because the total is a Decimal whatever the field's own
    // number type.
    FieldDef def = data.fieldDefs().at(column.field);
    def.type = FieldType::Decimal;
    const QVariant total = QVariant::fromValue(column.total);
    double needed = neededWidth(column.data->font, printedText(total, def, column.data->mask), true);
    // A sum prints in its own font and by its own mask, as the engine writes it.
    if (column.summary->kind() == report::Control::Kind::Sum) {
      const auto* sum = static_cast<const report::Sum*>(column.summary);
      needed = std::max(needed, neededWidth(sum->font, format::number(column.total, sum->mask), true));
    }
    column.width = std::max(column.width, needed);
  }
}

// First disables the header, detail and summary controls of every header label, so columns not
// placed below stay hidden. Then each column gets x and its width; it is enabled only if checked,
// non-zero and ending with the gap inside the band. Example: band 700, widths 300, 300, 120: x 0,
// then 310, then 620+120+10 = 750 leaves the third out.
void Report_Init_Form::placeColumns(const std::vector<Column>& columns) {
  // A column beyond the last slot is never printed.
  for (report::Label* label : headerLabels()) {
    if (!label) continue;
    for (report::Control* control :
         {static_cast<report::Control*>(label), m_details.value(label->tag), m_summaries.value(label->tag)})
      if (control) control->enabled = false;
  }
  const double bandWidth = Handled_Report->bandWidth();
  double x = 0;
  for (const Column& column : columns) {
    const double width = column.width;
    const bool leftOut = x + width + kColumnGap > bandWidth || width == 0;
    const bool enabled = column.checked && !leftOut;
    // Unchecked and left-out columns still receive left and width, but x moves on only for printed
    // columns, so a later narrower column can still fit.
    const QList<report::Control*> controls{column.label, m_details.value(column.label->tag), column.summary};
    for (report::Control* control : controls) {
      if (!control) continue;
      control->enabled = enabled;
      control->left = x;
      control->width = width;
    }
    if (enabled) x += width + kColumnGap;
  }
}

// Writes the panel into the page setup and settings, measures and places the columns, and sets the
// copy count. The scope guard clears m_preparing and the busy display on every return. Gives false
// for a missing or empty dataset (with a message) or when cancelled.
bool Report_Init_Form::ReportPrepare(bool spreadsheet) {
  applyOrientation();
  applyPaper(spreadsheet);
  applyMargins();
  applyPrinter();
  rememberSettings();
  std::vector<Column> columns = startColumns();
  m_cancel = false;
  UiHooks& ui = UiHooks::instance();
  // The progress runs to 100 until the dataset is open; then it is reset to the row count.
  ui.busyShow(100);
  ui.busySetText(QStringLiteral("Kis türelmet...\nOptimális oszlopszélesség felderítése folyamatban."));
  ui.setCursor(CursorShape::Busy);
  // While true, Kilepes_Execute asks for a cancel instead of closing the dialog.
  m_preparing = true;
  const auto finished = qScopeGuard([this] {
    m_preparing = false;
    endBusy();
  });
  ui.processEvents();
  const bool opened = openDataset();
  Kilepes->setText(kCancelCaption);
  Dataset* data = Handled_Report->dataset;
  // The opened test comes first, so a missing dataset is never dereferenced.
  if (!opened || data->isEmpty()) {
    endBusy();
    Dialogs::instance().info(QStringLiteral("Üres lista"),
                             QStringLiteral("A megadott feltételeknek egyetlen tétel sem felel meg."));
    return false;
  }
  ui.busyShow(data->recordCount());
  if (!measureRows(columns)) return false;
  measureTotals(columns);
  endBusy();
  placeColumns(columns);
  Handled_Report->page.copies = SpinEditPeldany->value();
  return true;
}

// Lays out only this report, with no cancel callback. The held document is replaced, and the
// settings saved, only when preparation and layout both succeed; otherwise the earlier document
// stays.
bool Report_Init_Form::produce(bool spreadsheet) {
  if (!ReportPrepare(spreadsheet)) return false;
  report::Document document;
  if (!report::layout({Handled_Report}, document)) return false;
  m_document = std::move(document);
  StoreReportSettings(ReportNumber);
  return true;
}

// The lock lives only inside the block, so the settings controls are enabled again before the
// dialog closes. The preview opens over the opener while it exists, else over the panel's parent.
void Report_Init_Form::Elonezet_Execute() {
  {
    const SettingsLock lock(*this);
    if (!produce(false)) return;
  }
  done(QDialog::Accepted);
  report::showPreview(m_document, Opener ? Opener.data() : parentWidget());
}

// Refuses at once, with a warning, when no printer is installed. Otherwise it prepares and lays
// out under the lock, sets up a high-resolution printer from the document, lets beforePrinting
// change it, and prints. A print error is shown and the dialog stays open.
void Report_Init_Form::Nyomtatas_Execute() {
  if (!installedPrinters || installedPrinters().isEmpty()) {
    Dialogs::instance().warning(QStringLiteral("Közvetlen nyomtatás"),
                                QStringLiteral("Ezen a gépen nincs telepített nyomtató, ezért a lista nem "
                                               "nyomtatható közvetlenül; a képernyős előnézet és az exportálás "
                                               "fájlba ettől még használható."));
    return;
  }
  const SettingsLock lock(*this);
  if (!produce(false)) return;
  QPrinter printer(QPrinter::HighResolution);
  report::setupPrinter(printer, m_document);
  if (beforePrinting) beforePrinting(printer);
  QString error;
  UiHooks::instance().setCursor(CursorShape::Busy);
  const bool printed = report::print(m_document, printer, &error);
  UiHooks::instance().setCursor(CursorShape::Default);
  if (!printed) {
    Dialogs::instance().error(QStringLiteral("Közvetlen nyomtatás"), error);
    return;
  }
  done(QDialog::Accepted);
}

// A name without a suffix gets ".CSV", and the suffix is upper-cased so ".pdf" and ".PDF" choose
// the same writer.
void Report_Init_Form::Export_Execute() {
  QString fileName = Dialogs::instance().saveFileName(
      QStringLiteral("Kérem adja meg az exportálni kívánt adat fájlnevét"), QString(),
      QStringLiteral("CSV Szöveg (*.CSV);;Microsoft Excel (*.XLSX);;RichText (*.RTF);;Adobe Acrobat (*.PDF)"));
  if (fileName.isEmpty()) return;
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".CSV");
  const SettingsLock lock(*this);
  writeFile(fileName, QLatin1Char('.') + QFileInfo(fileName).suffix().toUpper());
}

// Chooses the output by extension. The spreadsheet and the RTF and PDF files are laid out through
// produce; CSV and TXT are written straight from the dataset after saving the settings. Any other
// extension only gets a warning.
void Report_Init_Form::writeFile(const QString& fileName, const QString& extension) {
  QString error;
  bool written = true;
  // Only the column header stays on among the title, page header, page footer, summary and column
  // header bands; the scope guard restores each band's own enabled flag on every return.
  if (extension == QLatin1String(".XLSX")) {
    // The spreadsheet gets the column titles and the rows, none of the page's frame.
    QList<std::pair<report::Band*, bool>> before;
    for (const auto& band : Handled_Report->bands()) {
      const report::BandType type = band->type();
      if (type == report::BandType::Title || type == report::BandType::PageHeader ||
          type == report::BandType::PageFooter || type == report::BandType::Summary ||
          type == report::BandType::ColumnHeader) {
        before.append({band.get(), band->enabled});
        band->enabled = type == report::BandType::ColumnHeader;
      }
    }
    const auto restore = qScopeGuard([&] {
      for (const auto& [band, enabled] : before) band->enabled = enabled;
    });
    if (!produce(true)) return;
    written = report::writeXlsx(m_document, fileName, &error);
  } else if (extension == QLatin1String(".RTF") || extension == QLatin1String(".PDF")) {
    if (!produce(false)) return;
    written = extension == QLatin1String(".RTF") ? report::writeRtf(m_document, fileName, &error)
                                                 : report::writePdf(m_document, fileName, &error);
  } else if (extension == QLatin1String(".TXT") || extension == QLatin1String(".CSV")) {
    StoreReportSettings(ReportNumber);
    // The CSV path reports its own errors, so written stays true here.
    csvExport(fileName);
  } else {
    Dialogs::instance().warning(QStringLiteral("Exportálás fájlba"),
                                QStringLiteral("A lista csak .CSV, .TXT, .XLSX, .RTF vagy .PDF kiterjesztésű "
                                               "fájlba exportálható, ezért a(z) ") +
                                    extension + QStringLiteral(" fájl nem készült el."));
  }
  if (!written) Dialogs::instance().error(QStringLiteral("Exportálás fájlba"), error);
}

// Writes through QSaveFile, so nothing reaches the file name until commit; a failed open or commit
// shows the error and gives false. Only checked items are written, in list order, as one line per
// row, encoded by encode1250 and ended with CRLF. A field that is not found gives empty text.
bool Report_Init_Form::csvExport(const QString& fileName) {
  Dataset& data = *Handled_Report->dataset;
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    Dialogs::instance().error(
        QStringLiteral("Exportálás fájlba"),
        QStringLiteral("A(z) ") + fileName + QStringLiteral(" fájl nem írható: ") + file.errorString());
    return false;
  }
  if (!data.isOpen()) data.open();
  UiHooks& ui = UiHooks::instance();
  // On every return after this point the dataset is closed and the progress display hidden,
  // whether or not the export succeeds.
  const auto closeAll = qScopeGuard([&] {
    data.close();
    ui.busyHide();
  });
  ui.busyShow(data.recordCount());
  ui.busySetText(QStringLiteral("CSV formátumú szövegfájl export létrehozása."));
  QList<int> fields;
  for (int place = 0; place < CheckListBox_Fields->count(); ++place) {
    const QListWidgetItem* item = CheckListBox_Fields->item(place);
    if (item->checkState() != Qt::Checked) continue;
    const report::Label* label = headerLabels().at(item->data(kHeaderPositionRole).toInt());
    if (const report::DataText* text = dataTextOf(m_details.value(label->tag))) fields << data.fieldIndex(text->field);
  }
  for (int row = 0; row < data.recordCount(); ++row) {
    QStringList values;
    for (int field : fields)
      values << (field < 0 ? QString() : textexport::plainText(data.value(row, field), data.fieldDefs()[field].type));
    file.write(encode1250(textexport::csvLine(values)) + "\r\n");
    ui.busySetPosition(row + 1);
  }
  if (!file.commit()) {
    Dialogs::instance().error(
        QStringLiteral("Exportálás fájlba"),
        QStringLiteral("A(z) ") + fileName + QStringLiteral(" fájl nem írható: ") + file.errorString());
    return false;
  }
  return true;
}

// Copies the checked columns as tab-separated text with CRLF line ends. The first line holds the
// field names, not the captions; each value goes through clipboardValue for its type. Unlike
// csvExport, the dataset is left open.
void Report_Init_Form::Export_clip_Execute() {
  Dataset& data = *Handled_Report->dataset;
  UiHooks& ui = UiHooks::instance();
  ui.setCursor(CursorShape::Busy);
  const auto restore = qScopeGuard([&] { ui.setCursor(CursorShape::Default); });
  if (!data.isOpen()) data.open();
  ui.busyShow(data.recordCount());
  QSet<int> checked;
  for (int place = 0; place < CheckListBox_Fields->count(); ++place)
    if (CheckListBox_Fields->item(place)->checkState() == Qt::Checked)
      checked.insert(CheckListBox_Fields->item(place)->data(kHeaderPositionRole).toInt());
  // Band order, not the list's: the field names head the columns as designed.
  QList<int> fields;
  QStringList names;
  const QList<report::Label*> labels = headerLabels();
  for (int position = 0; position < labels.size(); ++position) {
    if (!labels[position] || !checked.contains(position)) continue;
    const report::DataText* text = dataTextOf(m_details.value(labels[position]->tag));
    if (!text) continue;
    fields << data.fieldIndex(text->field);
    names << text->field;
  }
  QString clip = names.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
  for (int row = 0; row < data.recordCount(); ++row) {
    QStringList values;
    for (int field : fields) {
      const FieldType type = field < 0 ? FieldType::String : data.fieldDefs()[field].type;
      const QString text = field < 0 ? QString() : textexport::plainText(data.value(row, field), type);
      values << textexport::clipboardValue(text, type);
    }
    clip += values.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    ui.busySetPosition(row + 1);
    ui.processEvents();
  }
  ui.busySetPosition(0);
  ui.busyHide();
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(clip);
}

// Selects the first row when nothing is current. A cancelled edit changes nothing. The new widths
// are stored on the item and copied into the slot of the item's current place when that place is
// within the slots.
void Report_Init_Form::Oszlop_tulajdonsagok_Execute() {
  if (!CheckListBox_Fields->currentItem() && CheckListBox_Fields->count() > 0) {
    CheckListBox_Fields->setCurrentRow(0);
    CheckListBox_Fields->setFocus();
  }
  QListWidgetItem* item = CheckListBox_Fields->currentItem();
  if (!item) return;
  int minWidth = item->data(kMinWidthRole).toInt();
  int maxWidth = item->data(kMaxWidthRole).toInt();
  if (!columnProperties().edit(ReportNumber, item->data(kHeaderPositionRole).toInt(), minWidth, maxWidth)) return;
  item->setData(kMinWidthRole, minWidth);
  item->setData(kMaxWidthRole, maxWidth);
  // The widths travel with the item; its place's slot holds them until the next preparation.
  const int place = CheckListBox_Fields->row(item);
  if (place < kReportSlots) {
    ReportColumnSlot& slot = ReportSettings(ReportNumber).columns[place];
    slot.minWidth = minWidth;
    slot.maxWidth = maxWidth;
  }
}

// During a preparation the first press only asks for a cancel, which measureRows sees at its next
// row; further presses before it ends do nothing. Otherwise the dialog is rejected.
void Report_Init_Form::Kilepes_Execute() {
  if (m_preparing && !m_cancel) {
    m_cancel = true;
    return;
  }
  if (!m_preparing) QDialog::reject();
}

// Escape and closing the window come through here, so they also cancel a running preparation
// instead of closing the panel.
void Report_Init_Form::reject() { Kilepes_Execute(); }

// Hands the report and bands to the single panel, records the opener as the parent for the
// preview, and shows the panel modally.
void OpenPrintPanel(QWidget* opener, report::Report& report, report::Band* headerBand, report::Band* detailBand,
                    report::Band* summaryBand, int reportNumber, const QString& style) {
  Report_Init_Form& panel = Report_Init_Form::instance();
  panel.handOver(&report, headerBand, detailBand, summaryBand, reportNumber, style);
  panel.Opener = opener;
  showModal(panel);
}

}  // namespace zelvik
