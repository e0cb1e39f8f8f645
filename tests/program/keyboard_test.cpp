#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTest>
#include <map>
#include <memory>
#include <vector>

#include "app/about_box.h"
#include "app/action_icons.h"
#include "app/action_keys.h"
#include "app/application.h"
#include "app/dressing.h"
#include "app/modal.h"
#include "app/progress_form.h"
#include "app/window_registry.h"
#include "cashflow/calendar_fill.h"
#include "cashflow/menu_form.h"
#include "cashflow/projekt_idorend_form.h"
#include "data/clock.h"
#include "data/current_user.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "files/file_masolat_form.h"
#include "print/report.h"
#include "program_windows.h"
#include "registry/master_data_form.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// One key a window answers, and what answers it: an action, or a widget that takes its
// own marked letter (a button, a label's buddy, a tab, a menu bar title).
struct WindowKey {
  QObject* owner;
  QKeySequence key;
};

QString nameOf(const QObject* owner) {
  QString name = owner->objectName();
  if (name.isEmpty()) name = QString::fromLatin1(owner->metaObject()->className());
  if (const auto* action = qobject_cast<const QAction*>(owner)) name += QStringLiteral(" \"") + action->text() + '"';
  return name;
}

// Whether the object lives in this window and not in a window of its own inside it (a
// dialog the window owns). Pop-up menus count as part of their window.
bool inWindow(const QObject* object, const QWidget* window) {
  for (const QObject* at = object; at; at = at->parent()) {
    if (at == window) return true;
    const auto* widget = qobject_cast<const QWidget*>(at);
    if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget)) return false;
  }
  return false;
}

QList<QAction*> actionsOf(QWidget* window) {
  QList<QAction*> actions;
  const auto add = [&](QAction* action) {
    if (!action->isSeparator() && !actions.contains(action) && inWindow(action, window)) actions << action;
  };
  for (QAction* action : window->findChildren<QAction*>()) add(action);
  for (QAction* action : window->actions()) add(action);
  for (QWidget* widget : window->findChildren<QWidget*>())
    if (inWindow(widget, window))
      for (QAction* action : widget->actions()) add(action);
  return actions;
}

template <typename Widget>
QList<Widget*> widgetsOf(QWidget* window) {
  QList<Widget*> found;
  for (Widget* widget : window->findChildren<Widget*>())
    if (inWindow(widget, window)) found << widget;
  return found;
}

// Every key of the window and who takes it, as Qt's shortcut map holds them.
std::vector<WindowKey> keysOf(QWidget* window) {
  std::vector<WindowKey> keys;
  for (QAction* action : actionsOf(window)) {
    // A menu bar takes the marked letter of its titles itself.
    if (action->menu() && qobject_cast<QMenuBar*>(action->parent() ? action->parent()->parent() : nullptr)) continue;
    QList<QKeySequence> taken = action->shortcuts();
    // A marked caption promises its letter, whether or not anything gave the action the key.
    if (const QKeySequence marked = MnemonicKey(action->text()); !marked.isEmpty() && !taken.contains(marked))
      taken << marked;
    for (const QKeySequence& key : taken) keys.push_back({action, key});
  }
  for (QMenuBar* bar : widgetsOf<QMenuBar>(window))
    for (QAction* title : bar->actions())
      if (!MnemonicKey(title->text()).isEmpty()) keys.push_back({bar, MnemonicKey(title->text())});
  for (QAbstractButton* button : widgetsOf<QAbstractButton>(window))
    if (!button->shortcut().isEmpty()) keys.push_back({button, button->shortcut()});
  for (QLabel* label : widgetsOf<QLabel>(window))
    if (label->buddy() && !MnemonicKey(label->text()).isEmpty()) keys.push_back({label, MnemonicKey(label->text())});
  for (QTabBar* tabs : widgetsOf<QTabBar>(window))
    for (int tab = 0; tab < tabs->count(); ++tab)
      if (!MnemonicKey(tabs->tabText(tab)).isEmpty()) keys.push_back({tabs, MnemonicKey(tabs->tabText(tab))});
  for (QGroupBox* box : widgetsOf<QGroupBox>(window))
    if (!MnemonicKey(box->title()).isEmpty()) keys.push_back({box, MnemonicKey(box->title())});
  for (QShortcut* shortcut : window->findChildren<QShortcut*>())
    if (inWindow(shortcut, window))
      for (const QKeySequence& key : shortcut->keys()) keys.push_back({shortcut, key});
  return keys;
}

