/*
 * Builds the project data sheet's SQL as lists of text lines and sets up the Dataset fields that
 * display them. Shared constant pieces (header columns, joins, open-quantity cost, document
 * filter) are combined into parts. The customer-document query is the union of two note parts and
 * one invoice part. Sortable queries are padded with empty lines so that their order clause sits
 * at the fixed index named in the header. The setup functions set labels and formats and attach
 * onCalcFields callbacks for derived columns. settlementDate and plannedVat hold the rules for a
 * planned item being entered.
 */
#include "cashflow/projekt_queries.h"

#include <QHash>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "data/dataset.h"
#include "data/tdm.h"

namespace zelvik::projekt {

namespace {

const QString kAmountFormat = QStringLiteral("###,###,###,##0.00");
// 27 units at two decimal places gives the 27 % rate. plannedVat multiplies by it, so a net amount
// of 1000 gives a VAT of 270.
const Decimal kVatRate = Decimal::fromUnits(27, 2);

// The header columns every part returns and groups by; column 5 is kelte.
const QStringList kHeaderSelect{
    QStringLiteral("select raktar_mozgas_fej.kod, raktar_mozgas_fej.raktar_mozgas_bizonylat, "
                   "raktar_mozgas_fej.bizonylatszam,"),
    QStringLiteral("       raktar_mozgas_fej.bizonylat_fajta, raktar_mozgas_fej.kelte, raktar_mozgas_fej.datum, "
                   "raktar_mozgas_fej.telj_datum, raktar_mozgas_fej.fiz_hatarido,"),
    QStringLiteral("       raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf, "
                   "raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf,"),
    QStringLiteral("       Max(raktar_mozgas_fej.megjegyzes) as megjegyzes, bizonylatszoveg_fej.partner_nev,")};
// Groups by every plain header column the select lists. Each document therefore gives one row per
// part, with its joined movement lines summed inside that row.
const QStringList kHeaderGroup{
    QStringLiteral("  group by raktar_mozgas_fej.kod, raktar_mozgas_fej.raktar_mozgas_bizonylat, "
                   "raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.bizonylat_fajta, raktar_mozgas_fej.kelte, "
                   "raktar_mozgas_fej.datum, raktar_mozgas_fej.telj_datum, raktar_mozgas_fej.fiz_hatarido,"),
    QStringLiteral(
        "    raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf, raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf, "
        "raktar_mozgas_fej.megjegyzes, bizonylatszoveg_fej.partner_nev")};
// Every part shares these joins: each header to its movement lines, its text header, each line's
// item and the item's VAT rate. Because the joins are inner, a document missing any of these rows
// is left out.
const QStringList kJoins{
    QStringLiteral("    inner join raktar_mozgas on raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"),
    QStringLiteral("    inner join bizonylatszoveg_fej on raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod"),
    QStringLiteral("    inner join tetel on raktar_mozgas.tetel_kod = tetel.kod"),
    QStringLiteral("    inner join afa_kulcs on tetel.afa_kulcs = afa_kulcs.kod")};

// The cost value of what is not invoiced yet, gross and net. 100.0 keeps the rate
// numeric where it is stored as an integer.
const QStringList kOpenCostValue{
    QStringLiteral("       sum(forras_raktar_atlagar * ") + kOpenQuantity +
        QStringLiteral(") * (1+(max(afa_kulcs.afakulcs)/100.0)) as brutto_nyilv_huf,"),
    QStringLiteral("       sum(forras_raktar_atlagar * ") + kOpenQuantity + QStringLiteral(") as netto_nyilv_huf,")};

// Only the project's documents, neither cancelled nor cancelling, of one kind (a number
// or a parameter).
QStringList documentFilter(const QString& fajta) {
  // fajta is pasted into the SQL text unchanged. It can be a literal such as 4 or a parameter name
  // the caller binds later.
  return {QStringLiteral("  where (raktar_mozgas_fej.projekt = :projekt)"),
          QStringLiteral("    and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)"),
          QStringLiteral("    and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)"),
          QStringLiteral("    and (raktar_mozgas_fej.bizonylat_fajta = %1)").arg(fajta)};
}

}  // namespace

// Puts line exactly at index, padding with empty strings first. For example, with 3 lines and
// index 5, empty lines go to 3 and 4 and the line goes to 5. Index 2 would throw logic_error,
// because that place is taken.
void putLineAt(QStringList& lines, int index, const QString& line) {
  if (lines.size() > index) throw std::logic_error("query line already taken");
  while (lines.size() < index) lines << QString();
  lines << line;
}

void setFieldLabel(Dataset& query, const QString& field, const QString& title, const QString& format) {
  // fieldSetup hands back a reference to the field's definition, so the assignments below change
  // it in place.
  FieldDef& def = query.fieldSetup(field);
  def.displayLabel = title;
  // An empty format keeps whatever display format the field already had.
  if (!format.isEmpty()) def.displayFormat = format;
}

void addPartnerNameField(Dataset& query, const QString& title) {
  query.addCalculatedField(QStringLiteral("partner_str"), FieldType::String, title);
  // Both callbacks share this cache through a shared_ptr, so it lives as long as the dataset keeps
  // either callback.
  auto names = std::make_shared<QHash<int, QString>>();
  // Emptying the cache before each open makes a reopened list read partner names afresh. Within
  // one opening, each partner is read once.
  query.beforeOpen.add([names](Dataset&) { names->clear(); });
  query.onCalcFields.add([names](Dataset& q) {
    const int partner = q.field(QStringLiteral("partner_kod")).asInteger();
    auto found = names->constFind(partner);
    // On a miss, the name is read with a single-value query and stored even when empty, so the
    // same partner is not queried again this opening.
    if (found == names->constEnd())
      found =
          names->insert(partner, TDM::instance().GetSQLResult(QStringLiteral("SELECT nev FROM partner WHERE kod = ") +
                                                              QString::number(partner)));
    q.field(QStringLiteral("partner_str")).setValue(*found);
  });
}

// Builds the note part. It values each line at its unit price times the quantity not yet invoiced.
// osszeg is a constant 0 because a note has no payment column here.
CustomerDocumentPart customerNotePart(const QString& fajta) {
  CustomerDocumentPart part;
  // The column order must match customerInvoicePart column for column, because arbevetelQueryLines
  // joins the parts with union all.
  part.select = kHeaderSelect +
                QStringList{QStringLiteral("       sum(brutto_egysegar_huf * ") + kOpenQuantity +
                                QStringLiteral(") as brutto_osszeg_huf,"),
                            QStringLiteral("       sum(netto_egysegar_huf * ") + kOpenQuantity +
                                QStringLiteral(") as netto_osszeg_huf,")} +
                kOpenCostValue + QStringList{QStringLiteral("       0 as osszeg")};
  part.from = QStringList{QStringLiteral("  from raktar_mozgas_fej")} + kJoins;
  part.where =
      documentFilter(fajta) + QStringList{QStringLiteral("    and (") + kOpenQuantity + QStringLiteral(" > 0)")};
  part.group = kHeaderGroup;
  return part;
}

CustomerDocumentPart customerInvoicePart(const QString& fajta) {
  CustomerDocumentPart part;
  // The invoice totals come from the header. Max picks them because they repeat on every joined
  // line. osszeg converts the payment to HUF by its share of the gross total. For example, 500
  // paid on a 1000 gross invoice worth 390000 HUF gives 195000. NULLIF turns a zero total into
  // null, so the division yields null instead of failing.
  part.select =
      kHeaderSelect +
      QStringList{QStringLiteral("       Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf) as brutto_osszeg_huf,"),
                  QStringLiteral("       Max(raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf) as netto_osszeg_huf,")} +
      kOpenCostValue +
      QStringList{QStringLiteral("       round((cast(Max(penzeszkoz_iktato.osszeg) as numeric)"
                                 "/NULLIF(Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg), 0))"
                                 "*Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf)) as osszeg")};
  // Payments are summed per document inside a subquery before the join, so several payments do not
  // multiply the line rows. Only payments of :partner_kod that are tied to a document count. The
  // left join keeps unpaid invoices, with a null sum.
  part.from = QStringList{QStringLiteral("  from raktar_mozgas_fej"),
                          QStringLiteral("    left join (select raktar_mozgas_fej_kod, sum(osszeg) as osszeg"),
                          QStringLiteral("from penzeszkoz_iktato"),
                          QStringLiteral("where (partner_kod = :partner_kod) AND (raktar_mozgas_fej_kod <> 0)"),
                          QStringLiteral("group by raktar_mozgas_fej_kod) as penzeszkoz_iktato"
                                         " on raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod")} +
              kJoins;
  part.where = documentFilter(fajta);
  part.group = kHeaderGroup;
  return part;
}

// The clauses are joined in SQL order: select, from, where, group.
QStringList CustomerDocumentPart::lines() const { return select + from + where + group; }

// Reads the single project :kod. Because of the comma joins, the result is empty when the
// project's classification, schedule or status code has no matching row.
QStringList projektQueryLines() {
  return {
      QStringLiteral("select projektek.*,"),
      QStringLiteral("       projekt_besorolas.lang_0000040e as besorolas_str,"),
      QStringLiteral("       projekt_besorolas.automata_tervezes as automata_tervezes,"),
      QStringLiteral("       projekt_utemezes.lang_0000040e as utemezes_str,"),
      QStringLiteral("       projekt_statusz.lang_0000040e as statusz_str,"),
      QStringLiteral("       (SELECT nev FROM partner WHERE partner.kod = projektek.partner_kod) as partner_str,"),
      QStringLiteral("       (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.kiadta) as kiadta_str,"),
      QStringLiteral("       (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.ellenorzi) as ellenorzi_str,"),
      QStringLiteral("       (SELECT nev FROM munkatars WHERE munkatars.kod = projektek.vegzi) as vegzi_str"),
      QStringLiteral("   from projektek, projekt_besorolas, projekt_utemezes, projekt_statusz"),
      QStringLiteral("   where projektek.besorolas = projekt_besorolas.kod"),
      QStringLiteral("    and projektek.utemezes = projekt_utemezes.kod"),
      QStringLiteral("    and projektek.statusz = projekt_statusz.kod"),
      QStringLiteral("    and projektek.kod = :kod")};
}

QStringList tervezesQueryLines() {
  QStringList lines{QStringLiteral("select *"), QStringLiteral("  from projektek_konyveles"),
                    QStringLiteral("  where projekt = :projekt"), QStringLiteral("    and tipus = 1")};
  while (lines.size() < kTervezesSortLine) lines << QString();
  lines << QStringLiteral("    order by datum");
  return lines;
}

QStringList arbevetelQueryLines() {
  // Kinds 4 and 13 are read as notes and kind 5 as invoices, the three kinds bizonylatText names.
  // The kinds differ, so no row can come from two parts.
  QStringList lines = customerNotePart(QStringLiteral("4")).lines();
  lines << QStringLiteral("  union all");
  lines += customerInvoicePart(QStringLiteral("5")).lines();
  lines << QStringLiteral("  union all");
  lines += customerNotePart(QStringLiteral("13")).lines();
  while (lines.size() < kArbevetelSortLine) lines << QString();
  // Sorting by position applies to the whole union, and the fifth column is the header's kelte in
  // every part.
  lines << QStringLiteral("  order by 5");
  return lines;
}

// Returns sixteen columns over four lines. szallitoiQueryLines appends kod as the 17th column and
// the paid amount as the 18th.
QStringList supplierInvoiceColumnLines() {
  return {QStringLiteral("select szallitoi_szamlak.bizonylatszam, szallitoi_szamlak.telj_datum, "
                         "szallitoi_szamlak.fiz_hatarido, szallitoi_szamlak.kelte,"),
          QStringLiteral("       szallitoi_szamlak.netto_vegosszeg, szallitoi_szamlak.brutto_vegosszeg, "
                         "szallitoi_szamlak.netto_vegosszeg_huf, szallitoi_szamlak.brutto_vegosszeg_huf,"),
          QStringLiteral(
              "       szallitoi_szamlak.megjegyzes, szallitoi_szamlak.fizetendo_huf, szallitoi_szamlak.fizetendo, "
              "szallitoi_szamlak.partner_nev,"),
          QStringLiteral("       szallitoi_szamlak.partner_orszag, szallitoi_szamlak.partner_iszam, "
                         "szallitoi_szamlak.partner_telepules, szallitoi_szamlak.partner_cim,")};
}

QStringList szallitoiQueryLines() {
  QStringList lines = supplierInvoiceColumnLines();
  // group by 1 to 17 covers the sixteen shared columns plus kod, leaving only the payment sum
  // aggregated. All payments on one invoice therefore collapse into a single row. The 10 lines are
  // then padded to 20.
  lines << QStringList{
      QStringLiteral("       szallitoi_szamlak.kod,"),
      // Converted like the customers' payments, with the same guard against a zero total.
      QStringLiteral("       round( ( cast(sum(penzeszkoz_iktato.osszeg) as numeric) / "
                     "NULLIF(Max(szallitoi_szamlak.brutto_vegosszeg), 0) ) * "
                     "Max(szallitoi_szamlak.brutto_vegosszeg_huf) ) as osszeg"),
      QStringLiteral("from szallitoi_szamlak"),
      QStringLiteral("left join penzeszkoz_iktato on szallitoi_szamlak.kod = penzeszkoz_iktato.szallitoi_szamlak_kod"),
      QStringLiteral("where szallitoi_szamlak.projekt = :projekt"),
      QStringLiteral("group by 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17")};
  while (lines.size() < kSzallitoiSortLine) lines << QString();
  // Column 12 is partner_nev, so the list starts sorted by partner.
  lines << QStringLiteral("  order by 12");
  return lines;
}

// No padding is needed here: the order clause is simply the fifth line. tipus is pasted in, for
// example kKorrekcioTartozas gives "tipus = 4".
QStringList korrekcioQueryLines(int tipus) {
  return {QStringLiteral("select *"), QStringLiteral("  from projektek_konyveles"),
          QStringLiteral("  where projekt = :projekt"), QStringLiteral("    and tipus = %1").arg(tipus),
          QStringLiteral("order by datum")};
}

QString sortClause(const QString& field, bool descending) {
  return QStringLiteral("  order by ") + field + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

QString bizonylatText(int bizonylatFajta) {
  switch (bizonylatFajta) {
    case 4:
      return QStringLiteral("szállító");
    case 5:
      return QStringLiteral("számla");
    case 13:
      return QStringLiteral("projekt felhasználás");
    default:
      // Any other kind shows an empty text in the calculated column.
      return {};
  }
}

void setupProjektFields(Dataset& query) {
  // The display format pads the code to eight digits, so 42 shows as 00000042.
  query.fieldSetup(QStringLiteral("kod")).displayFormat = QStringLiteral("00000000");
  query.addCalculatedField(QStringLiteral("automata_tervezes_str"), FieldType::String);
  // Only the value 1 reads Automata. Every other value reads Manuális.
  query.onCalcFields.add([](Dataset& q) {
    q.field(QStringLiteral("automata_tervezes_str"))
        .setValue(q.field(QStringLiteral("automata_tervezes")).asInteger() == 1 ? QStringLiteral("Automata")
                                                                                : QStringLiteral("Manuális"));
  });
}

void setupTervezesFields(Dataset& query) {
  setFieldLabel(query, QStringLiteral("datum"), QStringLiteral("Dátum"));
  setFieldLabel(query, QStringLiteral("datum_pugyi"), QStringLiteral("Pü.dátum"));
  setFieldLabel(query, QStringLiteral("novekedes"), QStringLiteral("Összeg"), kAmountFormat);
  setFieldLabel(query, QStringLiteral("afa"), QStringLiteral("Áfa összeg"), kAmountFormat);
  setFieldLabel(query, QStringLiteral("leiras"), QStringLiteral("Leírás"));
  addPartnerNameField(query, QStringLiteral("Partner"));
  // The width is set after addPartnerNameField, because the field must exist first.
  query.fieldSetup(QStringLiteral("partner_str")).displayWidth = 60;
}

void setupArbevetelFields(Dataset& query) {
  setFieldLabel(query, QStringLiteral("datum"), QStringLiteral("Dátum"));
  setFieldLabel(query, QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám"));
  setFieldLabel(query, QStringLiteral("kelte"), QStringLiteral("Kelte"));
  setFieldLabel(query, QStringLiteral("telj_datum"), QStringLiteral("Telj.dátuma"));
  setFieldLabel(query, QStringLiteral("fiz_hatarido"), QStringLiteral("Fiz.határidő"));
  setFieldLabel(query, QStringLiteral("osszeg"), QStringLiteral("Fizetve"), kAmountFormat);
  setFieldLabel(query, QStringLiteral("netto_nyilv_huf"), QStringLiteral("Nyilv.ár"), kAmountFormat);
  setFieldLabel(query, QStringLiteral("partner_nev"), QStringLiteral("Vevő"));
  query.addCalculatedField(QStringLiteral("bizonylat_str"), FieldType::String, QStringLiteral("Bizonylat"));
  // toWhole gives whole-number copies of the two revenue sums. These are the values the document
  // report shows and totals.
  query.addCalculatedField(QStringLiteral("netto_osszeg_huf_rounded"), FieldType::LargeInt,
                           QStringLiteral("Nettó árbevétel"), kAmountFormat);
  query.addCalculatedField(QStringLiteral("brutto_osszeg_huf_rounded"), FieldType::LargeInt,
                           QStringLiteral("Bruttó árbevétel"), kAmountFormat);
  query.addCalculatedField(QStringLiteral("Haszon"), FieldType::Decimal, QStringLiteral("Haszon"), kAmountFormat);
  // Haszon subtracts the net cost value from the whole-number net revenue. Profit is therefore
  // computed from the same figure the list prints as Nettó árbevétel.
  query.onCalcFields.add([](Dataset& q) {
    q.field(QStringLiteral("bizonylat_str"))
        .setValue(bizonylatText(q.field(QStringLiteral("bizonylat_fajta")).asInteger()));
    const qlonglong netto = q.field(QStringLiteral("netto_osszeg_huf")).asDecimal().toWhole();
    q.field(QStringLiteral("netto_osszeg_huf_rounded")).setValue(netto);
    q.field(QStringLiteral("brutto_osszeg_huf_rounded"))
        .setValue(q.field(QStringLiteral("brutto_osszeg_huf")).asDecimal().toWhole());
    q.field(QStringLiteral("Haszon"))
        .setValue(QVariant::fromValue(Decimal(netto) - q.field(QStringLiteral("netto_nyilv_huf")).asDecimal()));
  });
}

void setupSzallitoiFields(Dataset& query) {
  setFieldLabel(query, QStringLiteral("kelte"), QStringLiteral("Kelte"));
  setFieldLabel(query, QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám"));
  setFieldLabel(query, QStringLiteral("telj_datum"), QStringLiteral("Telj.dátum"));
  setFieldLabel(query, QStringLiteral("fiz_hatarido"), QStringLiteral("Fiz.határidő"));
  setFieldLabel(query, QStringLiteral("netto_vegosszeg_huf"), QStringLiteral("Nettó"), kAmountFormat);
  setFieldLabel(query, QStringLiteral("brutto_vegosszeg_huf"), QStringLiteral("Bruttó"), kAmountFormat);
  setFieldLabel(query, QStringLiteral("osszeg"), QStringLiteral("Fizetve"), kAmountFormat);
  setFieldLabel(query, QStringLiteral("partner_nev"), QStringLiteral("Partner"));
  setFieldLabel(query, QStringLiteral("partner_orszag"), QStringLiteral("Ország"));
  setFieldLabel(query, QStringLiteral("partner_iszam"), QStringLiteral("Iszám"));
  setFieldLabel(query, QStringLiteral("partner_telepules"), QStringLiteral("Település"));
  setFieldLabel(query, QStringLiteral("partner_cim"), QStringLiteral("Utca"));
}

void setupKorrekcioFields(Dataset& query) {
  setFieldLabel(query, QStringLiteral("datum"), QStringLiteral("Dátum"));
  setFieldLabel(query, QStringLiteral("novekedes"), QStringLiteral("Összeg"), kAmountFormat);
  setFieldLabel(query, QStringLiteral("leiras"), QStringLiteral("Leírás"));
}

// Gives ten days after the date. An invalid or null date gives an invalid date instead of an
// offset one.
QDate settlementDate(const QDate& datum) { return datum.isValid() ? datum.addDays(10) : QDate(); }

// current is the VAT now in the field. A nonzero value that differs from computed counts as typed
// by the user and is kept: afa 300 against computed 270 gives nothing. An empty afa, zero, or the
// value equal to computed passes on. Reverse charge (1) or project 0 then gives nothing. Otherwise
// novekedes × 0.27 is returned, so 1000 gives 270.
std::optional<Decimal> plannedVat(const Decimal& novekedes, const QVariant& afa, const std::optional<Decimal>& computed,
                                  int forditottAdozas, int projekt) {
  const std::optional<Decimal> current = decimalOf(afa);
  if (current && !current->isZero() && current != computed) return std::nullopt;
  if (forditottAdozas == 1 || projekt == 0) return std::nullopt;
  return novekedes * kVatRate;
}

}  // namespace zelvik::projekt
