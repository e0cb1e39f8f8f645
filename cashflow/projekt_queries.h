#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "data/decimal.h"

namespace zelvik {
class Dataset;
}

// The queries of the project data sheet and the rules of its planned items, apart from
// the window so that they are tested without widgets.
namespace zelvik::projekt {

// projektek_konyveles.tipus
inline constexpr int kTervezett = 1;
inline constexpr int kKorrekcioTartozas = 4;
inline constexpr int kKorrekcioKoveteles = 5;

// The line that holds each sortable query's sort clause.
inline constexpr int kTervezesSortLine = 30;
inline constexpr int kArbevetelSortLine = 100;
inline constexpr int kSzallitoiSortLine = 20;

// The project header with its classification, schedule, status and people (:kod).
QStringList projektQueryLines();
// The planned items of a project (:projekt), sorted by date until a title is clicked.
QStringList tervezesQueryLines();
// The customer documents of a project (:projekt, :partner_kod): open delivery notes,
// invoices with what the project's partner paid on them, open project usage notes.
QStringList arbevetelQueryLines();
// Pieces the document queries of the project's windows share: the quantity of a note line
// no invoice has taken over yet, a line's gross factor by its item's VAT rate, and a line
// put at its fixed place (padded with empty lines; taken places are a programming error).
// (Inline: the constant lists built from them at start-up see them initialised first.)
inline const QString kOpenQuantity = QStringLiteral("(raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva)");
// 100.0 keeps the rate numeric where it is stored as an integer.
inline const QString kVatFactor = QStringLiteral("(1+(afa_kulcs.afakulcs/100.0))");
void putLineAt(QStringList& lines, int index, const QString& line);

// One part of the customer-document query: delivery or usage notes (the value of what is
// not invoiced yet) or invoices (their totals and what the project's partner paid), of
// the kind given as a number or a parameter.
struct CustomerDocumentPart {
  QStringList select, from, where, group;
  QStringList lines() const;
};
CustomerDocumentPart customerNotePart(const QString& fajta);
CustomerDocumentPart customerInvoicePart(const QString& fajta);

// The supplier invoices of a project (:projekt) with what was paid on them.
QStringList szallitoiQueryLines();
// The select line and three more: the sixteen invoice columns every supplier invoice list
// starts with, the project's and the timeline's.
QStringList supplierInvoiceColumnLines();
// The payables (4) or receivables (5) corrections of a project (:projekt).
QStringList korrekcioQueryLines(int tipus);

// "  order by " + field + " ASC" or " DESC".
QString sortClause(const QString& field, bool descending);

// What the customer-document tab calls a document kind.
QString bizonylatText(int bizonylatFajta);

// A field's grid and report title, and its display format when given.
void setFieldLabel(Dataset& query, const QString& field, const QString& title, const QString& format = {});
// The calculated field `partner_str`: the name of the row's partner (`partner_kod`). Each
// partner is read once per opening of the list, not once per row.
void addPartnerNameField(Dataset& query, const QString& title);

// Field set-ups and calculated fields of the queries.
void setupProjektFields(Dataset& query);
void setupTervezesFields(Dataset& query);
void setupArbevetelFields(Dataset& query);
void setupSzallitoiFields(Dataset& query);
void setupKorrekcioFields(Dataset& query);

// A planned item's settlement date while it is being entered.
QDate settlementDate(const QDate& datum);

// The VAT a new planned item takes when its net amount changes: 27 % of it, but only
// over an empty or zero VAT or over the VAT computed last (`computed`), never over one
// the user typed; and neither in a reverse-charged project nor in the empty project.
// Nothing when the VAT stays as it is.
std::optional<Decimal> plannedVat(const Decimal& novekedes, const QVariant& afa, const std::optional<Decimal>& computed,
                                  int forditottAdozas, int projekt);

}  // namespace zelvik::projekt
