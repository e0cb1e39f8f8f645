#include "app/dressing.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <optional>

#include "app/busy_cursor.h"
#include "app/command_line.h"
#include "app/dialogs.h"
#include "data/tdm.h"

namespace zelvik {

namespace {

constexpr int kSchemeCount = 5;
using SchemeTable = std::array<std::array<QRgb, ColorSlotCount>, kSchemeCount>;

const std::array<QLatin1String, kSchemeCount> kSchemeNames{QLatin1String("SZURKE"), QLatin1String("LILA"),
                                                           QLatin1String("NARANCS"), QLatin1String("ZOLD"),
                                                           QLatin1String("KEK")};

constexpr SchemeTable kSchemes{{
    {0xD4D4D4, 0x646464, 0xFFFFFF, 0xB8B8B8, 0x989898, 0x989898, 0xFF0000, 0xB8B8B8},  // SZURKE
    {0xB79BE6, 0x630CF3, 0xFFFFFF, 0x988AB7, 0x71539D, 0x8575DF, 0xFF0000, 0xBAA5DA},  // LILA
    {0xFFB56A, 0xFF8040, 0xFFFFFF, 0xE6994D, 0xEE5B2B, 0xD89149, 0xFF0000, 0xDE7D54},  // NARANCS
    {0xB7FFB7, 0x008000, 0xFFFFFF, 0xA8C987, 0x4F9331, 0x53A941, 0xFF0000, 0xACE089},  // ZOLD
    {0xAED5FB, 0x0078B3, 0xFFFFFF, 0x7DBFEC, 0x4886F9, 0x4886F9, 0xFF0000, 0x7DBFEC},  // KEK
}};

// All zero until start-up fills them; selecting a scheme then copies zeros (black).
SchemeTable& schemes() {
  static SchemeTable table{};
  return table;
}

const char kTagProperty[] = "tag";
const char kRequiredProperty[] = "required";
const QString kArial = QStringLiteral("Arial");

bool isUnset(const QColor& color) { return !color.isValid() || (color.rgb() & 0xFFFFFF) == 0; }

bool isInternal(const QObject* object) { return object && object->objectName().startsWith(QLatin1String("qt_")); }

void setRole(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(role, color);
  widget->setPalette(palette);
}

// The component paints its own background instead of showing its parent's.
void fill(QWidget* widget, const QColor& color) {
  widget->setAutoFillBackground(true);
  setRole(widget, QPalette::Window, color);
}

// Only the typeface and size change; bold and italic stay as designed unless asked.
void setArial(QWidget* widget, int pointSize = 0, std::optional<bool> bold = {}) {
  QFont font = widget->font();
  font.setFamilies({kArial});
  if (pointSize > 0) font.setPointSize(pointSize);
  if (bold) font.setBold(*bold);
  widget->setFont(font);
}

bool isExactly(const QWidget* widget, const QMetaObject& meta) { return widget->metaObject() == &meta; }

// Containers that only carry another widget's content: tab and stack pages, scroll area
// contents, a main window's central widget, a dock's widget.
bool isStructural(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  if (!parent) return false;
  if (isInternal(parent) || qobject_cast<const QStackedWidget*>(parent)) return true;
  if (auto* main = qobject_cast<const QMainWindow*>(parent)) return main->centralWidget() == widget;
  if (auto* dock = qobject_cast<const QDockWidget*>(parent)) return dock->widget() == widget;
  return false;
}

enum class Container { None, Panel, Flow, Grid };

bool isNamedPanel(const QString& name) {
  return name == QLatin1String("PanelFej") || name == QLatin1String("PanelGomb") ||
         name == QLatin1String("DBNavPanel") || name == QLatin1String("Panel_SzuresSav") ||
         name == QLatin1String("Panel_Szures");
}

// Unnamed containers are arrangement helpers of code-built windows, not designed panels.
Container containerKind(QWidget* widget) {
  if (widget->objectName().isEmpty()) return Container::None;
  if (isExactly(widget, QFrame::staticMetaObject)) {
    const QFrame::Shape shape = static_cast<QFrame*>(widget)->frameShape();
    return (shape == QFrame::HLine || shape == QFrame::VLine) ? Container::None : Container::Panel;
  }
  if (!isExactly(widget, QWidget::staticMetaObject)) return Container::None;
  if (isNamedPanel(widget->objectName())) return Container::Panel;
  if (isStructural(widget)) return Container::None;
  if (qobject_cast<QGridLayout*>(widget->layout())) return Container::Grid;
  if (qobject_cast<QBoxLayout*>(widget->layout())) return Container::Flow;
  return Container::None;
}

// Composite controls whose children are their own parts, never designed components.
bool hasDesignedChildren(QWidget* widget) {
  if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QLineEdit*>(widget) ||
      qobject_cast<QAbstractButton*>(widget) || qobject_cast<QTabBar*>(widget) ||
      qobject_cast<QCalendarWidget*>(widget))
    return false;
  if (qobject_cast<QAbstractScrollArea*>(widget)) return qobject_cast<QScrollArea*>(widget) != nullptr;
  return true;
}

class Dresser {
 public:
  Dresser(QWidget* window, const ColorSet& colors) : m_window(window), m_colors(colors) {}

