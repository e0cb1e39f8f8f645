#pragma once

#include <QString>
#include <QStringList>

// The partner list's filter lines, built from what the filter area holds, without a
// database or widgets.
namespace zelvik::partner {

// The choices of the filter area, by their index in the lists (-1: none chosen).
inline const QStringList kPartnerTipusFilter{QStringLiteral("Vevő"), QStringLiteral("Szállító"),
                                             QStringLiteral("Vállalkozáson belüli"),
                                             QStringLiteral("Bizományos értékesítőnk")};
inline const QStringList kHasznalatbanFilter{QStringLiteral("Aktív"), QStringLiteral("Inaktív"),
                                             QStringLiteral("Potenciális"), QStringLiteral("Mind")};
// The purchase-period filter: partners that bought in the period, or that did not.
inline const QStringList kForgalomFilter{QStringLiteral("vásárolt"), QStringLiteral("nem vásárolt")};

// The quota statuses with their stored values; the same list edits `kvota_engedely`.
struct KvotaEntry {
  QString text;
  int value;
};
const QList<KvotaEntry>& kvotaEntries();

struct PartnerFilter {
  QString nev;
  QString iso;
  QString telepules;
  QString email;
  QString adoszam;
  QString kod;
  QString szovegesKod;
  bool forgalom = false;  // the purchase-period filter is on
  int forgalomTipus = 0;  // index in kForgalomFilter
  int partnerTipus = -1;  // index in kPartnerTipusFilter
  int hasznalatban = 0;   // index in kHasznalatbanFilter
  int kvota = -1;         // a value of kvotaEntries(), -1 for none
  int partnerCsoport = 0;
  int isoStatusz = 0;
  int uzletkoto = 0;
  bool sajatPartnerek = false;  // only the signed-in sales agent's own partners
  int munkatarsKod = 0;
  bool adoszamHibas = false;  // only partners whose tax number needs attention
};

// A code in the code filter overrides the text and tax filters and the partner type;
// the state and quota filters stay.
void applyCodeOverride(PartnerFilter& filter);

// The lines appended after the query's first 20 lines, in their fixed order. Typed
// texts are matched literally: apostrophes, "%", "_" and "\" never change the query.
QStringList filterLines(const PartnerFilter& filter);

// A new partner's type from the partner-type filter: "Szállító" 2, "Vállalkozáson
// belüli" 4, "Bizományos értékesítőnk" 5, "Vevő" or none 1.
int newPartnerTipus(int partnerTipusFilter);

}  // namespace zelvik::partner
