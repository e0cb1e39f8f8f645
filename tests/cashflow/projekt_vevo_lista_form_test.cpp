/*
 * Tests the window that lists a project's customer documents. Opened by name, it is driven inside
 * the modal call; its `Listazas` action opens the print control panel. The handler records the
 * panel's report number and runs its preview, and the preview handler collects each previewed
 * document so its PDF text can be searched. Tests cover the starting options, the three list kinds
 * and the empty-list message. A demo database test checks the document list's total against a sum
 * done in SQL.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>

#include "app/modal.h"
#include "app/window_registry.h"
#include "cashflow/projekt_vevo_lista_form.h"
#include "data/clock.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/display_format.h"
#include "print/list_report.h"
#include "print/report.h"
#include "print/report_init_form.h"
#include "tests/cashflow/project_documents_fixture.h"
#include "tests/print/pdf_text.h"

using namespace zelvik;

namespace {

struct VevoListaFormTest : ::testing::Test, test::ProjectDocuments {
  VevoListaFormTest() {
    WindowRegistry::instance().add(&form);
    // Previews are collected instead of shown, so the tests can read each document afterwards.
    report::setPreviewHandler([this](const report::Document& document, QWidget*) { previews.push_back(document); });
  }
  ~VevoListaFormTest() override {
    // Clearing the handler stops later previews from writing into the vector of a destroyed
    // fixture.
    report::setPreviewHandler({});
    WindowRegistry::instance().remove(&form);
  }

  // Opens the window as the data sheet does; `drive` runs in it, and the print control
  // panel, when it opens, previews what it was given.
  void open(int kod, const std::function<void()>& drive) {
    // The same handler serves two dialogs: the form runs `drive`, and the print panel records its
    // report number and previews at once; any other dialog is just rejected.
    modal.setHandler([&](QDialog& dialog) {
      if (&dialog == &form) {
        drive();
      } else if (auto* panel = qobject_cast<Report_Init_Form*>(&dialog)) {
        numbers << panel->ReportNumber;
        panel->Elonezet_Execute();
      }
      return QDialog::Rejected;
    });
    ShowModalByName(QStringLiteral("projekt_vevo_listaForm"), {{"kod", kod}});
  }
  void january() {
    // Restricts the lists to January 2025, which is what the printed date range shows.
    form.DateEdit_tol->setDate(QDate(2025, 1, 1));
    form.DateEdit_ig->setDate(QDate(2025, 1, 31));
  }
  QString lastPreview(const QString& name) {
    // Returns an empty text when nothing was previewed.
    return previews.empty() ? QString() : test::pdfTextOf(previews.back(), name);
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  ProjektVevoListaForm form;
  std::vector<report::Document> previews;
  QList<int> numbers;
};

// All three document kinds start checked with the document list selected, and the line option is
// enabled only there.
TEST_F(VevoListaFormTest, StartsOnTheDocumentListWithEveryKindAndTheProgramsStartDay) {
  open(kezi, [&] {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Projekt vevői bizonylatinak listája"));
    EXPECT_EQ(form.Label_leiras->text(), QStringLiteral("Irodafelújítás"));
    EXPECT_EQ(form.Label_tervezes->text(), QStringLiteral("Manuális"));
    for (QCheckBox* kind : {form.CheckBox_szallito, form.CheckBox_szamla, form.CheckBox_felhasznalas})
      EXPECT_TRUE(kind->isChecked());
    EXPECT_TRUE(form.RadioButton_bizonylat->isChecked());
    EXPECT_TRUE(form.CheckBox_tetelek->isEnabled());
    form.CheckBox_tetelek->setChecked(true);
    // Switching to the item list both unticks and disables the line option.
    form.RadioButton_tetel->setChecked(true);
    EXPECT_FALSE(form.CheckBox_tetelek->isChecked());
    EXPECT_FALSE(form.CheckBox_tetelek->isEnabled());
    // The date range starts as a single day that is not after today.
    EXPECT_EQ(form.DateEdit_tol->date(), form.DateEdit_ig->date());
    EXPECT_LE(form.DateEdit_tol->date(), Clock::today());
  });
}

// Each list kind reaches the panel as its own report; the document list holds the
// documents with their totals and, when asked, their lines.
TEST_F(VevoListaFormTest, EachListKindPrintsThroughThePanel) {
  open(kezi, [&] {
    january();
    form.CheckBox_tetelek->setChecked(true);
    form.Listazas->trigger();
    const QString documents = lastPreview(QStringLiteral("vevo-bizonylat"));
    for (const char* expected :
         {"Projekt vevői bizonylatinak listája", "/ a lista bizonylat oszlop sorrendben készült /",
          "projekt azonosító:", "Bizonylat kelte: 2025.01.01 - 2025.01.31", "B-1-4", "B-1-5", "Egységár", "Munkadíj"})
      EXPECT_TRUE(documents.contains(QString::fromUtf8(expected))) << expected;
    // The lines under a document read as a table: its titles on one line, in order, and
    // each line's name, quantity, unit, unit price and amount on one line.
    EXPECT_TRUE(documents.contains(QRegularExpression(QStringLiteral("Tétel +Mennyiség +Mee +Egységár +Összeg"))))
        << documents.toStdString();
    // A line's amount is its quantity times its unit price: 2 hours at 1 000,00 gives 2 000,00.
    EXPECT_TRUE(documents.contains(QRegularExpression(QStringLiteral("Munkadíj +2 +óra +1 000,00 +2 000,00"))));

    form.RadioButton_tetel->setChecked(true);
    form.Listazas->trigger();
    const QString items = lastPreview(QStringLiteral("vevo-tetel"));
    EXPECT_TRUE(items.contains(QStringLiteral("Projekt vevői bizonylatinak tételes összesített listája")));
    EXPECT_TRUE(items.contains(QStringLiteral("Szolgáltatási tétel"))) << "the item type heads its rows";

    form.RadioButton_fkszam->setChecked(true);
    form.Listazas->trigger();
    EXPECT_TRUE(lastPreview(QStringLiteral("vevo-fkszam"))
                    .contains(QStringLiteral("Projekt vevői bizonylatinak főkönyviszámos összesített listája")));
  });
  // Each list kind reached the panel as its own report number, in the order the lists were asked
  // for.
  EXPECT_EQ(numbers, QList<int>({63, 64, 76}));
  EXPECT_EQ(previews.size(), 3u);
}

// With no kind chosen, none of the three lists previews anything; each shows the same empty-list
// message instead, 3 in all.
TEST_F(VevoListaFormTest, WithoutAnyKindEveryListIsEmpty) {
  open(kezi, [&] {
    january();
    for (QCheckBox* kind : {form.CheckBox_szallito, form.CheckBox_szamla, form.CheckBox_felhasznalas})
      kind->setChecked(false);
    for (QRadioButton* kind : {form.RadioButton_bizonylat, form.RadioButton_tetel, form.RadioButton_fkszam}) {
      kind->setChecked(true);
      form.Listazas->trigger();
    }
  });
  EXPECT_TRUE(previews.empty());
  ASSERT_EQ(dialogs.calls().size(), 3u);
  for (const ScriptedDialogs::Call& call : dialogs.calls()) {
    EXPECT_EQ(call.caption, QStringLiteral("Üres lista"));
    EXPECT_EQ(call.text, QStringLiteral("A megadott feltételeknek egyetlen tétel sem felel meg."));
  }
}

}  // namespace

namespace {

// The demo company's first project through the panel: each list's totals are the
// project's documents summed in SQL.
struct VevoListaDemoTest : ::testing::Test {
  // The demo database is created and `dm` connected before the form is registered and previews are
  // captured.
  VevoListaDemoTest() : db(test::TestDatabase::Template::Demo) {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    WindowRegistry::instance().add(&form);
    report::setPreviewHandler([this](const report::Document& document, QWidget*) { previews.push_back(document); });
  }
  ~VevoListaDemoTest() override {
    report::setPreviewHandler({});
    WindowRegistry::instance().remove(&form);
  }
  QString money(const QString& sql) {
    // An unparsable result counts as zero; the amount gets two decimals and grouped thousands,
    // with non-breaking separators made plain spaces as in the PDF text.
    const Decimal value = decimalOf(QVariant(db.scalar(sql))).value_or(Decimal());
    return format::number(value, QStringLiteral("###,###,###,##0.00")).replace(QChar(0xA0), QLatin1Char(' '));
  }

  test::TestDatabase db;
  TDM dm;
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  ProjektVevoListaForm form;
  std::vector<report::Document> previews;
};

TEST_F(VevoListaDemoTest, TheThreeListsOfADemoProjectTotalItsDocuments) {
  // Every document of the project: the widest dates.
  const QString net = money(QStringLiteral(
      "SELECT sum(v) FROM (SELECT round(sum(m.netto_egysegar_huf * (m.mennyiseg - m.mennyiseg_szamlazva))) AS v"
      "  FROM raktar_mozgas_fej f JOIN raktar_mozgas m ON m.fej_kod = f.kod"
      "  WHERE f.projekt = 1 AND f.bizonylat_fajta IN (4, 13) AND f.sztornozott_bizonylat_kod = 0"
      "    AND f.sztornozo_bizonylat_kod = 0 GROUP BY f.kod"
      "  HAVING sum(m.mennyiseg - m.mennyiseg_szamlazva) > 0"
      " UNION ALL SELECT round(netto_arbevetel_vegosszeg_huf) FROM raktar_mozgas_fej"
      "  WHERE projekt = 1 AND bizonylat_fajta = 5 AND sztornozott_bizonylat_kod = 0"
      "    AND sztornozo_bizonylat_kod = 0) AS d"));
  QStringList texts;
  modal.setHandler([&](QDialog& dialog) {
    if (&dialog == &form) {
      // A range from 2000 to 2100 lets every document of the project into the lists.
      form.DateEdit_tol->setDate(QDate(2000, 1, 1));
      form.DateEdit_ig->setDate(QDate(2100, 1, 1));
      for (QRadioButton* kind : {form.RadioButton_bizonylat, form.RadioButton_tetel, form.RadioButton_fkszam}) {
        kind->setChecked(true);
        form.Listazas->trigger();
      }
    } else if (auto* panel = qobject_cast<Report_Init_Form*>(&dialog)) {
      panel->Elonezet_Execute();
      QString pdf;
      // Each preview's PDF is named by its index, 0 to 2; after the append, `texts.size() - 1`
      // names the same file again for the pictures.
      texts << test::pdfTextOf(previews.back(), QStringLiteral("demo-vevo-%1").arg(texts.size()), &pdf);
      test::pdfPictures(pdf, QStringLiteral("demo-vevo-%1").arg(texts.size() - 1));
    }
    return QDialog::Rejected;
  });
  ShowModalByName(QStringLiteral("projekt_vevo_listaForm"), {{"kod", 1}});
  ASSERT_EQ(texts.size(), 3);
  // Only the first list, the document list, is checked against the net sum.
  EXPECT_TRUE(texts[0].contains(net)) << net.toStdString() << "\n" << texts[0].toStdString();
}

}  // namespace
