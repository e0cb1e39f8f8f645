/*
 * Builds the SQL texts of a project's customer document list (per document, per item and per
 * ledger account), sets their parameters, and adds the captions, formats and calculated fields of
 * each query. Each list query is three parts joined by union all, one per kind parameter
 * (:szallito_kod, :szamla_kod, :projekt_kod). Each part gets an empty line at a fixed index, and
 * prepare later writes the chosen date filter into exactly those indexes. So kArbevetelDateLines
 * and kSummaryDateLines must keep matching the line counts these builders produce whenever a part
 * gains or loses a line.
 */
#include "cashflow/projekt_vevo_lista_query.h"

#include "cashflow/projekt_queries.h"
#include "data/dataset.h"
#include "data/tdm.h"

namespace zelvik::vevolista {

using projekt::kOpenQuantity;
using projekt::kVatFactor;
using projekt::putLineAt;

namespace {

// Two decimals with thousands grouping, shared by every money column below.
const QString kAmountFormat = QStringLiteral("###,###,###,##0.00");

// A document part with its date-filter line at `dateLine`: after the kind condition,
// before any further condition.
void documentPart(QStringList& lines, const projekt::CustomerDocumentPart& part, int dateLine) {
  // Only the first four where lines go before the date line, so the date filter lands right after
  // the kind condition and the part's remaining conditions follow it.
  lines += part.select + part.from + part.where.mid(0, 4);
  // An empty placeholder at index dateLine; prepare overwrites it with dateFilterLine, so until
  // then the part has no date limit.
  putLineAt(lines, dateLine, QString());
  lines += part.where.mid(4) + part.group;
}

// One kind's part of the per-item or per-account sums: the value of what is not invoiced
// yet (an invoice's whole lines), and its cost value.
void summaryPart(QStringList& lines, const QString& kind, bool invoice, const QStringList& columns,
                 const QString& group, int dateLine) {
  // An invoice counts its whole quantity, while a delivery or usage note counts only its open
  // quantity, the part not yet invoiced, so an invoiced note is not summed twice.
  const QString quantity = invoice ? QStringLiteral("raktar_mozgas.mennyiseg") : kOpenQuantity;
  // The caller's leading columns, which end in a comma so the sums below continue the select list.
  lines += columns;
  // Gross and net revenue use the document's unit prices; the cost ("nyilv") columns use the
  // source store's average price, with the gross cost scaled by kVatFactor. For example, 3 units
  // at an average of 100 give a net cost of 300.
  lines << QStringLiteral("       sum(raktar_mozgas.brutto_egysegar_huf * ") + quantity +
               QStringLiteral(") as brutto_osszeg_huf,")
        << QStringLiteral("       sum(raktar_mozgas.netto_egysegar_huf * ") + quantity +
               QStringLiteral(") as netto_osszeg_huf,")
        << QStringLiteral("       sum(raktar_mozgas.forras_raktar_atlagar * ") + quantity + QStringLiteral(" * ") +
               kVatFactor + QStringLiteral(") as brutto_nyilv_huf,")
        << QStringLiteral("       sum(raktar_mozgas.forras_raktar_atlagar * ") + quantity +
               QStringLiteral(") as netto_nyilv_huf")
        << QStringLiteral("  from raktar_mozgas_fej")
        << QStringLiteral("    inner join raktar_mozgas on raktar_mozgas_fej.kod = raktar_mozgas.fej_kod")
        << QStringLiteral("    inner join tetel on raktar_mozgas.tetel_kod = tetel.kod")
        << QStringLiteral("    inner join afa_kulcs on tetel.afa_kulcs = afa_kulcs.kod")
        << QStringLiteral("    inner join bizonylatszoveg on raktar_mozgas.kod = bizonylatszoveg.sor_kod")
        << QStringLiteral("  where (raktar_mozgas_fej.projekt = :projekt) and (raktar_mozgas_fej.bizonylat_fajta = %1)")
               .arg(kind)
        << QStringLiteral(
               "    and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0) and "
               "(raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)");
  // Notes whose open quantity is 0 are dropped, since they are wholly invoiced and their value
  // already comes from the invoice part.
  if (!invoice) lines << QStringLiteral("    and (") + kOpenQuantity + QStringLiteral(" <> 0)");
  // Placed after the open-quantity condition, so its index differs from documentPart's and the
  // summary queries use their own index table.
  putLineAt(lines, dateLine, QString());
  lines << group;
}

// The same columns, grouping and order serve the per-item and per-account sums. Only the kind
// parameter and the quantity rule differ between the three parts, and the single order clause
// closes the whole union.
QStringList summaryQuery(const QStringList& columns, const QString& group, const QString& order) {
  QStringList lines;
  // The first and third parts are note parts (open quantity); the middle one is the invoice part
  // (whole quantity).
  summaryPart(lines, QStringLiteral(":szallito_kod"), false, columns, group, kSummaryDateLines[0]);
  lines << QStringLiteral("  union all");
  summaryPart(lines, QStringLiteral(":szamla_kod"), true, columns, group, kSummaryDateLines[1]);
  lines << QStringLiteral("  union all");
  summaryPart(lines, QStringLiteral(":projekt_kod"), false, columns, group, kSummaryDateLines[2]);
  lines << order;
  return lines;
}

// Captions and formats for the fields both summary queries share; quantities show up to three
// decimals.
void amountLabels(Dataset& query) {
  projekt::setFieldLabel(query, QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség"),
                         QStringLiteral("###,###,##0.###"));
  projekt::setFieldLabel(query, QStringLiteral("kapcsolt_fokonyviszam"), QStringLiteral("Főkönyviszám"));
  projekt::setFieldLabel(query, QStringLiteral("netto_osszeg_huf"), QStringLiteral("Nettó árbevétel"), kAmountFormat);
  projekt::setFieldLabel(query, QStringLiteral("brutto_osszeg_huf"), QStringLiteral("Bruttó árbevétel"), kAmountFormat);
  projekt::setFieldLabel(query, QStringLiteral("netto_nyilv_huf"), QStringLiteral("Nettó nyilvántartásiár"),
                         kAmountFormat);
  projekt::setFieldLabel(query, QStringLiteral("brutto_nyilv_huf"), QStringLiteral("Bruttó nyilvántartásiár"),
                         kAmountFormat);
}

// The item's text as the documents print it under a line.
void addSecondLine(Dataset& query) {
  // A Memo field filled on every calc-fields pass from TDM::GetMasodik_sor for the current row, so
  // it is never stored or fetched.
  query.addCalculatedField(QStringLiteral("Masodik_sor"), FieldType::Memo, QStringLiteral("Tétel"));
  query.onCalcFields.add(
      [](Dataset& q) { q.field(QStringLiteral("Masodik_sor")).setValue(TDM::instance().GetMasodik_sor(q)); });
}

}  // namespace

// Delivery notes, invoices and usage notes of the project, one row per document.
QStringList arbevetelQueryLines() {
  QStringList lines;
  documentPart(lines, projekt::customerNotePart(QStringLiteral(":szallito_kod")), kArbevetelDateLines[0]);
  lines << QStringLiteral("  union all");
  documentPart(lines, projekt::customerInvoicePart(QStringLiteral(":szamla_kod")), kArbevetelDateLines[1]);
  lines << QStringLiteral("  union all");
  documentPart(lines, projekt::customerNotePart(QStringLiteral(":projekt_kod")), kArbevetelDateLines[2]);
  // Kind, then document number.
  lines << QStringLiteral("  order by 4, 3");
  return lines;
}

// Sort columns by position: 9 is tetel_tipus, then 3 to 6 the name and its extra lines, then 7 the
// ledger account, so items are grouped by type first.
QStringList tetelesQueryLines() {
  return summaryQuery(
      {QStringLiteral(
          "select tetel.kod, sum(raktar_mozgas.mennyiseg) as mennyiseg, tetel.lang_0000040e as nev, tetel.sor2, "
          "tetel.sor3, tetel.sor4, raktar_mozgas.kapcsolt_fokonyviszam, bizonylatszoveg.mee, "
          "tetel.tetel_tipus,")},
      QStringLiteral(
          "  group by tetel.tetel_tipus, tetel.kod, raktar_mozgas.kapcsolt_fokonyviszam, tetel.lang_0000040e, "
          "tetel.sor2, tetel.sor3, tetel.sor4, bizonylatszoveg.mee"),
      QStringLiteral("  order by 9, 3,4,5,6,7"));
}

// One row per ledger account across all three kinds, ordered by the account itself.
QStringList fkszamQueryLines() {
  return summaryQuery({QStringLiteral("select raktar_mozgas.kapcsolt_fokonyviszam, sum(raktar_mozgas.mennyiseg) as "
                                      "mennyiseg,")},
                      QStringLiteral("  group by raktar_mozgas.kapcsolt_fokonyviszam"), QStringLiteral("  order by 1"));
}

// :fej_kodok is one text parameter cast to an integer array, so a single query fetches the lines
// of every listed document, ordered by document and then line.
QStringList tetelQueryLines() {
  return {QStringLiteral("select raktar_mozgas.*, bizonylatszoveg.*"), QStringLiteral("  from raktar_mozgas"),
          QStringLiteral("    inner join bizonylatszoveg on raktar_mozgas.kod = bizonylatszoveg.sor_kod"),
          QStringLiteral("  where (raktar_mozgas.fej_kod = any(cast(:fej_kodok as integer[])))"),
          QStringLiteral("  order by raktar_mozgas.fej_kod, raktar_mozgas.kod")};
}

// Any filter other than Kelte or Teljesites filters on fiz_hatarido. %1 appears twice and arg
// fills both, so Teljesites gives "telj_datum >= :datum1 and telj_datum <= :datum2", both ends
// inclusive.
QString dateFilterLine(DateFilter filter) {
  const QString column = filter == DateFilter::Kelte        ? QStringLiteral("kelte")
                         : filter == DateFilter::Teljesites ? QStringLiteral("telj_datum")
                                                            : QStringLiteral("fiz_hatarido");
  return QStringLiteral("  and raktar_mozgas_fej.%1 >= :datum1 and raktar_mozgas_fej.%1 <= :datum2").arg(column);
}

void prepare(Dataset& query, const Choice& choice, const int (&dateLines)[3]) {
  // The same filter line goes into all three parts, so every kind is limited by the same date
  // column and range.
  for (int line : dateLines) query.setSqlLine(line, dateFilterLine(choice.date));
  query.setParam(QStringLiteral("projekt"), choice.projekt);
  // Only the per-document text names :partner_kod; the summary queries do not, so the parameter is
  // set only where it appears.
  if (query.sqlText().contains(QStringLiteral(":partner_kod")))
    query.setParam(QStringLiteral("partner_kod"), choice.partner);
  // A kind left unticked binds 0 instead of its kind number (4, 5 or 13), and that part then
  // matches no document.
  query.setParam(QStringLiteral("szallito_kod"), choice.szallito ? 4 : 0);
  query.setParam(QStringLiteral("szamla_kod"), choice.szamla ? 5 : 0);
  query.setParam(QStringLiteral("projekt_kod"), choice.felhasznalas ? 13 : 0);
  query.setParam(QStringLiteral("datum1"), choice.from);
  query.setParam(QStringLiteral("datum2"), choice.to);
}

// Item type captions by index; QStringList::value gives an empty string for any type outside 0–12.
QString tetelTipusText(int tipus) {
  static const QStringList names{QStringLiteral("Szolgáltatási tétel"),
                                 QStringLiteral("Áru"),
                                 QStringLiteral("Késztermék"),
                                 QStringLiteral("Félkésztermék"),
                                 QStringLiteral("Alapanyag"),
                                 QStringLiteral("Mezőgazdasági termék"),
                                 QStringLiteral("Göngyöleg"),
                                 QStringLiteral("Közvetített szolgáltatási tétel"),
                                 QStringLiteral("Nem készletkezelt termék"),
                                 QStringLiteral("Szállítás / futár tétel"),
                                 QStringLiteral("Előleg jellegű tétel"),
                                 QStringLiteral("Bérleti díj jellegű tétel"),
                                 QStringLiteral("Jövedéki adó tétel")};
  return names.value(tipus);
}

// The per-document captions come from the shared projekt setup unchanged.
void setupArbevetelFields(Dataset& query) { projekt::setupArbevetelFields(query); }

void setupTetelesFields(Dataset& query) {
  amountLabels(query);
  projekt::setFieldLabel(query, QStringLiteral("mee"), QStringLiteral("Mee"));
  addSecondLine(query);
  // Filled per row from tetel_tipus, so the report can caption its type groups.
  query.addCalculatedField(QStringLiteral("tetel_tipus_str"), FieldType::String);
  query.onCalcFields.add([](Dataset& q) {
    q.field(QStringLiteral("tetel_tipus_str"))
        .setValue(tetelTipusText(q.field(QStringLiteral("tetel_tipus")).asInteger()));
  });
}

void setupFkszamFields(Dataset& query) { amountLabels(query); }

// Fields of the document lines query, with a net line amount computed per row.
void setupTetelFields(Dataset& query) {
  projekt::setFieldLabel(query, QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség"),
                         QStringLiteral("###,###,##0.###"));
  projekt::setFieldLabel(query, QStringLiteral("mee"), QStringLiteral("Mee"));
  projekt::setFieldLabel(query, QStringLiteral("netto_egysegar_huf"), QStringLiteral("Egységár"), kAmountFormat);
  addSecondLine(query);
  // Recomputed on each calc pass as unit price times quantity; for example 2.5 units at 1000 give
  // 2500.00.
  query.addCalculatedField(QStringLiteral("netto_osszeg"), FieldType::Decimal, QStringLiteral("Összeg"), kAmountFormat);
  query.onCalcFields.add([](Dataset& q) {
    q.field(QStringLiteral("netto_osszeg"))
        .setValue(QVariant::fromValue(q.field(QStringLiteral("netto_egysegar_huf")).asDecimal() *
                                      q.field(QStringLiteral("mennyiseg")).asDecimal()));
  });
}

}  // namespace zelvik::vevolista
