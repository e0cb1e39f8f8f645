/*
 * Drives the partner window's sub-lists (addresses, bank accounts, contacts, discounts) and its
 * selection mode through clicks and typed entries, then checks the resulting database rows, flags,
 * log lines and dialogs. Every test starts from PartnerWindowTest's fixture. The SubListTest
 * constructor adds two partners and keeps their codes in alfa and beta. Tests seed rows with raw
 * SQL, open the window with showActive, move to a partner with locate and open a tab by name.
 * Answers to questions are queued with dialogs.answer before the click that raises them, and tests
 * count the messages gathered in dialogs.calls. Several tests add a PostgreSQL trigger or
 * constraint so the database refuses a change, then drop it to show that the retry is stored.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/db_grid.h"
#include "app/field_binder.h"
#include "partners/partner_sublists.h"
#include "tests/partners/partner_fixture.h"

using namespace zelvik;
using zelvik::test::PartnerWindowTest;

namespace {

// Fixture shared by every test below; each test starts with exactly two partners whose generated
// codes are kept in alfa and beta.
struct SubListTest : PartnerWindowTest {
  SubListTest() {
    alfa = addPartner(QStringLiteral("Alfa Kft."));
    beta = addPartner(QStringLiteral("Béta Kft."));
  }
  // The list's rows as "field/field/..." texts in the list's order.
  QStringList listed(Dataset& list, const QStringList& fields) {
    QStringList lines;
    for (int row = 0; row < list.recordCount(); ++row) {
      QStringList values;
      // The column index is looked up by name for each cell and the value goes through toString,
      // so an empty text field yields an empty segment, as in "Postacím/".
      for (const QString& name : fields) values << list.value(row, list.fieldIndex(name)).toString();
      lines << values.join(QLatin1Char('/'));
    }
    return lines;
  }
  // Returns one string of "partner:kod=flag" pairs, ordered by kod and separated by spaces, across
  // all partners. The table and flag are spliced into the SQL with arg, so they must be plain
  // table and column names.
  QString flags(const QString& table, const QString& flag) {
    return db.scalar(QStringLiteral("SELECT string_agg(partner_kod || ':' || kod || '=' || %1, ' ' ORDER BY kod) "
                                    "FROM %2")
                         .arg(flag, table));
  }
  // Codes of the two fixture partners; they stay 0 until the constructor has run addPartner.
  int alfa = 0;
  int beta = 0;
};

// Seeds three default addresses: two for alfa with different types (1 and 2) and one of type 1 for
// beta. This lets the test show that the flag is cleared only within the same type and the same
// partner.
TEST_F(SubListTest, ADefaultAddressClearsTheOthersOfItsTypeAndPartnerOnly) {
  db.exec(QStringLiteral("INSERT INTO partner_cimtar (kod, partner_kod, cim_tipus, nev, alapertelmezett) VALUES "
                         "(1, %1, 1, 'Alfa posta', 1), (2, %1, 2, 'Alfa telep', 1), (3, %2, 1, 'Béta posta', 1)")
              .arg(alfa)
              .arg(beta));
  // Moves the sequence so the next generated kod is 11, which is why the new address shows up as
  // ":11=1" in the flags string checked below.
  db.exec(QStringLiteral("SELECT setval('partner_cimtar_kod_seq', 10)"));
  showActive();
  locate(alfa);
  window.showTab(QStringLiteral("Címek"));
  // Only alfa's two addresses are listed; beta's row is filtered out by partner.
  EXPECT_EQ(window.Cimtar->query()->recordCount(), 2);
  EXPECT_FALSE(window.BitBtnPost->isVisible()) << "the list has its own buttons";

  // A new row comes prefilled with the partner's name, the country, type 1 and the partner code.
  QTest::mouseClick(window.Cimtar->ButtonUj, Qt::LeftButton);
  Dataset& list = *window.Cimtar->query();
  ASSERT_EQ(list.state(), Dataset::State::Insert);
  EXPECT_EQ(list.field(QStringLiteral("nev")).asString(), QStringLiteral("Alfa Kft."));
  EXPECT_EQ(list.field(QStringLiteral("orszag")).asString(), QStringLiteral("Magyarország"));
  EXPECT_EQ(list.field(QStringLiteral("cim_tipus")).asInteger(), 1);
  EXPECT_EQ(list.field(QStringLiteral("partner_kod")).asInteger(), alfa);
  auto* town = child<QLineEdit>("DBEdit_cim_telepules");
  typeAndLeave(town, QStringLiteral("Pécs"));
  // In the address book a found town always takes the postcode's place.
  typeAndLeave(child<QLineEdit>("DBEdit_cim_iszam"), QStringLiteral("6720"));
  // The town typed first ("Pécs") is replaced by the one found for postcode 6720.
  EXPECT_EQ(town->text(), QStringLiteral("Szeged"));
  typeAndLeave(child<QLineEdit>("DBEdit_cim_cim"), QStringLiteral("Kárász utca 8."));
  test::tick(child<QCheckBox>("DBCheckBox_cim_alapertelmezett"));
  QTest::mouseClick(window.Cimtar->ButtonRogzites, Qt::LeftButton);
  ASSERT_TRUE(dialogs.calls().empty()) << dialogs.calls()[0].text.toStdString();
  // Saving a default type-1 address for alfa clears only alfa's other type-1 row: kod 1 drops to
  // 0, while kod 2 (type 2) and beta's kod 3 keep 1.
  EXPECT_EQ(flags(QStringLiteral("partner_cimtar"), QStringLiteral("alapertelmezett")),
            QStringLiteral("%1:1=0 %1:2=1 %2:3=1 %1:11=1").arg(alfa).arg(beta));
  // The log line holds the type number, then postcode, town and street.
  EXPECT_EQ(logLines(QStringLiteral("PARTNER, CÍMTÁR")),
            QStringList({"Új tétel rögzítve: 1; 6720 Szeged, Kárász utca 8."}));

  const auto fillAddress = [&] {
    typeAndLeave(child<QLineEdit>("DBEdit_cim_iszam"), QStringLiteral("9400"));
    typeAndLeave(child<QLineEdit>("DBEdit_cim_cim"), QStringLiteral("Ipar út 2."));
  };
  // The only delivery address becomes the default by itself.
  QTest::mouseClick(window.Cimtar->ButtonUj, Qt::LeftButton);
  fillAddress();
  auto* type = child<QComboBox>("DBComboBox_cim_tipus");
  // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand to act
  // like a user's pick of the third type.
  type->setCurrentIndex(2);
  emit type->activated(2);
  QTest::mouseClick(window.Cimtar->ButtonRogzites, Qt::LeftButton);
  // The new type-3 row is stored as default although its box was never ticked, because it is the
  // only one of its type.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT alapertelmezett FROM partner_cimtar WHERE cim_tipus = 3")),
            QStringLiteral("1"));
  // List order and texts after the four saves. The unmarked postal address shows an empty default
  // text.
  EXPECT_EQ(listed(list, {QStringLiteral("cim_tipus_str"), QStringLiteral("alapertelmezett_str")}),
            QStringList({"Postacím/", "Postacím/Igen", "Telephely/Igen", "Szállítási cím/Igen"}));

  // A second unmarked postal address leaves the flags alone; deleting asks first.
  QTest::mouseClick(window.Cimtar->ButtonUj, Qt::LeftButton);
  fillAddress();
  QTest::mouseClick(window.Cimtar->ButtonRogzites, Qt::LeftButton);
  // Three stays three: an unmarked second postal address neither gains the flag nor takes it from
  // others.
  EXPECT_EQ(
      db.scalar(QStringLiteral("SELECT count(*) FROM partner_cimtar WHERE alapertelmezett = 1 AND partner_kod = ") +
                QString::number(alfa)),
      QStringLiteral("3"));
  const int before = list.recordCount();
  // Answering No to the confirmation leaves the list untouched; the second click, answered Yes,
  // removes one row.
  dialogs.answer(MsgNo);
  QTest::mouseClick(window.Cimtar->ButtonTorles, Qt::LeftButton);
  EXPECT_EQ(list.recordCount(), before);
  dialogs.answer(MsgYes);
  QTest::mouseClick(window.Cimtar->ButtonTorles, Qt::LeftButton);
  EXPECT_EQ(list.recordCount(), before - 1);
  EXPECT_EQ(dialogs.calls().back().text, QStringLiteral("Törölhető a kijelölt tétel?"));
  EXPECT_TRUE(logLines(QStringLiteral("PARTNER, CÍMTÁR")).last().startsWith(QStringLiteral("Törölve: ")));
}

// The bank table's flag column is spelled alapertelmezetett, and the SQL below uses it as it
// stands.
TEST_F(SubListTest, TheFirstBankAccountBecomesTheDefaultAndAMarkedOneTakesItOver) {
  // Beta already has a default account, so "first account" has to be counted per partner for OTP
  // to still get the flag.
  db.exec(
      QStringLiteral("INSERT INTO partner_bank (partner_kod, bank_neve, alapertelmezetett) VALUES (%1, 'Béta bank', 1)")
          .arg(beta));
  showActive();
  locate(alfa);
  window.showTab(QStringLiteral("Bank és fizetés"));
  // Unlike the address tab, this tab shows the window's own post button.
  EXPECT_TRUE(window.BitBtnPost->isVisible());
  // Adds one account through the panel and saves it with the list's button; the account number is
  // always the same.
  const auto add = [&](const QString& bank, bool markDefault) {
    QTest::mouseClick(window.Bank->ButtonUj, Qt::LeftButton);
    typeAndLeave(child<QLineEdit>("DBEdit_bank_neve"), bank);
    typeAndLeave(child<QLineEdit>("DBEdit_bankszamla"), QStringLiteral("11111111-22222222"));
    if (markDefault) test::tick(child<QCheckBox>("DBCheckBox_bank_alapertelmezett"));
    QTest::mouseClick(window.Bank->ButtonRogzites, Qt::LeftButton);
  };
  add(QStringLiteral("OTP"), false);
  add(QStringLiteral("K&H"), false);
  const QString first =
      db.scalar(QStringLiteral("SELECT string_agg(bank_neve || '=' || alapertelmezetett, ' ' ORDER BY "
                               "kod) FROM partner_bank WHERE partner_kod = ") +
                QString::number(alfa));
  // The first alfa account becomes default by itself; the second, unmarked one does not.
  EXPECT_EQ(first, QStringLiteral("OTP=1 K&H=0"));
  add(QStringLiteral("Erste"), true);
  // Erste, marked as default, takes the flag from OTP but leaves beta's account alone.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(bank_neve || '=' || alapertelmezetett, ' ' ORDER BY kod) FROM "
                                     "partner_bank")),
            QStringLiteral("Béta bank=1 OTP=0 K&H=0 Erste=1"));
  // Bank log lines end with the partner code.
  EXPECT_EQ(logLines(QStringLiteral("PARTNER, BANK")),
            QStringList({QStringLiteral("Új tétel rögzítve: OTP; 11111111-22222222 %1").arg(alfa),
                         QStringLiteral("Új tétel rögzítve: K&H; 11111111-22222222 %1").arg(alfa),
                         QStringLiteral("Új tétel rögzítve: Erste; 11111111-22222222 %1").arg(alfa)}));
  // Each of the three saved rows carries the logged-in user in c_userid.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM partner_bank WHERE c_userid = 'admin'")),
            QStringLiteral("3"));

  // Moving off a new row in the grid saves it by the same rules.
  QTest::mouseClick(window.Bank->ButtonUj, Qt::LeftButton);
  typeAndLeave(child<QLineEdit>("DBEdit_bank_neve"), QStringLiteral("CIB"));
  test::tick(child<QCheckBox>("DBCheckBox_bank_alapertelmezett"));
  DBGrid* grid = window.Bank->grid();
  // Clicking grid row 0 moves off the unsaved new row, which posts it the same way the save button
  // would.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
  EXPECT_EQ(window.Bank->query()->state(), Dataset::State::Browse);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(bank_neve || '=' || alapertelmezetett, ' ' ORDER BY kod) FROM "
                                     "partner_bank WHERE partner_kod = ") +
                      QString::number(alfa)),
            QStringLiteral("OTP=0 K&H=0 Erste=0 CIB=1"));
  // QTRY_COMPARE keeps processing events until the lists match or a timeout passes, so a refresh
  // of the list queued after the save is waited for.
  QTRY_COMPARE(listed(*window.Bank->query(), {QStringLiteral("bank_neve"), QStringLiteral("alapertelmezetett")}),
               QStringList({"OTP/0", "K&H/0", "Erste/0", "CIB/1"}));
}

// The new row and the flags it takes from the others are one change: when taking the
// flag fails, the row is not stored either, the log tells of nothing, and the user's
// entry stays on screen to be saved again.
TEST_F(SubListTest, ADefaultAccountWhoseFlagsCannotBeMovedIsNotStoredNorLogged) {
  // Alfa starts with OTP as its default account. The trigger raises an error on any update that
  // turns a flag from 1 to 0, so moving the default off OTP must fail.
  db.exec(QStringLiteral("INSERT INTO partner_bank (partner_kod, bank_neve, bankszamla, alapertelmezetett) VALUES "
                         "(%1, 'OTP', '11111111-22222222', 1);"
                         "CREATE FUNCTION zarolt_alapertelmezett() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         "  IF OLD.alapertelmezetett = 1 AND NEW.alapertelmezetett = 0 THEN "
                         "    RAISE EXCEPTION 'az alapértelmezett számla zárolva'; END IF; RETURN NEW; END $$;"
                         "CREATE TRIGGER zarolt BEFORE UPDATE ON partner_bank FOR EACH ROW "
                         "  EXECUTE FUNCTION zarolt_alapertelmezett();")
              .arg(alfa));
  const auto accounts = [&] {
    return db.scalar(
        QStringLiteral("SELECT string_agg(bank_neve || '=' || alapertelmezetett, ' ' ORDER BY kod) "
                       "FROM partner_bank"));
  };
  showActive();
  locate(alfa);
  window.showTab(QStringLiteral("Bank és fizetés"));
  QTest::mouseClick(window.Bank->ButtonUj, Qt::LeftButton);
  typeAndLeave(child<QLineEdit>("DBEdit_bank_neve"), QStringLiteral("K&H"));
  typeAndLeave(child<QLineEdit>("DBEdit_bankszamla"), QStringLiteral("33333333-44444444"));
  test::tick(child<QCheckBox>("DBCheckBox_bank_alapertelmezett"));
  // This save tries to insert K&H as default and to clear OTP's flag, which the trigger rejects.
  QTest::mouseClick(window.Bank->ButtonRogzites, Qt::LeftButton);

  // Exactly one dialog appears, carrying the database's error text.
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("zárolva"))) << dialogs.calls()[0].text.toStdString();
  // OTP still holds the flag and no K&H row exists, so the insert was rolled back together with
  // the failed update.
  EXPECT_EQ(accounts(), QStringLiteral("OTP=1"));
  EXPECT_TRUE(logLines(QStringLiteral("PARTNER, BANK")).isEmpty());
  Dataset& list = *window.Bank->query();
  // The panel stays in Insert with the typed values and the ticked flag, ready for another save.
  EXPECT_EQ(list.state(), Dataset::State::Insert);
  EXPECT_EQ(list.field(QStringLiteral("bank_neve")).asString(), QStringLiteral("K&H"));
  EXPECT_EQ(list.field(QStringLiteral("alapertelmezetett")).asInteger(), 1);

  db.exec(QStringLiteral("DROP TRIGGER zarolt ON partner_bank"));
  // With the trigger gone, the same pending row saves without a new dialog: the count stays at
  // one.
  QTest::mouseClick(window.Bank->ButtonRogzites, Qt::LeftButton);
  EXPECT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(accounts(), QStringLiteral("OTP=0 K&H=1"));
  EXPECT_EQ(logLines(QStringLiteral("PARTNER, BANK")),
            QStringList({QStringLiteral("Új tétel rögzítve: K&H; 33333333-44444444 %1").arg(alfa)}));
}

// A change the database refuses leaves no line in the log; one it keeps leaves one.
TEST_F(SubListTest, TheLogTellsOnlyOfChangesTheDatabaseKept) {
  // Seeds one contact, a CHECK constraint that requires an '@' in email, and a trigger that
  // refuses every delete.
  db.exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email) VALUES (%1, 'Anna', 'a@alfa.example');"
                         "ALTER TABLE partner_emailtar ADD CONSTRAINT email_kukac CHECK (email LIKE '%@%');"
                         "CREATE FUNCTION tiltott_torles() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                         "  RAISE EXCEPTION 'a kapcsolat nem törölhető'; END $$;"
                         "CREATE TRIGGER tiltott BEFORE DELETE ON partner_emailtar FOR EACH ROW "
                         "  EXECUTE FUNCTION tiltott_torles();")
              .arg(alfa));
  const auto contacts = [&] {
    return db.scalar(QStringLiteral("SELECT string_agg(email, ' ') FROM partner_emailtar"));
  };
  showActive();
  locate(alfa);
  window.showTab(QStringLiteral("Kapcsolat"));
  Dataset& list = *window.Kapcsolat->query();

  // Typing into a browsed row puts the dataset into Edit without a button press.
  typeAndLeave(child<QLineEdit>("DBEdit_kapcsolat_email"), QStringLiteral("nincs kukac"));
  ASSERT_EQ(list.state(), Dataset::State::Edit);
  QTest::mouseClick(window.Kapcsolat->ButtonRogzites, Qt::LeftButton);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  // The refused update surfaces the constraint's name in the message.
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("email_kukac"))) << dialogs.calls()[0].text.toStdString();
  EXPECT_EQ(contacts(), QStringLiteral("a@alfa.example"));
  EXPECT_TRUE(logLines(QStringLiteral("PARTNER, KAPCSOLAT")).isEmpty());
  // Undo drops the rejected edit so that the delete below works on the stored row.
  QTest::mouseClick(window.Kapcsolat->ButtonVisszavonas, Qt::LeftButton);

  dialogs.answer(MsgYes);
  QTest::mouseClick(window.Kapcsolat->ButtonTorles, Qt::LeftButton);
  // Three dialogs by now: the constraint error, the delete confirmation, and the trigger's error.
  ASSERT_EQ(dialogs.calls().size(), 3u);
  EXPECT_TRUE(dialogs.calls()[2].text.contains(QStringLiteral("nem törölhető")))
      << dialogs.calls()[2].text.toStdString();
  EXPECT_EQ(contacts(), QStringLiteral("a@alfa.example"));
  // The refused delete leaves the row both in the table and in the list.
  EXPECT_EQ(list.recordCount(), 1);
  EXPECT_TRUE(logLines(QStringLiteral("PARTNER, KAPCSOLAT")).isEmpty());

  db.exec(QStringLiteral("DROP TRIGGER tiltott ON partner_emailtar"));
  dialogs.answer(MsgYes);
  QTest::mouseClick(window.Kapcsolat->ButtonTorles, Qt::LeftButton);
  EXPECT_EQ(contacts(), QString());
  const QStringList lines = logLines(QStringLiteral("PARTNER, KAPCSOLAT"));
  ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('|')).toStdString();
  // A delete log line starts with the contact's name.
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Törölve: Anna; "))) << lines[0].toStdString();
}

TEST_F(SubListTest, OneDefaultContactAndOneInvoiceRecipientPerPartner) {
  // Anna (alfa) and Bea (beta) are each default and invoice recipient of their own partner.
  db.exec(
      QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, alapertelmezett, szamla_cimzett) VALUES "
                     "(%1, 'Anna', 'anna@alfa.example', 1, 1), (%2, 'Bea', 'bea@beta.example', 1, 1)")
          .arg(alfa)
          .arg(beta));
  showActive();
  locate(alfa);
  window.showTab(QStringLiteral("Kapcsolat"));
  QTest::mouseClick(window.Kapcsolat->ButtonUj, Qt::LeftButton);
  // A new contact starts with the partner's name, overwritten just below.
  EXPECT_EQ(window.Kapcsolat->query()->field(QStringLiteral("nev")).asString(), QStringLiteral("Alfa Kft."));
  typeAndLeave(child<QLineEdit>("DBEdit_kapcsolat_nev"), QStringLiteral("Zoltán"));
  typeAndLeave(child<QLineEdit>("DBEdit_kapcsolat_telefon"), QStringLiteral("+36 30 1"));
  typeAndLeave(child<QLineEdit>("DBEdit_kapcsolat_email"), QStringLiteral("z@alfa.example"));
  typeAndLeave(child<QLineEdit>("DBEdit_kapcsolat_beosztas"), QStringLiteral("pénzügy"));
  test::tick(child<QCheckBox>("DBCheckBox_kapcsolat_szamla_cimzett"));
  QTest::mouseClick(window.Kapcsolat->ButtonRogzites, Qt::LeftButton);
  // Each pair of digits is default then invoice recipient. Zoltán took the recipient flag from
  // Anna (10), but Bea, another partner's contact, keeps 11.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(nev || '=' || alapertelmezett || szamla_cimzett, ' ' ORDER BY "
                                     "kod) FROM partner_emailtar")),
            QStringLiteral("Anna=10 Bea=11 Zoltán=01"));
  // Ticking the default on the saved row and saving again is an edit; Anna now loses her default
  // too (00).
  test::tick(child<QCheckBox>("DBCheckBox_kapcsolat_alapertelmezett"));
  QTest::mouseClick(window.Kapcsolat->ButtonRogzites, Qt::LeftButton);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(nev || '=' || alapertelmezett || szamla_cimzett, ' ' ORDER BY "
                                     "kod) FROM partner_emailtar")),
            QStringLiteral("Anna=00 Bea=11 Zoltán=11"));
  EXPECT_EQ(logLines(QStringLiteral("PARTNER, KAPCSOLAT")),
            QStringList({"Új tétel rögzítve: Zoltán; +36 30 1 z@alfa.example, pénzügy",
                         "Módosítás rögzítve: Zoltán; +36 30 1 z@alfa.example, pénzügy"}));
  // Ordered by name.
  EXPECT_EQ(listed(*window.Kapcsolat->query(), {QStringLiteral("nev")}), QStringList({"Anna", "Zoltán"}));
}

// With only a postcode typed, the save is refused with a caption and text. Focus goes to the town
// field, the row stays in Insert, and nothing reaches the table.
TEST_F(SubListTest, AnAddressIsNotSavedWithoutItsPostcodeTownAndStreet) {
  showActive();
  locate(alfa);
  window.showTab(QStringLiteral("Címek"));
  QTest::mouseClick(window.Cimtar->ButtonUj, Qt::LeftButton);
  typeAndLeave(child<QLineEdit>("DBEdit_cim_iszam"), QStringLiteral("1000"));
  QTest::mouseClick(window.Cimtar->ButtonRogzites, Qt::LeftButton);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Tétel felviteli hiba"));
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("A település mező nem maradhat üresen!"));
  EXPECT_TRUE(child<QLineEdit>("DBEdit_cim_telepules")->hasFocus());
  EXPECT_EQ(window.Cimtar->query()->state(), Dataset::State::Insert);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM partner_cimtar")), QStringLiteral("0"));
}

// An address being entered belongs to its partner: a click on another partner saves it
// first, and an address that cannot be saved keeps the cursor on its partner.
TEST_F(SubListTest, MovingToAnotherPartnerSavesThePendingAddressOrStays) {
  showActive();
  locate(alfa);
  window.showTab(QStringLiteral("Címek"));
  // Finds the partner's row in the main grid by its kod and clicks its first cell. ASSERT_GE in a
  // lambda returns only from the lambda, so the test goes on even if the row is missing.
  const auto clickPartner = [&](int kod) {
    int row = -1;
    for (int r = 0; r < rows().recordCount(); ++r)
      if (rows().value(r, rows().fieldIndex(QStringLiteral("kod"))).toInt() == kod) row = r;
    ASSERT_GE(row, 0);
    const QModelIndex index = window.DBGridMAIN->model()->index(row, 0);
    QTest::mouseClick(window.DBGridMAIN->viewport(), Qt::LeftButton, {}, window.DBGridMAIN->visualRect(index).center());
  };

  QTest::mouseClick(window.Cimtar->ButtonUj, Qt::LeftButton);
  typeAndLeave(child<QLineEdit>("DBEdit_cim_iszam"), QStringLiteral("1000"));
  // The pending address has no town, so the move to beta is refused: the error is shown and the
  // cursor stays on alfa.
  clickPartner(beta);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("A település mező nem maradhat üresen!"));
  EXPECT_EQ(field("kod").toInt(), alfa);
  EXPECT_EQ(window.Cimtar->query()->state(), Dataset::State::Insert);

  typeAndLeave(child<QLineEdit>("DBEdit_cim_telepules"), QStringLiteral("Pécs"));
  typeAndLeave(child<QLineEdit>("DBEdit_cim_cim"), QStringLiteral("Rákóczi út 1."));
  // Once town and street are filled, the click saves the address under alfa without any dialog and
  // then moves to beta.
  clickPartner(beta);
  EXPECT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(field("kod").toInt(), beta);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(partner_kod || ' ' || iszam || ' ' || telepules, ',') "
                                     "FROM partner_cimtar")),
            QStringLiteral("%1 1000 Pécs").arg(alfa));
  EXPECT_EQ(window.Cimtar->query()->recordCount(), 0) << "the list shows the other partner's addresses";
}

// Another workstation changed the same street meanwhile: going back to editing keeps what
// was typed in the list's panel, and writing over it afterwards stores it.
TEST_F(SubListTest, AnAddressChangedOnAnotherWorkstationIsAQuestion) {
  // Seeds one address; the street is then edited in the panel and changed in the table directly to
  // create the conflict.
  db.exec(QStringLiteral("INSERT INTO partner_cimtar (kod, partner_kod, cim_tipus, nev, iszam, telepules, cim, "
                         "alapertelmezett) VALUES (1, %1, 1, 'Alfa posta', '6720', 'Szeged', 'Régi út 1.', 1)")
              .arg(alfa));
  showActive();
  locate(alfa);
  window.showTab(QStringLiteral("Címek"));
  auto* street = child<QLineEdit>("DBEdit_cim_cim");
  typeAndLeave(street, QStringLiteral("A utca 2."));
  // Changes the row behind the window's back, as another workstation would.
  db.exec(QStringLiteral("UPDATE partner_cimtar SET cim = 'B utca 3.' WHERE kod = 1"));
  // Cancel on the conflict question keeps Edit state and the typed street, and leaves the other
  // change stored.
  dialogs.answer(MsgCancel);
  QTest::mouseClick(window.Cimtar->ButtonRogzites, Qt::LeftButton);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("másik felhasználó módosította")));
  EXPECT_EQ(window.Cimtar->query()->state(), Dataset::State::Edit);
  EXPECT_EQ(street->text(), QStringLiteral("A utca 2."));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT cim FROM partner_cimtar WHERE kod = 1")), QStringLiteral("B utca 3."));

  // Yes writes the panel's value over the other change; only the question is counted as a dialog.
  dialogs.answer(MsgYes);
  QTest::mouseClick(window.Cimtar->ButtonRogzites, Qt::LeftButton);
  EXPECT_EQ(dialogs.calls().size(), 2u);
  EXPECT_EQ(window.Cimtar->query()->state(), Dataset::State::Browse);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT cim FROM partner_cimtar WHERE kod = 1")), QStringLiteral("A utca 2."));
}

TEST_F(SubListTest, InsertingIntoAListNeedsThePartnerInsertRight) {
  // Switches off the setting torzs_jog_partner_i before the window opens.
  setSetup(QStringLiteral("torzs_jog_partner_i = 0"));
  showActive();
  locate(alfa);
  window.showTab(QStringLiteral("Címek"));
  // Calling insertRow directly still shows the message and keeps Browse, so the right is checked
  // there and not only on the button.
  window.Cimtar->insertRow();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
  EXPECT_EQ(window.Cimtar->query()->state(), Dataset::State::Browse);
}

TEST_F(SubListTest, DiscountsAreGivenTakenAndTakenAllBetweenTheTwoGrids) {
  // Three discounts; alfa has number 1 and beta has number 3. The free list is per partner, so
  // beta's discount still shows as free for alfa.
  db.exec(
      QStringLiteral("INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, kotott_fizetesmod, fizetesmod) VALUES "
                     "(1, 3, 'Törzsvevői', 0, 0), (2, 2, 'Készpénzes', 1, 2), (3, 5, 'Nagy tételes', 0, 0);"
                     "INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (%1, 1), (%2, 3)")
          .arg(alfa)
          .arg(beta));
  showActive();
  locate(alfa);
  window.showTab(QStringLiteral("Kedvezmény"));
  const QStringList columns{QStringLiteral("kedvezmeny_nev"), QStringLiteral("kedvezmeny_mertek"),
                            QStringLiteral("kot_fizetesmod_szoveg")};
  // Amounts appear with two decimals and a comma; only discount 2 has a payment-mode text because
  // only it is tied to one.
  EXPECT_EQ(listed(*window.KedvezmenyZQuery, columns), QStringList({"Törzsvevői/3,00/"}));
  EXPECT_EQ(listed(*window.Kedvezmeny_szabadZQuery, columns),
            QStringList({"Készpénzes/2,00/Készpénz", "Nagy tételes/5,00/"}));
  // Makes discount 2 current in the free grid, since the add button moves the current free row.
  ASSERT_TRUE(window.Kedvezmeny_szabadZQuery->locate(QStringLiteral("kod"), 2));
  QTest::mouseClick(window.Button_kedvezmeny_hozzaad, Qt::LeftButton);
  EXPECT_EQ(window.KedvezmenyZQuery->recordCount(), 2);
  EXPECT_EQ(listed(*window.Kedvezmeny_szabadZQuery, columns), QStringList({"Nagy tételes/5,00/"}));
  // Removing takes the granted grid's current row back into the free list.
  QTest::mouseClick(window.Button_kedvezmeny_torol, Qt::LeftButton);
  EXPECT_EQ(window.KedvezmenyZQuery->recordCount(), 1);
  EXPECT_EQ(window.Kedvezmeny_szabadZQuery->recordCount(), 2);
  QTest::mouseClick(window.Button_kedvezmeny_mindtorol, Qt::LeftButton);
  EXPECT_EQ(window.KedvezmenyZQuery->recordCount(), 0);
  EXPECT_EQ(window.Kedvezmeny_szabadZQuery->recordCount(), 3);
  // Remove-all deletes only alfa's rows; beta's discount remains.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(partner_kod || ':' || kedvezmeny_kod, ' ') FROM "
                                     "partner_kedvezmeny")),
            QStringLiteral("%1:3").arg(beta))
      << "the other partner keeps its discount";
  // None of the three buttons asks a question or reports an error.
  EXPECT_TRUE(dialogs.calls().empty());
}

// ---- selection --------------------------------------------------------------------------------------------

TEST_F(SubListTest, SelectionReturnsCodeAndNameAndShowsTheAddressChoice) {
  // Gives beta two more addresses, of types 3 and 1, in addition to the one addPartner sets up.
  db.exec(QStringLiteral("INSERT INTO partner_cimtar (partner_kod, cim_tipus, nev, iszam, telepules, cim) VALUES "
                         "(%1, 3, 'Raktár', '9400', 'Sopron', 'Ipar út 2.'), (%1, 1, 'Posta', '1300', 'Budapest', "
                         "'Pf. 1')")
              .arg(beta));
  QStringList billing;
  QStringList delivery;
  int deliveryRow = -1;
  bool panelShown = false;
  // Runs while select shows the window modally. It records whether the address panel is visible,
  // moves to beta, copies both address lists, and presses Return to choose.
  modal.setHandler([&](QDialog&) {
    panelShown = window.Panel_cimvalaszto->isVisible();
    locate(beta);
    for (int i = 0; i < window.ListBox_szamlazasi_cim->count(); ++i)
      billing << window.ListBox_szamlazasi_cim->item(i)->text();
    for (int i = 0; i < window.ListBox_szallitasi_cim->count(); ++i)
      delivery << window.ListBox_szallitasi_cim->item(i)->text();
    deliveryRow = window.ListBox_szallitasi_cim->currentRow();
    QTest::keyClick(window.DBGridMAIN, Qt::Key_Return);
    return window.result();
  });
  const SelectionResult chosen = window.select({alfa, 0, {}});
  EXPECT_TRUE(panelShown);
  EXPECT_TRUE(chosen.chosen);
  EXPECT_EQ(chosen.valasztott_kod, beta);
  EXPECT_EQ(chosen.valasztott_nev, QStringLiteral("Béta Kft."));
  // Each entry reads name - town (postcode), street (type). The partner's own address comes first,
  // then the address-book rows.
  const QStringList expected{"Béta Kft. - Budapest (1111), Fő utca 1. (Székhely)",
                             "Posta - Budapest (1300), Pf. 1 (Postacím)",
                             "Raktár - Sopron (9400), Ipar út 2. (Szállítási cím)"};
  EXPECT_EQ(billing, expected);
  EXPECT_EQ(delivery, expected);
  // The delivery list starts on row 1, the postal address, not on row 0.
  EXPECT_EQ(deliveryRow, 1) << "the delivery list starts on the postal address";

  // A filter that finds nothing leaves both lists empty, not an address of nobody.
  int billingLeft = -1;
  int deliveryLeft = -1;
  // With a name filter that matches nobody, the grid is empty and both address lists are cleared
  // rather than keeping the last partner's addresses.
  modal.setHandler([&](QDialog&) {
    typeInto(window.Edit_Nev, QStringLiteral("Nincs ilyen partner"));
    refresh();
    EXPECT_EQ(rows().recordCount(), 0);
    billingLeft = window.ListBox_szamlazasi_cim->count();
    deliveryLeft = window.ListBox_szallitasi_cim->count();
    window.Kilepes->trigger();
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(window.select({beta, 0, {}}).chosen);
  EXPECT_EQ(billingLeft, 0);
  EXPECT_EQ(deliveryLeft, 0);
  // Clears the filter so the next showing lists all partners again.
  typeInto(window.Edit_Nev, QString());

  // Closing without a choice hands back nothing.
  modal.setHandler([&](QDialog&) {
    window.Kilepes->trigger();
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(window.select({beta, 0, {}}).chosen);
  // Shown directly rather than through select, the window hides the address choice.
  window.show();
  EXPECT_FALSE(window.Panel_cimvalaszto->isVisible()) << "maintenance shows no address choice";
  window.close();
}

TEST_F(SubListTest, PresetsOfTheCallerStayUntilChangedAndKeysNotGivenLeaveTheChoice) {
  // Adds one partner with partner_tipus = 2 and one with hasznalatban = 0, each of which should be
  // filtered out by the first presets.
  addPartner(QStringLiteral("Szállító Kft."), QStringLiteral("partner_tipus = 2"));
  addPartner(QStringLiteral("Inaktív vevő Kft."), QStringLiteral("hasznalatban = 0"));
  QStringList seen;
  QString type;
  QString state;
  modal.setHandler([&](QDialog&) {
    type = window.ComboBox_partner_tipus->currentText();
    state = window.ComboBox_hasznalatban->currentText();
    seen = names();
    return int(QDialog::Rejected);
  });
  // Presets are keyed by filter name, and the handler reads back the combo texts and the listed
  // names.
  QVariantMap presets{{QStringLiteral("partner_tipus"), 0}, {QStringLiteral("hasznalatban"), 0}};
  window.select({0, 0, presets});
  EXPECT_EQ(type, QStringLiteral("Vevő"));
  EXPECT_EQ(state, QStringLiteral("Aktív"));
  // Only the two fixture partners match both presets.
  EXPECT_EQ(seen, QStringList({"Alfa Kft.", "Béta Kft."}));

  // A caller that sets only the state keeps the type of the last showing.
  window.select({0, 0, {{QStringLiteral("hasznalatban"), 1}}});
  EXPECT_EQ(type, QStringLiteral("Vevő"));
  EXPECT_EQ(state, QStringLiteral("Inaktív"));
  EXPECT_EQ(seen, QStringList({"Inaktív vevő Kft."}));
  // An empty preset map keeps both filters from the previous showing.
  window.select({0, 0, {}});
  EXPECT_EQ(type, QStringLiteral("Vevő"));
  EXPECT_EQ(state, QStringLiteral("Inaktív"));
  // Expects only the partner added with partner_tipus = 2.
  window.select({0, 0, {{QStringLiteral("partner_tipus"), 1}, {QStringLiteral("hasznalatban"), 3}}});
  EXPECT_EQ(seen, QStringList({"Szállító Kft."}));
}

}  // namespace
