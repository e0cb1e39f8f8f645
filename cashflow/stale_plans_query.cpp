/*
 * Finds planned project items whose date has passed without a realising document, using one SQL
 * condition on the alias pk. That condition is reused three ways: in the grid list, in a total
 * count and in a per-project set of codes. Only :ma (today) is a parameter of the condition, and
 * ofProject adds :projekt ahead of it.
 */
#include "cashflow/stale_plans_query.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/sql_text.h"

namespace zelvik::stale_plans {

// The ELSE branch is reached only for negative amounts, because novekedes <> 0 has already
// excluded zero.
QString condition() {
  return QStringLiteral(
      "(pk.tipus = 1 AND pk.projekt <> 0 AND pk.datum < :ma AND pk.novekedes <> 0"
      " AND NOT CASE WHEN pk.novekedes > 0"
      "   THEN EXISTS (SELECT 1 FROM raktar_mozgas_fej f"
      "                 WHERE f.projekt = pk.projekt AND f.bizonylat_fajta IN (4, 5, 16, 18)"
      "                   AND f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0"
      "                   AND f.kelte >= pk.datum)"
      "   ELSE EXISTS (SELECT 1 FROM szallitoi_szamlak s"
      "                 WHERE s.projekt = pk.projekt AND s.kelte >= pk.datum) END)");
}

QStringList listLines() {
  // Left joins keep an item listed when its project or partner row is missing, with a null
  // caption; partner 0 is never joined. A null VAT counts as 0, so brutto falls back to the net
  // amount.
  return {QStringLiteral("SELECT pk.kod, pk.projekt, pr.leiras as projekt_str, pk.partner_kod, p.nev as partner_str,"),
          QStringLiteral("       pk.datum, pk.novekedes, pk.novekedes + coalesce(pk.afa, 0) as brutto, pk.leiras"),
          QStringLiteral("  FROM projektek_konyveles pk"),
          QStringLiteral("  LEFT JOIN projektek pr ON pr.kod = pk.projekt"),
          QStringLiteral("  LEFT JOIN partner p ON p.kod = pk.partner_kod AND pk.partner_kod <> 0"),
          QStringLiteral(" WHERE ") + condition(),
          QStringLiteral(" ORDER BY pk.datum, pk.projekt, pk.kod")};
}

QStringList listGridFields() {
  return {QStringLiteral("datum"),      QStringLiteral("projekt_str"), QStringLiteral("partner_str"),
          QStringLiteral("novekedes"),  QStringLiteral("brutto"),      QStringLiteral("leiras")};
}

// Visible columns get captions and are read-only; the two amounts show as whole numbers, and the
// key columns stay hidden but remain in the row.
void setupList(Dataset& query) {
  query.setSql(listLines());
  const struct {
    const char* name;
    const char* label;
  } labels[] = {{"datum", "Dátum"},         {"projekt_str", "Projekt"}, {"partner_str", "Partner"},
                {"novekedes", "Nettó összeg"}, {"brutto", "Bruttó összeg"}, {"leiras", "Leírás"}};
  for (const auto& entry : labels) {
    FieldDef& def = query.fieldSetup(QString::fromLatin1(entry.name));
    // fromUtf8 because the captions contain accented letters.
    def.displayLabel = QString::fromUtf8(entry.label);
    def.readOnly = true;
  }
  for (const char* amount : {"novekedes", "brutto"})
    query.fieldSetup(QString::fromLatin1(amount)).displayFormat = QStringLiteral("###,###,###,##0");
  for (const char* hidden : {"kod", "projekt", "partner_kod"}) {
    FieldDef& def = query.fieldSetup(QString::fromLatin1(hidden));
    def.visible = false;
    def.readOnly = true;
  }
  query.setReadOnly(true);
}

int count(Session& session, const QDate& today) {
  // The named :ma becomes a positional parameter, so today is the only value passed.
  const sql::NamedParams bound =
      sql::bindNamedParams(QStringLiteral("SELECT count(*) FROM projektek_konyveles pk WHERE ") + condition());
  // count(*) always returns one row, so cell (0, 0) holds the total.
  return session.exec(bound.text, {today}).value(0, 0).toInt();
}

QSet<int> ofProject(Session& session, int projekt, const QDate& today) {
  // Named in the order of their first use: :projekt, then :ma.
  const sql::NamedParams bound = sql::bindNamedParams(
      QStringLiteral("SELECT pk.kod FROM projektek_konyveles pk WHERE pk.projekt = :projekt AND ") + condition());
  const PgResult result = session.exec(bound.text, {projekt, today});
  // Empty when the project has no stale items.
  QSet<int> codes;
  for (int row = 0; row < result.rows(); ++row) codes.insert(result.value(row, 0).toInt());
  return codes;
}

}  // namespace zelvik::stale_plans
