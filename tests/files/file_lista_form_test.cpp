/*
 * Drives the stored-files window FileListaForm and its dialogs against the test database. Those
 * dialogs store a new file, make a copy, edit properties and watch a working copy. ScriptedModal
 * hands each dialog that would run modally to a driver looked up by object name in `drivers`; an
 * unexpected dialog fails the test and is rejected. RecordingOpener stands in for the desktop
 * opener, so opening can be observed and an edit simulated. FilesFixture supplies the database,
 * the root folder and the item and file helpers. FilesDemo repeats some checks on the demo
 * database and saves screenshots.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>

#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/modal.h"
#include "app/window_registry.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/paths.h"
#include "files/file_betarolas_dialog.h"
#include "files/file_lista_form.h"
#include "files/file_masolat_form.h"
#include "files/file_opener.h"
#include "files/file_tulajdonsagok_form.h"
#include "tests/files/files_fixture.h"
#include "tests/support/stand_in_window.h"

using namespace zelvik;
using zelvik::test::FilesFixture;
using zelvik::test::StandInWindow;

namespace {

// Stands where the desktop opens files: records what it was given and, like an editor
// the user saves in, may write new content into the working copy.
class RecordingOpener : public FileOpener {
 public:
  // Installed as the opener for its lifetime; the destructor installs null so no later code
  // reaches a destroyed object.
  RecordingOpener() { FileOpener::install(this); }
  ~RecordingOpener() override { FileOpener::install(nullptr); }
  // Records the path and the bytes present before any edit; a non-null `edit` then overwrites the
  // file. The return value says whether the opening counts as started.
  bool openFile(const QString& path) override {
    opened << path;
    QFile file(path);
    seen << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>"));
    if (!edit.isNull()) {
      QFile out(path);
      if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(edit);
    }
    return starts;
  }
  QStringList opened;
  QList<QByteArray> seen;
  QByteArray edit;  // null: the program only shows the file
  // False makes the window treat the file as not opened.
  bool starts = true;
};

struct FilesListaForm : FilesFixture {
  FilesListaForm() {
    // The four windows are fixture members, so they are registered for this test only and removed
    // in the destructor before they are destroyed.
    for (QWidget* window : std::initializer_list<QWidget*>{&list, &store, &copy, &props})
      WindowRegistry::instance().add(window);
    modal.setHandler([this](QDialog& dialog) {
      // Lets the dialog finish showing before its driver inspects it.
      QApplication::processEvents();
      const auto found = drivers.find(dialog.objectName());
      if (found == drivers.end()) {
        ADD_FAILURE() << "not expected: " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
      }
      return found->second(dialog);
    });
  }
  ~FilesListaForm() override {
    for (QWidget* window : std::initializer_list<QWidget*>{&list, &store, &copy, &props})
      WindowRegistry::instance().remove(window);
  }

  // Shows the list for the owner as the data sheet or the partner window does, runs the
  // work on it and closes it.
  void showList(int partner, int projekt, const std::function<void()>& work) {
    // The list's driver runs the test's work inside the modal loop and then triggers `Kilepes`;
    // each call replaces the previous entry.
    drivers[QStringLiteral("file_listaForm")] = [&](QDialog&) {
      work();
      list.Kilepes->trigger();
      return int(QDialog::Rejected);
    };
    // The owner arrives as named values; a project code of 0 lists everything the partner has.
    ShowModalByName(QStringLiteral("file_listaForm"), {{"partner_kod", partner}, {"projekt_kod", projekt}});
  }

  QStringList listed() {
    // Reads `nev` of each row in dataset order, which is the order the grid shows.
    QStringList names;
    Dataset& rows = *list.query();
    for (int row = 0; row < rows.recordCount(); ++row)
      names << rows.value(row, rows.fieldIndex(QStringLiteral("nev"))).toString();
    return names;
  }

  void select(const QString& nev) {
    // A failed ASSERT here returns only from this helper, so the caller goes on with the old
    // current row.
    ASSERT_TRUE(list.query()->locate(QStringLiteral("nev"), nev)) << nev.toStdString();
  }

  QString row(int kod, const QString& columns) {
    // `concat_ws` joins the chosen columns with `|` and skips nulls.
    return db.scalar(QStringLiteral("SELECT concat_ws('|', ") + columns +
                     QStringLiteral(") FROM fajl_tar WHERE kod = ") + QString::number(kod));
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  // Keyed by dialog object name; a test adds the drivers its dialogs need.
  std::map<QString, std::function<int(QDialog&)>> drivers;
  FileListaForm list;
  FileBetarolasDialogForm store;
  FileMasolatKeszitesForm copy;
  FileTarTulajdonsagokForm props;
};

TEST_F(FilesListaForm, APartnersListHoldsAllItsProjectsFilesAProjectsListOnlyItsOwn) {
  const int folder = addItem(1, root, QStringLiteral("Szerződések"), {}, 1, 10);
  addItem(0, folder, QStringLiteral("alairt"), QStringLiteral("PDF"), 1, 10);
  addItem(0, root, QStringLiteral("Csarnok_terv"), QStringLiteral("PNG"), 1, 11);
  addItem(0, root, QStringLiteral("ajanlat"), QStringLiteral("ODS"), 1, 0);
  addItem(0, root, QStringLiteral("apartman"), QStringLiteral("PDF"), 2, 20);

  showList(1, 0, [&] {
    // Folders first, then by name; the root folder never shows.
    EXPECT_EQ(listed(), QStringList({"Szerződések", "Csarnok_terv", "ajanlat", "alairt"}));
    EXPECT_EQ(list.Panel_adat->text(), QStringLiteral("Kovács Kft."));
    DatasetModel* model = list.FileDBGrid->datasetModel();
    const int nev = model->columnOf(QStringLiteral("nev"));
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    const auto icon = [&](int r) { return picture(model->index(r, nev).data(Qt::DecorationRole).value<QIcon>()); };
    const QImage folderIcon = picture(list.style()->standardIcon(QStyle::SP_DirIcon));
    const QImage fileIcon = picture(list.style()->standardIcon(QStyle::SP_FileIcon));
    // Icons are compared as 16-pixel images; this first checks that the two standard icons differ
    // at all.
    ASSERT_NE(folderIcon, fileIcon);
    EXPECT_EQ(icon(0), folderIcon);
    EXPECT_EQ(icon(1), fileIcon);
  });
  showList(1, 10, [&] {
    EXPECT_EQ(listed(), QStringList({"Szerződések", "alairt"}));
    // With a project set, its name follows the partner's name directly.
    EXPECT_EQ(list.Panel_adat->text(), QStringLiteral("Kovács Kft.Irodaház"));
  });
  // Closing forgets the owner: shown plainly, the window lists every item.
  EXPECT_EQ(list.partnerKod(), 0);
  EXPECT_EQ(list.projektKod(), 0);
}

TEST_F(FilesListaForm, TitlesSortWithinFoldersFirstAndASecondClickTurnsTheOrder) {
  addItem(1, root, QStringLiteral("Z mappa"), {}, 1, 0);
  addItem(0, root, QStringLiteral("b"), QStringLiteral("PDF"), 1, 0);
  addItem(0, root, QStringLiteral("a"), QStringLiteral("TXT"), 1, 0);
  showList(1, 0, [&] {
    // Folders stay first: ascending by extension puts PDF `b` before TXT `a`, and the second click
    // turns it to descending on both columns.
    list.titleClick(QStringLiteral("kiterjesztes"));
    EXPECT_EQ(listed(), QStringList({"Z mappa", "b", "a"}));
    list.titleClick(QStringLiteral("kiterjesztes"));
    EXPECT_EQ(listed(), QStringList({"Z mappa", "a", "b"}));
    EXPECT_EQ(list.query()->sql()[fajl::kOrderLine], QStringLiteral("  order by mappa DESC, kiterjesztes DESC"));
  });
}

TEST_F(FilesListaForm, RowActionsFollowTheRightsOfTheRowsOwnerAndOthers) {
  addItem(0, root, QStringLiteral("sajat"), QStringLiteral("PDF"), 1, 0, QStringLiteral("admin"),
          QStringLiteral("0,0,0,1,1,0"));
  addItem(0, root, QStringLiteral("olvashato"), QStringLiteral("PDF"), 1, 0, QStringLiteral("masik"),
          QStringLiteral("1,0,0,0,0,0"));
  addItem(0, root, QStringLiteral("zart"), QStringLiteral("PDF"), 1, 0, QStringLiteral("masik"),
          QStringLiteral("0,1,1,1,1,1"));
  struct Case {
    const char* nev;
    bool open, remove;
  };
  // Each case gives the expected state of open/copy-out and delete for a row; properties are
  // enabled for every row.
  const Case cases[] = {{"sajat", true, false}, {"olvashato", true, false}, {"zart", false, true}};
  showList(1, 0, [&] {
    for (const Case& c : cases) {
      select(QString::fromUtf8(c.nev));
      EXPECT_EQ(list.Megnyitas->isEnabled(), c.open) << c.nev;
      EXPECT_EQ(list.Kimasolas->isEnabled(), c.open) << c.nev;
      EXPECT_EQ(list.Torles->isEnabled(), c.remove) << c.nev;
      EXPECT_TRUE(list.Tulajdonsagok->isEnabled()) << c.nev;
    }
  });
  // An empty list leaves only the storing of a new file.
  showList(2, 0, [&] {
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(list.Megnyitas->isEnabled() || list.Kimasolas->isEnabled() || list.Torles->isEnabled() ||
                 list.Tulajdonsagok->isEnabled());
    EXPECT_TRUE(list.UjFajl->isEnabled());
  });
}

TEST_F(FilesListaForm, AFolderWithItemsIsDeletedAfterTwoQuestionsWithItsWholeSubtree) {
  const int folder = addItem(1, root, QStringLiteral("Szerződések"), {}, 1, 0);
  const int sub = addItem(1, folder, QStringLiteral("2026"), {}, 1, 0);
  addItem(0, folder, QStringLiteral("a"), QStringLiteral("PDF"), 1, 0);
  addItem(0, sub, QStringLiteral("b"), QStringLiteral("PDF"), 1, 0);
  const int file = addItem(0, root, QStringLiteral("marad"), QStringLiteral("PDF"), 1, 0);
  const QString count = QStringLiteral("SELECT count(*) FROM fajl_tar");
  showList(1, 0, [&] {
    select(QStringLiteral("Szerződések"));
    dialogs.answer(MsgYes);
    dialogs.answer(MsgNo);  // the second question stops it
    list.Torles->trigger();
    // Six rows remain: the root plus all five items.
    EXPECT_EQ(db.scalar(count), QStringLiteral("6"));
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Figyelmeztetés az adatok végeleges törlésére"));
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Biztos benne, hogy törölni akarja a kijelölt mappát?"));
    EXPECT_EQ(dialogs.calls()[1].text,
              QStringLiteral("A mappa teljes tartalmát is törölni fogja! Folytatja a törlést?"));

    dialogs.clear();
    select(QStringLiteral("Szerződések"));
    dialogs.answer(MsgYes);
    dialogs.answer(MsgYes);
    list.Torles->trigger();
    EXPECT_EQ(dialogs.calls().size(), 2u);
    // Two yes answers remove the folder, its subfolder and both files in them, leaving only the
    // root and `marad`.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(kod::text, ',' ORDER BY kod) FROM fajl_tar")),
              QStringLiteral("%1,%2").arg(root).arg(file));
    EXPECT_EQ(listed(), QStringList({"marad"}));

    // A file is asked about once.
    dialogs.clear();
    dialogs.answer(MsgYes);
    // `marad` is the only row left, so it is current without selecting it.
    list.Torles->trigger();
    EXPECT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Biztos benne, hogy törölni akarja a kijelölt fájlt?"));
    EXPECT_TRUE(listed().isEmpty());
  });
  // Every question had a scripted answer.
  EXPECT_EQ(dialogs.unscripted(), 0);
}

TEST_F(FilesListaForm, AnEditedWorkingCopyIsStoredBackWithItsNewSizeAndAViewedOneIsNot) {
  RecordingOpener opener;
  const int kod = addItem(0, root, QStringLiteral("jegyzet"), QStringLiteral("TXT"), 1, 0, QStringLiteral("admin"),
                          QStringLiteral("1,1,1,1,1,1"), "eredeti");
  QString noteState;
  drivers[QStringLiteral("file_szerkesztesForm")] = [&](QDialog& note) {
    QTest::qWait(150);  // the note looks at the copy every 100 ms
    noteState = note.findChild<QLabel*>(QStringLiteral("Label_allapot"))->text();
    return int(QDialog::Accepted);
  };
  showList(1, 0, [&] {
    select(QStringLiteral("jegyzet"));
    // The working copy is written into a temporary folder as `file` plus the lower-case extension,
    // and the opener sees the stored bytes.
    list.Megnyitas->trigger();  // only viewed
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened[0].endsWith(QStringLiteral("/file.txt"))) << opener.opened[0].toStdString();
    EXPECT_EQ(opener.seen[0], QByteArray("eredeti"));
    EXPECT_EQ(noteState, QStringLiteral("A fájl még nem változott."));
    // Viewing without a change stores nothing: the size stays 7, the byte length of `eredeti`, and
    // `modositva` stays null.
    EXPECT_EQ(row(kod, QStringLiteral("file_size_byte, modositva IS NULL, convert_from(fajl, 'UTF8')")),
              QStringLiteral("7|t|eredeti"));

    // The opener overwrites the copy, the note reports the change, and on closing the new bytes
    // are stored.
    opener.edit = QByteArray("átírt, hosszabb szöveg");
    list.Megnyitas->trigger();
    EXPECT_EQ(noteState, QStringLiteral("A fájl megváltozott; bezáráskor a program eltárolja."));
    EXPECT_EQ(row(kod, QStringLiteral("file_size_byte, modositva IS NOT NULL, convert_from(fajl, 'UTF8')")),
              QStringLiteral("%1|t|átírt, hosszabb szöveg").arg(opener.edit.size()));
    EXPECT_FALSE(QFile::exists(opener.opened[1])) << "the working copy stays behind";
    // The list's row is reloaded with the new size.
    EXPECT_EQ(list.query()->field(QStringLiteral("file_size_byte")).asInteger(), opener.edit.size());
  });
  EXPECT_EQ(dialogs.calls().size(), 0u);
}

TEST_F(FilesListaForm, FilesThatCannotBeOpenedChangeNothing) {
  RecordingOpener opener;
  // The opener refuses to start, so an error naming the `xdg-open` line is shown, the working copy
  // is removed and the row stays as it was.
  opener.starts = false;
  opener.edit = QByteArray("nem számít");
  const int kod = addItem(0, root, QStringLiteral("kep"), QStringLiteral("PNG"), 1, 0, QStringLiteral("admin"),
                          QStringLiteral("1,1,1,1,1,1"), "png");
  addItem(0, root, QStringLiteral("README"), QString(), 1, 0);
  addItem(0, root, QStringLiteral("ures"), QStringLiteral("TXT"), 1, 0);
  showList(1, 0, [&] {
    select(QStringLiteral("kep"));
    list.Megnyitas->trigger();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QStringLiteral("Hiba a megnyitáskor.\r\rA hibás sor:\rxdg-open \"")))
        << dialogs.calls()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(opener.opened[0]));
    EXPECT_EQ(row(kod, QStringLiteral("modositva IS NULL, convert_from(fajl, 'UTF8')")), QStringLiteral("t|png"));

    // No extension: nothing happens.
    select(QStringLiteral("README"));
    list.Megnyitas->trigger();
    EXPECT_EQ(opener.opened.size(), 1);

    // A working copy that cannot be written is reported and nothing is opened.
    const QString blocked = GetProgramTempFolder() + QStringLiteral("file.png");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/foglalt")));
    dialogs.clear();
    select(QStringLiteral("kep"));
    list.Megnyitas->trigger();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QStringLiteral("A fájl nem írható: ") + blocked))
        << dialogs.calls()[0].text.toStdString();
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(row(kod, QStringLiteral("modositva IS NULL, convert_from(fajl, 'UTF8')")), QStringLiteral("t|png"));

    // An empty file opens like any other.
    opener.starts = true;
    // A null edit means the opener only reads; the empty file arrives as empty bytes.
    opener.edit = QByteArray();
    drivers[QStringLiteral("file_szerkesztesForm")] = [](QDialog&) { return int(QDialog::Accepted); };
    select(QStringLiteral("ures"));
    list.Megnyitas->trigger();
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.seen[1], QByteArray());
  });
}

TEST_F(FilesListaForm, ANewFileIsStoredIntoTheRootFolderForTheListsOwner) {
  const QString path = writeFile(QStringLiteral("felmeres.v2.pdf"), "%PDF-1.4");
  // Recording stays disabled until an existing file is chosen. Choosing one moves focus to the
  // description, and Return accepts the dialog.
  drivers[QStringLiteral("file_betarolas_dialogForm")] = [&](QDialog&) {
    EXPECT_FALSE(store.Rogzites->isEnabled());
    store.FilenameEdit1->setText(own.path() + QStringLiteral("/nincs.pdf"));
    EXPECT_FALSE(store.Rogzites->isEnabled());
    dialogs.answerFile(path);
    store.FilenameEdit1_gomb->click();
    EXPECT_EQ(store.focusWidget(), store.Edit_leiras);
    EXPECT_TRUE(store.Rogzites->isEnabled());
    store.Edit_leiras->setText(QStringLiteral("Helyszíni felmérés"));
    QTest::keyClick(store.Edit_leiras, Qt::Key_Return);
    return store.result();
  };
  showList(1, 10, [&] {
    list.UjFajl->trigger();
    EXPECT_EQ(listed(), QStringList({"felmeres"}));
  });
  EXPECT_EQ(dialogs.calls().back().caption, QStringLiteral("Betárolandó fájl kiválasztása"));
  // `felmeres.v2.pdf` is stored as name `felmeres` and extension `PDF`, under the root with
  // partner 1 and project 10 from the list. Its size is 8, the byte length of `%PDF-1.4`.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT concat_ws('|', nev, kiterjesztes, mappa_kod, partner_kod, projekt_kod, "
                                     "leiras, file_size_byte) FROM fajl_tar WHERE mappa_kod <> 0")),
            QStringLiteral("felmeres|PDF|%1|1|10|Helyszíni felmérés|8").arg(root));
  EXPECT_EQ(store.owner.partner, 0);  // the links go back to 0 when the dialog closes

  // Without a root folder nothing is stored.
  db.exec(QStringLiteral("DELETE FROM fajl_tar"));
  dialogs.clear();
  showList(1, 10, [&] { list.UjFajl->trigger(); });
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Nincs root mappa definiálva !"));
}

TEST_F(FilesListaForm, TheCopyDialogProposesTheStoredNameInTheHomeFolderAndWritesTheBytes) {
  const QByteArray content("a,b\r\n1,2\r\n");
  addItem(0, root, QStringLiteral("kimutatas"), QStringLiteral("CSV"), 1, 0, QStringLiteral("admin"),
          QStringLiteral("1,1,1,1,1,1"), content);
  const QString target = own.path() + QStringLiteral("/masolat.csv");
  QString proposed;
  drivers[QStringLiteral("file_masolat_keszitesForm")] = [&](QDialog&) {
    // The proposed target is the home folder plus the stored name and its extension in stored
    // case.
    proposed = copy.FilenameEdit1->text();
    dialogs.answerFile(target);
    copy.FilenameEdit1_gomb->click();
    copy.Rogzites->trigger();
    return copy.result();
  };
  showList(1, 0, [&] {
    select(QStringLiteral("kimutatas"));
    list.Kimasolas->trigger();
  });
  EXPECT_EQ(proposed, QDir::homePath() + QStringLiteral("/kimutatas.CSV"));
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), content);
  ASSERT_EQ(dialogs.calls().size(), 2u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Fájl másolat készítés"));
  // The file picker comes first, then a confirmation naming the written path.
  EXPECT_EQ(dialogs.calls()[1].text, QStringLiteral("A másolat elkészült. (") + target + QStringLiteral(")"));
}

TEST_F(FilesListaForm, PropertiesLetOthersChangeOnlyTheLinksAndANewPartnerClearsTheProject) {
  StandInWindow partners(QStringLiteral("PartnerForm"));
  StandInWindow projects(QStringLiteral("ProjektekForm"));
  const int kod = addItem(0, root, QStringLiteral("idegen"), QStringLiteral("PDF"), 1, 10, QStringLiteral("masik"),
                          QStringLiteral("1,0,0,1,1,1"), "abc");
  db.exec(QStringLiteral("UPDATE fajl_tar SET fesem_kod = 4 WHERE kod = ") + QString::number(kod));
  drivers[QStringLiteral("file_Tar_tulajdonsagokForm")] = [&](QDialog&) {
    EXPECT_EQ(props.PanelFej->text(), QStringLiteral("Tulajdonságok (Fájl)"));
    EXPECT_EQ(props.DBText_file_size_byte->text(), QStringLiteral("3 Byte"));
    EXPECT_EQ(props.DBEdit_partner_kod_text->text(), QStringLiteral("Kovács Kft."));
    EXPECT_EQ(props.DBEdit_projekt_kod_text->text(), QStringLiteral("Irodaház (2026.01.05. - 2026.06.30.)"));
    EXPECT_EQ(props.DBLookupComboBox_tulajdonos_userid->currentText(), QStringLiteral("Másik Márk"));
    // The item belongs to another user, so its name, description, rights and owner cannot be
    // changed; only the partner and project links can.
    for (QWidget* fixed : std::initializer_list<QWidget*>{
             props.DBEdit_nev, props.DBEdit_leiras, props.DBCheckBox_olvasas, props.DBCheckBox_torles,
             props.DBCheckBox_tulaj_olvasas, props.DBLookupComboBox_tulajdonos_userid})
      EXPECT_FALSE(fixed->isEnabled()) << fixed->objectName().toStdString();
    EXPECT_TRUE(props.SpeedButton_partner->isEnabled());
    partners.answer = {true, 2, QStringLiteral("Szabó Bt.")};
    props.SpeedButton_partner->click();
    // The partner chooser starts at the item's current partner 1; choosing partner 2 empties the
    // project text.
    EXPECT_EQ(partners.requests.at(0).kezdo_kod, 1);
    EXPECT_EQ(props.DBEdit_partner_kod_text->text(), QStringLiteral("Szabó Bt."));
    EXPECT_EQ(props.DBEdit_projekt_kod_text->text(), QString());
    projects.answer = {true, 20, QStringLiteral("Apartman")};
    QTest::keyClick(props.DBEdit_projekt_kod_text, Qt::Key_F2);
    // F2 on the project field opens the project chooser preset to the newly chosen partner.
    EXPECT_EQ(projects.requests.at(0).elore_partner_kod, 2);
    props.Rogzites->trigger();
    return props.result();
  };
  showList(1, 0, [&] {
    select(QStringLiteral("idegen"));
    list.Tulajdonsagok->trigger();
  });
  // After saving, the partner is 2 and the project 20, `fesem_kod` 4 became 0, and the name and
  // read right are unchanged.
  EXPECT_EQ(row(kod, QStringLiteral("nev, partner_kod, fesem_kod, projekt_kod, jogosultsag_olvasas")),
            QStringLiteral("idegen|2|0|20|1"));
}

TEST_F(FilesListaForm, TheOwnerChangesNamesAndRightsAndAFolderKeepsItsPartner) {
  const int folder = addItem(1, root, QStringLiteral("Mappa"), {}, 1, 0);
  const int file = addItem(0, root, QStringLiteral("sajat"), QStringLiteral("PDF"), 1, 0, QStringLiteral("admin"),
                           QStringLiteral("0,0,0,1,1,1"));
  StandInWindow partners(QStringLiteral("PartnerForm"));
  drivers[QStringLiteral("file_Tar_tulajdonsagokForm")] = [&](QDialog&) {
    if (props.kod == folder) {
      EXPECT_EQ(props.PanelFej->text(), QStringLiteral("Tulajdonságok (Mappa)"));
      EXPECT_FALSE(props.GroupBox_meret->isVisible());
      EXPECT_FALSE(props.SpeedButton_partner->isEnabled());
      // For a folder the partner button is disabled and Delete does not clear the partner;
      // `Kilepes` then leaves without saving.
      QTest::keyClick(props.DBEdit_partner_kod_text, Qt::Key_Delete);  // a folder keeps its partner
      props.Kilepes->trigger();
      return props.result();
    }
    EXPECT_TRUE(props.DBEdit_nev->isEnabled());
    // Opened over the partner window, the partner cannot be changed here.
    EXPECT_FALSE(props.SpeedButton_partner->isEnabled());
    props.DBEdit_nev->selectAll();
    QTest::keyClicks(props.DBEdit_nev, QStringLiteral("uj_nev"));
    // Clicks near the left edge at mid-height to hit the check box's indicator.
    QTest::mouseClick(props.DBCheckBox_olvasas, Qt::LeftButton, {}, QPoint(6, props.DBCheckBox_olvasas->height() / 2));
    props.Rogzites->trigger();
    return props.result();
  };
  showList(1, 0, [&] {
    select(QStringLiteral("Mappa"));
    list.Tulajdonsagok->trigger();
    partners.show();
    select(QStringLiteral("sajat"));
    list.Tulajdonsagok->trigger();
    partners.hide();
  });
  EXPECT_EQ(row(folder, QStringLiteral("partner_kod")), QStringLiteral("1"));
  EXPECT_EQ(row(file, QStringLiteral("nev, jogosultsag_olvasas, partner_kod")), QStringLiteral("uj_nev|1|1"));
}

}  // namespace

namespace {

// The window on the demo company, where a look at it tells most: pictures of the list and
// its dialogs go to ZELVIK_SCREENSHOTS (or the test run's temporary folder).
struct FilesDemo : ::testing::Test {
  // Uses the demo template database and loads the `admin` settings and colour schemes, which the
  // destructor clears again.
  FilesDemo() : db(zelvik::test::TestDatabase::Template::Demo) {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    CurrentUser().UserId = QStringLiteral("admin");
    dm.SetSetup(QStringLiteral("admin"));
    InitColorSchemes();
    for (QWidget* window : std::initializer_list<QWidget*>{&list, &props, &store, &copy})
      WindowRegistry::instance().add(window);
  }
  ~FilesDemo() override {
    for (QWidget* window : std::initializer_list<QWidget*>{&list, &props, &store, &copy})
      WindowRegistry::instance().remove(window);
    ClearColorSchemes();
  }
  void save(QWidget& window, const QString& name) {
    // Screenshots go to the folder in ZELVIK_SCREENSHOTS, or to a `screenshots` folder under the
    // temporary path, created if missing.
    const QString folder =
        qEnvironmentVariable("ZELVIK_SCREENSHOTS", QDir::tempPath() + QStringLiteral("/screenshots"));
    QDir().mkpath(folder);
    const QImage picture = window.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name));
  }

  zelvik::test::TestDatabase db;
  TDM dm;
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  FileListaForm list;
  FileTarTulajdonsagokForm props;
  FileBetarolasDialogForm store;
  FileMasolatKeszitesForm copy;
};

TEST_F(FilesDemo, TheDemoFilesAreRealFilesOfTheirTypes) {
  const auto bytes = [&](const char* nev) {
    // The bytes travel as hex because `scalar` returns text.
    return QByteArray::fromHex(
        db.scalar(QStringLiteral("SELECT encode(fajl, 'hex') FROM fajl_tar WHERE nev = '%1'").arg(QLatin1String(nev)))
            .toLatin1());
  };
  EXPECT_TRUE(bytes("Vallalkozasi_szerzodes_alairt").startsWith("%PDF-1."));
  EXPECT_TRUE(bytes("Vallalkozasi_szerzodes_alairt").trimmed().endsWith("%%EOF"));
  EXPECT_FALSE(QImage::fromData(bytes("Csarnok_alaprajz"), "PNG").isNull());
  const QByteArray ods = bytes("Koltsegvetes");
  EXPECT_TRUE(ods.startsWith("PK"));
  // A ZIP local header is 30 bytes, so the first entry's name `mimetype` starts at 30. Its
  // uncompressed 46-byte content follows at 38.
  EXPECT_EQ(ods.mid(30, 8), QByteArray("mimetype"));
  EXPECT_EQ(ods.mid(38, 46), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
  // No row's stored size differs from its real byte count, with null content counted as 0.
  EXPECT_EQ(db.scalar(QStringLiteral(
                "SELECT count(*) FROM fajl_tar WHERE file_size_byte <> coalesce(octet_length(fajl), 0)")),
            QStringLiteral("0"));
}

TEST_F(FilesDemo, PicturesOfTheListAndItsProperties) {
  modal.setHandler([&](QDialog& dialog) {
    QApplication::processEvents();
    // Each dialog other than the list is saved as a picture and rejected; the store dialog gets a
    // chosen file first so the picture shows one.
    if (&dialog != &list) {
      if (&dialog == &store) store.chooseFile(QStringLiteral("/home/anna/felmeres.pdf"));
      save(dialog, dialog.objectName() + QStringLiteral(".png"));
      return int(QDialog::Rejected);
    }
    list.resize(1100, 420);
    QApplication::processEvents();
    QStringList names;
    for (int row = 0; row < list.query()->recordCount(); ++row)
      names << list.query()->value(row, list.query()->fieldIndex(QStringLiteral("nev"))).toString();
    EXPECT_EQ(names.mid(0, 2), QStringList({"Aláírt példányok", "Szerződések"}));
    EXPECT_TRUE(names.contains(QStringLiteral("Vallalkozasi_szerzodes_alairt")));
    save(list, QStringLiteral("file_listaForm.png"));
    EXPECT_TRUE(list.query()->locate(QStringLiteral("nev"), QStringLiteral("Vallalkozasi_szerzodes_alairt")));
    EXPECT_TRUE(list.Megnyitas->isEnabled());
    list.Tulajdonsagok->trigger();
    list.Kimasolas->trigger();
    // Each triggered action opens one dialog, which together with the list makes four shown.
    list.UjFajl->trigger();
    return int(QDialog::Rejected);
  });
  ShowModalByName(QStringLiteral("file_listaForm"), {{"partner_kod", 2}});
  EXPECT_EQ(modal.shown(), 4);
  // The copy dialog keeps its proposed name after being rejected.
  EXPECT_EQ(copy.FilenameEdit1->text(), QDir::homePath() + QStringLiteral("/Vallalkozasi_szerzodes_alairt.PDF"));
}

}  // namespace