// The keys that more than one owner of the window takes, with the owners' names.
std::map<QString, QStringList> clashes(QWidget* window) {
  std::map<QString, QList<QObject*>> owners;
  for (const WindowKey& entry : keysOf(window)) {
    QList<QObject*>& list = owners[entry.key.toString()];
    if (!list.contains(entry.owner)) list << entry.owner;
  }
  std::map<QString, QStringList> found;
  for (const auto& [key, list] : owners)
    if (list.size() > 1)
      for (QObject* owner : list) found[key] << nameOf(owner);
  return found;
}

// Takes the shortcut events of the owners it watches, so a key's arrival is seen without
// running what the key would start (a modal window, a print, the end of the program).
class ShortcutCatcher : public QObject {
 public:
  struct Caught {
    QObject* owner;
    QKeySequence key;
    bool ambiguous;
  };
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return false;
    const auto* shortcut = static_cast<QShortcutEvent*>(event);
    caught.push_back({watched, shortcut->key(), shortcut->isAmbiguous()});
    return true;
  }
  std::vector<Caught> caught;
};

// Keeps an action or a widget able to take its keys while a key is tried on it (an
// action the window shows only in selection mode, or disabled until a change is
// pending), and gives it back as it was.
class Armed {
 public:
  explicit Armed(QObject* owner) : m_action(qobject_cast<QAction*>(owner)), m_widget(qobject_cast<QWidget*>(owner)) {
    if (m_action) {
      m_enabled = m_action->isEnabled();
      m_visible = m_action->isVisible();
      m_action->setEnabled(true);
      m_action->setVisible(true);
    } else if (m_widget) {
      m_enabled = m_widget->isEnabled();
      m_widget->setEnabled(true);
    }
  }
  ~Armed() {
    if (m_action) {
      m_action->setVisible(m_visible);
      m_action->setEnabled(m_enabled);
    } else if (m_widget) {
      m_widget->setEnabled(m_enabled);
    }
  }
  Armed(const Armed&) = delete;
  Armed& operator=(const Armed&) = delete;

 private:
  QAction* m_action;
  QWidget* m_widget;
  bool m_enabled = true;
  bool m_visible = true;
};

void pressKey(QWidget* window, const QKeySequence& key) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != window) target = window;
  const QKeyCombination combination = key[0];
  QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

// The keys the windows' designs give their actions: tool bar captions with a marked
// letter and the named shortcuts. Where two captions of one window marked the same
// letter, the action whose mistaken run costs nothing kept it: Kilépés in the
// master-data windows (Kiválasztás takes "i"), the correction table in the main window,
// whose Kilépés ends the program ("l").
struct DesignedKey {
  const char* window;
  const char* owner;
  QKeySequence key;
};

QKeySequence alt(Qt::Key letter) { return QKeySequence(Qt::ALT | letter); }

