/*
 * Tests the print control panel `Report_Init_Form` over a three-row `lista` table and a six-column
 * list report built by the fixture. `show()` hands the report to the panel and runs it through
 * `ScriptedModal`, whose handler also drives the column properties dialog via `onProperties`. A
 * stored preview handler captures documents instead of showing them. `ScriptedDialogs` answers
 * save-file prompts and records messages. `PanelHooks` lets a test act during the column-measuring
 * pass. Settings are kept per user and report number in `_reports`, so the fixture resets them
 * before and after each test, and tests count rows there to see whether anything was stored.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/modal.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "print/print_panel.h"
#include "print/report.h"
#include "print/report_init_form.h"
#include "print/report_init_oszlop_tul_form.h"
#include "print/report_settings.h"
#include "tests/print/pdf_text.h"
#include "tests/support/own_temp_folder.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/recording_hooks.h"

using namespace zelvik;
using zelvik::test::OwnTempFolder;
using zelvik::test::pdfText;
using zelvik::test::TestDatabase;

namespace {

constexpr int kReport = 49;  // "ProjektekLista"

// The busy window's events: a test presses buttons of the panel from inside the
// measuring pass, as a user does while the pass lets the window repaint.
struct PanelHooks : test::RecordingHooks {
  // Counts every event-processing call and passes the count on, so a test can act on one chosen
  // call, such as the third.
  void processEvents() override {
    ++processed;
    if (onProcess) onProcess(processed);
  }
  int processed = 0;
  std::function<void(int)> onProcess;
};

struct ReportInitFormTest : ::testing::Test {
  ReportInitFormTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    // The user id is stored with the settings; the preview test reads it back as "admin".
    CurrentUser().UserId = QStringLiteral("admin");
    ResetReportSettings();
    // Row 2's name holds a semicolon and row 3's a double quote, to exercise quoting in the
    // exports. Row 3 has no date, and no row has a remark.
    db.exec(QStringLiteral(
        "create table lista (kod int primary key, nev varchar(60), varos varchar(40), megjegyzes varchar(200),"
        "  osszeg numeric(18,2), datum date);"
        "insert into lista values (1, 'Alfa Kft.', 'Győr', null, 1500.50, '2026-01-05'),"
        "  (2, 'Béta; Zrt.', 'Pécs', null, -250.00, '2026-02-10'),"
        "  (3, 'Gamma \"Bt\"', 'Eger', null, 700, null);"));
    query.setSql({QStringLiteral("select * from lista order by kod")});
    buildReport();
    // No printers by default; one test installs "Irodai".
    form.installedPrinters = [] { return QStringList(); };
    // Previews are collected rather than shown. The handler captures `this`, so the destructor
    // clears it again.
    report::setPreviewHandler([this](const report::Document& document, QWidget*) { previews.push_back(document); });
  }
  ~ReportInitFormTest() override {
    report::setPreviewHandler({});
    ResetReportSettings();
  }

  // Column controls are named "QRLabel_<field>" and "QRDBText_<field>", which `labelOf` and
  // `textOf` rely on. Tags go 10, 20 … 60 in column order, and each is shared by a label and its
  // detail text.
  void buildReport() {
    using namespace report;
    list.dataset = &query;
    list.title = QStringLiteral("Lista");
    Label* title = list.addBand(BandType::Title)->add<Label>(QStringLiteral("QRLabelT"));
    title->caption = QStringLiteral("Partnerek listája");
    title->stretchToBand = true;
    header = list.addBand(BandType::ColumnHeader, QStringLiteral("QRBand_Header"));
    detail = list.addBand(BandType::Detail, QStringLiteral("QRBand_Detail"));
    summary = list.addBand(BandType::Summary, QStringLiteral("QRBand_Summary"));
    const struct {
      const char* caption;
      const char* field;
      const char* mask;
    } columns[] = {{"Kód", "kod", ""},
                   {"Név", "nev", ""},
                   {"Város", "varos", ""},
                   {"Megjegyzés", "megjegyzes", ""},
                   {"Összeg", "osszeg", "###,###,###,##0"},
                   {"Dátum", "datum", "yyyy.mm.dd"}};
    int tag = 10;
    for (const auto& column : columns) {
      Label* label = header->add<Label>(QStringLiteral("QRLabel_") + QString::fromUtf8(column.field));
      label->caption = QString::fromUtf8(column.caption);
      label->tag = tag;
      label->width = 60;
      DataText* text = detail->add<DataText>(QStringLiteral("QRDBText_") + QString::fromUtf8(column.field));
      text->field = QString::fromUtf8(column.field);
      text->mask = QString::fromUtf8(column.mask);
      text->tag = tag;
      text->width = 60;
      tag += 10;
    }
    sum = summary->add<Sum>(QStringLiteral("QRExpr_osszeg"));
    sum->field = QStringLiteral("osszeg");
    sum->mask = QStringLiteral("###,###,###,##0");
    // Tag 50 is the Összeg column's tag, which pairs the total with that column.
    sum->tag = 50;
    QFont bold = sum->font;
    bold.setBold(true);
    sum->font = bold;
  }

  report::Control* labelOf(const QString& field) { return header->control(QStringLiteral("QRLabel_") + field); }
  report::Control* textOf(const QString& field) { return detail->control(QStringLiteral("QRDBText_") + field); }

  // Shows the panel modally as the calling window's print action does, and drives it.
  void show(const std::function<void(Report_Init_Form&)>& drive) {
    // Dispatches on the dialog shown: the column properties dialog goes to `onProperties`
    // (rejected when unset), any other dialog is rejected, and only the panel itself is driven.
    modal.setHandler([&](QDialog& dialog) {
      if (auto* properties = qobject_cast<Report_Init_oszlop_tul_Form*>(&dialog))
        return onProperties ? onProperties(*properties) : int(QDialog::Rejected);
      if (&dialog != &form) return int(QDialog::Rejected);
      QApplication::processEvents();
      drive(form);
      return form.result();
    });
    // The report must be handed over before the panel is shown, since the list is filled from it.
    form.handOver(&list, header, detail, summary, kReport, QStringLiteral("Normal"));
    showModal(form);
  }

  QListWidget* fields() { return form.CheckListBox_Fields; }
  QStringList listed() {
    QStringList captions;
    for (int row = 0; row < fields()->count(); ++row) captions << fields()->item(row)->text();
    return captions;
  }
  QList<bool> checks() {
    QList<bool> out;
    for (int row = 0; row < fields()->count(); ++row) out << (fields()->item(row)->checkState() == Qt::Checked);
    return out;
  }
  void check(int row, bool on) { fields()->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
  // The centre of a row in viewport coordinates, the point drags start from and land on.
  QPoint itemPoint(int row) { return fields()->visualItemRect(fields()->item(row)).center(); }
  // A full press–move–release in the list's viewport, so the panel's own drag handling decides the
  // move.
  void drag(const QPoint& from, const QPoint& to) {
    QTest::mousePress(fields()->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(fields()->viewport(), to);
    QTest::mouseRelease(fields()->viewport(), Qt::LeftButton, {}, to);
  }
  // Argument order is top, bottom, left, right, mapped to `Edit_FM`, `Edit_AM`, `Edit_BM` and
  // `Edit_JM`.
  void setMargins(const QString& top, const QString& bottom, const QString& left, const QString& right) {
    form.Edit_FM->setText(top);
    form.Edit_AM->setText(bottom);
    form.Edit_BM->setText(left);
    form.Edit_JM->setText(right);
  }
  // The file export with the name the save dialog answers.
  void exportTo(const QString& fileName) {
    dialogs.answerFile(fileName);
    form.Export->trigger();
  }
  QStringList messages() {
    QStringList texts;
    for (const auto& call : dialogs.calls())
      if (call.kind == QLatin1String("message")) texts << call.caption + QStringLiteral(": ") + call.text;
    return texts;
  }
  int storedReports() { return db.scalar(QStringLiteral("select count(*) from _reports")).toInt(); }
  // A file that cannot be opened reads as empty bytes.
  static QByteArray bytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  OwnTempFolder temp;
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  PanelHooks hooks;
  TestDatabase db;
  TDM dm;
  Dataset query{nullptr, &dm.ZConnection(), QStringLiteral("ListaZQuery")};
  report::Report list{QStringLiteral("ProjektekLista")};
  report::Band* header = nullptr;
  report::Band* detail = nullptr;
  report::Band* summary = nullptr;
  report::Sum* sum = nullptr;
  std::vector<report::Document> previews;
  // Drives the column properties dialog when the panel opens it.
  std::function<int(Report_Init_oszlop_tul_Form&)> onProperties;
  Report_Init_Form form;
};

}  // namespace

// Defaults on a first showing: A4 portrait, margins 10 mm except 15 at the bottom, one copy,
// empty-column mode off.
TEST_F(ReportInitFormTest, TheFirstShowingListsEveryLabelInBandOrderAllCheckedWithTheDefaults) {
  const QStringList bandOrder{"Kód", "Név", "Város", "Megjegyzés", "Összeg", "Dátum"};
  show([&](Report_Init_Form& panel) {
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.objectName(), QStringLiteral("Report_Init_Form"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Nyomtatást vezérlő panel"));
    EXPECT_EQ(listed(), bandOrder);
    EXPECT_EQ(checks(), QList<bool>(6, true));
    EXPECT_EQ(panel.ComboBox_Meret->currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(panel.SpeedButton_allo->isChecked());
    EXPECT_EQ(panel.Edit_JM->text(), QStringLiteral("10"));
    EXPECT_EQ(panel.Edit_BM->text(), QStringLiteral("10"));
    EXPECT_EQ(panel.Edit_FM->text(), QStringLiteral("10"));
    EXPECT_EQ(panel.Edit_AM->text(), QStringLiteral("15"));
    EXPECT_FALSE(panel.CheckBox_EmptyCol->isChecked());
    EXPECT_EQ(panel.CheckBox_EmptyCol->text(), QStringLiteral("Üres oszlopok elrejtése és oszlopok  tömörítése."));
    EXPECT_EQ(panel.SpinEditPeldany->value(), 1);
    // No printer is installed here: the box is empty rather than naming one.
    EXPECT_EQ(panel.ComboBoxPrinter->count(), 0);
    EXPECT_EQ(panel.Kilepes->text(), QStringLiteral("Kilépés"));
    // A screenshot is saved only when the variable names a folder.
    if (const QString folder = qEnvironmentVariable("ZELVIK_SCREENSHOTS"); !folder.isEmpty()) {
      QDir().mkpath(folder);
      panel.grab().save(folder + QStringLiteral("/print_panel.png"));
    }
    panel.Kilepes->trigger();
    EXPECT_FALSE(panel.isVisible());
  });
  EXPECT_EQ(modal.shown(), 1);
  EXPECT_TRUE(dialogs.calls().empty());
}

// `beforePrinting` sends the printer output to a PDF file and records the copy count the panel
// set.
TEST_F(ReportInitFormTest, OrderChecksAndCopiesSurviveAPrintAndReachThePrinter) {
  form.installedPrinters = [] { return QStringList{QStringLiteral("Irodai")}; };
  const QString pdf = temp.path() + QStringLiteral("/nyomtatas.pdf");
  int copies = 0;
  form.beforePrinting = [&](QPrinter& printer) {
    copies = printer.copyCount();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
  };
  QStringList order;
  QList<bool> marks;
  show([&](Report_Init_Form& panel) {
    EXPECT_EQ(panel.ComboBoxPrinter->currentText(), QStringLiteral("Irodai"));
    // Dropping Összeg on the first row puts it first, so Név moves to row 2.
    drag(itemPoint(4), itemPoint(0));  // Összeg first
    check(2, false);                   // Név (now third) off
    check(5, false);                   // Dátum off
    order = listed();
    marks = checks();
    panel.SpinEditPeldany->setValue(3);
    panel.Nyomtatas->trigger();
    EXPECT_FALSE(panel.isVisible()) << "the panel closes after printing";
  });
  EXPECT_EQ(order, (QStringList{"Összeg", "Kód", "Név", "Város", "Megjegyzés", "Dátum"}));
  EXPECT_EQ(copies, 3);
  EXPECT_EQ(list.page.copies, 3);
  // Név is unchecked, so its values (such as "Alfa Kft.") are missing while Város's "Győr" is
  // printed.
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Partnerek listája"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Győr")));
  EXPECT_FALSE(text.contains(QStringLiteral("Alfa Kft."))) << "an unchecked column is not printed";
  EXPECT_EQ(storedReports(), 1);

  // The second showing restores the printed order and checks, while the copy count goes back to 1.
  show([&](Report_Init_Form& panel) {
    EXPECT_EQ(listed(), order);
    EXPECT_EQ(checks(), marks);
    EXPECT_EQ(panel.SpinEditPeldany->value(), 1);
    // Changes that were not output yet give way to the remembered ones.
    panel.MindetTorli->trigger();
    EXPECT_EQ(checks(), QList<bool>(6, false));
    drag(itemPoint(0), itemPoint(5));
    panel.MindetKijelol->trigger();
    EXPECT_EQ(checks(), QList<bool>(6, true));
    // The defaults action returns to the stored order and checks, undoing the clear, the drag and
    // the select-all.
    panel.Alapertelmezett->trigger();
    EXPECT_EQ(listed(), order);
    EXPECT_EQ(checks(), marks);
    panel.Kilepes->trigger();
  });
  EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// Without a printer, printing only shows a message: the panel stays open, nothing is stored and
// the query is never opened.
TEST_F(ReportInitFormTest, WithoutAPrinterDirectPrintingSaysSoAndDoesNothingElse) {
  show([&](Report_Init_Form& panel) {
    panel.Nyomtatas->trigger();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.CheckListBox_Fields->isEnabled());
  });
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].contains(QStringLiteral("nincs telepített nyomtató"))) << messages()[0].toStdString();
  EXPECT_EQ(storedReports(), 0);
  EXPECT_FALSE(query.isOpen()) << "nothing was prepared";
}

TEST_F(ReportInitFormTest, DraggingMovesAnItemWithItsCheckAndWidthsOnlyWhenReleasedOverAnotherPlace) {
  struct Case {
    const char* what;
    int from;
    std::function<QPoint()> to;
    QStringList expected;
  };
  show([&](Report_Init_Form& panel) {
    const QRect last = fields()->visualItemRect(fields()->item(5));
    // The "below the last item" case needs visible empty space under the last row.
    ASSERT_LT(last.bottom() + 20, fields()->viewport()->height()) << "the list must show space under its items";
    // Widths of the properties dialog travel with the item.
    panel.CheckListBox_Fields->setCurrentRow(1);
    // Sets minimum 33 and maximum 44 on Név (row 1) and saves them, to check later that they moved
    // with it.
    onProperties = [](Report_Init_oszlop_tul_Form& properties) {
      properties.RxSpinEdit_min->setValue(33);
      properties.RxSpinEdit_max->setValue(44);
      properties.Rendben->trigger();
      return properties.result();
    };
    panel.Oszlop_tulajdonsagok->trigger();
    check(1, false);
    // Traced from Kód, Név, …: dropping on itself or outside the list changes nothing. Onto row 3
    // puts Név fourth. From there below the last row sends it to the end. From row 5 onto row 0
    // brings it first.
    const Case cases[] = {
        {"onto the same item",
         1,
         [&] { return itemPoint(1); },
         {"Kód", "Név", "Város", "Megjegyzés", "Összeg", "Dátum"}},
        {"outside the list",
         1,
         [&] { return QPoint(-30, itemPoint(0).y()); },
         {"Kód", "Név", "Város", "Megjegyzés", "Összeg", "Dátum"}},
        {"onto a later item",
         1,
         [&] { return itemPoint(3); },
         {"Kód", "Város", "Megjegyzés", "Név", "Összeg", "Dátum"}},
        {"below the last item",
         3,
         [&] { return QPoint(20, last.bottom() + 15); },
         {"Kód", "Város", "Megjegyzés", "Összeg", "Dátum", "Név"}},
        {"onto the first item",
         5,
         [&] { return itemPoint(0); },
         {"Név", "Kód", "Város", "Megjegyzés", "Összeg", "Dátum"}},
    };
    for (const Case& c : cases) {
      drag(itemPoint(c.from), c.to());
      EXPECT_EQ(listed(), c.expected) << c.what;
      const int moved = static_cast<int>(listed().indexOf(QStringLiteral("Név")));
      // Only Név is unchecked, so the expected checks are all true except at Név's current row.
      EXPECT_EQ(checks(), [&] {
        QList<bool> expected(6, true);
        expected[moved] = false;
        return expected;
      }()) << c.what;
    }
    EXPECT_EQ(fields()->currentRow(), 0) << "the moved item is the selected one";
    // A press outside every item drags nothing.
    drag(QPoint(20, last.bottom() + 15), itemPoint(2));
    EXPECT_EQ(listed(), cases[4].expected);

    // The properties of the moved item are its own: reading them back shows 33 and 44.
    int shownMin = -1, shownMax = -1, shownPosition = -2;
    // Changes 99 and leaves with `Kilepes`, so the second opening must still show the stored 33.
    onProperties = [&](Report_Init_oszlop_tul_Form& properties) {
      shownMin = static_cast<int>(properties.RxSpinEdit_min->value());
      shownMax = static_cast<int>(properties.RxSpinEdit_max->value());
      shownPosition = properties.headerPosition();
      EXPECT_EQ(properties.objectName(), QStringLiteral("Report_Init_oszlop_tul_Form"));
      EXPECT_EQ(properties.windowTitle(), QStringLiteral("Oszlop tulajdonságok"));
      EXPECT_EQ(properties.Rendben->text(), QStringLiteral("Mentés"));
      EXPECT_EQ(properties.reportNumber(), kReport);
      properties.RxSpinEdit_min->setValue(99);
      properties.Kilepes->trigger();  // leaves without storing
      return properties.result();
    };
    panel.CheckListBox_Fields->setCurrentRow(0);
    for (int opened = 0; opened < 2; ++opened) {
      panel.Oszlop_tulajdonsagok->trigger();
      EXPECT_EQ(shownMin, 33);
      EXPECT_EQ(shownMax, 44);
      // Position 1 is Név's place among the header labels, which the drag did not change.
      EXPECT_EQ(shownPosition, 1);
    }
    panel.Kilepes->trigger();
  });
}

// With empty-column mode on, Megjegyzés (NULL in every row) gets width 0 and its controls are
// disabled.
TEST_F(ReportInitFormTest, EmptyColumnModeDropsAColumnWhoseValuesAreAllEmpty) {
  show([&](Report_Init_Form& panel) {
    panel.CheckBox_EmptyCol->setChecked(true);
    panel.Elonezet->trigger();
  });
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(labelOf("megjegyzes")->width, 0);
  for (report::Control* control : {labelOf("megjegyzes"), textOf("megjegyzes")}) EXPECT_FALSE(control->enabled);
  // The others are packed to what their values need, from the left edge, 10 apart.
  double x = 0;
  // Each remaining column starts where the previous one ended plus a gap of 10.
  for (const char* field : {"kod", "nev", "varos", "osszeg", "datum"}) {
    report::Control* label = labelOf(QString::fromLatin1(field));
    EXPECT_TRUE(label->enabled) << field;
    EXPECT_DOUBLE_EQ(label->left, x) << field;
    EXPECT_DOUBLE_EQ(textOf(QString::fromLatin1(field))->left, x) << field;
    EXPECT_GT(label->width, 0) << field;
    x += label->width + 10;
  }
  EXPECT_LT(labelOf("kod")->width, 60) << "a one-digit code needs less than its design width";
  // Using the mode stores it with the report settings.
  EXPECT_EQ(ReportSettings(kReport).emptyColumns, 1);
}

TEST_F(ReportInitFormTest, ColumnsThatNoLongerFitAreLeftOutWhileALaterNarrowerOneIsPlaced) {
  db.exec(QStringLiteral("update lista set megjegyzes = repeat('hosszú megjegyzés ', 8) where kod = 2"));
  show([&](Report_Init_Form& panel) {
    // With all margins 10, the A5 band is 148 − 20 = 128 mm wide.
    panel.ComboBox_Meret->setCurrentIndex(2);  // A5 portrait: 148 mm less the margins
    setMargins("10", "10", "10", "10");
    panel.Elonezet->trigger();
  });
  ASSERT_EQ(previews.size(), 1u);
  const double band = list.bandWidth();
  EXPECT_NEAR(band, report::mmToPixels(128), 0.5);
  // One row's remark is 144 characters long, so the measured column is wider than what remains and
  // is left out.
  EXPECT_GT(labelOf("megjegyzes")->width, band - 4 * 70) << "the remark measured wider than what is left";
  EXPECT_FALSE(labelOf("megjegyzes")->enabled);
  EXPECT_FALSE(textOf("megjegyzes")->enabled);
  for (const char* field : {"kod", "nev", "varos", "osszeg", "datum"})
    EXPECT_TRUE(labelOf(QString::fromLatin1(field))->enabled) << field;
  // Összeg takes the place after Város; nothing is drawn beyond the band.
  EXPECT_DOUBLE_EQ(labelOf("osszeg")->left, labelOf("varos")->left + labelOf("varos")->width + 10);
  EXPECT_LE(labelOf("datum")->left + labelOf("datum")->width + 10, band);
  EXPECT_DOUBLE_EQ(sum->left, labelOf("osszeg")->left);
  EXPECT_TRUE(sum->enabled);
  QStringList printed;
  for (const report::Page& page : previews[0].pages)
    for (const report::PageItem& item : page.items) printed << item.text;
  EXPECT_FALSE(printed.join('|').contains(QStringLiteral("hosszú")));
  EXPECT_TRUE(printed.contains(QStringLiteral("2026.02.10")));
}

// Row 1 is given a long name, and rows 1 and 3 amounts of sixteen integer digits; `kod` 2147483647
// is the largest int.
TEST_F(ReportInitFormTest, AMaximumWidthCapsTheMeasuringButNotTheTotal) {
  db.exec(
      QStringLiteral("update lista set osszeg = 4444444444444444.44 where kod = 1;"
                     "update lista set osszeg = 5000000000000000 where kod = 3;"
                     "update lista set nev = 'Nagyon hosszú nevű partner' where kod = 1;"
                     "update lista set kod = 2147483647 where kod = 2"));
  show([&](Report_Init_Form& panel) {
    // The maximum 40.4 is saved for Kód, Név and Összeg. The setting stores 40.
    onProperties = [](Report_Init_oszlop_tul_Form& properties) {
      properties.RxSpinEdit_max->setValue(40.4);
      properties.Rendben->trigger();
      return properties.result();
    };
    for (int row : {0, 1, 4}) {  // Kód, Név and Összeg
      panel.CheckListBox_Fields->setCurrentRow(row);
      panel.Oszlop_tulajdonsagok->trigger();
    }
    panel.ComboBox_Meret->setCurrentIndex(0);
    panel.Elonezet->trigger();
  });
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(ReportSettings(kReport).columns[1].maxWidth, 40);
  // A text column is cut to its maximum.
  EXPECT_EQ(labelOf("nev")->width, 40);
  // A number is never cut to the maximum: a wide code keeps the width it needs.
  EXPECT_GE(labelOf("kod")->width, report::textWidth(textOf("kod")->font, QStringLiteral("2147483647")));
  // The total of 9 444 444 444 444 194 needs far more than 40 pixels, and gets them.
  const double totalWidth = report::textWidth(sum->font, QStringLiteral("9 444 444 444 444 194"));
  EXPECT_GE(labelOf("osszeg")->width, totalWidth);
  // The total takes exactly its column's width.
  EXPECT_DOUBLE_EQ(sum->width, labelOf("osszeg")->width);
  QStringList printed;
  for (const report::PageItem& item : previews[0].pages.back().items) printed << item.text;
  EXPECT_TRUE(printed.contains(QStringLiteral("9 444 444 444 444 194"))) << printed.join('|').toStdString();
}

TEST_F(ReportInitFormTest, ASixteenDigitAmountWidensItsColumnAndPrintsWhole) {
  // The total becomes 1500.50 − 250 + 700 + 1 234 567 890 123 456 (replacing −250) = 1 234 567 890
  // 125 656.50, printed rounded as "…125 657".
  db.exec(QStringLiteral("update lista set osszeg = 1234567890123456 where kod = 2"));
  const QString pdf = temp.path() + QStringLiteral("/lista.pdf");
  show([&](Report_Init_Form& panel) {
    // Megjegyzés unchecked, so its header must not appear in the PDF.
    check(3, false);
    exportTo(pdf);
    EXPECT_TRUE(panel.isVisible()) << "a file export keeps the panel open";
  });
  // Widths in report pixels: the column is at least as wide as the amount's text.
  const double neededWidth = report::textWidth(textOf("osszeg")->font, QStringLiteral("1 234 567 890 123 456"));
  EXPECT_GE(textOf("osszeg")->width, neededWidth);
  // For a look at the page: the pictures' folder gets a copy.
  if (const QString folder = qEnvironmentVariable("ZELVIK_SCREENSHOTS"); !folder.isEmpty()) {
    QDir().mkpath(folder);
    QFile::remove(folder + QStringLiteral("/print_panel_list.pdf"));
    QFile::copy(pdf, folder + QStringLiteral("/print_panel_list.pdf"));
  }
  const QString text = pdfText(pdf);
  for (const char* shown : {"Partnerek listája", "Kód", "Név", "Város", "Összeg", "Dátum", "1 234 567 890 123 456",
                            "Béta; Zrt.", "Gamma \"Bt\"", "2026.01.05", "1 234 567 890 125 657"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Megjegyzés")));
  // The export stored the settings: one `_reports` row.
  EXPECT_EQ(storedReports(), 1);
  EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(ReportInitFormTest, TheFileExportWritesByExtensionAndNothingForOthers) {
  const QString dir = temp.path();
  db.exec(
      QStringLiteral("update lista set megjegyzes = 'a b' where kod = 1; update lista set megjegyzes = '' where "
                     "kod = 3"));
  // Refused names (".doc", ".xls") bring one message each listing the accepted extensions; the
  // rest write files.
  show([&](Report_Init_Form& panel) {
    exportTo(dir + QStringLiteral("/lista.rtf"));
    exportTo(dir + QStringLiteral("/lista.xlsx"));
    exportTo(dir + QStringLiteral("/lista.doc"));
    exportTo(dir + QStringLiteral("/lista.xls"));
    exportTo(dir + QStringLiteral("/lista.csv"));
    EXPECT_FALSE(query.isOpen()) << "the text export closes the list's dataset";
    exportTo(dir + QStringLiteral("/lista.TXT"));
    // A name without extension is written as "lista.CSV", checked below.
    exportTo(dir + QStringLiteral("/lista"));  // the default extension
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.CheckListBox_Fields->isEnabled());
    EXPECT_TRUE(panel.Edit_FM->isEnabled());
  });
  const QByteArray csv = bytes(dir + QStringLiteral("/lista.csv"));
  // Values with a space, semicolon or quote are quoted with inner quotes doubled. Empty and NULL
  // values stay bare. Amounts get a decimal comma and two places, dates are ISO, lines end CRLF,
  // and the whole file is encoded in code page 1250.
  const QByteArray expected =
      encode1250(QStringLiteral("1;\"Alfa Kft.\";Győr;\"a b\";1500,50;2026-01-05\r\n"
                                "2;\"Béta; Zrt.\";Pécs;;-250,00;2026-02-10\r\n"
                                "3;\"Gamma \"\"Bt\"\"\";Eger;;700,00;\r\n"));
  EXPECT_EQ(csv, expected) << csv.toStdString();
  EXPECT_EQ(bytes(dir + QStringLiteral("/lista.TXT")), csv);
  EXPECT_EQ(bytes(dir + QStringLiteral("/lista.CSV")), csv);
  EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/lista.doc")));
  EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/lista.xls")));
  EXPECT_TRUE(bytes(dir + QStringLiteral("/lista.rtf")).startsWith("{\\rtf"));
  // The spreadsheet holds the column titles and rows, without the title band.
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"),
              {QStringLiteral("-p"), dir + QStringLiteral("/lista.xlsx"), QStringLiteral("xl/*")});
  unzip.waitForFinished(60000);
  const QString cells = QString::fromUtf8(unzip.readAllStandardOutput());
  for (const char* cell : {"Név", "Megjegyzés", "Alfa Kft.", "Győr", "a b"})
    EXPECT_TRUE(cells.contains(QString::fromUtf8(cell))) << cell;
  EXPECT_FALSE(cells.contains(QStringLiteral("Partnerek listája")));
  const QStringList said = messages();
  ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
  for (const QString& message : said) {
    EXPECT_TRUE(message.contains(QStringLiteral(".CSV, .TXT, .XLSX, .RTF vagy .PDF"))) << message.toStdString();
  }
  // The spreadsheet's bands are all on again, and every file stored the settings once.
  for (const auto& band : list.bands()) EXPECT_TRUE(band->enabled);
  // Several exports still leave one settings row.
  EXPECT_EQ(storedReports(), 1);
}

TEST_F(ReportInitFormTest, TheTextExportWritesCheckedColumnsInListOrderAndASingleEmptyValueQuoted) {
  const QString file = temp.path() + QStringLiteral("/egy.csv");
  query.open();
  show([&](Report_Init_Form& panel) {
    // With only Megjegyzés checked, each row is a single empty value, written as `""` so the line
    // is not blank.
    for (int row = 0; row < fields()->count(); ++row) check(row, row == 3);  // Megjegyzés only
    exportTo(file);
    EXPECT_FALSE(query.isOpen());
    EXPECT_EQ(bytes(file), QByteArray("\"\"\r\n\"\"\r\n\"\"\r\n")) << "a row of one empty value";
    for (int row = 0; row < fields()->count(); ++row) check(row, row == 2 || row == 4);
    // Checks Város and Összeg and drags Összeg first: the file follows list order, amount then
    // city.
    drag(itemPoint(4), itemPoint(0));
    EXPECT_TRUE(panel.csvExport(file));
  });
  EXPECT_EQ(bytes(file), encode1250(QStringLiteral("1500,50;Győr\r\n-250,00;Pécs\r\n700,00;Eger\r\n")));
  EXPECT_FALSE(query.isOpen());
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ReportInitFormTest, AnUnwritableTargetIsReportedAndLeavesNoFile) {
  // A folder that does not exist: no account can write there, root included.
  const QString locked = temp.path() + QStringLiteral("/nincs/ilyen");
  show([&](Report_Init_Form& panel) {
    exportTo(locked + QStringLiteral("/lista.csv"));
    exportTo(locked + QStringLiteral("/lista.pdf"));
    EXPECT_TRUE(panel.CheckListBox_Fields->isEnabled()) << "controls are enabled again after an error";
    EXPECT_TRUE(panel.isVisible());
  });
  // The failed exports create no folders.
  EXPECT_FALSE(QFileInfo::exists(temp.path() + QStringLiteral("/nincs")));
  const QStringList said = messages();
  ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
  for (const QString& message : said) EXPECT_TRUE(message.contains(QStringLiteral("lista."))) << message.toStdString();
}

TEST_F(ReportInitFormTest, TheClipboardGetsFieldNamesInBandOrderAndTextsQuotedWithTheirQuotesReplaced) {
  show([&](Report_Init_Form& panel) {
    drag(itemPoint(2), itemPoint(0));  // Város first in the list
    check(3, false);                   // Megjegyzés off
    check(5, false);                   // Dátum off
    panel.Export_clip->trigger();
    EXPECT_TRUE(panel.isVisible());
  });
  // Field names and columns follow band order, whatever the list order. Fields are separated by
  // tabs; only text values are quoted, with their double quotes replaced by "˝".
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kod\tnev\tvaros\tosszeg\r\n"
                                                                 "1\t\"Alfa Kft.\"\t\"Győr\"\t1500,50\r\n"
                                                                 "2\t\"Béta; Zrt.\"\t\"Pécs\"\t-250,00\r\n"
                                                                 "3\t\"Gamma ˝Bt˝\"\t\"Eger\"\t700,00\r\n"));
  EXPECT_EQ(storedReports(), 0) << "the clipboard stores no settings";
  EXPECT_FALSE(hooks.busyShown);
}

TEST_F(ReportInitFormTest, CancellingTheMeasuringPrintsAndStoresNothingAndKeepsThePanelOpen) {
  // Adds rows 4 to 40, forty in all, so the measuring pass processes events many times.
  db.exec(QStringLiteral("insert into lista select g, 'P' || g, 'V', null, g, null from generate_series(4, 40) g"));
  QString captionWhilePreparing;
  bool listEnabledWhilePreparing = true;
  hooks.onProcess = [&](int count) {
    // Acts once, on the third event-processing call made during the pass.
    if (count != 3) return;
    captionWhilePreparing = form.Button_Kilepes->text();
    listEnabledWhilePreparing = form.CheckListBox_Fields->isEnabled();
    form.Button_Kilepes->click();
    EXPECT_TRUE(form.isVisible()) << "the first press only cancels";
  };
  show([&](Report_Init_Form& panel) {
    panel.Elonezet->trigger();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.CheckListBox_Fields->isEnabled());
    EXPECT_TRUE(panel.ComboBox_Meret->isEnabled());
    EXPECT_EQ(panel.Button_Kilepes->text(), QStringLiteral("Kilépés"));
    EXPECT_FALSE(panel.preparing());
    // Cleared so closing the panel runs no more of the hook.
    hooks.onProcess = {};
    panel.Kilepes->trigger();
    EXPECT_FALSE(panel.isVisible());
  });
  EXPECT_EQ(captionWhilePreparing, QStringLiteral("Megszakítás"));
  EXPECT_FALSE(listEnabledWhilePreparing);
  EXPECT_TRUE(previews.empty());
  EXPECT_EQ(storedReports(), 0);
  // Stopping at the next row leaves the pass within the first ten rows.
  EXPECT_LT(hooks.busyPosition, 10) << "the pass stopped at the next row";
  EXPECT_FALSE(hooks.busyShown);
  EXPECT_TRUE(
      hooks.busyTexts.contains(QStringLiteral("Kis türelmet...\nOptimális oszlopszélesség felderítése folyamatban.")));
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ReportInitFormTest, AnEmptyListSaysSoAndDoesNothingElse) {
  db.exec(QStringLiteral("delete from lista"));
  show([&](Report_Init_Form& panel) {
    panel.Elonezet->trigger();
    exportTo(temp.path() + QStringLiteral("/ures.pdf"));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.Button_Kilepes->text(), QStringLiteral("Kilépés"));
  });
  // Preview and PDF export each report the empty list once.
  EXPECT_EQ(messages(), (QStringList{"Üres lista: A megadott feltételeknek egyetlen tétel sem felel meg.",
                                     "Üres lista: A megadott feltételeknek egyetlen tétel sem felel meg."}));
  EXPECT_TRUE(previews.empty());
  EXPECT_FALSE(QFileInfo::exists(temp.path() + QStringLiteral("/ures.pdf")));
  EXPECT_EQ(storedReports(), 0);
  EXPECT_FALSE(hooks.busyShown);
}

TEST_F(ReportInitFormTest, ThePreviewStoresTheSettingsWithSwappedRoundedMarginsAndThePaper) {
  show([&](Report_Init_Form& panel) {
    // Index 3 is A2, as the stored setup shows.
    panel.ComboBox_Meret->setCurrentIndex(3);
    panel.SpeedButton_fekvo->click();
    // "12,6" reads as 12.6 and " 1 5" as 15 (its spaces ignored); "abc" is not a number and counts
    // as 0.
    setMargins("12,6", " 1 5", "abc", "7,5");
    drag(itemPoint(1), itemPoint(0));
    check(5, false);
    panel.Elonezet->trigger();
    // The preview closes the panel, unlike a file export.
    EXPECT_FALSE(panel.isVisible());
    // The boxes keep what was typed, as numbers.
    EXPECT_EQ(panel.Edit_FM->text(), QStringLiteral("12,6"));
    EXPECT_EQ(panel.Edit_AM->text(), QStringLiteral("15"));
    EXPECT_EQ(panel.Edit_BM->text(), QStringLiteral("0"));
  });
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0].setup.paper, report::Paper::A2);
  EXPECT_EQ(previews[0].setup.orientation, report::Orientation::Landscape);
  EXPECT_DOUBLE_EQ(list.page.topMm, 12.6);
  EXPECT_DOUBLE_EQ(list.page.leftMm, 0);
  EXPECT_DOUBLE_EQ(list.page.rightMm, 7.5);
  // margin_left holds the right margin (7,5 rounded to 8), margin_right the left one.
  EXPECT_EQ(db.scalar(QStringLiteral("select userid || '|' || reportname || '|' || oriental || '|' || page || '|' || "
                                     "margin_left || '|' || margin_right || '|' || margin_top || '|' || "
                                     "margin_bottom || '|' || emptycol from _reports")),
            QStringLiteral("admin|ProjektekLista|1|3|8|0|13|15|0"));
  // After dragging Név first, field 0 (Kód) is at position 1 and field 1 (Név) at 0. Dátum (field
  // 5) is stored unchecked.
  EXPECT_EQ(db.scalar(QStringLiteral("select string_agg(fieldid || '/' || fieldno || '/' || fieldcheck, ';' order "
                                     "by fieldid) from _reports_items")),
            QStringLiteral("0/1/1;1/0/1;2/2/1;3/3/1;4/4/1;5/5/0"));
}

TEST_F(ReportInitFormTest, OpenPrintPanelShowsTheOnePanelOfTheRunOverItsOpener) {
  QWidget opener;
  opener.setObjectName(QStringLiteral("ProjektekForm"));
  Report_Init_Form* shown = nullptr;
  QStringList captions;
  modal.setHandler([&](QDialog& dialog) {
    shown = qobject_cast<Report_Init_Form*>(&dialog);
    if (shown) {
      QApplication::processEvents();
      for (int row = 0; row < shown->CheckListBox_Fields->count(); ++row)
        captions << shown->CheckListBox_Fields->item(row)->text();
      shown->Elonezet->trigger();
    }
    // Accepted whatever happened, so the test relies only on what the handler saw.
    return int(QDialog::Accepted);
  });
  QWidget* previewParent = nullptr;
  report::setPreviewHandler([&](const report::Document&, QWidget* parent) { previewParent = parent; });
  // The panel shown is the single shared instance, handed this report and number, and the preview
  // is parented to the opener.
  OpenPrintPanel(&opener, list, header, detail, summary, kReport);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown, &Report_Init_Form::instance());
  EXPECT_EQ(shown->Handled_Report, &list);
  EXPECT_EQ(shown->ReportNumber, kReport);
  EXPECT_EQ(captions, (QStringList{"Kód", "Név", "Város", "Megjegyzés", "Összeg", "Dátum"}));
  EXPECT_EQ(previewParent, &opener);
}
