/*
 * Tests TDM::GetLangText, which returns a text for a form and key in the current language and adds
 * a lang_text row the first time a key is used. Each test starts from empty lang_text and _setup
 * tables. useLanguage stores a setup row for admin and loads it with SetSetup, and its
 * multilangmode decides whether the stored translation or the given Hungarian text is shown.
 */
#include <gtest/gtest.h>

#include "data/tdm.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {
struct LangTextsTest : ::testing::Test {
  LangTextsTest() {
    // These tables are emptied before the TDM connects, so no earlier language or key reaches the
    // test.
    db.exec(QStringLiteral("DELETE FROM lang_text; DELETE FROM _setup;"));
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
  }
  void useLanguage(const QString& lang, int multilangmode) {
    db.exec(QStringLiteral("INSERT INTO _setup (userid, lang, multilangmode) VALUES ('admin', '%1', %2)")
                .arg(lang)
                .arg(multilangmode));
    dm.SetSetup(QStringLiteral("admin"));
  }
  QString rows(const QString& key) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM lang_text WHERE lang_object = '%1'").arg(key));
  }
  TestDatabase db;
  TDM dm;
};
}  // namespace

TEST_F(LangTextsTest, TheFirstUseOfAKeyStoresItsRowOnce) {
  useLanguage(QStringLiteral("0000040E"), 0);
  const QString hungarian = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
  EXPECT_EQ(dm.GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), hungarian), hungarian);
  // The second call finds the row the first call added, so the key still has only one row.
  EXPECT_EQ(dm.GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), hungarian), hungarian);
  EXPECT_EQ(rows(QStringLiteral("Nincsjog!")), QStringLiteral("1"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT lang_0000040e || '|' || lang_00000409 || '|' || lang_00000407 || '|' || "
                                     "lang_formname || '|' || lang_object_type FROM lang_text")),
            hungarian + QStringLiteral("|???|???|All|TEXT"));
}

TEST_F(LangTextsTest, TranslationOnShowsTheTranslatorsPlaceholderForANewKey) {
  useLanguage(QStringLiteral("00000409"), 1);
  EXPECT_EQ(dm.GetLangText(QStringLiteral("All"), QStringLiteral("torolheto?"), QStringLiteral("Törölhető a kijelölt tétel?")),
            QStringLiteral("???"));
  EXPECT_EQ(rows(QStringLiteral("torolheto?")), QStringLiteral("1"));
  db.exec(QStringLiteral("UPDATE lang_text SET lang_00000409 = 'May it be deleted?'"));
  EXPECT_EQ(dm.GetLangText(QStringLiteral("All"), QStringLiteral("torolheto?"), QStringLiteral("Törölhető a kijelölt tétel?")),
            QStringLiteral("May it be deleted?"));
}

TEST_F(LangTextsTest, TranslationOffShowsHungarianButStillStoresTheKey) {
  useLanguage(QStringLiteral("00000409"), 0);
  EXPECT_EQ(dm.GetLangText(QStringLiteral("ProjektekForm"), QStringLiteral("k1"), QStringLiteral("magyar")),
            QStringLiteral("magyar"));
  EXPECT_EQ(rows(QStringLiteral("k1")), QStringLiteral("1"));
}

TEST_F(LangTextsTest, AKeyWhoseTranslationIsStillEmptyIsNotAddedAgain) {
  useLanguage(QStringLiteral("00000407"), 1);
  db.exec(QStringLiteral("INSERT INTO lang_text (lang_0000040e, lang_00000407, lang_formname, lang_object, "
                         "lang_object_type) VALUES ('szöveg', '', 'All', 'k2', 'TEXT')"));
  // An existing row whose translation is empty still counts as present. The Hungarian text is
  // shown, and no second row is added.
  EXPECT_EQ(dm.GetLangText(QStringLiteral("All"), QStringLiteral("k2"), QStringLiteral("szöveg")), QStringLiteral("szöveg"));
  EXPECT_EQ(rows(QStringLiteral("k2")), QStringLiteral("1"));
}

TEST_F(LangTextsTest, AnEmptyHungarianTextLeavesTheTextAndTheTableAlone) {
  QString text = QStringLiteral("régi");
  // The empty last argument is the Hungarian text. With it nothing is read or written, the text
  // passed in keeps its value, and the lang_text query stays closed.
  dm.GetLangText(QStringLiteral("All"), QStringLiteral("ures"), text, QString());
  EXPECT_EQ(text, QStringLiteral("régi"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM lang_text")), QStringLiteral("0"));
  EXPECT_FALSE(dm.Lang_textZQuery()->isOpen());
}

TEST_F(LangTextsTest, KeysWithQuotesAreStoredAsTyped) {
  EXPECT_EQ(dm.GetLangText(QStringLiteral("All"), QStringLiteral("it's"), QStringLiteral("a 'b' \\c")),
            QStringLiteral("a 'b' \\c"));
  // rows() places the key inside a quoted SQL literal, so the key is given here with its quote
  // doubled in order to find the stored key it's.
  EXPECT_EQ(rows(QStringLiteral("it''s")), QStringLiteral("1"));
}
