#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace zelvik {
class Dataset;
}

// The queries of a project's customer document list: per document, per item and per
// ledger account, each over delivery notes, invoices and project usage notes whose kinds
// are parameters (0 leaves a kind out), with a date-filter line in each part.
namespace zelvik::vevolista {

enum class DateFilter { Kelte, Teljesites, FizetesiHatarido };

// Per document (:projekt, :partner_kod, :szallito_kod, :szamla_kod, :projekt_kod).
QStringList arbevetelQueryLines();
inline constexpr int kArbevetelDateLines[] = {18, 47, 72};
// Per item and per ledger account (:projekt and the three kinds).
QStringList tetelesQueryLines();
QStringList fkszamQueryLines();
inline constexpr int kSummaryDateLines[] = {16, 35, 54};
// The lines of the listed documents (:fej_kodok, their codes as an integer array text
// "{1,2,3}"), in one query rather than one per document.
QStringList tetelQueryLines();

// "  and raktar_mozgas_fej.kelte >= :datum1 and raktar_mozgas_fej.kelte <= :datum2", by
// the chosen date.
QString dateFilterLine(DateFilter filter);

struct Choice {
  int projekt = 0;
  int partner = 0;
  bool szallito = true;      // delivery notes (4)
  bool szamla = true;        // invoices (5)
  bool felhasznalas = true;  // project usage notes (13)
  DateFilter date = DateFilter::Kelte;
  QDate from, to;
};

// Sets the parameters and the date-filter lines of one of the three list queries.
void prepare(Dataset& query, const Choice& choice, const int (&dateLines)[3]);

// The group caption of an item type.
QString tetelTipusText(int tipus);

void setupArbevetelFields(Dataset& query);
void setupTetelesFields(Dataset& query);
void setupFkszamFields(Dataset& query);
void setupTetelFields(Dataset& query);

}  // namespace zelvik::vevolista
