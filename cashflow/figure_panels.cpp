/*
 * Builds the FORGALOM and PÉNZÜGY figure grids and fills them from one project-figures record. The
 * constructor creates the value labels with figure() on the caller's parent. It then hands them
 * row by row to gridPanel, which reparents them into a titled QGridLayout with fixed stretch
 * ratios. fill() calls clear() first, so the previous record's texts and its dark red balance
 * never linger. It then writes the net turnover figures and the gross financial ones, computing
 * the three balances here from the record's parts.
 */
#include "cashflow/figure_panels.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include "app/window_helpers.h"
#include "data/display_format.h"
#include "data/project_figures.h"

namespace zelvik {

namespace {

// clMaroon of the original palette: the colour value 128.
const QColor kNegativeBalance(128, 0, 0);

// Whole forints, halves away from zero; an exact zero has no sign, so a tiny loss never
// shows as "-0".
QString wholeHuf(const Decimal& value) { return GroupThousands(format::plainNumber(value.rounded(0))); }
// Unlike wholeHuf, the value is not rounded first, so the correction amounts keep whatever
// fraction digits they carry.
QString exactHuf(const Decimal& value) { return GroupThousands(format::plainNumber(value)); }

QLabel* caption(QWidget* parent, const QString& text, Qt::Alignment align = Qt::AlignCenter) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(align);
  // Ignored lets the grid's stretch factors alone decide the cell sizes, so a resize
  // keeps the cells' proportions whatever the texts are.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  return label;
}

QLabel* figure(QWidget* parent, const QString& name) {
  // Value cell: right-aligned and framed, and empty until fill() writes it.
  QLabel* label = caption(parent, QString(), Qt::AlignRight | Qt::AlignVCenter);
  label->setObjectName(name);
  label->setFrameShape(QFrame::StyledPanel);
  return label;
}

// A titled grid: the title over the column heads, then one row per row head.
QWidget* gridPanel(QWidget* parent, const QString& name, const QString& title, const QStringList& columns,
                   const QStringList& rows, const QList<QList<QLabel*>>& cells) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->addWidget(caption(panel, title, Qt::AlignLeft | Qt::AlignVCenter), 0, 0);
  // Row heads get stretch 2 and every figure column 3. FORGALOM's width is 2+3·3 = 11 shares,
  // heads 2/11; PÉNZÜGY's is 2+4·3 = 14 shares, heads 2/14.
  grid->setColumnStretch(0, 2);
  for (int c = 0; c < columns.size(); ++c) {
    grid->addWidget(caption(panel, columns[c]), 0, c + 1);
    grid->setColumnStretch(c + 1, 3);
  }
  grid->setRowStretch(0, 1);
  for (int r = 0; r < rows.size(); ++r) {
    grid->addWidget(caption(panel, rows[r], Qt::AlignRight | Qt::AlignVCenter), r + 1, 0);
    // `cells` needs an entry for every row head, because it is indexed by r up to rows.size()-1.
    for (int c = 0; c < cells[r].size(); ++c) {
      // The labels were created on the outer parent; reparenting moves them into this panel so the
      // panel's layout and lifetime own them.
      cells[r][c]->setParent(panel);
      grid->addWidget(cells[r][c], r + 1, c + 1);
    }
    // The title row and each figure row all get stretch 1, so the panel's height is split evenly
    // among them.
    grid->setRowStretch(r + 1, 1);
  }
  return panel;
}

}  // namespace

// Labels are made first because gridPanel needs them ready to place; the panels are returned
// unplaced and the caller lays them out.
FigurePanels::FigurePanels(QWidget* parent) {
  Label_terv_bevetel = figure(parent, QStringLiteral("Label_terv_bevetel"));
  Label_terv_kiadas = figure(parent, QStringLiteral("Label_terv_kiadas"));
  Label_terv_egyenleg = figure(parent, QStringLiteral("Label_terv_egyenleg"));
  Label_teny_bevetel = figure(parent, QStringLiteral("Label_teny_bevetel"));
  Label_teny_kiadas = figure(parent, QStringLiteral("Label_teny_kiadas"));
  Label_teny_egyenleg = figure(parent, QStringLiteral("Label_teny_egyenleg"));
  Panel_forgalom = gridPanel(parent, QStringLiteral("Panel_forgalom"), QStringLiteral("FORGALOM"),
                             {QStringLiteral("Bevétel"), QStringLiteral("Kiadás"), QStringLiteral("Egyenleg")},
                             {QStringLiteral("Tervezett:"), QStringLiteral("Tényleges:")},
                             {{Label_terv_bevetel, Label_terv_kiadas, Label_terv_egyenleg},
                              {Label_teny_bevetel, Label_teny_kiadas, Label_teny_egyenleg}});

  Label_kov_bizonylatolt = figure(parent, QStringLiteral("Label_kov_bizonylatolt"));
  Label_kov_kiegyenlites = figure(parent, QStringLiteral("Label_kov_kiegyenlites"));
  Label_kov_korrekcio = figure(parent, QStringLiteral("Label_kov_korrekcio"));
  Label_kov_egyenleg = figure(parent, QStringLiteral("Label_kov_egyenleg"));
  Label_kot_bizonylatolt = figure(parent, QStringLiteral("Label_kot_bizonylatolt"));
  Label_kot_kiegyenlites = figure(parent, QStringLiteral("Label_kot_kiegyenlites"));
  Label_kot_korrekcio = figure(parent, QStringLiteral("Label_kot_korrekcio"));
  Label_kot_egyenleg = figure(parent, QStringLiteral("Label_kot_egyenleg"));
  Panel_penzugy =
      gridPanel(parent, QStringLiteral("Panel_penzugy"), QStringLiteral("PÉNZÜGY"),
                {QStringLiteral("Bizonylatolt"), QStringLiteral("Kiegyenlítés"), QStringLiteral("Korrekció"),
                 QStringLiteral("Egyenleg")},
                {QStringLiteral("Követelés:"), QStringLiteral("Kötelezettség:")},
                {{Label_kov_bizonylatolt, Label_kov_kiegyenlites, Label_kov_korrekcio, Label_kov_egyenleg},
                 {Label_kot_bizonylatolt, Label_kot_kiegyenlites, Label_kot_korrekcio, Label_kot_egyenleg}});
}