std::vector<DesignedKey> designedKeys() {
  std::vector<DesignedKey> keys{
      {"MenuForm", "Nyomtatas", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {"MenuForm", "Nyomtatas", alt(Qt::Key_N)},
      {"MenuForm", "Projektek_mind", alt(Qt::Key_P)},
      {"MenuForm", "UresProjekt", alt(Qt::Key_R)},
      {"MenuForm", "korrekciostabla", alt(Qt::Key_K)},
      {"MenuForm", "Kilepes", alt(Qt::Key_L)},
      {"MenuForm", "Segitseg", QKeySequence(Qt::Key_F1)},
      {"MenuForm", "Segitseg", alt(Qt::Key_S)},
      {"MenuForm", "Frissit", QKeySequence(Qt::Key_F12)},
      {"MenuForm", "Frissit", alt(Qt::Key_F)},
      {"ConnectForm", "Megszakit", alt(Qt::Key_M)},
      {"ConnectForm", "Rogzit", alt(Qt::Key_K)},
      {"korrekcios_tablaForm", "Segitseg", QKeySequence(Qt::Key_F1)},
      {"korrekcios_tablaForm", "Frissit", QKeySequence(Qt::Key_F12)},
      {"projektForm", "Segitseg", QKeySequence(Qt::Key_F1)},
      {"Projekt_idorendForm", "Segitseg", QKeySequence(Qt::Key_F1)},
      {"Projekt_osszesitoForm", "Segitseg", QKeySequence(Qt::Key_F1)},
      {"projekt_vevo_listaForm", "Segitseg", QKeySequence(Qt::Key_F1)},
      {"ProjektekForm", "ProjektAblak", alt(Qt::Key_P)},
      {"ProjektekForm", "IdoTablazatNezet", alt(Qt::Key_S)},
      {"PartnerForm", "Torles", alt(Qt::Key_T)},
      {"PartnerForm", "Visszavonas", alt(Qt::Key_V)},
      {"PartnerForm", "Kivalaszt", alt(Qt::Key_I)},
      {"PartnerForm", "Kilepes", alt(Qt::Key_K)},
      {"PartnerForm", "Segitseg", QKeySequence(Qt::Key_F1)},
      {"PartnerForm", "Frissit", QKeySequence(Qt::Key_F12)},
      {"Report_Init_Form", "ToolButton_MindetKijelol", alt(Qt::Key_M)},
      {"Report_Init_Form", "ToolButton_MindetTorli", alt(Qt::Key_I)},
      {"Report_Init_Form", "ToolButton_Alapertelmezett", alt(Qt::Key_A)},
      {"GridColumnEditForm", "MindenKijelolese", alt(Qt::Key_M)},
      {"GridColumnEditForm", "MindenKijelolesTorlese", alt(Qt::Key_I)},
  };
  for (const char* window : {"ProjektekForm", "Projekt_statuszForm", "Projekt_utemezesForm", "Projekt_besorolasForm",
                             "MunkatarsForm"}) {
    keys.push_back({window, "Ujtetel", alt(Qt::Key_J)});
    keys.push_back({window, "Torles", alt(Qt::Key_T)});
    keys.push_back({window, "Nyomtatas", QKeySequence(Qt::CTRL | Qt::Key_P)});
    keys.push_back({window, "Nyomtatas", alt(Qt::Key_N)});
    keys.push_back({window, "Visszavonas", alt(Qt::Key_V)});
    keys.push_back({window, "Kivalaszt", alt(Qt::Key_I)});
    keys.push_back({window, "Kilepes", alt(Qt::Key_K)});
    keys.push_back({window, "Segitseg", QKeySequence(Qt::Key_F1)});
    keys.push_back({window, "Frissit", QKeySequence(Qt::Key_F12)});
  }
  return keys;
}

// Every window of the program, created as the program creates them, on the demo company.
struct ProgramWindowsTest : ::testing::Test {
  ProgramWindowsTest() {
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    InitColorSchemes();
    WindowRegistry::instance().add(&menu);
    shell = std::make_unique<Shell>();
    shell->dm().setConnectionParams(db.params());
    shell->dm().ZConnection().connectToServer();
    CurrentUser().UserId = QStringLiteral("admin");
    shell->dm().SetSetup(QStringLiteral("admin"));
    calendar::fillCalendar(shell->dm().ZConnection(), QDate(2024, 3, 15));
    windows = std::make_unique<ProgramWindows>(*shell);
    // As the start-up leaves them: the splash gone, so later it is a plain about box.
    shell->aboutBox().Deactivated();
    // The print panel as a list window leaves it: handed the status list's report.
    window<QAction>("Projekt_statuszForm", "Nyomtatas")->trigger();
    report::setPreviewHandler([this](const report::Document& document, QWidget*) { previews.push_back(document); });
  }
  ~ProgramWindowsTest() override {
    report::setPreviewHandler({});
    for (QWidget* window : everyWindow()) window->hide();
    windows.reset();
    shell.reset();
    WindowRegistry::instance().remove(&menu);
    Clock::setFixed({});
    ClearColorSchemes();
  }

  // The registered windows and the dialogs they own (the print panel's column
  // properties).
  static QList<QWidget*> everyWindow() {
    QList<QWidget*> found;
    for (QWidget* window : WindowRegistry::instance().windows()) {
      found << window;
      for (QDialog* dialog : window->findChildren<QDialog*>())
        if (dialog->isWindow() && !found.contains(dialog)) found << dialog;
    }
    return found;
  }

  // A window of the program, or a part of it by its name.
  template <typename Part = QWidget>
  static Part* window(const char* name, const char* part = nullptr) {
    QWidget* found = WindowRegistry::instance().find(QLatin1String(name));
    if (!found || !part) return qobject_cast<Part*>(found);
    return found->findChild<Part*>(QLatin1String(part));
  }

  // A window shown over its opener counts as active with it for Qt's window test, so
  // the wait is for the application's active window itself.
  static bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db{TestDatabase::Template::Demo};
  MenuForm menu;
  std::unique_ptr<Shell> shell;
  std::unique_ptr<ProgramWindows> windows;
  std::vector<report::Document> previews;
};

TEST_F(ProgramWindowsTest, NoWindowHasTwoActionsOnOneKey) {
  for (QWidget* window : everyWindow()) {
    SCOPED_TRACE(window->objectName().toStdString());
    for (const auto& [key, owners] : clashes(window))
      ADD_FAILURE() << key.toStdString() << " is taken by " << owners.join(QStringLiteral(", ")).toStdString();
  }
}

TEST_F(ProgramWindowsTest, TheClashFinderNamesBothActionsOfAKey) {
  QDialog window;
  window.setObjectName(QStringLiteral("KetKilepes"));
  makeWindowAction(&window, QStringLiteral("Kivalaszt"), QStringLiteral("&Kiválasztás"));
  makeWindowAction(&window, QStringLiteral("Kilepes"), QStringLiteral("&Kilépés"));
  QAction* print = makeWindowAction(&window, QStringLiteral("Nyomtatas"), QStringLiteral("&Nyomtatás"));
  print->setShortcut(QKeySequence(Qt::Key_F1));
  auto* help = new QPushButton(QStringLiteral("Segítség"), &window);
  help->setShortcut(QKeySequence(Qt::Key_F1));
  const std::map<QString, QStringList> found = clashes(&window);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found.at(QStringLiteral("Alt+K")).size(), 2);
  EXPECT_EQ(found.at(QStringLiteral("F1")).size(), 2);
}

