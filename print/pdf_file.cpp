/*
 * Writes a PDF file into one memory buffer. Object numbers are handed out by reserve before their
 * objects are written, so objects can refer to ones that come later; begin records each object's
 * byte offset and writes its header, end closes it, and stream writes a whole stream object,
 * compressed when a level is given. finish appends the cross-reference table of the recorded
 * offsets and the trailer, then moves the buffer out as the result.
 */
#include "print/pdf_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zelvik::report::pdf {

void appendInt(QByteArray& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end - digits);
}

void appendNumber(QByteArray& out, double value) {
  // Rounded to thousandths; example: 12.3456 gives "12.346", 2.5 gives "2.5", -0.0004 rounds to 0
  // and gives "0" without a sign.
  long long thousandths = std::llround(value * 1000);
  if (thousandths < 0) {
    out.append('-');
    thousandths = -thousandths;
  }
  appendInt(out, thousandths / 1000);
  const int fraction = int(thousandths % 1000);
  if (fraction == 0) return;
  char decimals[4] = {'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10), char('0' + fraction % 10)};
  int length = 4;
  while (decimals[length - 1] == '0') --length;
  out.append(decimals, length);
}

// The low 16 bits as four upper-case hex digits, high digit first.
void appendHex4(QByteArray& out, unsigned value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char digits[4] = {kHex[(value >> 12) & 15], kHex[(value >> 8) & 15], kHex[(value >> 4) & 15], kHex[value & 15]};
  out.append(digits, 4);
}

// Written as a UTF-16BE hex string with its byte order mark; characters beyond 16 bits come
// through as their two surrogate units.
void appendTextString(QByteArray& out, const QString& text) {
  out.append("<FEFF");
  for (const QChar c : text) appendHex4(out, c.unicode());
  out.append('>');
}

// qCompress puts a 4-byte length before the zlib stream; dropping it leaves what FlateDecode
// reads.
QByteArray deflated(const QByteArray& bytes, int level) { return qCompress(bytes, level).mid(4); }

File::File() {
  m_out.reserve(1 << 20);
  // The comment of bytes above 127 tells transfer programs that the file is binary.
  m_out.append("%PDF-1.6\n%\xE2\xE3\xCF\xD3\n");
  // Entry 0 stands for the free head of the cross-reference table, so real objects start at number
  // 1.
  m_offsets.push_back(0);
}

int File::reserve() {
  m_offsets.push_back(0);
  return int(m_offsets.size()) - 1;
}

void File::begin(int object) {
  m_offsets[object] = m_out.size();
  appendInt(m_out, object);
  m_out.append(" 0 obj\n");
}

void File::end() { m_out.append("endobj\n"); }

void File::stream(int object, const QByteArray& bytes, int level, const QByteArray& dictionary) {
  // The Length written is that of the stored bytes, after compression when there is any.
  const QByteArray body = level > 0 ? deflated(bytes, level) : bytes;
  begin(object);
  m_out.append("<</Length ");
  appendInt(m_out, body.size());
  if (level > 0) m_out.append("/Filter/FlateDecode");
  m_out.append(dictionary).append(">>\nstream\n").append(body).append("\nendstream\n");
  end();
}

void File::appendReference(int object) {
  appendInt(m_out, object);
  m_out.append(" 0 R");
}

QByteArray File::finish(int catalog, int info) {
  const qsizetype xref = m_out.size();
  m_out.append("xref\n0 ");
  appendInt(m_out, qsizetype(m_offsets.size()));
  m_out.append("\n0000000000 65535 f \n");
  char entry[21];
  for (size_t i = 1; i < m_offsets.size(); ++i) {
    // Each entry is exactly 20 bytes with its blank and newline; the 21-byte buffer also holds
    // snprintf's terminator, which is not appended.
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
    m_out.append(entry, 20);
  }
  m_out.append("trailer\n<</Size ");
  appendInt(m_out, qsizetype(m_offsets.size()));
  m_out.append("/Root ");
  appendReference(catalog);
  m_out.append("/Info ");
  appendReference(info);
  m_out.append(">>\nstartxref\n");
  appendInt(m_out, xref);
  m_out.append("\n%%EOF\n");
  // The buffer is moved out, so the File holds no document afterwards.
  return std::move(m_out);
}

}  // namespace zelvik::report::pdf