  // Children come in the order of the window's object tree, which is their creation
  // order unless a window re-stacks them; other windows (dialogs, menus) are not ours.
  void walk(QWidget* parent) {
    for (QObject* child : parent->children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (!widget || widget->isWindow()) continue;
      if (tagOf(widget) >= 0 && !isInternal(widget)) dressGuarded(widget);
      if (hasDesignedChildren(widget)) walk(widget);
    }
  }

 private:
  void dressGuarded(QWidget* widget) {
    try {
      dress(widget);
    } catch (...) {
      Dialogs::instance().error(QCoreApplication::applicationName(),
                                QStringLiteral("Hiba a ") + m_window->objectName() + QStringLiteral(", ") +
                                    widget->objectName() + QStringLiteral(" objektumában"));
    }
  }

  const QColor& color(ColorSlot slot) const { return m_colors[slot]; }

  void dress(QWidget* widget) {
    if (auto* own = dynamic_cast<SelfDressing*>(widget)) return own->dress(m_colors);
    if (qobject_cast<QStatusBar*>(widget)) {
      setArial(widget, 8);
      return fill(widget, color(SlotPanel));
    }
    if (qobject_cast<QToolBar*>(widget)) {
      fill(widget, color(SlotActionBar));
      return setRole(widget, QPalette::Button, color(SlotActionBar));
    }
    if (qobject_cast<QTabWidget*>(widget)) return setArial(widget, 8);
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return dressGroupBox(box);
    if (auto* grid = qobject_cast<QTableWidget*>(widget)) return dressStringGrid(grid);
    if (auto* grid = qobject_cast<QTableView*>(widget)) return dressDataGrid(grid);
    if (qobject_cast<QTreeView*>(widget)) {
      setArial(widget, 8);
      return setRole(widget, QPalette::Base, color(SlotGrid));
    }
    if (qobject_cast<QListView*>(widget)) return dressList(widget);
    if (qobject_cast<QLabel*>(widget)) {
      if (widget->objectName() == QLatin1String("PanelFej")) return dressPanel(widget);
      return setArial(widget, 8);
    }
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget))
      return dressEdit(widget);
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget)) return setArial(widget, 8);
    switch (containerKind(widget)) {
      case Container::Panel:
        return dressPanel(widget);
      case Container::Flow:
        setArial(widget, 8);
        return fill(widget,
                    color(widget->objectName().startsWith(QLatin1String("Panel_hatter")) ? SlotWindow : SlotPanel));
      case Container::Grid:
        setArial(widget, 8);
        return fill(widget, color(SlotPanel));
      case Container::None:
        return;
    }
  }

  void dressPanel(QWidget* panel) {
    const QString name = panel->objectName();
    setArial(panel);
    ColorSlot slot = SlotPanel;
    if (name == QLatin1String("PanelGomb") || name == QLatin1String("PanelFej")) slot = SlotWindow;
    if (name == QLatin1String("DBNavPanel")) slot = SlotActionBar;
    if (name == QLatin1String("Panel_SzuresSav")) slot = SlotFilterBar;
    if (name == QLatin1String("Panel_Szures")) slot = SlotFilterPanel;
    fill(panel, color(slot));
    if (name != QLatin1String("PanelFej")) return;
    setArial(panel, 16);
    panel->show();
    const QLabel* caption = qobject_cast<QLabel*>(panel);
    if (!caption) caption = panel->findChild<QLabel*>(QStringLiteral("PanelFej_caption"), Qt::FindDirectChildrenOnly);
    if (caption) m_window->setWindowTitle(caption->text());
  }

  void dressGroupBox(QGroupBox* box) {
    if (box->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly).isEmpty()) return;
    setArial(box, 8);
    fill(box, color(SlotPanel));
  }

  void colorHeaders(QTableView* grid) {
    // The sections carry the title colour; the row beyond the last column is grid.
    for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()}) {
      setRole(header, QPalette::Button, color(SlotPanel));
      setRole(header, QPalette::Window, color(SlotGrid));
    }
  }

  void dressDataGrid(QTableView* grid) {
    setRole(grid, QPalette::Base, color(SlotGrid));
    setArial(grid, 10, false);
    colorHeaders(grid);
    setArial(grid->horizontalHeader(), 8, true);
  }

  void dressStringGrid(QTableWidget* grid) {
    setRole(grid, QPalette::Base, color(SlotGrid));
    setArial(grid, 8);
    colorHeaders(grid);
  }

  void dressList(QWidget* list) {
    if (list->objectName().startsWith(QLatin1String("DBCtrlGrid"))) {
      setRole(list, QPalette::Base, color(SlotPanel));
      setRole(list, QPalette::Highlight, color(SlotWindow));
      return setArial(list, 8, true);
    }
    setRole(list, QPalette::Base, color(SlotGrid));
    setArial(list, 8);
  }

  // A field may stop being required between two showings (the binder clears the flag),
  // so the required colour is also taken back.
  static void dressEdit(QWidget* edit) {
    setArial(edit, 8);
    QList<QPalette::ColorRole> roles{QPalette::Base};
    // A closed combo box draws its face with the button colour.
    if (auto* combo = qobject_cast<QComboBox*>(edit); combo && !combo->isEditable()) roles.append(QPalette::Button);
    const bool required = isRequiredField(edit);
    for (QPalette::ColorRole role : roles) {
      if (required)
        setRole(edit, role, kRequiredFieldColor);
      else if (edit->palette().color(role) == kRequiredFieldColor)
        setRole(edit, role, QApplication::palette(edit).color(role));
    }
  }

  QWidget* m_window;
  const ColorSet& m_colors;
};

