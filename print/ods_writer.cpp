/*
 * Builds an OpenDocument spreadsheet with a single sheet, row by row, then packs it into a zip
 * archive with libzip. beginRow, the cell calls and endRow, or emptyRow, append table markup to an
 * in-memory body and count rows and the widest row; contentXml wraps the body between a fixed head
 * with date and time styles and a closing tail, declaring as many columns as the widest row had.
 * finish opens the target archive, writes the uncompressed mimetype first, copies an optional
 * template's entries other than its sheet and type, adds a manifest when the template gave none,
 * then content.xml. Any failure discards the archive before it is closed.
 */
#include "print/ods_writer.h"

#include <zip.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/decimal.h"

namespace zelvik {

namespace {

// Content of the mimetype entry, which finish writes first and uncompressed.
constexpr char kMimeType[] = "application/vnd.oasis.opendocument.spreadsheet";

// Manifest written only when no template entry supplied META-INF/manifest.xml.
constexpr char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.2\">\n"
    " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
    " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
    "</manifest:manifest>\n";

// Dates as the program shows them (2024.01.31), so the sheet reads like the lists.
constexpr char kContentHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
    "<office:automatic-styles>"
    "<number:date-style style:name=\"N_date\"><number:year number:style=\"long\"/><number:text>.</number:text>"
    "<number:month number:style=\"long\"/><number:text>.</number:text><number:day number:style=\"long\"/>"
    "</number:date-style>"
    "<number:date-style style:name=\"N_datetime\"><number:year number:style=\"long\"/><number:text>.</number:text>"
    "<number:month number:style=\"long\"/><number:text>.</number:text><number:day number:style=\"long\"/>"
    "<number:text> </number:text><number:hours number:style=\"long\"/><number:text>:</number:text>"
    "<number:minutes number:style=\"long\"/><number:text>:</number:text><number:seconds number:style=\"long\"/>"
    "</number:date-style>"
    "<number:time-style style:name=\"N_time\"><number:hours number:style=\"long\"/><number:text>:</number:text>"
    "<number:minutes number:style=\"long\"/><number:text>:</number:text><number:seconds number:style=\"long\"/>"
    "</number:time-style>"
    "<style:style style:name=\"ce_date\" style:family=\"table-cell\" style:data-style-name=\"N_date\"/>"
    "<style:style style:name=\"ce_datetime\" style:family=\"table-cell\" style:data-style-name=\"N_datetime\"/>"
    "<style:style style:name=\"ce_time\" style:family=\"table-cell\" style:data-style-name=\"N_time\"/>"
    "</office:automatic-styles>"
    "<office:body><office:spreadsheet><table:table table:name=\"Export\">";

constexpr char kContentTail[] = "</table:table></office:spreadsheet></office:body></office:document-content>\n";

// libzip's text for the archive's latest error, for the failure messages of finish.
QString zipMessage(zip_t* archive) { return QString::fromLocal8Bit(zip_strerror(archive)); }

QString writeFailure(const QString& fileName, const QString& reason) {
  return QStringLiteral("A fájl nem írható: %1\n%2").arg(QDir::toNativeSeparators(fileName), reason);
}

// Adds an entry from memory; the archive takes over a copy of the bytes.
bool addEntry(zip_t* archive, const char* name, const QByteArray& bytes, bool compress) {
  // The extra byte keeps the request non-zero for an empty entry, so a null result means only a
  // failed allocation.
  void* copy = std::malloc(static_cast<size_t>(bytes.size()) + 1);
  if (!copy) return false;
  std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
  // The last argument hands the buffer to the source, which frees it when it is done with it.
  zip_source_t* source = zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
  if (!source) {
    std::free(copy);
    return false;
  }
  const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // A source the archive did not take stays the caller's to free, along with the copy it owns.
    zip_source_free(source);
    return false;
  }
  // Fastest deflate: a large sheet is mostly repeated markup, which compresses well
  // even so.
  return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                  compress ? 1 : 0) == 0;
}

// Copies the template's entries but its sheet and its type, which the writer supplies.
bool copyTemplate(zip_t* archive, zip_t* source, bool& hasManifest) {
  // Directory entries are skipped; ZIP_FL_OVERWRITE lets a name added earlier be replaced by the
  // one added later.
  const zip_int64_t count = zip_get_num_entries(source, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(source, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) return false;
    const QByteArray entry(name);
    if (entry == "mimetype" || entry == "content.xml" || entry.endsWith('/')) continue;
    if (entry == "META-INF/manifest.xml") hasManifest = true;
    // Start 0 and length -1 take the whole entry; its data is read from the still-open template
    // when the target archive is closed.
    zip_source_t* copied = zip_source_zip(archive, source, static_cast<zip_uint64_t>(i), 0, 0, -1);
    if (!copied) return false;
    if (zip_file_add(archive, name, copied, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(copied);
      return false;
    }
  }
  return true;
}

}  // namespace

