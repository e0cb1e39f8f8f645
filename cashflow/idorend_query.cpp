/*
 * Builds the SQL texts of the project schedule views as line lists and gives their datasets
 * labels, formats and calculated fields. Each builder appends lines and uses putLineAt to put a
 * filter line at a fixed index named by the header's constants. applyScope later overwrites
 * exactly those lines through setSqlLine with a partner or project condition. The planning query
 * unions manual planned postings with two automatic parts computed from open quantities. The
 * revenue query unions three document kinds, and the payment queries list dated payments for the
 * same scope.
 */
#include "cashflow/idorend_query.h"

#include "cashflow/projekt_queries.h"
#include "data/dataset.h"
#include "data/tdm.h"

namespace zelvik::idorend {

using projekt::kOpenQuantity;
using projekt::kVatFactor;
using projekt::putLineAt;

namespace {

const QString kAmountFormat = QStringLiteral("###,###,###,##0");

const QStringList kProjectJoins{
    QStringLiteral("    inner join projektek on raktar_mozgas_fej.projekt = projektek.kod"),
    QStringLiteral("    inner join projekt_besorolas on projektek.besorolas = projekt_besorolas.kod")};

// Both cancellation codes must be 0, which leaves out a document that was cancelled as well as one
// that cancels another.
const QStringList kValidDocument{QStringLiteral("    and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)"),
                                 QStringLiteral("    and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)")};

// One part of the automatic planning: every open document's value, by `value` per line.
void automaticPart(QStringList& lines, const QString& netValue, const QString& grossValue, int filterLine) {
  // The document date serves as both the planned date and the financial date, so an automatic item
  // falls due on the day its document is dated.
  lines << QStringLiteral(
               "select raktar_mozgas_fej.kelte as datum, raktar_mozgas_fej.kelte as datum_pugyi, "
               "raktar_mozgas_fej.bizonylatszam as leiras,")
        << QStringLiteral("       ") + netValue + QStringLiteral(" as osszeg,")
        << QStringLiteral("       ") + grossValue + QStringLiteral(" as brutto,")
        << QStringLiteral("       projektek.partner_kod as partner_kod") << QStringLiteral("  from raktar_mozgas_fej")
        << QStringLiteral("    inner join raktar_mozgas on raktar_mozgas_fej.kod = raktar_mozgas.fej_kod")
        << QStringLiteral("    inner join tetel on raktar_mozgas.tetel_kod = tetel.kod")
        << QStringLiteral("    inner join afa_kulcs on tetel.afa_kulcs = afa_kulcs.kod");
  lines += kProjectJoins;
  lines << QStringLiteral("  where (projekt_besorolas.automata_tervezes = 1)")
        << QStringLiteral("    and (raktar_mozgas_fej.bizonylat_fajta in (4, 13, 5))");
  lines += kValidDocument;
  // Only document lines with a quantity still open count, so a fully fulfilled document adds
  // nothing.
  lines << QStringLiteral("    and (") + kOpenQuantity + QStringLiteral(" > 0)");
  // The scope slot comes after the where conditions, so the text applyScope puts there must begin
  // with "and". An empty line means no filter.
  putLineAt(lines, filterLine, QString());
  // One row per document: its lines' values are summed under the document's date and number.
  lines << QStringLiteral(
      "  group by raktar_mozgas_fej.kod, raktar_mozgas_fej.kelte, raktar_mozgas_fej.bizonylatszam, "
      "projektek.partner_kod");
}

// The columns every customer-document part returns.
const QStringList kDocumentHeader{
    QStringLiteral("select raktar_mozgas_fej.kod, raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.bizonylat_fajta,"),
    QStringLiteral("       raktar_mozgas_fej.kelte, raktar_mozgas_fej.datum, raktar_mozgas_fej.telj_datum, "
                   "raktar_mozgas_fej.fiz_hatarido,"),
    QStringLiteral("       Max(raktar_mozgas_fej.megjegyzes) as megjegyzes, bizonylatszoveg_fej.partner_nev,")};

// Cost value of the full and of the invoiced quantity, gross and net.
const QStringList kCostValues{
    QStringLiteral("       sum(forras_raktar_atlagar * raktar_mozgas.mennyiseg) * Max") + kVatFactor +
        QStringLiteral(" as brutto_nyilv_huf,"),
    QStringLiteral("       sum(forras_raktar_atlagar * raktar_mozgas.mennyiseg) as netto_nyilv_huf,"),
    QStringLiteral("       sum(forras_raktar_atlagar * raktar_mozgas.mennyiseg_szamlazva) * Max") + kVatFactor +
        QStringLiteral(" as brutto_nyilv_szamlazva_huf,"),
    QStringLiteral("       sum(forras_raktar_atlagar * raktar_mozgas.mennyiseg_szamlazva) as "
                   "netto_nyilv_szamlazva_huf,")};

const QStringList kDocumentJoins{
    QStringLiteral("    inner join raktar_mozgas on raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"),
    QStringLiteral("    inner join bizonylatszoveg_fej on raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod"),
    QStringLiteral("    inner join tetel on raktar_mozgas.tetel_kod = tetel.kod"),
    QStringLiteral("    inner join afa_kulcs on tetel.afa_kulcs = afa_kulcs.kod"),
    QStringLiteral("    inner join projektek on raktar_mozgas_fej.projekt = projektek.kod")};

const QString kDocumentGroup = QStringLiteral(
    "  group by raktar_mozgas_fej.kod, raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.bizonylat_fajta, "
    "raktar_mozgas_fej.kelte, raktar_mozgas_fej.datum, raktar_mozgas_fej.telj_datum, raktar_mozgas_fej.fiz_hatarido, "
    "bizonylatszoveg_fej.partner_nev");

// Kind 5 takes its amounts from the document header, with invoiced values 0; the other kinds sum
// their lines' unit prices times quantities.
void documentPart(QStringList& lines, int fajta, int filterLine) {
  lines += kDocumentHeader;
  if (fajta == 5) {
    // The header's final totals are repeated on every joined line, so Max picks the single value
    // where a sum would multiply it by the line count.
    lines << QStringLiteral("       Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf) as brutto_osszeg_huf,")
          << QStringLiteral("       Max(raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf) as netto_osszeg_huf,")
          << QStringLiteral("       0.00 as brutto_osszeg_szamlazva_huf, 0.00 as netto_osszeg_szamlazva_huf,");
  } else {
    lines << QStringLiteral(
                 "       sum(raktar_mozgas.brutto_egysegar_huf * raktar_mozgas.mennyiseg) as "
                 "brutto_osszeg_huf,")
          << QStringLiteral(
                 "       sum(raktar_mozgas.netto_egysegar_huf * raktar_mozgas.mennyiseg) as "
                 "netto_osszeg_huf,")
          << QStringLiteral(
                 "       sum(raktar_mozgas.brutto_egysegar_huf * raktar_mozgas.mennyiseg_szamlazva) as "
                 "brutto_osszeg_szamlazva_huf,")
          << QStringLiteral(
                 "       sum(raktar_mozgas.netto_egysegar_huf * raktar_mozgas.mennyiseg_szamlazva) as "
                 "netto_osszeg_szamlazva_huf,");
  }
  lines += kCostValues;
  if (fajta == 5) {
    // Every payment on the invoice, summed per document before the lines multiply it.
    lines << QStringLiteral("       coalesce(Max(fizetve.osszeg), 0.00) as osszeg")
          << QStringLiteral("  from raktar_mozgas_fej")
          << QStringLiteral(
                 "    left join (select raktar_mozgas_fej_kod, sum(osszeg) as osszeg from penzeszkoz_iktato"
                 " where raktar_mozgas_fej_kod <> 0 group by raktar_mozgas_fej_kod) as fizetve"
                 " on raktar_mozgas_fej.kod = fizetve.raktar_mozgas_fej_kod");
  } else {
    // Documents of the other kinds are not matched to payments here, so their paid amount is 0.
    lines << QStringLiteral("       0.00 as osszeg") << QStringLiteral("  from raktar_mozgas_fej");
  }
  lines += kDocumentJoins;
  lines << QStringLiteral("  where (raktar_mozgas_fej.kod > 0)");
  lines += kValidDocument;
  // This slot is not left empty: every revenue part is always limited to the :projekt parameter,
  // whatever applyScope later writes elsewhere.
  putLineAt(lines, filterLine, QStringLiteral("    and (raktar_mozgas_fej.projekt = :projekt)"));
  lines << QStringLiteral("    and (raktar_mozgas_fej.bizonylat_fajta = %1)").arg(fajta) << kDocumentGroup;
}

}  // namespace

// One project and its automatic-planning flag, chosen by :kod.
QStringList projektekQueryLines() {
  return {QStringLiteral("select projektek.*, projekt_besorolas.automata_tervezes"),
          QStringLiteral("  from projektek, projekt_besorolas"),
          QStringLiteral("  where projektek.besorolas = projekt_besorolas.kod"),
          QStringLiteral("    and (projektek.kod = :kod)")};
}

// Manual planned postings (tipus 1) come only from projects with automata_tervezes = 0; the
// automatic parts take only projects flagged 1. Each project's plan therefore comes from exactly
// one of the two sources.
QStringList tervezesQueryLines() {
  QStringList lines{
      QStringLiteral("select projektek_konyveles.datum, projektek_konyveles.datum_pugyi, projektek_konyveles.leiras,"),
      QStringLiteral("       projektek_konyveles.novekedes as osszeg, (projektek_konyveles.novekedes + "
                     "projektek_konyveles.afa) as brutto,"),
      QStringLiteral("       projektek.partner_kod as partner_kod"),
      QStringLiteral("  from projektek_konyveles"),
      QStringLiteral("    inner join projektek on projektek_konyveles.projekt = projektek.kod"),
      QStringLiteral("    inner join projekt_besorolas on projektek.besorolas = projekt_besorolas.kod"),
      QStringLiteral("    where (projektek_konyveles.tipus = 1)"),
      QStringLiteral("     and (projekt_besorolas.automata_tervezes = 0)")};
  // The first scope slot closes the manual part, before the union.
  putLineAt(lines, kTervezesFilterLines[0], QString());
  lines << QStringLiteral("  union all");
  // Automatic income: the net and gross sale value of the quantities still open.
  automaticPart(lines, QStringLiteral("Sum(raktar_mozgas.netto_egysegar_huf * ") + kOpenQuantity + QLatin1Char(')'),
                QStringLiteral("Sum(raktar_mozgas.brutto_egysegar_huf * ") + kOpenQuantity + QLatin1Char(')'),
                kTervezesFilterLines[1]);
  lines << QStringLiteral("  union all");
  // Automatic cost: the average stock price of the open quantities, made negative so it lowers the
  // balance. The gross column multiplies that value by the VAT factor.
  automaticPart(lines, QStringLiteral("Sum(forras_raktar_atlagar * ") + kOpenQuantity + QStringLiteral(") * -1"),
                QStringLiteral("Sum(forras_raktar_atlagar * ") + kOpenQuantity + QStringLiteral(" * ") + kVatFactor +
                    QStringLiteral(") * -1"),
                kTervezesFilterLines[2]);
  // Rows are sorted by date, then by description.
  lines << QStringLiteral("  order by 1,3");
  return lines;
}

QStringList arbevetelQueryLines() {
  QStringList lines;
  documentPart(lines, 4, kArbevetelFilterLines[0]);
  lines << QStringLiteral("  union all");
  documentPart(lines, 5, kArbevetelFilterLines[1]);
  lines << QStringLiteral("  union all");
  documentPart(lines, 13, kArbevetelFilterLines[2]);
  // Sorted by document kind, then by document number, so the parts stay grouped by kind.
  lines << QStringLiteral("  order by 3, 2");
  return lines;
}

QStringList szallitoiQueryLines() {
  QStringList lines = projekt::supplierInvoiceColumnLines();
  lines << QStringList{
      // In HUF by the invoice's own rate; a total of 0 gives no rate and no payment.
      QStringLiteral("       coalesce(round((cast(sum(penzeszkoz_iktato.osszeg) as numeric) / "
                     "NULLIF(Max(szallitoi_szamlak.brutto_vegosszeg), 0)) * "
                     "Max(szallitoi_szamlak.brutto_vegosszeg_huf)), 0) as osszeg"),
      QStringLiteral("  from szallitoi_szamlak"),
      QStringLiteral(
          "    left join penzeszkoz_iktato on szallitoi_szamlak.kod = penzeszkoz_iktato.szallitoi_szamlak_kod"),
      QStringLiteral("    inner join projektek on szallitoi_szamlak.projekt = projektek.kod"),
      QStringLiteral("    inner join projekt_besorolas on projektek.besorolas = projekt_besorolas.kod"),
      QStringLiteral("  where szallitoi_szamlak.kod > 0")};
  // Scope slot after the where condition; when filled it narrows the invoices before grouping.
  putLineAt(lines, kSzallitoiFilterLine, QString());
  // The positional group by must name every non-aggregate column that comes before osszeg;
  // changing the column lines means changing this list too.
  lines << QStringLiteral("  group by 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16") << QStringLiteral("  order by 12");
  return lines;
}

// Payments on delivery notes and on invoices alike: a payment is money received,
// whichever document it pays.
QStringList arbFizetveQueryLines() {
  // The empty seventh line is the scope slot that applyScope fills; it sits before the order by.
  return {QStringLiteral("select penzeszkoz_iktato.datum, penzeszkoz_iktato.osszeg"),
          QStringLiteral("   from penzeszkoz_iktato"),
          QStringLiteral("    inner join raktar_mozgas_fej on penzeszkoz_iktato.raktar_mozgas_fej_kod = "
                         "raktar_mozgas_fej.kod"),
          QStringLiteral("    inner join projektek on raktar_mozgas_fej.projekt = projektek.kod"),
          QStringLiteral("    inner join projekt_besorolas on projektek.besorolas = projekt_besorolas.kod"),
          QStringLiteral("   where (raktar_mozgas_fej.bizonylat_fajta in (4, 5))"),
          QString(),
          QStringLiteral("   order by penzeszkoz_iktato.datum")};
}

// Payments on supplier invoices, with an empty scope slot in the same position as in the
// customer-payment query.
QStringList szallFizetveQueryLines() {
  return {QStringLiteral("select penzeszkoz_iktato.datum, penzeszkoz_iktato.osszeg"),
          QStringLiteral("   from penzeszkoz_iktato"),
          QStringLiteral("    inner join szallitoi_szamlak on penzeszkoz_iktato.szallitoi_szamlak_kod = "
                         "szallitoi_szamlak.kod"),
          QStringLiteral("    inner join projektek on szallitoi_szamlak.projekt = projektek.kod"),
          QStringLiteral("    inner join projekt_besorolas on projektek.besorolas = projekt_besorolas.kod"),
          QStringLiteral("   where (szallitoi_szamlak.kod > 0)"),
          QString(),
          QStringLiteral("   order by penzeszkoz_iktato.datum")};
}

// The partner takes precedence: Scope{partner 7, projekt 3} gives "  and (projektek.partner_kod =
// 7)" and the project is ignored. With both 0 the line is empty, which removes any earlier filter.
QString filterLine(const Scope& scope, const QString& projectColumn) {
  if (scope.partner != 0) return QStringLiteral("  and (projektek.partner_kod = %1)").arg(scope.partner);
  if (scope.projekt != 0) return QStringLiteral("  and (%1 = %2)").arg(projectColumn).arg(scope.projekt);
  return {};
}

// The same text goes into every listed index; the caller must pass the indices where that query
// keeps its scope slots, or other SQL lines are overwritten.
void applyScope(Dataset& query, const Scope& scope, const QString& projectColumn, const QList<int>& lines) {
  const QString text = filterLine(scope, projectColumn);
  for (int line : lines) query.setSqlLine(line, text);
}

void setupTervezesFields(Dataset& query) {
  projekt::setFieldLabel(query, QStringLiteral("datum"), QStringLiteral("Árbevétel"));
  projekt::setFieldLabel(query, QStringLiteral("datum_pugyi"), QStringLiteral("Pü.teljesülés"));
  projekt::setFieldLabel(query, QStringLiteral("osszeg"), QStringLiteral("Összeg"), kAmountFormat);
  projekt::setFieldLabel(query, QStringLiteral("leiras"), QStringLiteral("Leírás"));
  projekt::addPartnerNameField(query, QStringLiteral("Partner"));
}

void setupArbevetelFields(Dataset& query) {
  query.addCalculatedField(QStringLiteral("bizonylat_str"), FieldType::String, QStringLiteral("Bizonylat"));
  query.addCalculatedField(QStringLiteral("brutto_osszeg_huf_rounded"), FieldType::LargeInt, QStringLiteral("Bruttó"),
                           kAmountFormat);
  query.addCalculatedField(QStringLiteral("netto_osszeg_huf_rounded"), FieldType::LargeInt, QStringLiteral("Nettó"),
                           kAmountFormat);
  query.addCalculatedField(QStringLiteral("netto_osszeg_szamlazva_huf_rounded"), FieldType::LargeInt);
  query.addCalculatedField(QStringLiteral("Haszon"), FieldType::Decimal, QStringLiteral("Haszon"), kAmountFormat);
  query.addCalculatedField(QStringLiteral("Koveteles"), FieldType::Decimal, QStringLiteral("Követelés"), kAmountFormat);
  // Runs once per record: the display text of the document kind, plus whole-forint net, gross and
  // invoiced-net values taken from the decimal sums.
  query.onCalcFields.add([](Dataset& q) {
    q.field(QStringLiteral("bizonylat_str"))
        .setValue(projekt::bizonylatText(q.field(QStringLiteral("bizonylat_fajta")).asInteger()));
    const qlonglong netto = q.field(QStringLiteral("netto_osszeg_huf")).asDecimal().toWhole();
    const qlonglong brutto = q.field(QStringLiteral("brutto_osszeg_huf")).asDecimal().toWhole();
    q.field(QStringLiteral("netto_osszeg_huf_rounded")).setValue(netto);
    q.field(QStringLiteral("brutto_osszeg_huf_rounded")).setValue(brutto);
    q.field(QStringLiteral("netto_osszeg_szamlazva_huf_rounded"))
        .setValue(q.field(QStringLiteral("netto_osszeg_szamlazva_huf")).asDecimal().toWhole());
    // Profit = whole net value − net cost value, e.g. 150 000 − 120 000 = 30 000. Receivable =
    // whole gross value − paid, e.g. 190 500 − 100 000 = 90 500.
    q.field(QStringLiteral("Haszon"))
        .setValue(QVariant::fromValue(Decimal(netto) - q.field(QStringLiteral("netto_nyilv_huf")).asDecimal()));
    q.field(QStringLiteral("Koveteles"))
        .setValue(QVariant::fromValue(Decimal(brutto) - q.field(QStringLiteral("osszeg")).asDecimal()));
  });
  projekt::setFieldLabel(query, QStringLiteral("kelte"), QStringLiteral("Dátum"));
  projekt::setFieldLabel(query, QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám"));
  projekt::setFieldLabel(query, QStringLiteral("osszeg"), QStringLiteral("Fizetve"), kAmountFormat);
  projekt::setFieldLabel(query, QStringLiteral("netto_nyilv_huf"), QStringLiteral("Nyilv.ár"), kAmountFormat);
  projekt::setFieldLabel(query, QStringLiteral("partner_nev"), QStringLiteral("Partner"));
}

void setupSzallitoiFields(Dataset& query) {
  projekt::setFieldLabel(query, QStringLiteral("kelte"), QStringLiteral("Dátum"));
  projekt::setFieldLabel(query, QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám"));
  projekt::setFieldLabel(query, QStringLiteral("netto_vegosszeg_huf"), QStringLiteral("Nettó"), kAmountFormat);
  projekt::setFieldLabel(query, QStringLiteral("brutto_vegosszeg_huf"), QStringLiteral("Bruttó"), kAmountFormat);
  projekt::setFieldLabel(query, QStringLiteral("osszeg"), QStringLiteral("Fizetve"), kAmountFormat);
  projekt::setFieldLabel(query, QStringLiteral("partner_nev"), QStringLiteral("Partner"));
  query.addCalculatedField(QStringLiteral("kotelezettseg"), FieldType::Decimal, QStringLiteral("Kötelezettség"),
                           kAmountFormat);
  // Payable = gross HUF total − HUF paid, e.g. 254 000 − 200 000 = 54 000. Both are unrounded
  // decimals.
  query.onCalcFields.add([](Dataset& q) {
    q.field(QStringLiteral("kotelezettseg"))
        .setValue(QVariant::fromValue(q.field(QStringLiteral("brutto_vegosszeg_huf")).asDecimal() -
                                      q.field(QStringLiteral("osszeg")).asDecimal()));
  });
}

}  // namespace zelvik::idorend
