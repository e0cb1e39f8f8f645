/*
 * Builds the read-only list behind one calendar row: one statement of six branches, where only the
 * branches whose :forras test matches return rows, picked out by :kulcs. setup loads the text,
 * labels every shown column, gives the six amount columns the calendar's format and hides
 * partner_kod. setRow then binds forras and kulcs before each reading. The item comes first (sor
 * 1), then its payments (sor 2), each ordered by date and key.
 */
#include "cashflow/calendar_items_query.h"

#include "cashflow/calendar_query.h"
#include "data/dataset.h"

namespace zelvik::calendar_items {

namespace {

// One branch per kind of item; a branch answers only for its sources, so one
// statement with two parameters serves every row. The shares follow the calendar
// query's branches: an expected remainder is the document's total less every payment
// booked against it, a received amount the sum of those payments, and the same for
// supplier invoices.
const char* const kText[] = {
    "SELECT t.tetel, t.bizonylatszam, t.datum, t.partner_kod, p.nev as partner_str, t.leiras, t.osszeg,",
    "       t.terv_osszeg, t.varhato_osszeg, t.teny_osszeg, t.fizetendo, t.fizetett",
    "  FROM (SELECT 1 as sor, k.kod, cast('Naptár korrekció' as varchar(40)) as tetel,",
    "               cast('' as varchar(40)) as bizonylatszam, k.datum, 0 as partner_kod,",
    "               cast('' as varchar(80)) as leiras, cast(NULL as numeric) as osszeg,",
    "               cast(k.terv_osszeg as numeric) as terv_osszeg, cast(k.varhato_osszeg as numeric) as varhato_osszeg,",
    "               cast(k.teny_osszeg as numeric) as teny_osszeg, cast(k.fizetendo as numeric) as fizetendo,",
    "               cast(k.fizetett as numeric) as fizetett",
    "          FROM \"_Flw_naptar_korrekcio\" k",
    "         WHERE :forras = 0 AND k.kod = :kulcs",
    "union all",
    "        SELECT 1, f.kod, cast(CASE f.bizonylat_fajta WHEN 5 THEN 'Számla' WHEN 16 THEN 'Előlegszámla'",
    "                                 WHEN 18 THEN 'Végszámla' ELSE 'Vevői bizonylat' END as varchar(40)),",
    "               f.bizonylatszam, f.fiz_hatarido, f.partner_kod, cast('' as varchar(80)),",
    "               f.brutto_arbevetel_vegosszeg_huf, 0,",
    "               CASE WHEN :forras = 1 THEN f.brutto_arbevetel_vegosszeg_huf ELSE 0 END, 0, 0, 0",
    "          FROM raktar_mozgas_fej f",
    "         WHERE :forras IN (1, 2) AND f.kod = :kulcs",
    "union all",
    "        SELECT 2, i.kod, cast('Befizetés' as varchar(40)), i.bizonylatszam, i.datum, i.partner_kod,",
    "               cast('' as varchar(80)), i.osszeg, 0,",
    "               CASE WHEN :forras = 1 THEN -i.osszeg ELSE 0 END, CASE WHEN :forras = 2 THEN i.osszeg ELSE 0 END, 0, 0",
    "          FROM penzeszkoz_iktato i",
    "         WHERE :forras IN (1, 2) AND i.raktar_mozgas_fej_kod = :kulcs AND i.raktar_mozgas_fej_kod <> 0",
    "union all",
    "        SELECT 1, pk.kod, cast('Tervezett tétel' as varchar(40)), cast('' as varchar(40)), pk.datum,",
    "               pk.partner_kod, cast(pk.leiras as varchar(80)), pk.novekedes, pk.novekedes + pk.afa, 0, 0, 0, 0",
    "          FROM projektek_konyveles pk",
    "         WHERE :forras = 3 AND pk.kod = :kulcs",
    "union all",
    "        SELECT 1, s.kod, cast('Szállítói számla' as varchar(40)), s.bizonylatszam, s.fiz_hatarido, s.partner_kod,",
    "               cast('' as varchar(80)), s.fizetendo, 0, 0, 0, CASE WHEN :forras = 4 THEN s.fizetendo ELSE 0 END, 0",
    "          FROM szallitoi_szamlak s",
    "         WHERE :forras IN (4, 5) AND s.kod = :kulcs",
    "union all",
    "        SELECT 2, i.kod, cast('Kifizetés' as varchar(40)), i.bizonylatszam, i.datum, i.partner_kod,",
    "               cast('' as varchar(80)), i.osszeg, 0, 0, 0,",
    "               CASE WHEN :forras = 4 THEN -i.osszeg ELSE 0 END, CASE WHEN :forras = 5 THEN i.osszeg ELSE 0 END",
    "          FROM penzeszkoz_iktato i",
    "         WHERE :forras IN (4, 5) AND i.szallitoi_szamlak_kod = :kulcs AND i.szallitoi_szamlak_kod <> 0",
    "       ) t",
    "  LEFT JOIN partner p ON p.kod = t.partner_kod AND t.partner_kod <> 0",
    " ORDER BY t.sor, t.datum, t.kod",
};

}  // namespace

// Example for an Expected row: a document of 1000 with payments of 300 and 200 stands in the
// calendar with varhato_osszeg 500. Here the document row carries 1000 and each payment its
// negated amount, so the column adds up to 1000 - 300 - 200 = 500. For Received the document's
// share is 0, and the payments carry +300 and +200 in teny_osszeg, which is the calendar's sum.
QStringList queryLines() {
  QStringList lines;
  // The text holds accented literals, so it is decoded as UTF-8.
  for (const char* line : kText) lines << QString::fromUtf8(line);
  return lines;
}

// partner_kod is not among them; the grid shows partner_str, the name joined from partner.
QStringList gridFields() {
  return {QStringLiteral("tetel"),          QStringLiteral("bizonylatszam"), QStringLiteral("datum"),
          QStringLiteral("partner_str"),    QStringLiteral("leiras"),        QStringLiteral("osszeg"),
          QStringLiteral("terv_osszeg"),    QStringLiteral("varhato_osszeg"), QStringLiteral("teny_osszeg"),
          QStringLiteral("fizetendo"),      QStringLiteral("fizetett")};
}

// Corrections and planned items list only themselves. A correction has no osszeg and shows its
// five amounts as stored. A planned item shows its net amount as osszeg and net plus VAT as
// terv_osszeg, the figure the calendar's planned branch uses.
void setup(Dataset& query) {
  query.setSql(queryLines());
  const struct {
    const char* name;
    const char* label;
  } labels[] = {{"tetel", "Tétel"},          {"bizonylatszam", "Bizonylatszám"}, {"datum", "Dátum"},
                {"partner_str", "Partner"},  {"leiras", "Leírás"},           {"osszeg", "Összeg"},
                {"terv_osszeg", "Terv összeg"}, {"varhato_osszeg", "Várható összeg"},
                {"teny_osszeg", "Tény összeg"}, {"fizetendo", "Fizetendő"},   {"fizetett", "Fizetett"}};
  for (const auto& entry : labels) {
    FieldDef& def = query.fieldSetup(QString::fromLatin1(entry.name));
    def.displayLabel = QString::fromUtf8(entry.label);
    def.readOnly = true;
  }
  // All six amount columns, osszeg among them, share the calendar's display format.
  for (const char* amount : {"osszeg", "terv_osszeg", "varhato_osszeg", "teny_osszeg", "fizetendo", "fizetett"})
    query.fieldSetup(QString::fromLatin1(amount)).displayFormat = calendar::kAmountFormat;
  // partner_kod has no label entry, so it gets its own hidden, read-only setup.
  FieldDef& partner = query.fieldSetup(QStringLiteral("partner_kod"));
  partner.visible = false;
  partner.readOnly = true;
  query.setReadOnly(true);
}

// Call it after setup; both parameters are bound by name, and the query is not reopened here.
void setRow(Dataset& query, int forras, int kulcs) {
  query.setParam(QStringLiteral("forras"), forras);
  query.setParam(QStringLiteral("kulcs"), kulcs);
}

}  // namespace zelvik::calendar_items