TEST_F(ProgramWindowsTest, EveryKeyOfEveryWindowReachesWhatTakesIt) {
  std::vector<DesignedKey> missing = designedKeys();
  for (QWidget* window : everyWindow()) {
    SCOPED_TRACE(window->objectName().toStdString());
    const std::vector<WindowKey> keys = keysOf(window);
    std::erase_if(missing, [&](const DesignedKey& designed) {
      if (window->objectName() != QLatin1String(designed.window)) return false;
      for (const WindowKey& entry : keys)
        if (entry.owner->objectName() == QLatin1String(designed.owner) && entry.key == designed.key) return true;
      return false;
    });
    if (keys.empty()) continue;

    ASSERT_TRUE(showActive(window));
    EXPECT_TRUE(dialogs.calls().empty()) << "showing said: " << dialogs.calls().front().text.toStdString();
    dialogs.clear();
    ShortcutCatcher catcher;
    for (const WindowKey& entry : keys) entry.owner->installEventFilter(&catcher);
    for (const WindowKey& entry : keys) {
      const auto* widget = qobject_cast<QWidget*>(entry.owner);
      // A widget's own letter works while it is shown, like any control's.
      if (widget && !widget->isVisible()) continue;
      SCOPED_TRACE(nameOf(entry.owner).toStdString() + " " + entry.key.toString().toStdString());
      catcher.caught.clear();
      {
        const Armed armed(entry.owner);
        pressKey(window, entry.key);
      }
      ASSERT_EQ(catcher.caught.size(), 1u) << "the key reached nothing it was meant for";
      EXPECT_EQ(catcher.caught[0].owner, entry.owner) << "reached " << nameOf(catcher.caught[0].owner).toStdString();
      EXPECT_FALSE(catcher.caught[0].ambiguous);
    }
    for (const WindowKey& entry : keys) entry.owner->removeEventFilter(&catcher);
    window->hide();
  }
  for (const DesignedKey& designed : missing)
    ADD_FAILURE() << designed.window << " has no " << designed.owner << " on " << designed.key.toString().toStdString();
}