bool isResizable(const QWidget* window) { return window->minimumSize() != window->maximumSize(); }

QMargins frameMargins(const QWidget* window) {
  return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

// The title bar and borders count: a window whose inside is as large as the work area
// reaches below the screen with its bottom tool bar. The window manager tells the
// frame only once it has framed the window, so the window is fitted again when its
// frame becomes known.
class FrameFitter : public QObject {
 public:
  FrameFitter(QWidget* window, const QRect& area) : QObject(window), m_window(window), m_area(area) {
    // One per window: the one of an earlier show may still wait for its frame.
    delete window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
    setObjectName(QLatin1String(kName));
    fit();
    // Dressing runs in the show handler, before the window manager has framed the window.
    if (m_fittedFrame.isNull())
      window->installEventFilter(this);
    else
      deleteLater();
  }

  // The frame shows up with no event of its own (the first paint or activation after
  // it is the first to know), and the fit waits until that event is over.
  bool eventFilter(QObject* watched, QEvent* event) override {
    (void)event;
    if (watched != m_window || frameMargins(m_window) == m_fittedFrame) return false;
    m_window->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] {
      if (!m_window->isMaximized()) fit();
      deleteLater();
    });
    return false;
  }

 private:
  void fit() {
    m_fittedFrame = frameMargins(m_window);
    m_window->setGeometry(m_area.marginsRemoved(m_fittedFrame));
  }

  static constexpr char kName[] = "FrameFitter";
  QWidget* m_window;
  QRect m_area;
  QMargins m_fittedFrame;
};

