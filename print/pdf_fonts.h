#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "print/pdf_file.h"

namespace zelvik::report::pdf {

// A font resource of the file as the pages address it: a code for each glyph drawn.
struct Font {
  QByteArray name;  // the resource name, "F1"
  int object = 0;   // the font object, numbered when the fonts are written
  bool twoByteCodes = true;
  std::vector<double> widths;     // per code: the advance in thousandths of the font size
  std::vector<char32_t> letters;  // per code: the letter it shows, 0 when unknown
  std::vector<char> used;

  double width(quint32 code) const { return code < widths.size() ? widths[code] : 0; }
};

// A face of the document's texts: the font and code of each glyph it draws.
class FontSource {
 public:
  virtual ~FontSource() = default;
  // Marks the glyph used; `letter` is the letter it shows, 0 when that is not known.
  virtual std::pair<Font*, quint32> use(quint32 glyph, char32_t letter) = 0;
  virtual void write(File& file) = 0;
};

// The fonts of one document. A face with TrueType or CFF outlines goes in as a CID font
// cut down by HarfBuzz's subsetter to the glyphs the document uses, keeping their numbers
// as the codes. A face it cannot cut (Type 1, a variable font's instance, a font file
// fontconfig does not know) goes in as Type 3 fonts drawn from the outlines Qt gives.
// Every glyph carries the letter it shows, for copying and searching the text.
class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  FontSource& sourceOf(const QRawFont& raw);
  // Writes every font once the pages are written; `fontDictionary` then lists them as a
  // Resources dictionary's Font entry ("/F1 5 0 R/F2 9 0 R").
  void write(File& file);
  QByteArray fontDictionary() const;

  // Names the next resource: "F1", "F2", …
  Font& newFont(bool twoByteCodes);

 private:
  QHash<QString, FontSource*> m_byRawFont;
  QHash<QString, FontSource*> m_byFile;
  std::vector<std::unique_ptr<FontSource>> m_sources;
  std::deque<Font> m_fonts;
};

}  // namespace zelvik::report::pdf
