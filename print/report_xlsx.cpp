#include <xlsxwriter.h>

#include <locale.h>
#include <QDate>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "data/decimal.h"
#include "print/report.h"
#include "print/report_private.h"

namespace zelvik::report {

namespace {

// A spreadsheet number holds 15 significant digits; a longer amount goes as its exact
// text rather than as a number that reads back different.
constexpr int kSpreadsheetDigits = 15;

// The library writes numbers with the C library's printf: the decimal point must be a
// point whatever the workstation's locale is while it writes.
class CNumericLocale {
 public:
  CNumericLocale() : m_c(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE))) {
    if (m_c) m_before = uselocale(m_c);
  }
  ~CNumericLocale() {
    if (!m_c) return;
    uselocale(m_before);
    freelocale(m_c);
  }
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

 private:
  locale_t m_c;
  locale_t m_before = nullptr;
};

// A column per distinct left edge of the document, to the pixel.
std::vector<long> columnEdges(const Document& document) {
  std::vector<long> edges;
  for (const Page& page : document.pages)
    for (const Line& line : linesOf(page))
      for (const PageItem* item : line.items) edges.push_back(std::lround(item->rect.left()));
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

// A mask in the spreadsheet's format letters. The digit and grouping letters are the
// same; any other letter becomes a literal, since a letter the spreadsheet does not
// know makes office programs call the whole file damaged.
QString spreadsheetFormat(const QString& mask, bool date) {
  const QString kept = date ? QStringLiteral("ymdhsYMDHS.-/: ") : QStringLiteral("#0,.;-+%() ");
  QString format;
  for (const QChar c : date ? QString(mask).replace(QLatin1String("nn"), QLatin1String("mm")) : mask) {
    if (!kept.contains(c)) format += QLatin1Char('\\');
    format += c;
  }
  return format;
}

// The number format of a cell: the report's mask, else grouped thousands with the
// value's decimals.
QString numberFormatOf(const PageItem& item, const Decimal& value) {
  if (!item.mask.isEmpty()) return spreadsheetFormat(item.mask, false);
  const int decimals = value.scale();
  return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("#,##0");
}

class SheetWriter {
 public:
  SheetWriter(lxw_workbook* book, lxw_worksheet* sheet) : m_book(book), m_sheet(sheet) {}

  void cell(lxw_row_t row, lxw_col_t column, const PageItem& item) {
    const bool bold = item.font.bold();
    if (item.value.typeId() == QMetaType::QDate && item.value.toDate().isValid()) {
      const QDate date = item.value.toDate();
      lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0};
      worksheet_write_datetime(
          m_sheet, row, column, &when,
          format(bold, spreadsheetFormat(item.mask.isEmpty() ? QStringLiteral("yyyy.mm.dd") : item.mask, true)));
      return;
    }
    const bool numeric = item.value.typeId() != QMetaType::QString && item.value.typeId() != QMetaType::QDateTime;
    const std::optional<Decimal> number = numeric ? decimalOf(item.value) : std::nullopt;
    if (number && number->wholeDigits() + number->fractionDigits() <= kSpreadsheetDigits) {
      // The shortest text of the exact value, read as the nearest binary number: what
      // the spreadsheet itself would store when the amount is typed into it.
      const double stored = std::strtod(number->toPlainText().toLatin1().constData(), nullptr);
      worksheet_write_number(m_sheet, row, column, stored, format(bold, numberFormatOf(item, *number)));
      return;
    }
    const QByteArray text = plainTextOf(item).toUtf8();
    worksheet_write_string(m_sheet, row, column, text.constData(), format(bold, {}));
  }

 private:
  lxw_format* format(bool bold, const QString& numberFormat) {
    const QString key = (bold ? QStringLiteral("b|") : QStringLiteral("|")) + numberFormat;
    auto found = m_formats.constFind(key);
    if (found != m_formats.constEnd()) return *found;
    lxw_format* made = workbook_add_format(m_book);
    if (bold) format_set_bold(made);
    if (!numberFormat.isEmpty()) format_set_num_format(made, numberFormat.toUtf8().constData());
    m_formats.insert(key, made);
    return made;
  }

  lxw_workbook* m_book;
  lxw_worksheet* m_sheet;
  QMap<QString, lxw_format*> m_formats;
};

QByteArray sheetNameOf(const QString& title) {
  QString name = title;
  for (const QChar c : QStringLiteral("[]:*?/\\")) name.remove(c);
  name = name.left(31).trimmed();
  return (name.isEmpty() ? QStringLiteral("Lista") : name).toUtf8();
}

bool writeWorkbook(const Document& document, const QString& fileName) {
  CNumericLocale numbers;
  lxw_workbook* book = workbook_new(QFile::encodeName(fileName).constData());
  if (!book) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheetNameOf(document.title).constData());
  SheetWriter writer(book, sheet);
  const std::vector<long> edges = columnEdges(document);
  std::vector<double> rights(edges.size(), 0);
  lxw_row_t row = 0;
  for (const Page& page : document.pages) {
    for (const Line& line : linesOf(page)) {
      for (const PageItem* item : line.items) {
        const auto column = static_cast<lxw_col_t>(
            std::lower_bound(edges.begin(), edges.end(), std::lround(item->rect.left())) - edges.begin());
        writer.cell(row, column, *item);
        rights[column] = std::max(rights[column], item->rect.right());
      }
      ++row;
    }
  }
  // A column reaches to the next one's left edge, the last one to its widest item.
  for (size_t i = 0; i < edges.size(); ++i) {
    const double right = i + 1 < edges.size() ? edges[i + 1] : rights[i];
    const auto pixels = static_cast<uint32_t>(std::max(8.0, right - edges[i]));
    worksheet_set_column_pixels(sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), pixels, nullptr);
  }
  return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace

bool writeXlsx(const Document& document, const QString& fileName, QString* error) {
  return writeThroughTemporary(
      fileName, [&](const QString& temporaryName) { return writeWorkbook(document, temporaryName); }, error);
}

}  // namespace zelvik::report
