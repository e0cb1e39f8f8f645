#include "data/project_figures.h"

#include <QCoreApplication>

#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/tdm.h"

namespace zelvik {

namespace {

const QString kHuf = QStringLiteral("HUF");

QString num(int code) { return QString::number(code); }

// The quantity of a note line that no invoice has taken over yet.
const QString kOpenQuantity = QStringLiteral("(raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)");

// Gross cost value of one document: its net cost value times its highest VAT rate.
// 100.0 keeps the division numeric even where a rate column is an integer.
QString grossCostValue(const QString& quantity) {
  return QStringLiteral("sum(forras_raktar_atlagar * ") + quantity +
         QStringLiteral(") * (1+(max(afa_kulcs.afakulcs)/100.0))");
}

// Cancelled documents and the documents cancelling them count nowhere.
const QStringList kValidDocument = {QStringLiteral("  where (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)"),
                                    QStringLiteral("    and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)")};

const QString kJoinLines =
    QStringLiteral("    inner join raktar_mozgas on raktar_mozgas_fej.kod = raktar_mozgas.fej_kod");
const QString kJoinTexts =
    QStringLiteral("    inner join bizonylatszoveg_fej on raktar_mozgas_fej.kod = bizonylatszoveg_fej.fej_kod");
const QString kJoinItem = QStringLiteral("    inner join tetel on raktar_mozgas.tetel_kod = tetel.kod");
const QString kJoinVat = QStringLiteral("    inner join afa_kulcs on tetel.afa_kulcs = afa_kulcs.kod");
const QString kJoinProject = QStringLiteral("    inner join projektek on raktar_mozgas_fej.projekt = projektek.kod");
const QString kJoinClass =
    QStringLiteral("    inner join projekt_besorolas on projektek.besorolas = projekt_besorolas.kod");
const QString kJoinPlannedProject =
    QStringLiteral("    inner join projektek on projektek_konyveles.projekt = projektek.kod");

// One half of the open-notes statement. The cost value is grouped by document, not by
// the document's partner: grouped by partner, every document of a customer would take
// the highest VAT rate of all that customer's documents.
QStringList openNotesHalf(int fajta, int automata, const QString& filter) {
  return QStringList{
             QStringLiteral("select raktar_mozgas_fej.kod,"),
             QStringLiteral("   sum(brutto_egysegar_huf * ") + kOpenQuantity +
                 QStringLiteral(") as brutto_osszeg_huf,"),
             QStringLiteral("   sum(netto_egysegar_huf * ") + kOpenQuantity + QStringLiteral(") as netto_osszeg_huf,"),
             QStringLiteral("   ") + grossCostValue(kOpenQuantity) + QStringLiteral(" as brutto_nyilv_huf,"),
             QStringLiteral("   sum(forras_raktar_atlagar * ") + kOpenQuantity + QStringLiteral(") as netto_nyilv_huf"),
             QStringLiteral("  from raktar_mozgas_fej"),
             kJoinLines,
             kJoinTexts,
             kJoinItem,
             kJoinVat,
             kJoinProject,
             kJoinClass} +
         kValidDocument +
         QStringList{filter, QStringLiteral("    and (raktar_mozgas_fej.bizonylat_fajta = ") + num(fajta) + ')',
                     QStringLiteral("    and (projekt_besorolas.automata_tervezes = ") + num(automata) + ')'};
}

// Open delivery notes (4) or project usage notes (13): the selling value and the cost
// value of what is not invoiced yet. union all: equal rows of the two halves are both
// counted.
QStringList openNotesStatement(int fajta, const QString& filter, const QString& what) {
  QStringList lines{
      QStringLiteral("select SUM(brutto_osszeg_huf) as brutto_osszeg_huf, SUM(netto_osszeg_huf) as netto_osszeg_huf,"),
      QStringLiteral("    SUM(brutto_nyilv_huf) as brutto_nyilv_huf, SUM(netto_nyilv_huf) as netto_nyilv_huf")};
  QStringList automatic = openNotesHalf(fajta, 1, filter);
  automatic.first().prepend(QStringLiteral("  from ("));
  lines += automatic;
  lines << QStringLiteral("  group by raktar_mozgas_fej.kod -- // automata tervezés (") + what + ')'
        << QStringLiteral("  union all");
  lines += openNotesHalf(fajta, 0, filter);
  lines << QStringLiteral("  group by raktar_mozgas_fej.kod) as Data -- // NEM automata tervezés (") + what + ')';
  return lines;
}

// Invoices with their header totals, their cost value and what anyone has paid on them.
// A payment is in the invoice's currency and is converted by the invoice's own gross
// totals, in numeric arithmetic even where amounts are stored as integers. A document
// whose total in its currency is 0 gives no rate: its payment counts as nothing
// instead of failing the whole statement.
QStringList invoicesStatement(const QString& filter) {
  const QString fullQuantity = QStringLiteral("(raktar_mozgas.mennyiseg)");
  return QStringList{
             QStringLiteral(
                 "select SUM(brutto_osszeg_huf) as brutto_osszeg_huf, SUM(netto_osszeg_huf) as netto_osszeg_huf,"),
             QStringLiteral("    SUM(brutto_nyilv_huf) as brutto_nyilv_huf, SUM(netto_nyilv_huf) as netto_nyilv_huf, "
                            "SUM(osszeg) as osszeg"),
             QStringLiteral("  from (select raktar_mozgas_fej.kod,"),
             QStringLiteral("   Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf) as brutto_osszeg_huf,"),
             QStringLiteral("   Max(raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf) as netto_osszeg_huf,"),
             QStringLiteral("   ") + grossCostValue(fullQuantity) + QStringLiteral(" as brutto_nyilv_huf,"),
             QStringLiteral("   sum(forras_raktar_atlagar * ") + fullQuantity + QStringLiteral(") as netto_nyilv_huf,"),
             QStringLiteral("   round((cast(Max(penzeszkoz_iktato.osszeg) as numeric)"
                            "/NULLIF(Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg), 0))"
                            "*Max(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf)) as osszeg"),
             QStringLiteral("  from raktar_mozgas_fej"),
             QStringLiteral("    left join (select raktar_mozgas_fej_kod, SUM(penzeszkoz_iktato.osszeg) as osszeg from "
                            "penzeszkoz_iktato group by raktar_mozgas_fej_kod) as penzeszkoz_iktato on "
                            "raktar_mozgas_fej.kod = penzeszkoz_iktato.raktar_mozgas_fej_kod"),
             kJoinLines,
             kJoinTexts,
             kJoinItem,
             kJoinVat,
             kJoinProject} +
         kValidDocument +
         QStringList{filter, QStringLiteral("    and (raktar_mozgas_fej.bizonylat_fajta = 5)"),
                     QStringLiteral("  group by raktar_mozgas_fej.kod) as data")};
}

// Supplier invoices and the payments made on them, converted like the customers'
// payments (with the same guard against a zero total).
QStringList supplierInvoicesStatement(const QString& filter) {
  return {QStringLiteral("select SUM(netto_vegosszeg_huf) as netto_vegosszeg_huf, SUM(brutto_vegosszeg_huf) as "
                         "brutto_vegosszeg_huf,"),
          QStringLiteral("    SUM(osszeg) as osszeg"),
          QStringLiteral("  from (select szallitoi_szamlak.kod, szallitoi_szamlak.bizonylatszam, "
                         "szallitoi_szamlak.netto_vegosszeg_huf, szallitoi_szamlak.brutto_vegosszeg_huf,"),
          QStringLiteral("   round( ( cast(sum(penzeszkoz_iktato.osszeg) as numeric) / "
                         "NULLIF(Max(szallitoi_szamlak.brutto_vegosszeg), 0) ) * "
                         "Max(szallitoi_szamlak.brutto_vegosszeg_huf) ) as osszeg"),
          QStringLiteral("   from szallitoi_szamlak"),
          QStringLiteral("     left join penzeszkoz_iktato on szallitoi_szamlak.kod = "
                         "penzeszkoz_iktato.szallitoi_szamlak_kod"),
          QStringLiteral("     inner join projektek on szallitoi_szamlak.projekt = projektek.kod"),
          QStringLiteral("   where szallitoi_szamlak.kod > 0"),
          filter,
          QStringLiteral("   group by 1,2,3,4) as data")};
}

// Planned income. A project planned by hand plans with its positive planned items; an
// automatic one with its open notes and its invoices. union all: parts with equal sums
// are both counted.
QStringList plannedIncomeStatement(const QString& filter) {
  return QStringList{
             QStringLiteral("select SUM(osszeg) as osszeg, SUM(brutto) as brutto"),
             QStringLiteral("  from (select SUM(projektek_konyveles.novekedes) as osszeg, "
                            "SUM(projektek_konyveles.novekedes + projektek_konyveles.afa) as brutto"),
             QStringLiteral("  from projektek_konyveles"),
             kJoinPlannedProject,
             kJoinClass,
             QStringLiteral("  where (projektek_konyveles.tipus = 1)"),
             QStringLiteral("    and (projektek_konyveles.novekedes > 0)"),
             QStringLiteral("    and (projekt_besorolas.automata_tervezes = 0)"),
             filter,
             QStringLiteral("  union all"),
             QStringLiteral("select sum(netto_egysegar_huf * ") + kOpenQuantity + QStringLiteral(") as osszeg,"),
             QStringLiteral("   sum(brutto_egysegar_huf * ") + kOpenQuantity + QStringLiteral(") as brutto"),
             QStringLiteral("  from raktar_mozgas_fej"),
             kJoinLines,
             kJoinProject,
             kJoinClass} +
         kValidDocument +
         QStringList{filter,
                     QStringLiteral("    and ((raktar_mozgas_fej.bizonylat_fajta = 4) or "
                                    "(raktar_mozgas_fej.bizonylat_fajta = 13))"),
                     QStringLiteral("    and (projekt_besorolas.automata_tervezes = 1)"),
                     QStringLiteral("  union all"),
                     QStringLiteral("select Sum(raktar_mozgas_fej.netto_arbevetel_vegosszeg_huf) as osszeg,"),
                     QStringLiteral("   Sum(raktar_mozgas_fej.brutto_arbevetel_vegosszeg_huf) as brutto"),
                     QStringLiteral("  from raktar_mozgas_fej"),
                     kJoinProject,
                     kJoinClass} +
         kValidDocument +
         QStringList{filter, QStringLiteral("    and (raktar_mozgas_fej.bizonylat_fajta = 5)"),
                     QStringLiteral("    and (projekt_besorolas.automata_tervezes = 1)) as Data")};
}

// Planned cost, as positive amounts: the negative planned items of a project planned by
// hand, the cost value of an automatic project's documents. Grouped by document for the
// same reason as the open notes.
QStringList plannedCostStatement(const QString& filter) {
  return QStringList{
             QStringLiteral("select SUM(osszeg) as osszeg, SUM(brutto) as brutto"),
             QStringLiteral("  from (select SUM(projektek_konyveles.novekedes * -1) as osszeg, "
                            "SUM((projektek_konyveles.novekedes * -1) + (projektek_konyveles.afa * -1)) "
                            "as brutto"),
             QStringLiteral("  from projektek_konyveles"),
             kJoinPlannedProject,
             kJoinClass,
             QStringLiteral("  where projektek_konyveles.tipus = 1"),
             QStringLiteral("    and projektek_konyveles.novekedes < 0"),
             QStringLiteral("    and (projekt_besorolas.automata_tervezes = 0)"),
             filter,
             QStringLiteral("  union all"),
             QStringLiteral("select sum(forras_raktar_atlagar * ") + kOpenQuantity + QStringLiteral(") as osszeg,"),
             QStringLiteral("   ") + grossCostValue(kOpenQuantity) + QStringLiteral(" as brutto"),
             QStringLiteral("  from raktar_mozgas_fej"),
             kJoinLines,
             kJoinItem,
             kJoinVat,
             kJoinProject,
             kJoinClass} +
         kValidDocument +
         QStringList{filter,
                     QStringLiteral("    and ((raktar_mozgas_fej.bizonylat_fajta = 13) or "
                                    "(raktar_mozgas_fej.bizonylat_fajta = 4) or "
                                    "(raktar_mozgas_fej.bizonylat_fajta = 5))"),
                     QStringLiteral("    and (projekt_besorolas.automata_tervezes = 1)"),
                     QStringLiteral("  group by raktar_mozgas_fej.kod) as Data")};
}

// Payables (4) or receivables (5) corrections.
QStringList correctionsStatement(int tipus, const QString& filter) {
  return {QStringLiteral("select SUM(projektek_konyveles.novekedes) as osszeg"),
          QStringLiteral("  from projektek_konyveles"), kJoinPlannedProject,
          QStringLiteral("  where projektek_konyveles.tipus = ") + num(tipus), filter};
}

// Every statement returns one row; an empty sum is NULL and reads as 0.
void run(Dataset& query, const QStringList& lines) {
  query.close();
  query.setSql(lines);
  query.open();
}

// A figure statement sums without grouping and so gives exactly one row; any other
// answer is an error, never a zero.
void runFigure(Dataset& query, const QStringList& lines) {
  run(query, lines);
  if (query.recordCount() != 1)
    throw DbError(QStringLiteral("%1: a forgalmi adatok lekérdezése %2 sort adott egy helyett.")
                      .arg(query.objectName())
                      .arg(query.recordCount()));
}

Decimal amount(Dataset& query, const char* name) { return query.field(QLatin1String(name)).asDecimal(); }

void fill(TEgysegar& target, const Decimal& netto, const Decimal& brutto) {
  target.netto = netto;
  target.brutto = brutto;
  target.deviza = kHuf;
}

QString filterLine(int kod, const QString& mode) {
  if (mode == QLatin1String("projekt")) return QStringLiteral("    and (projektek.kod = ") + num(kod) + ')';
  if (mode == QLatin1String("partner")) return QStringLiteral("    and (projektek.partner_kod = ") + num(kod) + ')';
  return QStringLiteral("    ");
}

// An unknown mode is a programming error: say so, and end the application once control
// returns to its event loop (queued, so it also holds when the loop has not started yet).
void reportInvalidMode(const QString& mode) {
  Dialogs::instance().message(QCoreApplication::applicationName(),
                              QStringLiteral("GetProjektForgalomInfo - érvénytelen ") + QStringLiteral("\"mode\"") +
                                  QStringLiteral(" hiba: ") + QLatin1Char('"') + mode + QLatin1Char('"'),
                              MsgIcon::None, MsgOk, MsgOk);
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

// An earlier date replaces the first date; an empty first date takes any date, so a
// project without a start date still shows its older items.
void takeEarlier(QDate& first, const QDate& candidate) {
  if (candidate.isValid() && (!first.isValid() || candidate < first)) first = candidate;
}

void takeLater(QDate& last, const QDate& candidate) {
  if (candidate.isValid() && (!last.isValid() || candidate > last)) last = candidate;
}

}  // namespace

QList<QStringList> ProjektForgalomStatements(int kod, const QString& mode) {
  const QString filter = filterLine(kod, mode);
  return {openNotesStatement(4, filter, QStringLiteral("szállítólevél")),
          openNotesStatement(13, filter, QStringLiteral("p.szállítólevél")),
          invoicesStatement(filter),
          supplierInvoicesStatement(filter),
          plannedIncomeStatement(filter),
          plannedCostStatement(filter),
          correctionsStatement(4, filter),
          correctionsStatement(5, filter)};
}

void ProjectFigures::GetProjektForgalomInfo(int kod, const QString& mode, TProjektForgalomInfo& info) {
  info.eredmeny = 0;
  if (kod == 0 && !mode.isEmpty()) return;
  if (!mode.isEmpty() && mode != QLatin1String("projekt") && mode != QLatin1String("partner")) reportInvalidMode(mode);
  const QList<QStringList> statements = ProjektForgalomStatements(kod, mode);

  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetProjektForgalomInfoSQL"));
  query.setReadOnly(true);

  runFigure(query, statements[0]);
  fill(info.szallitolevel, amount(query, "netto_osszeg_huf"), amount(query, "brutto_osszeg_huf"));
  fill(info.nyilv_szallitolevel, amount(query, "netto_nyilv_huf"), amount(query, "brutto_nyilv_huf"));

  runFigure(query, statements[1]);
  fill(info.projekt_felhasznalas, amount(query, "netto_osszeg_huf"), amount(query, "brutto_osszeg_huf"));
  fill(info.nyilv_projekt_felhasznalas, amount(query, "netto_nyilv_huf"), amount(query, "brutto_nyilv_huf"));

  runFigure(query, statements[2]);
  fill(info.szamla, amount(query, "netto_osszeg_huf"), amount(query, "brutto_osszeg_huf"));
  info.kiegyenlites.brutto = amount(query, "osszeg");
  info.kiegyenlites.deviza = kHuf;
  fill(info.nyilv_szamla, amount(query, "netto_nyilv_huf"), amount(query, "brutto_nyilv_huf"));

  runFigure(query, statements[3]);
  fill(info.szallitoi_szamla, amount(query, "netto_vegosszeg_huf"), amount(query, "brutto_vegosszeg_huf"));
  info.szallitoi_kiegyenlites.brutto = amount(query, "osszeg");
  info.szallitoi_kiegyenlites.deviza = kHuf;

  fill(info.tenyleges_bevetel, info.szamla.netto, info.szamla.brutto);
  fill(info.tenyleges_kiadas,
       info.nyilv_szallitolevel.netto + info.nyilv_szamla.netto + info.nyilv_projekt_felhasznalas.netto,
       info.nyilv_szallitolevel.brutto + info.nyilv_szamla.brutto + info.nyilv_projekt_felhasznalas.brutto);

  runFigure(query, statements[4]);
  fill(info.tervezett_bevetel, amount(query, "osszeg"), amount(query, "brutto"));

  runFigure(query, statements[5]);
  fill(info.tervezett_kiadas, amount(query, "osszeg"), amount(query, "brutto"));

  runFigure(query, statements[6]);
  info.korrekcio_tartozas = amount(query, "osszeg");

  runFigure(query, statements[7]);
  info.korrekcio_koveteles = amount(query, "osszeg");
}

ProjektDatumok ProjectFigures::GetMaxMinProjektDatum(int kod) {
  ProjektDatumok range;
  Dataset query(nullptr, &m_dm.ZConnection(), QStringLiteral("GetMaxMinProjektDatumSQL"));
  query.setReadOnly(true);
  const QString date1 = QStringLiteral("datum1");
  const QString date2 = QStringLiteral("datum2");

  if (kod != 0)
    run(query,
        {QStringLiteral("SELECT *"), QStringLiteral(" from projektek"), QStringLiteral(" where kod = ") + num(kod)});
  else
    run(query, {QStringLiteral("SELECT MIN(datum1) as datum1, MAX(datum2) as datum2"),
                QStringLiteral(" from projektek"), QStringLiteral(" where kod <> 0")});
  if (!query.isEmpty()) {
    range.first = query.field(date1).asDate();
    range.last = query.field(date2).asDate();
  }

  QStringList planned{QStringLiteral("SELECT min(datum) as datum1, max(datum) as datum2"),
                      QStringLiteral(" from projektek_konyveles")};
  if (kod != 0) planned << QStringLiteral(" where projekt = ") + num(kod);
  run(query, planned);
  takeEarlier(range.first, query.field(date1).asDate());
  takeLater(range.last, query.field(date2).asDate());

  // Any kind of document, cancelled ones too: they still happened on those days.
  QStringList documents{
      QStringLiteral("SELECT min(datum) as datum1, max(datum) as datum2, max(fiz_hatarido) as datum3 "),
      QStringLiteral(" from raktar_mozgas_fej")};
  if (kod != 0) documents << QStringLiteral(" where projekt = ") + num(kod);
  run(query, documents);
  takeEarlier(range.first, query.field(date1).asDate());
  takeLater(range.last, query.field(date2).asDate());
  takeLater(range.last, query.field(QStringLiteral("datum3")).asDate());

  if (!range.first.isValid() || !range.last.isValid()) {
    const QDate today = m_dm.GetDate();
    if (!range.first.isValid()) range.first = today;
    if (!range.last.isValid()) range.last = today;
  }
  return range;
}

}  // namespace zelvik
