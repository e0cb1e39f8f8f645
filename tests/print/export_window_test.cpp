/*
 * Checks the export window against a live test database. Each test's fixture creates an
 * export_probe table whose three rows hold a separator and quotes inside texts, a negative amount,
 * nulls and a 13-digit amount. It also registers the form, so ShowExportWindow opens this very
 * instance. The open helper installs a ScriptedModal handler: the test body runs while the window
 * is shown modally, and the window is then rejected, so every check on the form lives inside the
 * drive callback. ScriptedDialogs records messages and answers file dialogs, and files go to a
 * temporary directory that is removed with the fixture.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>

#include "app/modal.h"
#include "app/window_registry.h"
#include "cashflow/afakulcs_form.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "partners/munkatars_form.h"
#include "partners/partner_form.h"
#include "print/text_export.h"
#include "print/export_window.h"
#include "print/ods_writer.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// Handed over with its line breaks and indentation and compared verbatim with the memo, so the
// window must show the text unchanged. ORDER BY sor fixes the row order that the byte-exact
// expectations rely on.
const QString kProbeSql = QStringLiteral("SELECT nev, osszeg, darab, datum, megj\n  FROM export_probe\n  ORDER BY sor");

// An unreadable or missing file yields an empty array, which then simply fails the comparison it
// is used in.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One entry of a zip archive, and the archive's first entry name.
QByteArray zipEntry(const QString& archivePath, const char* name, QString* firstEntry = nullptr,
                    bool* firstStored = nullptr) {
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
  // Returns an empty array when the archive cannot be opened, leaving the out-parameters
  // untouched. It also returns an empty array when the named entry is missing.
  if (!archive) return {};
  if (firstEntry) {
    // Index 0 is the archive's first entry. ODF packages start with an uncompressed mimetype
    // entry, which the spreadsheet test checks through these two outputs.
    zip_stat_t first;
    zip_stat_index(archive, 0, 0, &first);
    *firstEntry = QString::fromUtf8(first.name);
    if (firstStored) *firstStored = first.comp_method == ZIP_CM_STORE;
  }
  QByteArray bytes;
  zip_stat_t stat;
  if (zip_stat(archive, name, 0, &stat) == 0) {
    zip_file_t* file = zip_fopen(archive, name, 0);
    // The buffer is sized from the entry's uncompressed size before reading, so the whole entry
    // arrives in one read.
    bytes.resize(static_cast<qsizetype>(stat.size));
    zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
  }
  zip_close(archive);
  return bytes;
}

// Members are destroyed in reverse order of declaration. The temporary directory, the form and the
// connection therefore go before the test database and the scripted dialog and modal hooks.
struct ExportWindowTest : ::testing::Test {
  ExportWindowTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    // Row 1 puts the separator into nev and double quotes into megj. Row 2 has a negative amount
    // below one, a zero count, and a null date and text. Row 3 has an amount with 13 integer
    // digits, a negative count and a double space. The export tests trace these values into each
    // format.
    db.exec(QStringLiteral(
        "CREATE TABLE export_probe (sor integer, nev varchar(40), osszeg numeric(16,2), darab integer, datum date,"
        "  megj text);"
        "INSERT INTO export_probe VALUES"
        "  (1, 'a;b', 1234.50, 3, '2024-01-31', 'Ő \"idézet\"'),"
        "  (2, 'sima', -0.05, 0, NULL, NULL),"
        "  (3, 'c d', 9999999999999.99, -7, '2023-12-01', 'két  szóköz')"));
    // ShowExportWindow finds its window through the registry, so adding this form makes it the one
    // shown. The destructor removes it again, so the registry does not keep a pointer to a
    // destroyed form.
    WindowRegistry::instance().add(&form);
  }
  ~ExportWindowTest() override { WindowRegistry::instance().remove(&form); }

  // Opens the window through the registry with the SQL, and drives it while shown.
  void open(const QString& sql, const std::function<void()>& drive) {
    // The handler captures drive by reference and is only called during ShowExportWindow below,
    // while drive is alive. Returning Rejected closes the window as if the user cancelled.
    modal.setHandler([&](QDialog& dialog) {
      EXPECT_EQ(&dialog, &form);
      // Lets the events queued by showing the window run before the test acts on it.
      QApplication::processEvents();
      drive();
      return QDialog::Rejected;
    });
    ShowExportWindow(sql);
    // Each open must show the window exactly once; a second display, or none, fails here.
    EXPECT_EQ(modal.shown(), 1);
  }
  QString target(const QString& name) const { return dir.filePath(name); }
  // Only calls of kind "message" count. They are joined by newlines so a single contains()
  // searches every text the window reported.
  QString messages() const {
    QStringList texts;
    for (const ScriptedDialogs::Call& call : dialogs.calls())
      if (call.kind == QLatin1String("message")) texts << call.text;
    return texts.join(QLatin1Char('\n'));
  }
  // Requires all three buttons. For the disabled state the tests use anyExportButtonEnabled, since
  // "not all enabled" would still pass with one button left on.
  bool exportButtonsEnabled() const {
    return form.Button_csv->isEnabled() && form.Button_odt->isEnabled() && form.Button_clipboard->isEnabled();
  }
  bool anyExportButtonEnabled() const {
    return form.Button_csv->isEnabled() || form.Button_odt->isEnabled() || form.Button_clipboard->isEnabled();
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  ExportWindowForm form;
  QTemporaryDir dir;
};

// The memo holds the handed-over SQL as is and the header check box starts checked. Nothing can be
// exported or aborted before a query runs.
TEST_F(ExportWindowTest, ShowsTheHandedOverTextAndEnablesTheExportsOnlyForRows) {
  open(kProbeSql, [&] {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Export"));
    EXPECT_EQ(form.Memo_lekerdezes->toPlainText(), kProbeSql);
    EXPECT_FALSE(anyExportButtonEnabled());
    EXPECT_FALSE(form.Abort_button->isEnabled());
    EXPECT_TRUE(form.CheckBox_headinsert->isChecked());

    // Runs the memo's SQL; three rows enable every export.
    form.Execute_table->trigger();
    EXPECT_EQ(form.ZReadOnlyQuery_tabla->recordCount(), 3);
    EXPECT_TRUE(exportButtonsEnabled());

    // No row has sor above 10, so the result is open but empty, and every export turns off again.
    // The buttons follow rows, not an open query.
    form.Memo_lekerdezes->setPlainText(QStringLiteral("SELECT * FROM export_probe WHERE sor > 10"));
    form.Execute_table->trigger();
    EXPECT_TRUE(form.ZReadOnlyQuery_tabla->isOpen());
    EXPECT_FALSE(anyExportButtonEnabled());
  });
  // A successful run and an empty result both stay silent.
  EXPECT_TRUE(messages().isEmpty()) << messages().toStdString();
}

TEST_F(ExportWindowTest, TheBoxNeverChangesDataAndShowsTheServersRefusal) {
  // The CTE and the UPDATE with RETURNING return rows like a SELECT, so only the server's
  // read-only transaction refuses them. The text checked is the server's own message.
  const QString statements[] = {
      QStringLiteral("DELETE FROM export_probe"),
      QStringLiteral("WITH gone AS (DELETE FROM export_probe RETURNING *) SELECT * FROM gone"),
      QStringLiteral("UPDATE export_probe SET nev = 'x' RETURNING nev"),
      QStringLiteral("DROP TABLE export_probe"),
  };
  open(kProbeSql, [&] {
    for (const QString& statement : statements) {
      // Cleared per statement, so each refusal is checked on its own messages.
      dialogs.clear();
      form.Memo_lekerdezes->setPlainText(statement);
      form.Execute_table->trigger();
      EXPECT_TRUE(messages().contains(QStringLiteral("read-only transaction"))) << messages().toStdString();
      // The box keeps the refused statement as typed, and no export becomes possible.
      EXPECT_EQ(form.Memo_lekerdezes->toPlainText(), statement);
      EXPECT_FALSE(anyExportButtonEnabled());
    }
    // A syntax error: the server's message, the box as typed, and the session still works.
    dialogs.clear();
    form.Memo_lekerdezes->setPlainText(QStringLiteral("SELEC nev FROM export_probe"));
    form.Execute_table->trigger();
    EXPECT_TRUE(messages().contains(QStringLiteral("syntax error"))) << messages().toStdString();
    EXPECT_EQ(form.Memo_lekerdezes->toPlainText(), QStringLiteral("SELEC nev FROM export_probe"));
    // After the error, the same connection runs the probe again and returns all three rows.
    form.Memo_lekerdezes->setPlainText(kProbeSql);
    form.Execute_table->trigger();
    EXPECT_EQ(form.ZReadOnlyQuery_tabla->recordCount(), 3);
  });
  // All three rows still differ from 'x', so nothing was deleted, updated or dropped.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM export_probe WHERE nev <> 'x'")), QStringLiteral("3"));
  // No transaction is left open on the window's connection after the refusals.
  EXPECT_FALSE(dm.ZConnection().inTransaction());
}

// The CSV quotes every value of a text column, even an empty or null one, and leaves numbers and
// dates bare. Amounts get a decimal comma, and each double quote turns into a double acute accent.
// The clipboard does the same with tabs.
TEST_F(ExportWindowTest, TextFileAndClipboardQuoteTextsOnlyAndTurnQuotesIntoDoubleAcute) {
  open(kProbeSql, [&] {
    form.Execute_table->trigger();
    // The answer has no extension; the window adds .csv, so the file is checked as lista.csv
    // below.
    dialogs.answerFile(target(QStringLiteral("lista")));  // the default extension is added
    QTest::mouseClick(form.Button_csv, Qt::LeftButton);
    // The header is switched off only for the clipboard run, so the file has a header line and the
    // clipboard text does not.
    form.CheckBox_headinsert->setChecked(false);
    EXPECT_TRUE(form.exportClipboard());
  });
  // Traced on row 2: 'sima' is quoted, -0.05 becomes -0,05, and the null date leaves an empty
  // field. The null megj, being text, becomes two quotes. Every line ends in CR LF, and the bytes
  // are the text put through encode1250.
  const QByteArray expected =
      encode1250(QStringLiteral("nev;osszeg;darab;datum;megj\r\n"
                                "\"a;b\";1234,50;3;2024-01-31;\"Ő ˝idézet˝\"\r\n"
                                "\"sima\";-0,05;0;;\"\"\r\n"
                                "\"c d\";9999999999999,99;-7;2023-12-01;\"két  szóköz\"\r\n"));
  EXPECT_EQ(readFile(target(QStringLiteral("lista.csv"))), expected);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("\"a;b\"\t1234,50\t3\t2024-01-31\t\"Ő ˝idézet˝\"\r\n"
                           "\"sima\"\t-0,05\t0\t\t\"\"\r\n"
                           "\"c d\"\t9999999999999,99\t-7\t2023-12-01\t\"két  szóköz\"\r\n"));
  EXPECT_TRUE(messages().isEmpty()) << messages().toStdString();
}

TEST_F(ExportWindowTest, AStoppedExportLeavesNoFileAndTheNextOneRunsNormally) {
  const QString csv = target(QStringLiteral("megszakitott.csv"));
  const QString ods = target(QStringLiteral("megszakitott.ods"));
  // A file already at the target shows that a stopped text export leaves the earlier content byte
  // for byte.
  QFile old(csv);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("korábbi tartalom\r\n");
  old.close();
  open(kProbeSql, [&] {
    form.Execute_table->trigger();
    // onRow runs during each export. While it runs, only Abort may be enabled, and the click at
    // row 2 stops every one of the three exports below.
    form.onRow = [&](int row) {
      EXPECT_TRUE(form.Abort_button->isEnabled());
      EXPECT_FALSE(anyExportButtonEnabled());
      if (row == 2) QTest::mouseClick(form.Abort_button, Qt::LeftButton);
    };
    EXPECT_FALSE(form.exportText(csv));
    EXPECT_FALSE(form.exportSpreadsheet(ods));
    EXPECT_FALSE(form.exportClipboard());
    // Once stopped, the exports are available again and Abort is off.
    EXPECT_TRUE(exportButtonsEnabled());
    EXPECT_FALSE(form.Abort_button->isEnabled());
    EXPECT_EQ(readFile(csv), QByteArray("korábbi tartalom\r\n"));
    EXPECT_FALSE(QFile::exists(ods));

    // Without the callback nothing aborts, and both exports succeed over the same paths.
    form.onRow = {};
    EXPECT_TRUE(form.exportText(csv));
    EXPECT_TRUE(form.exportSpreadsheet(ods));
  });
  // The header box starts checked, so the header plus three rows gives four CR LF line ends.
  EXPECT_EQ(readFile(csv).count("\r\n"), 4);
  EXPECT_TRUE(QFile::exists(ods));
  // Hidden files count too, so only the CSV and the ODS may remain. Any leftover temporary file
  // would raise the count above two.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary files left";
}

TEST_F(ExportWindowTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  open(kProbeSql, [&] {
    form.Execute_table->trigger();
    // The subdirectory nincs does not exist. Each export fails, reports the message once, and does
    // not create the directory, as checked below.
    EXPECT_FALSE(form.exportText(target(QStringLiteral("nincs/lista.csv"))));
    EXPECT_FALSE(form.exportSpreadsheet(target(QStringLiteral("nincs/lista.ods"))));
    // A failed write enables the export buttons again.
    EXPECT_TRUE(exportButtonsEnabled());
  });
  EXPECT_EQ(messages().count(QStringLiteral("A fájl nem írható")), 2) << messages().toStdString();
  EXPECT_FALSE(QDir(target(QStringLiteral("nincs"))).exists());
}

TEST_F(ExportWindowTest, TheSpreadsheetHoldsTypedCellsAndAnEmptyFirstRowWithoutHeader) {
  const QString ods = target(QStringLiteral("tabla.ods"));
  open(kProbeSql, [&] {
    form.Execute_table->trigger();
    // Without the header, the first sheet row stays empty. The converted CSV shows it as a line of
    // four separators for the five columns.
    form.CheckBox_headinsert->setChecked(false);
    dialogs.answerFile(target(QStringLiteral("tabla")));
    QTest::mouseClick(form.Button_odt, Qt::LeftButton);
  });
  ASSERT_TRUE(QFile::exists(ods)) << messages().toStdString();
  QString first;
  bool stored = false;
  const QString content = QString::fromUtf8(zipEntry(ods, "content.xml", &first, &stored));
  // ODF readers look for an uncompressed mimetype entry first in the archive.
  EXPECT_EQ(first, QStringLiteral("mimetype"));
  EXPECT_TRUE(stored);
  // Amounts keep their two decimals with a dot in office:value, and dates go to office:date-value.
  // Texts are XML-escaped, so the double quotes become &quot;.
  EXPECT_TRUE(content.contains(QStringLiteral("office:value-type=\"float\" office:value=\"1234.50\"")));
  EXPECT_TRUE(content.contains(QStringLiteral("office:value-type=\"date\" office:date-value=\"2024-01-31\"")));
  EXPECT_TRUE(content.contains(QStringLiteral("<text:p>a;b</text:p>")));
  EXPECT_TRUE(content.contains(QStringLiteral("<text:p>Ő &quot;idézet&quot;</text:p>")));

  // A real spreadsheet program reads it: its CSV of the sheet holds the same cells, the
  // amounts as numbers it can sum.
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  ASSERT_FALSE(soffice.isEmpty()) << "the test set-up installs LibreOffice";
  // A throwaway profile directory keeps the conversion away from any existing user profile.
  // Reading stdin from the null device keeps the process from waiting on input.
  QTemporaryDir profile;
  QProcess convert;
  convert.setWorkingDirectory(dir.path());
  convert.setStandardInputFile(QProcess::nullDevice());
  convert.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                          QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true,false"),
                          QStringLiteral("--outdir"), dir.path(), ods});
  // The conversion gets up to two minutes; the CSV lands in dir under the sheet's base name.
  ASSERT_TRUE(convert.waitForFinished(120000));
  const QStringList lines =
      QString::fromUtf8(readFile(target(QStringLiteral("tabla.csv")))).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
  // The empty first row converts to five empty fields.
  EXPECT_EQ(lines[0].trimmed(), QStringLiteral(";;;;"));
  // The program writes cell values: 1234.50 as the number 1234.5, dates in its own display form,
  // and quotes doubled inside a quoted field. A null date and a null text give empty fields.
  EXPECT_EQ(lines[1].trimmed(), QStringLiteral("\"a;b\";1234.5;3;2024.01.31;\"Ő \"\"idézet\"\"\""));
  EXPECT_EQ(lines[2].trimmed(), QStringLiteral("sima;-0.05;0;;"));
  EXPECT_EQ(lines[3].trimmed(), QStringLiteral("c d;9999999999999.99;-7;2023.12.01;két  szóköz"));
}

// The template is made by OdsWriter itself, and then its styles.xml is replaced through libzip.
// The output must carry that styles entry byte for byte but not the template's old sheet content.
TEST(OdsWriter, KeepsTheTemplatesStylesAndBlanksAndLinesOfTexts) {
  QTemporaryDir dir;
  // A template as an installation would give it: its own styles beside an old sheet.
  const QString templ = dir.filePath(QStringLiteral("ures.ods"));
  {
    OdsWriter seed;
    seed.beginRow();
    seed.textCell(QStringLiteral("régi"));
    seed.endRow();
    QString error;
    ASSERT_TRUE(seed.finish(templ, {}, &error)) << error.toStdString();
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(templ).constData(), 0, &code);
    ASSERT_NE(archive, nullptr);
    static const char styles[] = "<office:document-styles>cég stílusa</office:document-styles>";
    // sizeof minus one leaves out the terminating NUL. The buffer is static, so it still exists
    // when zip_close reads it.
    zip_source_t* source = zip_source_buffer(archive, styles, sizeof(styles) - 1, 0);
    // ZIP_FL_OVERWRITE lets the add replace an existing styles.xml entry rather than fail on the
    // name.
    zip_file_add(archive, "styles.xml", source, ZIP_FL_OVERWRITE);
    // zip_close writes the changes; a nonzero result means the template was not saved.
    ASSERT_EQ(zip_close(archive), 0);
  }
  OdsWriter sheet;
  sheet.beginRow();
  // Traced into the expected XML: the two leading spaces become text:s with c=2, the tab becomes
  // text:tab, and <&> is escaped. The newline splits the text into two paragraphs. Of the three
  // spaces in the second line, the first stays literal and the other two become text:s with c=2.
  sheet.textCell(QStringLiteral("  két\tsor<&>\nmásodik   sor"));
  // A null value gives a bare table-cell. The next decimal keeps its scale, so -12.3400 stays at
  // four places.
  sheet.cell(QVariant(), FieldType::Decimal);
  sheet.cell(QVariant::fromValue(*Decimal::fromPlainText(u"-12.3400")), FieldType::Decimal);
  // A numeric of more digits than an amount holds arrives as the server's text: kept, never 0.
  sheet.cell(QStringLiteral("123456789012345678901.5"), FieldType::Decimal);
  sheet.endRow();
  const QString out = dir.filePath(QStringLiteral("ki.ods"));
  QString error;
  ASSERT_TRUE(sheet.finish(out, templ, &error)) << error.toStdString();
  EXPECT_EQ(zipEntry(out, "styles.xml"), QByteArray("<office:document-styles>cég stílusa</office:document-styles>"));
  const QString content = QString::fromUtf8(zipEntry(out, "content.xml"));
  // The template's old sheet with régi must not survive in the output.
  EXPECT_FALSE(content.contains(QStringLiteral("régi")));
  EXPECT_TRUE(content.contains(
      QStringLiteral("<text:p><text:s text:c=\"2\"/>két<text:tab/>sor&lt;&amp;&gt;</text:p><text:p>második <text:s "
                     "text:c=\"2\"/>sor</text:p>")))
      << content.toStdString();
  EXPECT_TRUE(content.contains(
      QStringLiteral("<table:table-cell/><table:table-cell office:value-type=\"float\" office:value=\"-12.3400\"/>")));
  EXPECT_TRUE(content.contains(QStringLiteral(
      "<table:table-cell office:value-type=\"string\"><text:p>123456789012345678901.5</text:p></table:table-cell>")))
      << content.toStdString();
}

// Each window hands over its query as it was last opened.
TEST_F(ExportWindowTest, TheListsHandTheirQueryToTheExportWindow) {
  QString received;
  // The handler records the memo only for the export form and rejects every dialog, so each list's
  // Export action just hands its SQL over.
  modal.setHandler([&](QDialog& dialog) {
    if (&dialog == &form) received = form.Memo_lekerdezes->toPlainText();
    return QDialog::Rejected;
  });
  // AFAkulcsForm hands over its own query without any setSql.
  AFAkulcsForm calendarRows;
  calendarRows.Export->trigger();
  EXPECT_EQ(received, QStringLiteral("SELECT *\n   FROM \"_Flw_naptar\"\n   ORDER BY datum"));

  PartnerForm partners;
  // The empty line and the whitespace-only line vanish from what the partner list hands over.
  partners.query()->setSql({QStringLiteral("SELECT *"), QString(), QStringLiteral("  FROM partner"),
                            QStringLiteral("  "), QStringLiteral("  WHERE kod > 0")});
  partners.Export->trigger();
  EXPECT_EQ(received, QStringLiteral("SELECT *\n  FROM partner\n  WHERE kod > 0"));

  MunkatarsForm employees;
  // The employee list keeps its empty line, and the :nev parameter stays unsubstituted.
  employees.query()->setSql(
      {QStringLiteral("SELECT * FROM munkatars"), QString(), QStringLiteral("WHERE nev LIKE :nev")});
  employees.Export->trigger();
  EXPECT_EQ(received, QStringLiteral("SELECT * FROM munkatars\n\nWHERE nev LIKE :nev"));
}

}  // namespace
