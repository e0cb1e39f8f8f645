#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <ostream>

#include "app/dressing.h"
#include "app/modal.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "partners/partner_form.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/print_qstring.h"

namespace zelvik::test {

// Types text as keys do; letters beyond ASCII go as key events with their text.
inline void typeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(widget, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Clicks a check box on its box, where a click always lands whatever its text's length.
inline void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// A partner window on a database of its own, signed in as "admin" with every right.
// The lookups the window needs: payment modes (1 the default, 8 days), ISO statuses (3
// not permitted), countries and two towns.
struct PartnerFixture {
  explicit PartnerFixture(TestDatabase::Template from = TestDatabase::Template::Schema) : db(from) {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    if (from == TestDatabase::Template::Schema)
      db.exec(QStringLiteral(
          "INSERT INTO fizetesmod (kod, lang_0000040e, hatarido, alapertelmezett) VALUES (1, 'Átutalás', 8, 1),"
          "  (2, 'Készpénz', 0, 0);"
          "INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1), (2, 'Elfogadott', 1),"
          "  (3, 'Tiltott', 0);"
          "INSERT INTO wsh_co_country (ctr_code, ctr_name) VALUES ('HU', 'Magyarország'), ('AT', 'Ausztria');"
          "INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('6720', 'Szeged'), ('9400', 'Sopron');"
          "INSERT INTO lang_key (key_code, key_name, key_order) VALUES ('0000040E', 'Magyar', 1),"
          "  ('00000407', 'Német', 2);"));
    CurrentUser().UserId = QStringLiteral("admin");
    dm.clearUserCache();
    dm.SetSetup(QStringLiteral("admin"));
    InitColorSchemes();
  }
  ~PartnerFixture() { ClearColorSchemes(); }

  // A Hungarian customer with a seat in Budapest; `assignments` set further columns.
  int addPartner(const QString& nev, const QString& assignments = {}) {
    const int kod = db.scalar(QStringLiteral("INSERT INTO partner (nev, iszam, telepules, cim, fizetesmod) VALUES (") +
                              sql::quote(nev) + QStringLiteral(", '1111', 'Budapest', 'Fő utca 1.', 1) RETURNING kod"))
                        .toInt();
    if (!assignments.isEmpty())
      db.exec(QStringLiteral("UPDATE partner SET ") + assignments + QStringLiteral(" WHERE kod = ") +
              QString::number(kod));
    return kod;
  }
  void setSetup(const QString& assignment) {
    db.exec(QStringLiteral("UPDATE _setup SET ") + assignment + QStringLiteral(" WHERE userid = 'admin'"));
    dm.SetSetup(QStringLiteral("admin"));
  }
  QStringList logLines(const QString& category) {
    const QString lines = db.scalar(QStringLiteral("SELECT string_agg(leiras, '|' ORDER BY kod) FROM _masterlog "
                                                   "WHERE muvelet = ") +
                                    sql::quote(category));
    return lines.isEmpty() ? QStringList() : lines.split(QLatin1Char('|'));
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
};

// The window on a fresh database, shown as a user would see it.
struct PartnerWindowTest : ::testing::Test, PartnerFixture {
  Dataset& rows() { return *window.query(); }
  QString field(const char* name) { return rows().field(QLatin1String(name)).asString(); }
  QStringList names() {
    QStringList shown;
    const int column = rows().fieldIndex(QStringLiteral("nev"));
    for (int row = 0; row < rows().recordCount(); ++row) shown << rows().value(row, column).toString();
    shown.sort();
    return shown;
  }
  void showActive() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
      QTest::keyClick(edit, Qt::Key_Delete);
    else
      typeText(edit, text);
  }
  // Leaves the field as the user does, so its text reaches the row.
  void typeAndLeave(QLineEdit* edit, const QString& text) {
    typeInto(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  void refresh() { QTest::keyClick(window.Edit_Nev, Qt::Key_Return); }
  void locate(int kod) { ASSERT_TRUE(rows().locate(QStringLiteral("kod"), kod)); }
  template <typename W>
  W* child(const char* name) {
    W* found = window.findChild<W*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  PartnerForm window;
};

}  // namespace zelvik::test
