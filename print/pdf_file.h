#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The syntax of a PDF file: numbers, strings, objects, streams and the cross-reference
// table. What goes into the objects is the report's PDF writer's business.
namespace zelvik::report::pdf {

void appendInt(QByteArray& out, long long value);
// A number with at most three decimals and no trailing zeros.
void appendNumber(QByteArray& out, double value);
void appendHex4(QByteArray& out, unsigned value);
// A text string as UTF-16 with its byte order mark, in hexadecimal.
void appendTextString(QByteArray& out, const QString& text);
// A zlib stream of the bytes (what FlateDecode reads).
QByteArray deflated(const QByteArray& bytes, int level);

class File {
 public:
  File();
  // A number for an object written later; objects may be written in any order.
  int reserve();
  // Starts the object: what follows in out() is its body, up to end().
  void begin(int object);
  void end();
  // The object as a stream: the bytes deflated at `level` (0: stored as they are), with
  // `dictionary` entries besides the length and the filter.
  void stream(int object, const QByteArray& bytes, int level, const QByteArray& dictionary = {});
  void appendReference(int object);
  QByteArray& out() { return m_out; }
  // The cross-reference table and the trailer: the file's bytes.
  QByteArray finish(int catalog, int info);

 private:
  QByteArray m_out;
  std::vector<qsizetype> m_offsets;  // by object number; 0 is the free list's head
};

}  // namespace zelvik::report::pdf
