#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "data/decimal.h"

namespace zelvik {

class TDM;

// An amount in one currency, net and gross.
struct TEgysegar {
  Decimal netto;
  Decimal brutto;
  qint32 tartalek = 0;  // not used here; stays 0
  QString deviza;
  qint64 tartalek8 = 0;  // not used here; stays 0
};

// A project's (a partner's, or every project's) turnover and financial figures, in HUF.
struct TProjektForgalomInfo {
  qint32 eredmeny = 0;  // every call sets it to 0; nothing reads it
  TEgysegar tervezett_bevetel;
  TEgysegar tenyleges_bevetel;  // a copy of szamla
  TEgysegar szallitolevel;      // open delivery notes at selling price
  TEgysegar projekt_felhasznalas;
  TEgysegar szamla;
  TEgysegar kiegyenlites;  // payments received, in brutto
  TEgysegar tervezett_kiadas;
  TEgysegar tenyleges_kiadas;  // cost value of the three kinds of documents
  TEgysegar nyilv_szallitolevel;
  TEgysegar nyilv_projekt_felhasznalas;
  TEgysegar nyilv_szamla;
  Decimal korrekcio_tartozas;
  Decimal korrekcio_koveteles;
  TEgysegar szallitoi_szamla;
  TEgysegar szallitoi_kiegyenlites;  // payments made, in brutto
};

// The dates over which a project (or every project) has something to show.
struct ProjektDatumok {
  QDate first;
  QDate last;
};

// The eight statements behind GetProjektForgalomInfo, in the order it runs them: open
// delivery notes, open project usage notes, invoices, supplier invoices, planned income,
// planned cost, payables and receivables corrections.
QList<QStringList> ProjektForgalomStatements(int kod, const QString& mode);

// A project's turnover and financial figures, and the date range it spans.
// A part of the data module: TDM inherits it, so callers reach its methods on TDM.
class ProjectFigures {
 public:
  // mode "projekt": kod is a project; "partner": every project of partner kod; empty:
  // every project. A kod of 0 in the first two modes leaves the record as it was
  // (apart from eredmeny). Any other mode is reported, ends the application at the
  // next turn of its event loop, and is computed over every project meanwhile.
  void GetProjektForgalomInfo(int kod, const QString& mode, TProjektForgalomInfo& info);
  // kod is a project, or 0 for every project. An end with nothing to go on is today
  // by the server's clock.
  ProjektDatumok GetMaxMinProjektDatum(int kod);

 protected:
  explicit ProjectFigures(TDM& dm) : m_dm(dm) {}
  ~ProjectFigures() = default;

  TDM& m_dm;
};

}  // namespace zelvik
