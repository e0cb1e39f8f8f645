#pragma once

#include <QDate>
#include <QSet>
#include <QStringList>

namespace zelvik {

class Dataset;
class Session;

// Planned items that reality has overtaken. A planned item (projektek_konyveles,
// tipus 1) of a project other than the empty project is stale when its date has passed
// (it is before today) while no document of its project dated on or after it realises
// it: for a planned income (net amount above 0) no customer document of the project (a
// delivery note, an invoice, an advance or final invoice: kinds 4, 5, 16, 18), neither
// cancelled nor cancelling, whose date (kelte) is on or after the item's date; for a
// planned cost (net amount below 0) no supplier invoice of the project whose date
// (kelte) is on or after the item's date. One such document is enough, whatever its
// amount. A planned item of 0 is never stale. Stale items are only marked: nothing
// changes their amounts.
namespace stale_plans {

// The condition on a planned item aliased "pk", with the parameter :ma (today).
QString condition();

// The list of every stale item: kod, projekt, projekt_str, partner_kod, partner_str,
// datum, novekedes, brutto (net + VAT), leiras; by date. Parameter :ma.
QStringList listLines();
QStringList listGridFields();
void setupList(Dataset& query);

// How many planned items are stale on `today`.
int count(Session& session, const QDate& today);
// The stale items of one project (their kod), to mark in its planning grid.
QSet<int> ofProject(Session& session, int projekt, const QDate& today);

}  // namespace stale_plans
}  // namespace zelvik