// The action that leaves a dialog: Kilépés, or Mégsem / Visszavon where that is its name.
QAction* exitActionOf(QWidget* window) {
  for (const char* name : {"Kilepes", "Megszakit", "Visszavon"})
    for (QAction* action : actionsOf(window))
      if (action->objectName() == QLatin1String(name)) return action;
  return nullptr;
}

TEST_F(ProgramWindowsTest, EscapeLeavesEveryDialogAsItsExitActionDoes) {
  for (QWidget* window : everyWindow()) {
    auto* dialog = qobject_cast<QDialog*>(window);
    // The main window ends the program only by Kilépés; the busy window is no dialog.
    if (!dialog) continue;
    SCOPED_TRACE(window->objectName().toStdString());
    QAction* exit = exitActionOf(dialog);
    for (const bool byKey : {true, false}) {
      if (!byKey && !exit) continue;
      ASSERT_TRUE(showActive(dialog));
      dialog->setResult(-1);
      if (byKey)
        pressKey(dialog, QKeySequence(Qt::Key_Escape));
      else
        exit->trigger();
      EXPECT_FALSE(dialog->isVisible()) << (byKey ? "Esc" : "the exit action");
      EXPECT_EQ(dialog->result(), QDialog::Rejected) << (byKey ? "Esc" : "the exit action");
    }
  }
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls().front().text.toStdString();
}