// clear() walks this list, so a label left out of it would keep its old text between records.
QList<QLabel*> FigurePanels::labels() const {
  return {Label_terv_bevetel,  Label_terv_kiadas,   Label_terv_egyenleg,    Label_teny_bevetel,
          Label_teny_kiadas,   Label_teny_egyenleg, Label_kov_bizonylatolt, Label_kov_kiegyenlites,
          Label_kov_korrekcio, Label_kov_egyenleg,  Label_kot_bizonylatolt, Label_kot_kiegyenlites,
          Label_kot_korrekcio, Label_kot_egyenleg};
}

void FigurePanels::clear() {
  for (QLabel* label : labels()) label->clear();
  // Copies the cost label's text colour onto the actual balance, which undoes the dark red that
  // fill() may have set. The cost label is never recoloured, so it serves as the default.
  QPalette palette = Label_teny_egyenleg->palette();
  palette.setColor(QPalette::WindowText, Label_teny_kiadas->palette().color(QPalette::WindowText));
  Label_teny_egyenleg->setPalette(palette);
}

void FigurePanels::fill(const TProjektForgalomInfo& info) {
  clear();
  // Planned balance = planned net income − planned net cost, e.g. 1 000 000 − 400 000 = 600 000.
  const Decimal tervEgyenleg = info.tervezett_bevetel.netto - info.tervezett_kiadas.netto;
  const Decimal tenyEgyenleg = info.tenyleges_bevetel.netto - info.tenyleges_kiadas.netto;
  Label_terv_bevetel->setText(wholeHuf(info.tervezett_bevetel.netto));
  Label_terv_kiadas->setText(wholeHuf(info.tervezett_kiadas.netto));
  Label_terv_egyenleg->setText(wholeHuf(tervEgyenleg));
  // Actual income, followed in brackets by the net delivery-note value plus the net project usage.
  Label_teny_bevetel->setText(QStringLiteral("%1 (%2)").arg(
      wholeHuf(info.tenyleges_bevetel.netto), wholeHuf(info.szallitolevel.netto + info.projekt_felhasznalas.netto)));
  Label_teny_kiadas->setText(wholeHuf(info.tenyleges_kiadas.netto));
  Label_teny_egyenleg->setText(wholeHuf(tenyEgyenleg));
  // Only the actual balance is coloured; the planned balance and the PÉNZÜGY balances stay in the
  // default colour even when negative.
  if (tenyEgyenleg.isNegative()) {
    QPalette palette = Label_teny_egyenleg->palette();
    palette.setColor(QPalette::WindowText, kNegativeBalance);
    Label_teny_egyenleg->setPalette(palette);
  }

  Label_kov_bizonylatolt->setText(wholeHuf(info.szamla.brutto));
  Label_kov_kiegyenlites->setText(wholeHuf(info.kiegyenlites.brutto));
  Label_kov_korrekcio->setText(exactHuf(info.korrekcio_koveteles));
  // Receivable balance = (settled − documented) rounded to whole forints, plus the unrounded
  // correction. E.g. settled 100 000.4, documented 120 000 gives −19 999.6, which rounds to −20
  // 000; with a correction of 12.5 the label shows −19 987.5.
  Label_kov_egyenleg->setText(
      exactHuf((info.kiegyenlites.brutto - info.szamla.brutto).rounded(0) + info.korrekcio_koveteles));
  Label_kot_bizonylatolt->setText(wholeHuf(info.szallitoi_szamla.brutto));
  Label_kot_kiegyenlites->setText(wholeHuf(info.szallitoi_kiegyenlites.brutto));
  Label_kot_korrekcio->setText(exactHuf(info.korrekcio_tartozas));
  // Payable balance, worked the same way from the supplier invoices, supplier settlements and the
  // payable correction.
  Label_kot_egyenleg->setText(exactHuf((info.szallitoi_kiegyenlites.brutto - info.szallitoi_szamla.brutto).rounded(0) +
                                       info.korrekcio_tartozas));
}

}  // namespace zelvik
