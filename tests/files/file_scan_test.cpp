/*
 * Drives the store dialog through a real SANE scan, with a dll.conf written into the test's own
 * folder. The fixture's modal handler answers two dialogs. When the source picker opens,
 * pickSource handles it, and the default records the offered devices and accepts. When the store
 * dialog opens, the test's drive function runs while it is shown, and the dialog's result is
 * returned. run() sets the target folder and owner before showing the dialog, so every check
 * inside drive happens with the dialog open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <functional>

#include "app/modal.h"
#include "data/dialogs.h"
#include "data/paths.h"
#include "files/file_betarolas_dialog.h"
#include "tests/files/files_fixture.h"

using namespace zelvik;
using zelvik::test::FilesFixture;

namespace {

// The store dialog scanning through SANE, with the scanners SANE is given in a
// configuration folder of the test's own: its "test" backend, or none.
struct FilesScan : FilesFixture {
  FilesScan() {
    modal.setHandler([this](QDialog& dialog) {
      // Pending events are handled before the dialog is inspected or driven.
      QApplication::processEvents();
      if (dialog.objectName() == QStringLiteral("ForrasValasztoForm")) return pickSource(dialog);
      // Any dialog other than the source picker must be the store dialog itself.
      EXPECT_EQ(&dialog, &store);
      drive();
      return store.result();
    });
  }
  // Unset so that the test's SANE folder does not leak into later tests.
  ~FilesScan() override { qunsetenv("SANE_CONFIG_DIR"); }

  // Lists backends one per line; an empty file gives SANE no backend at all. The variable must be
  // set before the scan starts.
  void useBackends(const QByteArray& dllConf) {
    const QString folder = own.path() + QStringLiteral("/sane");
    QDir().mkpath(folder);
    QFile conf(folder + QStringLiteral("/dll.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conf.write(dllConf);
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(folder));
  }

  void run(const std::function<void()>& work) {
    drive = work;
    store.cel_mappa_kod = root;
    store.owner = {1, 0, 10};
    showModal(store);
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  FileBetarolasDialogForm store;
  std::function<void()> drive;
  // Replaceable per test. The default collects each entry's UserRole device name, such as
  // "test:0", and accepts.
  std::function<int(QDialog&)> pickSource = [this](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListBox_forras"));
    for (int i = 0; list && i < list->count(); ++i) sources << list->item(i)->data(Qt::UserRole).toString();
    return int(QDialog::Accepted);
  };
  QStringList sources;
};

TEST_F(FilesScan, APageFromTheTestScannerIsStoredAsARealPicture) {
  useBackends("test\n");
  const QString scanned = GetProgramTempFolder() + QStringLiteral("now_scanned.png");
  run([&] {
    for (int round = 0; round < 2; ++round) {  // a second scan overwrites the first file
      store.Scan->trigger();
      // The scan always lands under one fixed name in the program's temp folder.
      EXPECT_EQ(store.FilenameEdit1->text(), scanned);
      EXPECT_TRUE(store.Rogzites->isEnabled());
    }
    store.Edit_leiras->setText(QStringLiteral("Szkennelt teljesítésigazolás"));
    store.Rogzites->trigger();
  });
  EXPECT_TRUE(sources.contains(QStringLiteral("test:0"))) << sources.join(',').toStdString();
  // The streamed front() is evaluated only when the check fails, that is, when calls is not empty.
  EXPECT_EQ(dialogs.calls().size(), 0u) << dialogs.calls().front().text.toStdString();
  const int kod = store.storedKod();
  ASSERT_NE(kod, 0);
  // file_size_byte = octet_length(fajl) checks that the recorded size matches the stored bytes,
  // and PostgreSQL prints the true result as t.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT concat_ws('|', nev, kiterjesztes, partner_kod, projekt_kod, leiras, "
                                     "file_size_byte = octet_length(fajl)) FROM fajl_tar WHERE kod = ") +
                      QString::number(kod)),
            QStringLiteral("now_scanned|PNG|1|10|Szkennelt teljesítésigazolás|t"));
  const QImage image = QImage::fromData(stored(kod), "PNG");
  ASSERT_FALSE(image.isNull());
  // 75 dpi over the test scanner's default area, not the single pixel of its default.
  EXPECT_GT(image.width(), 100);
  EXPECT_GT(image.height(), 100);
}

TEST_F(FilesScan, NoScannerOrACancelledChoiceLeavesTheFileBoxEmpty) {
  // With no backend the scan shows one message and never opens the picker.
  useBackends("");
  run([&] { store.Scan->trigger(); });
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Nem található szkenner."));

  useBackends("test\n");
  dialogs.clear();
  // Rejecting the picker reports Cancelled, leaves the file box empty and keeps recording
  // disabled.
  pickSource = [](QDialog&) { return int(QDialog::Rejected); };
  run([&] {
    store.Scan->trigger();
    EXPECT_TRUE(store.FilenameEdit1->text().isEmpty());
    EXPECT_FALSE(store.Rogzites->isEnabled());
  });
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Cancelled"));
  EXPECT_EQ(store.storedKod(), 0);
}

}  // namespace