TEST_F(ProgramWindowsTest, EscapeStopsTheBusyWindowsWaitOnlyWhileMegseIsOffered) {
  auto* busy = window<ProgressForm>("Progress_Form");
  ASSERT_NE(busy, nullptr);
  for (const bool offered : {false, true}) {
    SCOPED_TRACE(offered ? "offered" : "not offered");
    busy->offerStop(offered);
    busy->show();
    // Keeping the other windows from input, the busy window has the keys without being
    // the application's active window.
    ASSERT_TRUE(QTest::qWaitFor([busy] { return QGuiApplication::focusWindow() == busy->windowHandle(); }));
    pressKey(busy, QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(busy->stopRequested(), offered);
    busy->hide();
  }
  busy->offerStop(false);
}

// Return runs a default button only where the design has one; elsewhere Enter moves on
// to the next field or belongs to the field, and no button may take it.
TEST_F(ProgramWindowsTest, OnlyTheDesignedButtonsTakeReturn) {
  const std::map<QString, QString> designed{{"projektek_listaForm", "BitBtn_nyomtatas"},
                                            {"Report_Init_Form", "Button_Elonezet"},
                                            {"Report_Init_oszlop_tul_Form", "Button_Rendben"},
                                            {"Form_export_ablak", "Button_execute"}};
  for (QWidget* window : everyWindow()) {
    SCOPED_TRACE(window->objectName().toStdString());
    ASSERT_TRUE(showActive(window));
    QStringList defaults;
    for (QPushButton* button : widgetsOf<QPushButton>(window))
      if (button->isDefault() && button->isVisible()) defaults << button->objectName();
    const auto expected = designed.find(window->objectName());
    EXPECT_EQ(defaults, expected == designed.end() ? QStringList() : QStringList{expected->second});
    window->hide();
  }
}

// The way a user who never touches the mouse goes: Alt+P in the main window opens the
// project registry, Ctrl+P there the project list, Return there the print control
// panel and Return there the preview; Esc leaves each window again.
TEST_F(ProgramWindowsTest, FromTheMainWindowToThePreviewByKeysAlone) {
  ASSERT_TRUE(showActive(&menu));
  QStringList opened, left;
  modal.setHandler([&](QDialog& dialog) {
    opened << dialog.objectName();
    if (!showActive(&dialog)) return int(QDialog::Rejected);
    const QString name = dialog.objectName();
    if (name == QLatin1String("ProjektekForm")) pressKey(&dialog, QKeySequence(Qt::CTRL | Qt::Key_P));
    if (name == QLatin1String("projektek_listaForm") || name == QLatin1String("Report_Init_Form"))
      pressKey(&dialog, QKeySequence(Qt::Key_Return));
    // The panel closes itself for the preview; the others are left by Esc.
    if (dialog.isVisible()) {
      EXPECT_TRUE(showActive(&dialog)) << "back in " << name.toStdString();
      pressKey(&dialog, QKeySequence(Qt::Key_Escape));
    }
    if (!dialog.isVisible()) left << name;
    return dialog.result();
  });
  pressKey(&menu, QKeySequence(Qt::ALT | Qt::Key_P));
  EXPECT_EQ(opened, QStringList({"ProjektekForm", "projektek_listaForm", "Report_Init_Form"}));
  EXPECT_EQ(left, QStringList({"Report_Init_Form", "projektek_listaForm", "ProjektekForm"}));
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_FALSE(previews.front().pages.empty());
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls().front().text.toStdString();
}

// Keys the designs give single fields: F2 opens the partner picker of the timeline
// summary and Delete empties it; Enter in the copy dialog's target box writes the copy
// (with no target it closes with OK, writing nothing).
TEST_F(ProgramWindowsTest, TheFieldKeysOfTheTimelineAndTheCopyDialogWork) {
  auto* timeline = window<ProjektIdorendForm>("Projekt_idorendForm");
  ASSERT_NE(timeline, nullptr);
  QStringList picked;
  modal.setHandler([&](QDialog& dialog) {
    picked << dialog.objectName();
    auto* partners = qobject_cast<MasterDataForm*>(&dialog);
    if (!partners || !partners->valaszto_mod) return int(QDialog::Rejected);
    partners->Kivalaszt->trigger();
    return dialog.result();
  });
  ASSERT_TRUE(showActive(timeline));
  timeline->Edit_partner->setFocus();
  QTest::keyClick(timeline->Edit_partner, Qt::Key_F2);
  EXPECT_EQ(picked, QStringList{"PartnerForm"});
  EXPECT_NE(timeline->partnerKod(), 0);
  EXPECT_FALSE(timeline->Edit_partner->text().isEmpty());
  QTest::keyClick(timeline->Edit_partner, Qt::Key_Delete);
  EXPECT_EQ(timeline->partnerKod(), 0);
  EXPECT_TRUE(timeline->Edit_partner->text().isEmpty());
  timeline->hide();

  auto* copy = window<FileMasolatKeszitesForm>("file_masolat_keszitesForm");
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(showActive(copy));
  copy->setResult(-1);
  ASSERT_TRUE(copy->FilenameEdit1->text().isEmpty());
  QTest::keyClick(copy->FilenameEdit1, Qt::Key_Return);
  EXPECT_FALSE(copy->isVisible());
  EXPECT_EQ(copy->result(), QDialog::Accepted);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.calls().front().text.toStdString();
}

}  // namespace
