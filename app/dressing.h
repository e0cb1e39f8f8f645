#pragma once

#include <QColor>
#include <QString>
#include <array>

class QObject;
class QWidget;

namespace zelvik {

// The eight colours of a scheme, by role.
enum ColorSlot : int {
  SlotWindow = 0,  // window background, PanelFej, PanelGomb, Panel_hatter*, selected record
  SlotUnused = 1,
  SlotGrid = 2,         // data grids, tree views, check lists, charts
  SlotPanel = 3,        // other panels, radio groups, status bars, grid titles, record grids
  SlotActionBar = 4,    // DBNavPanel and the action tool bars
  SlotFilterBar = 5,    // Panel_SzuresSav
  SlotFilterAlert = 6,  // the filter bar blinks between slots 5 and 6
  SlotFilterPanel = 7,  // Panel_Szures
  ColorSlotCount = 8
};
using ColorSet = std::array<QColor, ColorSlotCount>;

// The colours in force; every slot is black (the unset value) until a filled scheme is
// selected.
ColorSet& ActiveColors();

// Fills the five schemes; start-up does it once it has connected.
void InitColorSchemes();
// Forgets the schemes and the active colours, as a start-up that never connected leaves
// them; windows are then shown exactly as designed.
void ClearColorSchemes();
// 1 "SZURKE", 2 "LILA", 3 "NARANCS", 4 "ZOLD", 5 "KEK"; any other number selects 1.
void SelectColorScheme(int number);
// Case-insensitive scheme name; false (and the colours unchanged) for an unknown name.
bool ApplyColorScheme(const QString& name);

// A field that may not be left empty is shown on this background.
inline const QColor kRequiredFieldColor{0xC4, 0xFF, 0xFF};

// Qt widgets have no tag, so the window designer's tag is the dynamic property "tag"
// (0 when absent). A negative tag keeps a component exactly as designed.
void setTag(QObject* object, int tag);
int tagOf(const QObject* object);

// The binder of a data-bound edit, combo box or date edit sets the dynamic property
// "required" (bool) from its field, so dressing can colour it without knowing datasets.
void setRequiredField(QWidget* widget, bool required);
bool isRequiredField(const QObject* widget);

// A widget kind that dressing does not know (a chart, say) dresses itself: derive from
// this next to the widget class. An exception it throws is reported like any other
// dressing error.
class SelfDressing {
 public:
  virtual ~SelfDressing() = default;
  virtual void dress(const ColorSet& colors) = 0;
};

// Gives a window the fonts and colours of the user's scheme (the "color_main" column of
// the loaded user settings), sizes it on request and copies its header text into the
// window title. Called at the start of every window's show handler.
//
// Components are recognised by class and object name (the window's own internals,
// named "qt_*", are left alone):
//  - panel: a named QFrame, a QLabel named "PanelFej", or a named bare QWidget called
//    PanelGomb, DBNavPanel, Panel_SzuresSav or Panel_Szures;
//    PanelFej's text is its own (QLabel) or that of its child QLabel "PanelFej_caption";
//  - flow panel: a named bare QWidget holding a box layout; grid panel: the same with a
//    grid layout (tab pages, scroll area contents and central widgets are not panels);
//  - radio group: a QGroupBox with radio buttons; status bar: QStatusBar; page control:
//    QTabWidget; action tool bar: QToolBar;
//  - data grid: QTableView; string grid: QTableWidget; tree view: QTreeView;
//    check list: QListView; record grid: a QListView named "DBCtrlGrid*";
//  - label: QLabel; edits: QLineEdit, QComboBox, QAbstractSpinBox (date edits included),
//    the required ones on kRequiredFieldColor; buttons: QPushButton, QToolButton;
//  - chart: the chart view implements SelfDressing, since this library does not link
//    Qt Charts (slot 2 for the plot, slot 3 for the background).
void DressWindow(QWidget* window);

}  // namespace zelvik
