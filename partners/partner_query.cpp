/*
 * Builds the partner window's SQL statements as lists of lines, so that a caller can replace
 * single lines. The main list's design text keeps fixed slots and puts its filter position at
 * index kFirstFilterLine. listLines keeps the head of that text and appends the filters and the
 * order line in its place. The discount, address-choice, language and sub-list statements take the
 * partner as a named parameter. The two single-line statements write an integer code straight into
 * the text.
 */
#include "partners/partner_query.h"

namespace zelvik::partner {

QStringList designLines() {
  // The four *_str_prl columns are scalar subqueries, each reading the display text of one coded
  // partner column from its lookup table; the ||'' makes each one a string expression.
  QStringList sql{
      QStringLiteral("select *, (SELECT lang_0000040e||'' FROM fizetesmod WHERE partner.fizetesmod = kod) as "
                     "fizetesmod_str_prl, (SELECT lang_0000040e||'' FROM partner_csoport WHERE "
                     "partner.partner_csoport_kod = kod) as partner_csoport_str_prl, (SELECT lang_0000040e||'' FROM "
                     "iso_statusz WHERE partner.iso_engedely = kod) as iso_engedely_str_prl, (SELECT nev||' "
                     "('||telepules||', '||cim||'); '||megjegyzes FROM uzletkoto WHERE partner.uzletkoto_kod = kod) as "
                     "uzletkoto_str_prl"),
      QStringLiteral("  from partner"), QStringLiteral("  where (kod <> 0)")};
  while (sql.size() < kFirstFilterLine) sql << QString();
  // The loop above pads the three head lines with seventeen empty ones, so this blank line lands
  // at index 20, which is kFirstFilterLine.
  sql << QStringLiteral("  ");
  return sql;
}

QStringList listLines(const QStringList& filterLines, const QString& orderLine) {
  return designLines().mid(0, kFirstFilterLine) << filterLines << orderLine;
}

QStringList kedvezmenyLines() {
  return {QStringLiteral("select *"), QStringLiteral("  from partner_kedvezmeny"),
          QStringLiteral("  where Partner_kod = :Partner_kod")};
}

// The partner condition sits in the ON clause, so a discount the partner lacks keeps null
// partner_kedvezmeny columns, and the where clause keeps only those rows. In the where clause the
// condition would remove exactly those rows.
QStringList szabadKedvezmenyLines() {
  return {QStringLiteral("select *"),
          QStringLiteral("  from kedvezmeny"),
          QStringLiteral("  left outer"),
          QStringLiteral("  join partner_kedvezmeny"),
          QStringLiteral("  on kedvezmeny.kod = partner_kedvezmeny.Kedvezmeny_kod"),
          QStringLiteral("  and partner_kedvezmeny.Partner_kod = :Partner_kod"),
          QStringLiteral("  where partner_kedvezmeny.kod is null")};
}

// UNION drops duplicate rows. The partner's own row is given code 0 and type 0 so it can be sorted
// together with the address-book rows by type.
QStringList cimvalasztoLines() {
  return {QStringLiteral("SELECT 0 as kod, 0 as cim_tipus, nev, Telepules, Iszam, Cim"),
          QStringLiteral("   from partner"),
          QStringLiteral("   where kod = :partner_kod"),
          QStringLiteral("UNION"),
          QStringLiteral("SELECT kod, cim_tipus, nev, Telepules, Iszam, Cim"),
          QStringLiteral("   from partner_cimtar"),
          QStringLiteral("   where Partner_kod = :Partner_kod"),
          QStringLiteral("order by cim_tipus")};
}

QStringList langKeyLines() {
  return {QStringLiteral("select *"),
          QStringLiteral("  from lang_key"),
          QStringLiteral("where (key_code <> '0000040e') and (key_code <> '0000040E')"),
          QString(),
          QString(),
          QStringLiteral("order by key_order")};
}

// The table name and the order column are put into the text directly; only the partner code is a
// parameter.
QStringList subListLines(const QString& table, const QString& order) {
  return {QStringLiteral("select *"), QStringLiteral("  from ") + table,
          QStringLiteral("  where partner_kod = :partner_kod"), QStringLiteral("  order by ") + order};
}

// QString::number formats the code, so the spliced value is always an integer literal.
QString removeDiscountsStatement(int partnerKod) {
  return QStringLiteral("DELETE FROM partner_kedvezmeny WHERE partner_kod = ") + QString::number(partnerKod);
}

QString isoPermittedStatement(int isoKod) {
  return QStringLiteral("SELECT engedely FROM iso_statusz WHERE kod = ") + QString::number(isoKod);
}

}  // namespace zelvik::partner
