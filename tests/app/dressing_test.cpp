/*
 * Tests DressWindow, which gives a designed window the colours, fonts, caption, required-field
 * marks and size of the active colour scheme. A UserSettings object supplies the color_main value
 * the scheme is chosen from. sampleWindow builds a window with one component of each kind the
 * dressing tells apart; each test dresses it and reads palettes, fonts, flags and geometry back.
 * The fixture resets the global schemes and command-line switches around every test and scripts
 * the dialogs, so an error box is recorded instead of shown. ProbeWidget hooks into dressing
 * through SelfDressing to see the cursor and colours at that moment.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/command_line.h"
#include "app/dialogs.h"
#include "app/dressing.h"
#include "data/tdm.h"

using namespace zelvik;

namespace {

// A non-default colour given to designed components, so a test can tell whether dressing overwrote
// it or kept it.
const QColor kLightYellow(0xFF, 0xFF, 0xE1);

// Upper-case #RRGGBB form, so colours compare as plain strings against the expected tables.
std::string hex(const QColor& color) { return color.name(QColor::HexRgb).toUpper().toStdString(); }

// A data module whose loaded user settings row holds only "color_main".
class UserSettings {
 public:
  // Builds the setup dataset in memory with the one integer field, then appends and posts a single
  // row holding the wanted value.
  explicit UserSettings(int colorMain) {
    Dataset* setup = m_tdm.setupSQL();
    setup->setSession(nullptr);
    setup->fieldSetup(QStringLiteral("color_main")).type = FieldType::Integer;
    setup->open();
    setup->append();
    setup->field(QStringLiteral("color_main")).setValue(colorMain);
    setup->post();
  }

 private:
  // The data module lives only as long as this object, so the setting applies only to windows
  // dressed inside that scope.
  TDM m_tdm;
};

// Creates a named child and, when the parent has a layout, places it in that layout. The parent
// must not be null, because its layout is read.
template <class T>
T* add(QWidget* parent, const char* name) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  if (parent->layout()) parent->layout()->addWidget(widget);
  return widget;
}

// Records what the window looked like to dressing: the cursor in force, and can fail.
class ProbeWidget : public QWidget, public SelfDressing {
 public:
  using QWidget::QWidget;
  // Records the override cursor and the window slot colour first, then throws if asked to, so a
  // failing run still leaves both values for the test to check.
  void dress(const ColorSet& colors) override {
    // With no override cursor in force, the arrow shape is recorded.
    cursorDuringDressing = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    seenWindowColor = colors[SlotWindow];
    if (fail) throw std::runtime_error("chart has no series");
  }
  bool fail = false;
  Qt::CursorShape cursorDuringDressing = Qt::ArrowCursor;
  QColor seenWindowColor;
};

// A master-data window as a window designer lays it out, with one component of every kind.
std::unique_ptr<QWidget> sampleWindow(const QString& name = QStringLiteral("Projekt_statuszForm")) {
  auto window = std::make_unique<QWidget>();
  QWidget* w = window.get();
  w->setObjectName(name);
  w->setWindowTitle(QStringLiteral("Tervezett cím"));
  // Every container gets a layout before its children are added, so add() places the children in
  // it.
  new QVBoxLayout(w);

  auto* header = add<QLabel>(w, "PanelFej");
  header->setText(QStringLiteral("Projekt státuszok"));
  // The header is hidden as designed; dressing is expected to show it and take its text as the
  // window title.
  header->hide();

  auto* filter = add<QFrame>(w, "Panel_Szures");
  new QHBoxLayout(filter);
  auto* yellow = add<QLineEdit>(filter, "Edit_partner_kod");
  auto* plain = add<QLineEdit>(filter, "Edit_kod");
  // Both edits get the same non-default base colour and font; only one of them is tagged -1 below,
  // so the other shows what dressing does to the same design.
  for (QLineEdit* edit : {yellow, plain}) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, kLightYellow);
    edit->setPalette(palette);
    edit->setFont(QFont(QStringLiteral("Courier New"), 12));
  }
  setTag(yellow, -1);
  auto* filterBar = add<QFrame>(filter, "Panel_SzuresSav");
  new QHBoxLayout(filterBar);
  add<QLabel>(filterBar, "Label_szures")->setText(QStringLiteral("Szűrés"));

  auto* grid = add<QTableView>(w, "DBGridMAIN");
  grid->setModel(new QStandardItemModel(3, 2, grid));
  // The header view gets its own name so that the palette and font tables can reach it through
  // findChild like any other component.
  grid->horizontalHeader()->setObjectName(QStringLiteral("DBGridMAIN_title"));

  auto* navPanel = add<QFrame>(w, "DBNavPanel");
  new QHBoxLayout(navPanel);
  add<QToolBar>(navPanel, "ActionToolBar1")->addAction(QStringLiteral("Kilépés"));

  auto* editPanel = add<QFrame>(w, "Panel_Also");
  new QHBoxLayout(editPanel);
  setRequiredField(add<QLineEdit>(editPanel, "DBEdit_nev"), true);
  add<QLineEdit>(editPanel, "DBEdit_megjegyzes");
  setRequiredField(add<QComboBox>(editPanel, "DBLookupComboBox_statusz"), true);
  setRequiredField(add<QDateEdit>(editPanel, "DBDateEdit_datum"), true);

  auto* buttons = add<QFrame>(w, "PanelGomb");
  new QHBoxLayout(buttons);
  add<QPushButton>(buttons, "BitBtnPost")->setText(QStringLiteral("Rögzítés"));
  auto* keep = add<QFrame>(w, "Panel_sajat");
  // Tagged -1 with its own window colour, so the test can check that a negative tag also protects
  // a panel's background.
  setTag(keep, -1);
  QPalette own = keep->palette();
  own.setColor(QPalette::Window, kLightYellow);
  keep->setPalette(own);

  new QHBoxLayout(add<QWidget>(w, "Panel_hatter1"));
  new QVBoxLayout(add<QWidget>(w, "FlowPanel1"));
  new QGridLayout(add<QWidget>(w, "GridPanel1"));
  // An unnamed container helps with arrangement and must stay transparent (checked in
  // ContainersThatAreNotPanelsStayTransparent).
  new QHBoxLayout(add<QWidget>(w, ""));  // an arrangement helper

  auto* radios = add<QGroupBox>(w, "RadioGroup1");
  new QVBoxLayout(radios);
  add<QRadioButton>(radios, "RadioButton1");
  add<QRadioButton>(radios, "RadioButton2");
  auto* checks = add<QGroupBox>(w, "GroupBox_egyeb");
  new QVBoxLayout(checks);
  add<QCheckBox>(checks, "CheckBox1");

  auto* pages = add<QTabWidget>(w, "PageControl1");
  // The page has no parent at first; addTab reparents it into the tab widget, so findChild still
  // reaches it and its label.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheet1"));
  new QVBoxLayout(page);
  add<QLabel>(page, "Label_lap");
  pages->addTab(page, QStringLiteral("Alapadatok"));

  add<QTableWidget>(w, "StringGrid1");
  add<QTreeWidget>(w, "TreeView1");
  add<QListWidget>(w, "CheckListBox1");
  add<QListView>(w, "DBCtrlGrid_megjegyzes_szovegreszek");
  add<QStatusBar>(w, "StatusBar1");
  return window;
}

// Throws when the component is missing, so a mistyped name fails the test with its name instead of
// dereferencing null.
QWidget* child(const std::unique_ptr<QWidget>& window, const char* name) {
  auto* widget = window->findChild<QWidget*>(QString::fromLatin1(name));
  if (!widget) throw std::logic_error(std::string("no component ") + name);
  return widget;
}

// Colour schemes and switches are global state that some tests change, so both are reset before
// and after every test. The member dialogs double takes any error box dressing raises.
class DressingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitColorSchemes();
    InitCommandLineSwitches({QStringLiteral("zelvik-cashflow")});
  }
  void TearDown() override {
    InitColorSchemes();
    InitCommandLineSwitches({QStringLiteral("zelvik-cashflow")});
  }
  ScriptedDialogs m_dialogs;
};

// ---- colour schemes by the user setting ------------------------------------------------

struct SchemeCase {
  // The user setting that selects the scheme.
  int colorMain;
  // Expected colour of each slot, as upper-case hex strings in slot order.
  std::array<const char*, ColorSlotCount> colors;
};

// Expected slots of the fallback scheme, shared by color_main 1 and by every value outside 1..5.
const std::array<const char*, ColorSlotCount> kSzurke{"#D4D4D4", "#646464", "#FFFFFF", "#B8B8B8",
                                                      "#989898", "#989898", "#FF0000", "#B8B8B8"};

// Names a parameter by its setting in test output instead of dumping the colour table.
void PrintTo(const SchemeCase& c, std::ostream* os) { *os << "color_main " << c.colorMain; }

class SchemeTest : public DressingTest, public ::testing::WithParamInterface<SchemeCase> {};

// Which palette role of which component carries which slot.
struct Painted {
  const char* component;
  QPalette::ColorRole role;
  // Index into the case's colour table, not a palette role.
  int slot;
};
// The list view appears twice because dressing sets two roles on it, base and highlight, from
// different slots.
const Painted kPainted[] = {
    {"PanelFej", QPalette::Window, 0},
    {"PanelGomb", QPalette::Window, 0},
    {"DBNavPanel", QPalette::Window, 4},
    {"Panel_SzuresSav", QPalette::Window, 5},
    {"Panel_Szures", QPalette::Window, 7},
    {"Panel_Also", QPalette::Window, 3},
    {"Panel_hatter1", QPalette::Window, 0},
    {"FlowPanel1", QPalette::Window, 3},
    {"GridPanel1", QPalette::Window, 3},
    {"RadioGroup1", QPalette::Window, 3},
    {"StatusBar1", QPalette::Window, 3},
    {"ActionToolBar1", QPalette::Window, 4},
    {"DBGridMAIN", QPalette::Base, 2},
    {"DBGridMAIN_title", QPalette::Button, 3},
    {"StringGrid1", QPalette::Base, 2},
    {"TreeView1", QPalette::Base, 2},
    {"CheckListBox1", QPalette::Base, 2},
    {"DBCtrlGrid_megjegyzes_szovegreszek", QPalette::Base, 3},
    {"DBCtrlGrid_megjegyzes_szovegreszek", QPalette::Highlight, 0},
};

// Checks the active slot table first, then the window itself, then every component in kPainted
// against its slot.
TEST_P(SchemeTest, ComponentsTakeTheirSlotsOfTheUsersScheme) {
  const SchemeCase& scheme = GetParam();
  UserSettings settings(scheme.colorMain);
  auto window = sampleWindow();
  DressWindow(window.get());

  // ActiveColors reflects the scheme that dressing selected from the setting.
  for (int slot = 0; slot < ColorSlotCount; ++slot)
    EXPECT_EQ(hex(ActiveColors()[slot]), scheme.colors[slot]) << "slot " << slot;
  EXPECT_EQ(hex(window->palette().color(QPalette::Window)), scheme.colors[0]);
  for (const Painted& painted : kPainted) {
    QWidget* widget = child(window, painted.component);
    EXPECT_EQ(hex(widget->palette().color(painted.role)), scheme.colors[painted.slot]) << painted.component;
    // A window-role colour shows only with autoFillBackground set, so that flag is checked with
    // it.
    if (painted.role == QPalette::Window) {
      EXPECT_TRUE(widget->autoFillBackground()) << painted.component;
    }
  }
  // A clean dressing raises no dialog at all.
  EXPECT_TRUE(m_dialogs.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, SchemeTest,
    ::testing::Values(
        SchemeCase{1, kSzurke},
        SchemeCase{2, {"#B79BE6", "#630CF3", "#FFFFFF", "#988AB7", "#71539D", "#8575DF", "#FF0000", "#BAA5DA"}},
        SchemeCase{3, {"#FFB56A", "#FF8040", "#FFFFFF", "#E6994D", "#EE5B2B", "#D89149", "#FF0000", "#DE7D54"}},
        SchemeCase{4, {"#B7FFB7", "#008000", "#FFFFFF", "#A8C987", "#4F9331", "#53A941", "#FF0000", "#ACE089"}},
        SchemeCase{5, {"#AED5FB", "#0078B3", "#FFFFFF", "#7DBFEC", "#4886F9", "#4886F9", "#FF0000", "#7DBFEC"}},
        // Outside 1..5 the grey scheme applies.
        SchemeCase{0, kSzurke}, SchemeCase{7, kSzurke}, SchemeCase{-2, kSzurke}));

// Without a data module there is no setting to read. Panel_Szures takes slot 7, which in the
// fallback table is "#B8B8B8".
TEST_F(DressingTest, WithoutLoadedSettingsTheGreySchemeApplies) {
  ASSERT_FALSE(TDM::exists());
  auto window = sampleWindow();
  DressWindow(window.get());
  EXPECT_EQ(hex(child(window, "Panel_Szures")->palette().color(QPalette::Window)), "#B8B8B8");
}

// ApplyColorScheme looks schemes up by name without regard to case. "narancs" gives the same slot
// colour as the color_main 3 row, and "Kek" gives the same as the color_main 5 row.
TEST_F(DressingTest, SchemesAreNamedWithoutRegardToCase) {
  EXPECT_TRUE(ApplyColorScheme(QStringLiteral("narancs")));
  EXPECT_EQ(hex(ActiveColors()[SlotFilterPanel]), "#DE7D54");
  EXPECT_TRUE(ApplyColorScheme(QStringLiteral("Kek")));
  EXPECT_EQ(hex(ActiveColors()[SlotWindow]), "#AED5FB");
  // An unknown name returns false and leaves the scheme applied before in force.
  EXPECT_FALSE(ApplyColorScheme(QStringLiteral("PIROS")));
  EXPECT_EQ(hex(ActiveColors()[SlotWindow]), "#AED5FB");
  // Selecting by number gives the same slots as the setting: 4 matches the color_main 4 row, slot
  // value "#4F9331".
  SelectColorScheme(4);
  EXPECT_EQ(hex(ActiveColors()[SlotActionBar]), "#4F9331");
}

// ---- fonts, header, tags, required fields ---------------------------------------------------

TEST_F(DressingTest, FontsFollowTheComponentKind) {
  // The designed font of Panel_Also is taken before dressing, because the table expects that panel
  // to keep its size.
  auto window = sampleWindow();
  const QFont designed = child(window, "Panel_Also")->font();
  DressWindow(window.get());

  struct Expected {
    const char* component;
    int pointSize;  // 0: as designed
    bool bold;
  };
  const Expected expected[] = {
      {"PanelFej", 16, false},
      {"Label_szures", 8, false},
      {"Label_lap", 8, false},
      {"DBEdit_nev", 8, false},
      {"DBLookupComboBox_statusz", 8, false},
      {"DBDateEdit_datum", 8, false},
      {"BitBtnPost", 8, false},
      {"RadioGroup1", 8, false},
      {"PageControl1", 8, false},
      {"StatusBar1", 8, false},
      {"StringGrid1", 8, false},
      {"TreeView1", 8, false},
      {"CheckListBox1", 8, false},
      {"FlowPanel1", 8, false},
      {"GridPanel1", 8, false},
      {"DBGridMAIN", 10, false},
      {"DBGridMAIN_title", 8, true},
      {"DBCtrlGrid_megjegyzes_szovegreszek", 8, true},
      {"Panel_Also", 0, false},
  };
  // Every listed component gets the family Arial, even where the size stays as designed.
  for (const Expected& e : expected) {
    const QFont font = child(window, e.component)->font();
    EXPECT_EQ(font.family(), QStringLiteral("Arial")) << e.component;
    EXPECT_EQ(font.pointSize(), e.pointSize ? e.pointSize : designed.pointSize()) << e.component;
    EXPECT_EQ(font.bold(), e.bold) << e.component;
  }
}

// Dressing shows the designed-hidden header and takes its text as the window title.
TEST_F(DressingTest, HeaderPanelIsShownAndNamesTheWindow) {
  auto window = sampleWindow();
  DressWindow(window.get());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Projekt státuszok"));
  EXPECT_FALSE(child(window, "PanelFej")->isHidden());
}

// A header that is a frame takes the title from its child label named "<header>_caption", and the
// frame itself still gets the 16-point header font.
TEST_F(DressingTest, HeaderPanelMayCarryItsCaptionInALabel) {
  QWidget window;
  window.setObjectName(QStringLiteral("ProjektekForm"));
  auto* header = new QFrame(&window);
  header->setObjectName(QStringLiteral("PanelFej"));
  auto* caption = new QLabel(QStringLiteral("Projektek"), header);
  caption->setObjectName(QStringLiteral("PanelFej_caption"));
  DressWindow(&window);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Projektek"));
  EXPECT_EQ(header->font().pointSize(), 16);
}

// Tag -1 keeps the designed base colour and font; the same design with tag 0 gets Arial at 8
// points.
TEST_F(DressingTest, NegativeTagKeepsTheDesignedLook) {
  auto window = sampleWindow();
  DressWindow(window.get());
  QWidget* yellow = child(window, "Edit_partner_kod");
  EXPECT_EQ(yellow->palette().color(QPalette::Base), kLightYellow);
  EXPECT_EQ(yellow->font().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(yellow->font().pointSize(), 12);
  EXPECT_EQ(child(window, "Panel_sajat")->palette().color(QPalette::Window), kLightYellow);
  // The same design with tag 0 is dressed.
  QWidget* plain = child(window, "Edit_kod");
  EXPECT_EQ(plain->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(plain->font().pointSize(), 8);
}

// Only panels are filled: the tab page, a group box that is not a radio group, and the unnamed
// helper keep autoFillBackground off.
TEST_F(DressingTest, ContainersThatAreNotPanelsStayTransparent) {
  auto window = sampleWindow();
  DressWindow(window.get());
  EXPECT_FALSE(child(window, "TabSheet1")->autoFillBackground());
  EXPECT_FALSE(child(window, "GroupBox_egyeb")->autoFillBackground());
  QWidget* helper = nullptr;
  // The unnamed helper is found as the only direct child with an empty name.
  for (QWidget* widget : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (widget->objectName().isEmpty()) helper = widget;
  ASSERT_NE(helper, nullptr);
  EXPECT_FALSE(helper->autoFillBackground());
}

// Required fields get a fixed base colour whatever the scheme. The combo box also gets it on its
// button role.
TEST_F(DressingTest, RequiredFieldsGetTheRequiredColour) {
  auto window = sampleWindow();
  DressWindow(window.get());
  const QColor required(0xC4, 0xFF, 0xFF);
  for (const char* name : {"DBEdit_nev", "DBLookupComboBox_statusz", "DBDateEdit_datum"})
    EXPECT_EQ(child(window, name)->palette().color(QPalette::Base), required) << name;
  EXPECT_EQ(child(window, "DBLookupComboBox_statusz")->palette().color(QPalette::Button), required);
  EXPECT_NE(child(window, "DBEdit_megjegyzes")->palette().color(QPalette::Base), required);

  // The field stopped being required before the next showing.
  QWidget* name = child(window, "DBEdit_nev");
  // Dressing again after clearing the mark returns the base colour to the application default, so
  // dressing also takes the mark away instead of only adding it.
  setRequiredField(name, false);
  DressWindow(window.get());
  EXPECT_EQ(name->palette().color(QPalette::Base), QApplication::palette(name).color(QPalette::Base));
}

// ---- sizing -----------------------------------------------------------------------------

struct SizingCase {
  const char* name;
  // Whether "/full_screen" is on the command line.
  bool fullScreenSwitch;
  bool resizable;
  bool maximizeButton;
  // Whether the frame is expected to cover the work area.
  bool expectFullScreen;
};

// Names a case by window name, switch, resizability and maximise button in test output.
void PrintTo(const SizingCase& c, std::ostream* os) {
  *os << c.name << (c.fullScreenSwitch ? " /FULL_SCREEN" : "") << (c.resizable ? " resizable" : " fixed")
      << (c.maximizeButton ? " maximisable" : "");
}

class SizingTest : public DressingTest, public ::testing::WithParamInterface<SizingCase> {};

// The switch is given in lower case and still counts, because switches are matched upper-cased.
TEST_P(SizingTest, WindowOpensOverTheWorkAreaOnlyWhenAllowed) {
  const SizingCase& c = GetParam();
  if (c.fullScreenSwitch) InitCommandLineSwitches({QStringLiteral("zelvik-cashflow"), QStringLiteral("/full_screen")});
  QWidget window;
  window.setObjectName(QString::fromLatin1(c.name));
  // Without a maximise button the window gets explicit flags listing only title and close.
  if (!c.maximizeButton)
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window.setGeometry(40, 30, 320, 200);
  // A fixed size sets equal minimum and maximum, which makes the window not resizable.
  if (!c.resizable) window.setFixedSize(320, 200);

  DressWindow(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect workArea = window.screen()->availableGeometry();
  // On full screen the frame, not the client area, must equal the work area. The window is
  // maximised only when the switch is given.
  if (c.expectFullScreen) {
    // The frame, title bar included, covers the work area and not more.
    EXPECT_EQ(window.frameGeometry(), workArea);
    EXPECT_EQ(window.isMaximized(), c.fullScreenSwitch);
  } else {
    EXPECT_EQ(window.geometry(), QRect(40, 30, 320, 200));
  }
}

// Traced from the cases: MenuForm fills the work area with or without the switch, but is maximised
// only with it. ProjektekForm needs the switch, a resizable size and a maximise button. With the
// switch and no maximise button, Projekt_statuszForm keeps its designed geometry.
INSTANTIATE_TEST_SUITE_P(Cases, SizingTest,
                         ::testing::Values(SizingCase{"MenuForm", false, true, false, true},
                                           SizingCase{"MenuForm", true, true, true, true},
                                           SizingCase{"ProjektekForm", false, true, true, false},
                                           SizingCase{"ProjektekForm", true, true, true, true},
                                           SizingCase{"ProjektekForm", true, false, true, false},
                                           SizingCase{"Projekt_statuszForm", true, true, false, false}));

// A window designed taller and wider than the screen's work area is shrunk into it and
// moved into it; one whose minimum does not fit keeps its minimum.
TEST_F(DressingTest, AWindowLargerThanTheScreenFitsIntoItsWorkArea) {
  // The designed window is 300 pixels wider and 12 pixels taller than the work area and starts 40
  // pixels inside it.
  QWidget window;
  window.setObjectName(QStringLiteral("PartnerForm"));
  const QRect workArea = window.screen()->availableGeometry();
  window.setMinimumSize(200, 150);
  window.setGeometry(workArea.left() + 40, workArea.top() + 40, workArea.width() + 300, workArea.height() + 12);
  DressWindow(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(workArea.contains(window.geometry())) << window.geometry().width() << "x" << window.geometry().height();
  // The width must stay above half the work area, so shrinking keeps most of the space.
  EXPECT_GT(window.width(), workArea.width() / 2);

  // The minimum width is 50 pixels over the work area, so it cannot fit; the width drops to that
  // minimum and the height of 300, which fits, is left alone.
  QWidget large;
  large.setObjectName(QStringLiteral("PartnerForm"));
  large.setMinimumSize(workArea.width() + 50, 100);
  large.resize(workArea.width() + 200, 300);
  DressWindow(&large);
  EXPECT_EQ(large.width(), workArea.width() + 50);
  EXPECT_EQ(large.height(), 300);
}

// ---- the run of a dressing ---------------------------------------------------------------

TEST_F(DressingTest, SchemesNeverFilledLeaveTheWindowAsDesigned) {
  ClearColorSchemes();
  auto window = sampleWindow(QStringLiteral("MenuForm"));
  window->setGeometry(40, 30, 320, 200);
  const QPalette windowPalette = window->palette();
  const QFont labelFont = child(window, "Label_szures")->font();
  DressWindow(window.get());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Tervezett cím"));
  EXPECT_TRUE(child(window, "PanelFej")->isHidden());
  EXPECT_FALSE(child(window, "Panel_Szures")->autoFillBackground());
  EXPECT_EQ(window->palette(), windowPalette);
  EXPECT_EQ(child(window, "Label_szures")->font(), labelFont);
  EXPECT_EQ(window->geometry(), QRect(40, 30, 320, 200));
}

// The probe sees the wait cursor while dressing runs, and the override is removed afterwards. With
// no settings loaded it sees the first slot of the fallback scheme.
TEST_F(DressingTest, HourglassWhileDressingDefaultCursorAfter) {
  auto window = sampleWindow();
  auto* probe = add<ProbeWidget>(window.get(), "Chart1");
  DressWindow(window.get());
  EXPECT_EQ(probe->cursorDuringDressing, Qt::WaitCursor);
  EXPECT_EQ(hex(probe->seenWindowColor), "#D4D4D4");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The probe sits inside Panel_Szures and fails. The failure is reported once, as an error box
// naming the window and the component, and dressing still goes on to the label created after it,
// to the window colour and to restoring the cursor.
TEST_F(DressingTest, FailingComponentIsReportedAndTheRestIsDressed) {
  auto window = sampleWindow();
  auto* probe = new ProbeWidget(child(window, "Panel_Szures"));
  probe->setObjectName(QStringLiteral("Chart1"));
  probe->fail = true;
  // Created after the failing one, so dressed after it.
  auto* late = add<QLabel>(window.get(), "Label_utolso");
  DressWindow(window.get());

  ASSERT_EQ(m_dialogs.calls().size(), 1u);
  EXPECT_EQ(m_dialogs.calls()[0].text, QStringLiteral("Hiba a Projekt_statuszForm, Chart1 objektumában"));
  EXPECT_EQ(m_dialogs.calls()[0].icon, MsgIcon::Error);
  EXPECT_EQ(late->font().pointSize(), 8);
  EXPECT_EQ(hex(window->palette().color(QPalette::Window)), "#D4D4D4");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