OdsWriter::OdsWriter() { m_body.reserve(1 << 16); }

// The single empty cell keeps the row valid; it is not counted toward the column width.
void OdsWriter::emptyRow() {
  m_body.append("<table:table-row><table:table-cell/></table:table-row>");
  ++m_rows;
}

void OdsWriter::beginRow() {
  m_body.append("<table:table-row>");
  m_cellsInRow = 0;
}

void OdsWriter::endRow() {
  // A row with no cells written gets one empty cell, like the rows of emptyRow.
  if (m_cellsInRow == 0) m_body.append("<table:table-cell/>");
  m_body.append("</table:table-row>");
  // The widest row decides how many columns contentXml declares.
  m_columns = std::max(m_columns, m_cellsInRow);
  ++m_rows;
}

// An empty text still counts as a cell, so the following cells keep their columns.
void OdsWriter::textCell(const QString& text) {
  ++m_cellsInRow;
  if (text.isEmpty()) {
    m_body.append("<table:table-cell/>");
    return;
  }
  m_body.append("<table:table-cell office:value-type=\"string\"><text:p>");
  appendEscaped(text);
  m_body.append("</text:p></table:table-cell>");
}

void OdsWriter::cell(const QVariant& value, FieldType type) {
  // A null value or a blob takes its column as an empty cell.
  if (value.isNull() || type == FieldType::Blob) {
    ++m_cellsInRow;
    m_body.append("<table:table-cell/>");
    return;
  }
  switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
      ++m_cellsInRow;
      m_body.append("<table:table-cell office:value-type=\"float\" office:value=\"");
      m_body.append(QByteArray::number(value.toLongLong()));
      m_body.append("\"/>");
      return;
    case FieldType::Decimal:
    case FieldType::Float: {
      const std::optional<Decimal> exact = type == FieldType::Decimal ? decimalOf(value) : std::nullopt;
      // A numeric beyond 18 digits arrives as the server's text: kept as text, never as 0.
      if (type == FieldType::Decimal && !exact) return textCell(value.toString());
      ++m_cellsInRow;
      // The exact decimal text of an amount; a float column's shortest round-trip text.
      const QString number = exact ? exact->toPlainText()
                                   : QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
      m_body.append("<table:table-cell office:value-type=\"float\" office:value=\"");
      // Number texts hold only ASCII characters, so Latin-1 loses nothing.
      m_body.append(number.toLatin1());
      m_body.append("\"/>");
      return;
    }
    case FieldType::Boolean:
      ++m_cellsInRow;
      m_body.append(value.toBool()
                        ? "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
                        : "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"false\"/>");
      return;
    case FieldType::Date:
      ++m_cellsInRow;
      m_body.append("<table:table-cell table:style-name=\"ce_date\" office:value-type=\"date\" office:date-value=\"");
      m_body.append(value.toDate().toString(Qt::ISODate).toLatin1());
      m_body.append("\"/>");
      return;
    case FieldType::DateTime:
      ++m_cellsInRow;
      m_body.append(
          "<table:table-cell table:style-name=\"ce_datetime\" office:value-type=\"date\" office:date-value=\"");
      // The date-time is written without a zone, as the value reads in its own time spec.
      m_body.append(value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1());
      m_body.append("\"/>");
      return;
    case FieldType::Time: {
      ++m_cellsInRow;
      const QTime time = value.toTime();
      m_body.append("<table:table-cell table:style-name=\"ce_time\" office:value-type=\"time\" office:time-value=\"");
      // Example: 9:05:07 becomes "PT09H05M07S".
      m_body.append(QStringLiteral("PT%1H%2M%3S")
                        .arg(time.hour(), 2, 10, QLatin1Char('0'))
                        .arg(time.minute(), 2, 10, QLatin1Char('0'))
                        .arg(time.second(), 2, 10, QLatin1Char('0'))
                        .toLatin1());
      m_body.append("\"/>");
      return;
    }
    default:
      // Every other field type is written as a text cell from the value's string form.
      textCell(value.toString());
      return;
  }
}

