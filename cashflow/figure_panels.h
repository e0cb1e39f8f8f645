#pragma once

#include <QList>

class QLabel;
class QWidget;

namespace zelvik {

struct TProjektForgalomInfo;

// The turnover panel "FORGALOM" (net: planned and actual income, cost and balance) and
// the financial panel "PÉNZÜGY" (gross: receivables and payables, documented, settled,
// corrected and their balance), shown by the project data sheet for one project and by
// the summary table for all of them. Amounts are whole forints grouped by thousands,
// the corrections unrounded; a negative actual balance is dark red.
class FigurePanels {
 public:
  // The panels are children of `parent`; the caller lays them out.
  explicit FigurePanels(QWidget* parent);

  QWidget* Panel_forgalom;
  QWidget* Panel_penzugy;

  // FORGALOM, net.
  QLabel* Label_terv_bevetel;
  QLabel* Label_terv_kiadas;
  QLabel* Label_terv_egyenleg;
  QLabel* Label_teny_bevetel;
  QLabel* Label_teny_kiadas;
  QLabel* Label_teny_egyenleg;
  // PÉNZÜGY, gross.
  QLabel* Label_kov_bizonylatolt;
  QLabel* Label_kov_kiegyenlites;
  QLabel* Label_kov_korrekcio;
  QLabel* Label_kov_egyenleg;
  QLabel* Label_kot_bizonylatolt;
  QLabel* Label_kot_kiegyenlites;
  QLabel* Label_kot_korrekcio;
  QLabel* Label_kot_egyenleg;

  // Empty labels, the actual balance back in the cost label's colour.
  void clear();
  void fill(const TProjektForgalomInfo& info);
  QList<QLabel*> labels() const;
};

}  // namespace zelvik
