/*
 * Turns a PartnerFilter into SQL condition lines for the partner list. filterLines appends one
 * line per filled field in a fixed order and adds kAdoszamHibas as a block at the end. Typed texts
 * are spliced in through likeBody or sql::quote. applyCodeOverride is meant to run first when a
 * code is typed, and newPartnerTipus maps the type filter to a new row's stored type.
 */
#include "partners/partner_filter.h"

#include "data/sql_text.h"

namespace zelvik::partner {

namespace {

// The inside of a quoted LIKE pattern that matches the text literally.
QString likeBody(const QString& text) {
  // Drops the first and last character of the quoted text, leaving the escaped body to put inside
  // a quote pair that the caller writes itself.
  const QString quoted = sql::quote(sql::likeEscape(text));
  return quoted.mid(1, quoted.size() - 2);
}

// Builds a case-blind prefix match; column nev and text Kis give (upper(nev) like upper('Kis%')).
QString startsWith(const QString& column, const QString& text) {
  return QStringLiteral("(upper(") + column + QStringLiteral(") like upper('") + likeBody(text) +
         QStringLiteral("%'))");
}

// Keeps rows that either have one of the listed endings in nev and an adoszam that is empty, null
// or the blank pattern, or have a filled adoszam whose check result is not 'OK'. Partner type 4 is
// left out, and only the one orszag value is kept.
const QStringList kAdoszamHibas{
    QStringLiteral("   AND ( ( ( (UPPER(nev) like '% KFT%') OR (UPPER(nev) like '% BT%') OR (UPPER(nev) like '% "
                   "NYRT%') OR (UPPER(nev) like '% KKT%') OR (UPPER(nev) like '% RT%') OR (UPPER(nev) like '% ZRT%') "
                   "OR (UPPER(nev) like '% EV%') OR (UPPER(nev) like '% EC%') )"),
    QStringLiteral("      AND ( (adoszam = '') OR (adoszam is null) OR (adoszam = '        - -  ') ) )"),
    QStringLiteral("        OR ( (not( (adoszam = '') OR (adoszam is null) OR (adoszam = '        - -  ') ))"),
    // A number never checked may hold no result at all; it has not passed the check either.
    QStringLiteral("        AND (not(coalesce(adoszam_ellenorzes_eredmenye, '') = 'OK')) ) )"),
    QStringLiteral("   AND (not(partner_tipus = 4))"), QStringLiteral("   AND ( orszag = 'Magyarország')")};

}  // namespace

// The list is built once, on the first call, and each later call returns the same list. Values
// come in two groups, 0 to 3 and 10 to 13, so an entry's index in this list is not its stored
// value.
const QList<KvotaEntry>& kvotaEntries() {
  static const QList<KvotaEntry> entries{{QStringLiteral("Automata: vásárolhat"), 0},
                                         {QStringLiteral("Automata: vásárolhat, de csak azonnali fizetés mellett"), 1},
                                         {QStringLiteral("Automata: letiltva"), 2},
                                         {QStringLiteral("Automata: vásárolhat, de figyelmeztetés mellett"), 3},
                                         {QStringLiteral("Manuális: vásárolhat"), 10},
                                         {QStringLiteral("Manuális: vásárolhat, de csak azonnali fizetés mellett"), 11},
                                         {QStringLiteral("Manuális: letiltva"), 12},
                                         {QStringLiteral("Manuális: vásárolhat, de figyelmeztetés mellett"), 13}};
  return entries;
}

// An empty code leaves the filter untouched. Otherwise forgalom, hasznalatban, kvota,
// partnerCsoport, isoStatusz, uzletkoto, sajatPartnerek and adoszamHibas all stay in force beside
// the code.
void applyCodeOverride(PartnerFilter& filter) {
  if (filter.kod.isEmpty()) return;
  filter.nev.clear();
  filter.szovegesKod.clear();
  filter.iso.clear();
  filter.telepules.clear();
  filter.email.clear();
  filter.adoszam.clear();
  filter.partnerTipus = -1;
}

// Each filter adds its own line only when it is set, so an empty filter gives no lines. The
// default hasznalatban of 0 still adds the "hasznalatban = 1" line.
QStringList filterLines(const PartnerFilter& filter) {
  QStringList lines;
  if (!filter.nev.isEmpty()) lines << QStringLiteral("  and ") + startsWith(QStringLiteral("nev"), filter.nev);
  if (!filter.iso.isEmpty())
    lines << QStringLiteral("  and ") + startsWith(QStringLiteral("ISO_minosites"), filter.iso);
  if (!filter.telepules.isEmpty())
    lines << QStringLiteral("  and ") + startsWith(QStringLiteral("Telepules"), filter.telepules);
  // The e-mail text matches anywhere inside any of the partner's addresses, not only at the start.
  if (!filter.email.isEmpty())
    lines << QStringLiteral(
                 "  and ((SELECT COUNT(*) FROM partner_emailtar pe WHERE pe.partner_kod = partner.kod AND "
                 "UPPER(email) LIKE upper('%") +
                 likeBody(filter.email) + QStringLiteral("%')) > 0 )");
  if (!filter.adoszam.isEmpty())
    lines << QStringLiteral("  and ( ") + startsWith(QStringLiteral("adoszam"), filter.adoszam) + QStringLiteral(" ") +
                 QStringLiteral("   or ") + startsWith(QStringLiteral("adoazonosito"), filter.adoszam) +
                 QStringLiteral(" )");
  // forgalomTipus 1 ("nem vásárolt") turns the subquery into "not in". Any other index keeps "in".
  // The period comes from the :forgalom1 and :forgalom2 parameters.
  if (filter.forgalom)
    lines << QStringLiteral("   and (kod ") +
                 (filter.forgalomTipus == 1 ? QStringLiteral("not in") : QStringLiteral("in")) +
                 QStringLiteral(
                     " (SELECT partner_kod FROM raktar_mozgas_fej WHERE (kelte >= :forgalom1 and kelte <= "
                     ":forgalom2) and (bizonylat_fajta = 5 or bizonylat_fajta = 3) GROUP BY partner_kod "
                     "ORDER BY partner_kod))");
  // By the entry chosen in the type and state lists; "Mind" and none add nothing.
  static const QStringList typeLines{QStringLiteral("   and ((partner_tipus = 1) or (partner_tipus = 3))"),
                                     QStringLiteral("   and ((partner_tipus = 2) or (partner_tipus = 3))"),
                                     QStringLiteral("   and (partner_tipus = 4)"),
                                     QStringLiteral("   and (partner_tipus = 5)")};
  static const QStringList stateLines{QStringLiteral("   and (hasznalatban = 1)"),
                                      QStringLiteral("   and (hasznalatban = 0)"),
                                      QStringLiteral("   and (hasznalatban = -1)")};
  // Out-of-range indexes add nothing. Index 3 of kHasznalatbanFilter ("Mind") falls outside the
  // three state lines and so lists every state.
  if (filter.partnerTipus >= 0 && filter.partnerTipus < typeLines.size()) lines << typeLines[filter.partnerTipus];
  if (filter.hasznalatban >= 0 && filter.hasznalatban < stateLines.size()) lines << stateLines[filter.hasznalatban];
  // kvota is a stored value taken from kvotaEntries(), not a list index. For example, entry
  // "Manuális: letiltva" gives "and (kvota_engedely = 12)".
  if (filter.kvota >= 0) lines << QStringLiteral("   and (kvota_engedely = ") + QString::number(filter.kvota) + ')';
  if (filter.partnerCsoport != 0)
    lines << QStringLiteral("   and (partner_csoport_kod = '") + QString::number(filter.partnerCsoport) + "')";
  if (filter.isoStatusz != 0)
    lines << QStringLiteral("   and (iso_engedely = '") + QString::number(filter.isoStatusz) + "')";
  if (filter.uzletkoto != 0)
    lines << QStringLiteral("   and (uzletkoto_kod = '") + QString::number(filter.uzletkoto) + "')";
  if (!filter.kod.isEmpty()) {
    // A code is a number; anything else can name no partner.
    bool number = false;
    // If the text does not parse as a number, -1 goes in its place. For example, "12a" gives kod =
    // '-1', while "42" gives kod = '42'.
    const int kod = filter.kod.toInt(&number);
    lines << QStringLiteral("   and kod = '") + QString::number(number ? kod : -1) + QLatin1Char('\'');
  }
  // Compared as a whole quoted value, not as a prefix.
  if (!filter.szovegesKod.isEmpty()) lines << QStringLiteral("   and szoveges_kod = ") + sql::quote(filter.szovegesKod);
  // Restricts the list to partners whose uzletkoto row points at munkatarsKod.
  if (filter.sajatPartnerek)
    lines << QStringLiteral("   and (uzletkoto_kod in (SELECT kod FROM uzletkoto WHERE munkatars_kod = ") +
                 QString::number(filter.munkatarsKod) + QStringLiteral(") )");
  if (filter.adoszamHibas) lines << kAdoszamHibas;
  return lines;
}

// The filter index and the stored type differ. For example, filter index 1 gives type 2, and both
// index 0 and -1 give 1.
int newPartnerTipus(int partnerTipusFilter) {
  switch (partnerTipusFilter) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
      return 5;
    default:
      return 1;
  }
}

}  // namespace zelvik::partner
