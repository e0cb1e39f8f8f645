/*
 * Tests the projects summary window on the demo database. The texts of its figure panels are
 * compared with the figures `dm` computes for all projects, and one of them with an independent
 * SQL sum. The fixture connects `dm` to a fresh demo database and registers the form; showing it
 * and processing events fills and lays out the panels before a test reads them. Further tests
 * cover the colour rule of the actual balance, proportional resizing, and the summary table
 * action, which opens the window registered under `Projekt_idorendForm` by name.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <cmath>

#include "app/modal.h"
#include "app/window_helpers.h"
#include "app/window_registry.h"
#include "cashflow/figure_panels.h"
#include "cashflow/projekt_osszesito_form.h"
#include "data/dialogs.h"
#include "data/display_format.h"
#include "data/project_figures.h"
#include "data/tdm.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// The colour expected for a negative actual balance.
const QColor kDarkRed(128, 0, 0);

// `whole` rounds to 0 decimals before grouping, while `exact` keeps every decimal; the correction
// figures and the balances built on them are shown without rounding.
QString whole(const Decimal& value) { return GroupThousands(format::plainNumber(value.rounded(0))); }
QString exact(const Decimal& value) { return GroupThousands(format::plainNumber(value)); }

struct ProjektOsszesitoTest : ::testing::Test {
  ProjektOsszesitoTest() : db(TestDatabase::Template::Demo) {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    WindowRegistry::instance().add(&form);
  }
  ~ProjektOsszesitoTest() override {
    // Hiding first means the form is no longer visible when it leaves the registry.
    form.hide();
    WindowRegistry::instance().remove(&form);
  }

  // Code 0 with an empty partner covers every project, matching what the window shows.
  TProjektForgalomInfo figures() {
    TProjektForgalomInfo info;
    dm.GetProjektForgalomInfo(0, QString(), info);
    return info;
  }
  void showForm() {
    form.show();
    // Processing events lets the show and its layout finish before labels and sizes are read.
    QApplication::processEvents();
  }
  // The colours are read from each label's WindowText palette entry.
  QColor balanceColour() const { return form.Figures->Label_teny_egyenleg->palette().color(QPalette::WindowText); }
  QColor costColour() const { return form.Figures->Label_teny_kiadas->palette().color(QPalette::WindowText); }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestDatabase db;
  TDM dm;
  ProjektOsszesitoForm form;
};

TEST_F(ProjektOsszesitoTest, PanelsShowTheFiguresOfAllProjectsAndMatchIndependentSums) {
  showForm();
  const TProjektForgalomInfo f = figures();
  // The demo company has documents: a panel of zeros would prove nothing.
  ASSERT_FALSE(f.szamla.netto.isZero());
  ASSERT_FALSE(f.szallitoi_szamla.brutto.isZero());

  EXPECT_EQ(form.Figures->Label_terv_bevetel->text(), whole(f.tervezett_bevetel.netto));
  EXPECT_EQ(form.Figures->Label_terv_kiadas->text(), whole(f.tervezett_kiadas.netto));
  EXPECT_EQ(form.Figures->Label_terv_egyenleg->text(), whole(f.tervezett_bevetel.netto - f.tervezett_kiadas.netto));
  // Actual revenue is the invoiced net, followed in brackets by delivery notes plus project usage.
  EXPECT_EQ(form.Figures->Label_teny_bevetel->text(),
            whole(f.szamla.netto) + " (" + whole(f.szallitolevel.netto + f.projekt_felhasznalas.netto) + ")");
  EXPECT_EQ(form.Figures->Label_teny_kiadas->text(),
            whole(f.nyilv_szallitolevel.netto + f.nyilv_projekt_felhasznalas.netto + f.nyilv_szamla.netto));
  EXPECT_EQ(form.Figures->Label_teny_egyenleg->text(), whole(f.szamla.netto - f.tenyleges_kiadas.netto));
  EXPECT_EQ(form.Figures->Label_kov_bizonylatolt->text(), whole(f.szamla.brutto));
  EXPECT_EQ(form.Figures->Label_kov_kiegyenlites->text(), whole(f.kiegyenlites.brutto));
  EXPECT_EQ(form.Figures->Label_kov_korrekcio->text(), exact(f.korrekcio_koveteles));
  // The settlement minus the invoiced gross is rounded first and the correction is added
  // afterwards: 1000 settled against 1200.4 invoiced gives -200, and a correction of 0.5 makes it
  // -199.5.
  EXPECT_EQ(form.Figures->Label_kov_egyenleg->text(),
            exact((f.kiegyenlites.brutto - f.szamla.brutto).rounded(0) + f.korrekcio_koveteles));
  EXPECT_EQ(form.Figures->Label_kot_bizonylatolt->text(), whole(f.szallitoi_szamla.brutto));
  EXPECT_EQ(form.Figures->Label_kot_kiegyenlites->text(), whole(f.szallitoi_kiegyenlites.brutto));
  EXPECT_EQ(form.Figures->Label_kot_korrekcio->text(), exact(f.korrekcio_tartozas));
  EXPECT_EQ(form.Figures->Label_kot_egyenleg->text(),
            exact((f.szallitoi_kiegyenlites.brutto - f.szallitoi_szamla.brutto).rounded(0) + f.korrekcio_tartozas));

  // Checked behind the program's back: supplier invoices of every project, each once.
  const QString supplierGross = db.scalar(
      QStringLiteral("SELECT round(coalesce(sum(s.brutto_vegosszeg_huf), 0))::bigint FROM szallitoi_szamlak s "
                     "JOIN projektek p ON s.projekt = p.kod WHERE s.kod > 0"));
  EXPECT_EQ(form.Figures->Label_kot_bizonylatolt->text(), GroupThousands(supplierGross));

  EXPECT_TRUE(dialogs.calls().empty());
  // The directory is created first, so saving the screenshot has somewhere to go.
  QDir().mkpath(QDir::tempPath() + QStringLiteral("/registry-shots"));
  EXPECT_TRUE(form.grab().save(QDir::tempPath() + QStringLiteral("/registry-shots/projekt_osszesito.png")));
}

TEST_F(ProjektOsszesitoTest, NegativeActualBalanceIsDarkRedOtherwiseTheCostColour) {
  // Costly stock turns the actual balance negative; free stock makes it the revenue.
  db.exec(QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_atlagar = 1000000000"));
  const TProjektForgalomInfo loss = figures();
  ASSERT_TRUE((loss.tenyleges_bevetel.netto - loss.tenyleges_kiadas.netto).isNegative());
  showForm();
  EXPECT_TRUE(form.Figures->Label_teny_egyenleg->text().startsWith(QLatin1Char('-')));
  EXPECT_EQ(balanceColour(), kDarkRed);
  EXPECT_NE(costColour(), kDarkRed);

  // With a zero stock price the cost side of the balance vanishes here, so the balance equals the
  // invoiced net.
  db.exec(QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_atlagar = 0"));
  const TProjektForgalomInfo gain = figures();
  ASSERT_FALSE((gain.tenyleges_bevetel.netto - gain.tenyleges_kiadas.netto).isNegative());
  // The Frissites action refreshes the visible panels without showing the form again.
  form.Frissites->trigger();
  EXPECT_EQ(form.Figures->Label_teny_egyenleg->text(), whole(gain.szamla.netto));
  EXPECT_EQ(balanceColour(), costColour());
}

TEST_F(ProjektOsszesitoTest, ResizeKeepsTheCellsProportions) {
  showForm();
  form.resize(760, 380);
  QApplication::processEvents();
  // Each share is a cell's size divided by the window's width or height; the window's size is
  // doubled in both directions.
  auto shares = [&] {
    const double w = form.width(), h = form.height();
    return QList<double>{form.Figures->Label_terv_bevetel->width() / w, form.Figures->Label_kov_egyenleg->width() / w,
                         form.Figures->Panel_forgalom->height() / h, form.Figures->Panel_penzugy->height() / h,
                         form.Figures->Label_kot_korrekcio->height() / h};
  };
  const QList<double> small = shares();
  const int smallCell = form.Figures->Label_terv_bevetel->width();
  form.resize(1520, 760);
  QApplication::processEvents();
  const QList<double> large = shares();
  // A cell 200 wide at the small size must be more than 300 wide after the resize, and every share
  // may move by at most 0.03.
  EXPECT_GT(form.Figures->Label_terv_bevetel->width(), smallCell * 3 / 2);
  for (int i = 0; i < small.size(); ++i) EXPECT_NEAR(large[i], small[i], 0.03) << "share " << i;
}

TEST_F(ProjektOsszesitoTest, SummaryTableActionOpensTheTimelineByNameAndNothingWithoutIt) {
  showForm();
  // No window named `Projekt_idorendForm` is registered yet, so the action must open nothing and
  // show no message.
  ASSERT_EQ(WindowRegistry::instance().find(QStringLiteral("Projekt_idorendForm")), nullptr);
  form.Osszesito_tablazat->trigger();
  EXPECT_EQ(modal.shown(), 0);
  EXPECT_TRUE(dialogs.calls().empty());

  // Any dialog carrying that object name is accepted, which shows that the action finds its target
  // by name alone.
  QDialog timeline;
  timeline.setObjectName(QStringLiteral("Projekt_idorendForm"));
  WindowRegistry::instance().add(&timeline);
  QDialog* opened = nullptr;
  modal.setHandler([&](QDialog& dialog) {
    opened = &dialog;
    return int(QDialog::Rejected);
  });
  form.Osszesito_tablazat->trigger();
  // Removed straight after use, so the registry never holds the stack dialog past its scope.
  WindowRegistry::instance().remove(&timeline);
  EXPECT_EQ(modal.shown(), 1);
  EXPECT_EQ(opened, &timeline);
}

}  // namespace