// XML text of a paragraph: markup characters escaped, line breaks as new paragraphs,
// tabs and runs of blanks kept (a spreadsheet would otherwise collapse them), other
// control characters (not allowed in XML) left out.
void OdsWriter::appendEscaped(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  int blanks = 0;
  // At a line start every blank becomes a counted space element; elsewhere the first stays a
  // literal blank and the rest are counted. Example: "a   b" gives "a " followed by a space
  // element of count 2 and then "b"; "  x" gives a space element of count 2 before "x".
  auto flushBlanks = [&](bool atStart) {
    if (blanks == 0) return;
    int kept = atStart ? 0 : 1;
    if (kept) out += QLatin1Char(' ');
    if (blanks > kept) out += QStringLiteral("<text:s text:c=\"%1\"/>").arg(blanks - kept);
    blanks = 0;
  };
  bool lineStart = true;
  for (const QChar ch : text) {
    if (ch == QLatin1Char(' ')) {
      ++blanks;
      continue;
    }
    flushBlanks(lineStart);
    lineStart = false;
    switch (ch.unicode()) {
      case '&':
        out += QStringLiteral("&amp;");
        break;
      case '<':
        out += QStringLiteral("&lt;");
        break;
      case '>':
        out += QStringLiteral("&gt;");
        break;
      case '"':
        out += QStringLiteral("&quot;");
        break;
      case '\t':
        out += QStringLiteral("<text:tab/>");
        break;
      // A carriage return is dropped, so a "\r\n" pair makes one paragraph break.
      case '\r':
        break;
      case '\n':
        out += QStringLiteral("</text:p><text:p>");
        lineStart = true;
        break;
      default:
        // Surrogate halves pass through in pairs and come out as one UTF-8 character in the
        // encoding below.
        if (ch.unicode() >= 0x20 && ch.unicode() != 0xFFFE && ch.unicode() != 0xFFFF) out += ch;
    }
  }
  flushBlanks(lineStart);
  m_body.append(out.toUtf8());
}

QByteArray OdsWriter::contentXml() const {
  QByteArray content;
  content.reserve(m_body.size() + 4096);
  content.append(kContentHead);
  // At least one column is declared, even for a sheet of empty rows only.
  content.append(QByteArrayLiteral("<table:table-column table:number-columns-repeated=\""));
  content.append(QByteArray::number(std::max(1, m_columns)));
  content.append("\"/>");
  content.append(m_body);
  content.append(kContentTail);
  return content;
}

bool OdsWriter::finish(const QString& fileName, const QString& templatePath, QString* error) {
  auto fail = [&](const QString& reason) {
    if (error) *error = writeFailure(fileName, reason);
    return false;
  };
  const QByteArray nativeTarget = QFile::encodeName(fileName);
  int code = 0;
  // libzip writes into a temporary file beside the target and renames it on close.
  zip_t* archive = zip_open(nativeTarget.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    zip_error_t failure;
    zip_error_init_with_code(&failure, code);
    const QString reason = QString::fromLocal8Bit(zip_error_strerror(&failure));
    zip_error_fini(&failure);
    return fail(reason);
  }
  // The template, when there is one, stays open until the function returns, after the target
  // archive was closed or discarded.
  std::unique_ptr<zip_t, int (*)(zip_t*)> source(nullptr, zip_close);
  if (!templatePath.isEmpty() && QFileInfo::exists(templatePath)) {
    zip_t* opened = zip_open(QFile::encodeName(templatePath).constData(), ZIP_RDONLY, &code);
    if (!opened) {
      // Discarding drops the new archive without writing, so the target keeps what it had.
      zip_discard(archive);
      return fail(QStringLiteral("A sablon (%1) nem olvasható.").arg(QDir::toNativeSeparators(templatePath)));
    }
    source.reset(opened);
  }
  bool hasManifest = false;
  // The type comes first and uncompressed, so a reader knows the file by its first bytes.
  bool written = addEntry(archive, "mimetype", QByteArray(kMimeType), false);
  if (written && source) written = copyTemplate(archive, source.get(), hasManifest);
  if (written && !hasManifest) written = addEntry(archive, "META-INF/manifest.xml", QByteArray(kManifest), true);
  if (written) written = addEntry(archive, "content.xml", contentXml(), true);
  if (!written) {
    // The message is taken before discard frees the archive.
    const QString reason = zipMessage(archive);
    zip_discard(archive);
    return fail(reason);
  }
  // The entries are actually written here; a failure here is handled like a failed step.
  if (zip_close(archive) != 0) {
    const QString reason = zipMessage(archive);
    zip_discard(archive);
    return fail(reason);
  }
  return true;
}

}  // namespace zelvik
