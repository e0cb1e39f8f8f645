#pragma once

#include <QStringList>

namespace zelvik {

class Dataset;

// What makes the figures of one calendar row: the row's source (forras) and key
// (kulcs) name one correction, one customer document, one planned item or one supplier
// invoice; its list shows that item and, for a document, every payment booked against
// it. Each list row carries its share of the calendar's five amounts, so the columns of
// the list add up to the calendar row's figures.
namespace calendar_items {

// The sources of the calendar's rows (the forras column of the calendar query).
enum Source : int {
  Correction = 0,      // a row of "_Flw_naptar_korrekcio"
  Expected = 1,        // a customer document's unpaid remainder on its due date
  Received = 2,        // the payments of a customer document on the latest payment's date
  Planned = 3,         // a planned item of projektek_konyveles
  Payable = 4,         // a supplier invoice's unpaid remainder on its due date
  Paid = 5,            // the payments of a supplier invoice on its due date
};

// The list: tetel (what the row is), bizonylatszam, datum, partner_kod, partner_str,
// leiras, osszeg (the item's own amount: a document's gross total, a payment, a planned
// item's net amount) and its share of terv_osszeg, varhato_osszeg, teny_osszeg,
// fizetendo, fizetett. Parameters :forras and :kulcs.
QStringList queryLines();

// Captions of the list's columns, in the grid's order.
QStringList gridFields();

// Gives the list's dataset its labels, formats and parameters.
void setup(Dataset& query);
void setRow(Dataset& query, int forras, int kulcs);

}  // namespace calendar_items
}  // namespace zelvik