// A window designed larger than this screen's work area (a partner window of 780 pixels
// on a 768-pixel laptop) shrinks to it, down to its minimum, and moves into it, so its
// bottom tool bar and its buttons stay within reach.
void fitIntoArea(QWidget* window, const QRect& area) {
  const QMargins frame = frameMargins(window).isNull() ? QMargins(4, 30, 4, 4) : frameMargins(window);
  const QRect room = area.marginsRemoved(frame);
  const QSize size = window->size();
  if (size.width() <= room.width() && size.height() <= room.height()) return;
  window->resize(size.boundedTo(room.size()).expandedTo(window->minimumSize()));
  QRect placed(window->pos(), window->size());
  if (placed.right() > room.right()) placed.moveRight(room.right());
  if (placed.bottom() > room.bottom()) placed.moveBottom(room.bottom());
  if (placed.left() < room.left()) placed.moveLeft(room.left());
  if (placed.top() < room.top()) placed.moveTop(room.top());
  window->move(placed.topLeft());
}

void sizeWindow(QWidget* window) {
  const bool mainWindow = window->objectName() == QLatin1String("MenuForm");
  const bool fullScreen = HasSwitch(QStringLiteral("/FULL_SCREEN")) && isResizable(window) &&
                          window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  if (!mainWindow && !fullScreen) {
    if (!window->isMaximized() && !window->isFullScreen()) fitIntoArea(window, screen->availableGeometry());
    return;
  }
  // Fitted also when maximised: that is the size it returns to.
  new FrameFitter(window, screen->availableGeometry());
  if (fullScreen) window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

}  // namespace

ColorSet& ActiveColors() {
  static ColorSet colors;
  return colors;
}

void InitColorSchemes() { schemes() = kSchemes; }

void ClearColorSchemes() {
  schemes() = SchemeTable{};
  ActiveColors() = ColorSet{};
}

void SelectColorScheme(int number) {
  if (number < 1 || number > kSchemeCount) number = 1;
  ApplyColorScheme(kSchemeNames[number - 1]);
}

bool ApplyColorScheme(const QString& name) {
  for (int i = 0; i < kSchemeCount; ++i) {
    if (name.compare(kSchemeNames[i], Qt::CaseInsensitive) != 0) continue;
    for (int slot = 0; slot < ColorSlotCount; ++slot) ActiveColors()[slot] = QColor(schemes()[i][slot]);
    return true;
  }
  return false;
}

void setTag(QObject* object, int tag) { object->setProperty(kTagProperty, tag); }

int tagOf(const QObject* object) {
  const QVariant tag = object->property(kTagProperty);
  return tag.isValid() ? tag.toInt() : 0;
}

void setRequiredField(QWidget* widget, bool required) { widget->setProperty(kRequiredProperty, required); }

bool isRequiredField(const QObject* widget) { return widget->property(kRequiredProperty).toBool(); }

void DressWindow(QWidget* window) {
  if (!window) return;
  SelectColorScheme(TDM::exists() ? TDM::instance().setupInt(QStringLiteral("color_main")) : 0);
  const ColorSet& colors = ActiveColors();
  if (isUnset(colors[SlotWindow]) && isUnset(colors[SlotPanel]) && isUnset(colors[SlotActionBar])) return;
  BusyCursor busy;
  // Qt scales by the screen's pixel ratio itself; there is no per-window scaling to switch off.
  sizeWindow(window);
  Dresser(window, colors).walk(window);
  setRole(window, QPalette::Window, colors[SlotWindow]);
}

}  // namespace zelvik
