/*
 * Tests the file list's pure helpers, none of which touch the database. They cover the listing SQL
 * built as a fixed set of lines, the order clause with its column whitelist, splitting a path into
 * stored name and extension, per-row rights, and small helpers for opening, copying, sizes and
 * delete prompts. Owner filters sit at fixed line indices, so an owner slot of zero still leaves
 * its line in place, only empty, and the line count never changes.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "files/file_lista_query.h"

using namespace zelvik;

namespace {

// Compares as std::string so that a failing check prints the text itself.
std::string str(const QString& text) { return text.toStdString(); }

TEST(FilesQuery, OwnerSlotsAndOrderLineGoToTheirFixedLines) {
  struct Case {
    fajl::Owner owner;
    QString partnerLine, fesemLine, projektLine;
  };
  // The owner slots are partner, fesem and projekt in that order. For {12, 0, 7} the partner and
  // projekt lines are filled and the fesem line stays empty.
  const Case cases[] = {
      {{0, 0, 0}, "", "", ""},
      {{12, 0, 0}, "    AND partner_kod = 12", "", ""},
      {{12, 0, 7}, "    AND partner_kod = 12", "", "    AND projekt_kod = 7"},
      {{3, 9, 0}, "    AND partner_kod = 3", "    AND fesem_kod = 9", ""},
  };
  for (const Case& c : cases) {
    const QStringList lines = fajl::listSql(c.owner, QStringLiteral("nev"), fajl::kAscending);
    // ASSERT rather than EXPECT, so that a short list never reaches the indexing below.
    ASSERT_EQ(lines.size(), fajl::kLineCount);
    // Index 6 holds the WHERE line, and the owner conditions follow it as AND lines.
    EXPECT_EQ(lines[6], QStringLiteral("   WHERE (mappa_kod <> 0)"));
    EXPECT_EQ(lines[fajl::kPartnerLine], c.partnerLine) << c.owner.partner;
    EXPECT_EQ(lines[fajl::kFesemLine], c.fesemLine);
    EXPECT_EQ(lines[fajl::kProjektLine], c.projektLine);
    // The direction passed in applies to the chosen column only, while mappa always stays DESC.
    EXPECT_EQ(lines[fajl::kOrderLine], QStringLiteral("  order by mappa DESC, nev ASC"));
  }
}

TEST(FilesQuery, SortingKeepsFoldersFirstAndTakesOnlyTheListsColumns) {
  EXPECT_EQ(fajl::orderLine(QStringLiteral("betoltve"), fajl::kDescending),
            QStringLiteral("  order by mappa DESC, betoltve DESC"));
  // A list column can sort by a different SQL column: file_size_kbyte orders by file_size_byte.
  EXPECT_EQ(fajl::orderLine(QStringLiteral("file_size_kbyte"), fajl::kAscending),
            QStringLiteral("  order by mappa DESC, file_size_byte ASC"));
  // A name that is no column of the list never reaches the SQL text.
  EXPECT_EQ(fajl::orderLine(QStringLiteral("nev; DROP TABLE fajl_tar"), fajl::kAscending),
            QStringLiteral("  order by mappa DESC, nev ASC"));
  // A name outside the list maps to an empty string, and orderLine then falls back to nev.
  EXPECT_EQ(fajl::sortColumnOf(QStringLiteral("fajl")), QString());

  // Clicking the column already sorted flips the direction, and clicking another column keeps it.
  EXPECT_EQ(fajl::directionAfterClick("nev", fajl::kAscending, "nev"), fajl::kDescending);
  EXPECT_EQ(fajl::directionAfterClick("nev", fajl::kDescending, "nev"), fajl::kAscending);
  EXPECT_EQ(fajl::directionAfterClick("nev", fajl::kDescending, "leiras"), fajl::kDescending);
}

TEST(FilesQuery, StoredNameIsUpToTheFirstDotAndTheExtensionAfterTheLast) {
  struct Case {
    QString path, nev, kiterjesztes;
  };
  // The name runs up to the first dot of the file name and the extension, uppercased, follows the
  // last dot. A leading dot leaves the name empty, and a trailing dot leaves the extension empty.
  const Case cases[] = {
      {"/home/a/szerzodes.pdf", "szerzodes", "PDF"},
      {"/home/a/arajanlat.v2.final.Docx", "arajanlat", "DOCX"},  // the middle part is lost
      {"/home/a/README", "README", ""},
      {"/home/a/mappa.x/jelentes.ods", "jelentes", "ODS"},  // dots of the folder do not count
      {"/home/a/.rejtett", "", "REJTETT"},
      {"/home/a/vege.", "vege", ""},
      {"/home/a/árvíztűrő tükörfúrógép.png", "árvíztűrő tükörfúrógép", "PNG"},
  };
  for (const Case& c : cases) {
    const fajl::StoredName name = fajl::storedName(c.path);
    EXPECT_EQ(str(name.nev), str(c.nev)) << str(c.path);
    EXPECT_EQ(str(name.kiterjesztes), str(c.kiterjesztes)) << str(c.path);
  }
}

TEST(FilesQuery, RowActionsFollowTheOwnersOrTheOthersRights) {
  // kod 5 makes the item a real row, unlike the default item checked at the end.
  const auto item = [](const char* owner, int olvasas, int torles, int tulajOlvasas, int tulajTorles) {
    TFileEgyseg e;
    e.kod = 5;
    e.tulajdonos_userid = QString::fromUtf8(owner);
    e.jogosultsag_olvasas = olvasas;
    e.jogosultsag_torles = torles;
    e.jogosultsag_tulaj_olvasas = tulajOlvasas;
    e.jogosultsag_tulaj_torles = tulajTorles;
    return e;
  };
  struct Case {
    TFileEgyseg item;
    bool torles, olvasas;
  };
  // The user given to rowActions is compared with tulajdonos_userid. A match uses the owner's pair
  // of rights and anything else uses the others' pair. Reading governs opening and copying,
  // deletion governs deleting, and properties are offered for any row with a kod.
  const Case cases[] = {
      {item("admin", 0, 0, 1, 1), true, true},    // the owner: the owner's rights
      {item("admin", 1, 1, 0, 0), false, false},  // the others' rights do not help the owner
      {item("masik", 0, 0, 1, 1), false, false},  // not the owner, no right for others
      {item("masik", 1, 0, 0, 0), false, true},  {item("masik", 0, 1, 0, 0), true, false},
  };
  for (const Case& c : cases) {
    const fajl::RowActions actions = fajl::rowActions(c.item, QStringLiteral("admin"));
    EXPECT_EQ(actions.torles, c.torles) << str(c.item.tulajdonos_userid);
    EXPECT_EQ(actions.megnyitas, c.olvasas);
    EXPECT_EQ(actions.kimasolas, c.olvasas);
    EXPECT_TRUE(actions.tulajdonsagok);
  }
  // An item left at its defaults offers no action, not even properties.
  const fajl::RowActions none = fajl::rowActions(TFileEgyseg{}, QStringLiteral("admin"));
  EXPECT_FALSE(none.torles || none.megnyitas || none.kimasolas || none.tulajdonsagok);
}

TEST(FilesQuery, OnlyFilesWithNameAndExtensionOpenAndCopiesProposeTheStoredName) {
  // Only a file with both a name and an extension opens; a first argument of 1 marks a folder, and
  // folders never open.
  EXPECT_TRUE(fajl::canOpen(0, "a", "PDF"));
  EXPECT_FALSE(fajl::canOpen(0, "README", ""));
  EXPECT_FALSE(fajl::canOpen(0, "", "PDF"));
  EXPECT_FALSE(fajl::canOpen(1, "Szerződések", "PDF"));

  // Pure path building, but the folder still comes from this run's temporary folder.
  const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("p-1"));
  // The working copy is always "file." plus the lowercased extension, with or without a trailing
  // slash on the folder.
  EXPECT_EQ(fajl::workingFileName(folder + '/', "PDF"), folder + QStringLiteral("/file.pdf"));
  EXPECT_EQ(fajl::workingFileName(folder, "Xlsx"), folder + QStringLiteral("/file.xlsx"));
  // The proposal keeps the extension's stored case, and it drops the dot when there is no
  // extension.
  EXPECT_EQ(fajl::copyProposal("/home/anna", "szerzodes", "PDF"), QStringLiteral("/home/anna/szerzodes.PDF"));
  EXPECT_EQ(fajl::copyProposal("/home/anna", "README", ""), QStringLiteral("/home/anna/README"));

  // kbytes truncates, so 1023 gives 0 and 1024 gives 1. The 5 GiB case checks that 64-bit sizes
  // come through whole.
  EXPECT_EQ(fajl::kbytes(0), 0);
  EXPECT_EQ(fajl::kbytes(1023), 0);
  EXPECT_EQ(fajl::kbytes(1024), 1);
  EXPECT_EQ(fajl::kbytes(qint64(5) * 1024 * 1024 * 1024 + 5), qint64(5) * 1024 * 1024);
  // The two questions differ only in the noun picked by the folder flag.
  EXPECT_EQ(fajl::deleteQuestion(true), QStringLiteral("Biztos benne, hogy törölni akarja a kijelölt mappát?"));
  EXPECT_EQ(fajl::deleteQuestion(false), QStringLiteral("Biztos benne, hogy törölni akarja a kijelölt fájlt?"));
}

}  // namespace
