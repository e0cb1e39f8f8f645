/*
 * Turns the faces Qt draws text with into PDF font resources. Fonts::sourceOf keys each QRawFont
 * by family, style name, weight and style, and finds its file through fontconfig. When that face
 * has glyf or CFF outlines, it hands out one CidSource per file and index; otherwise it hands out
 * a Type3Source. Page writing calls use() for every glyph it draws, which records the glyph's
 * code, width and letter in a Font. Fonts::write must come after all the pages, because each
 * source numbers its objects only then and sets Font::object, and fontDictionary lists only the
 * fonts numbered that way.
 */
#include "print/pdf_fonts.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <QPainterPath>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace zelvik::report::pdf {

namespace {

// Lets std::unique_ptr release each HarfBuzz handle with its own destroy function; one deleter
// serves all four handle types by overload.
struct HbDeleter {
  void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
  void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using HbBlob = std::unique_ptr<hb_blob_t, HbDeleter>;
using HbFace = std::unique_ptr<hb_face_t, HbDeleter>;
using HbFont = std::unique_ptr<hb_font_t, HbDeleter>;
using HbSubsetInput = std::unique_ptr<hb_subset_input_t, HbDeleter>;

// Copies the blob's bytes, so the result outlives the blob; an empty blob gives an empty array.
QByteArray bytesOf(hb_blob_t* blob) {
  unsigned int length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  return QByteArray(data, length);
}

// A face lacks the table when referencing it gives an empty blob.
bool hasTable(hb_face_t* face, hb_tag_t tag) {
  const HbBlob table(hb_face_reference_table(face, tag));
  return hb_blob_get_length(table.get()) > 0;
}

// A font file fontconfig knows: the face of the collection and, above 16 bits, the
// variable font's named instance.
struct FaceFile {
  QByteArray path;
  // faceOf skips entries with the bits above 16 set and passes the rest to hb_face_create as the
  // face number.
  int index = 0;
};

// Qt names a family that several foundries make "Family [foundry]".
std::vector<FaceFile> faceFilesOf(const QString& qtFamily, const QString& style) {
  // Static, so the pattern compiles once. "Serif [abc]" gives family "Serif" and foundry "abc"; a
  // name without the bracket is taken whole as the family.
  static const QRegularExpression withFoundry(QStringLiteral("^(.*) \\[(.*)\\]$"));
  const QRegularExpressionMatch match = withFoundry.match(qtFamily);
  const QByteArray family = (match.hasMatch() ? match.captured(1) : qtFamily).toUtf8();
  const QByteArray foundry = match.hasMatch() ? match.captured(2).toUtf8() : QByteArray();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
  if (!foundry.isEmpty())
    FcPatternAddString(pattern, FC_FOUNDRY, reinterpret_cast<const FcChar8*>(foundry.constData()));
  const QByteArray styleName = style.toUtf8();
  // An empty style adds no FC_STYLE, so files of every style of the family match.
  if (!style.isEmpty()) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(styleName.constData()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  // Lists the installed fonts matching the pattern, asking only for file and index; a null set is
  // treated as no match.
  FcFontSet* found = FcFontList(nullptr, pattern, objects);
  std::vector<FaceFile> files;
  for (int i = 0; found && i < found->nfont; ++i) {
    FcChar8* path = nullptr;
    int index = 0;
    // An entry without a file is skipped; one without an index keeps index 0.
    if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
    FcPatternGetInteger(found->fonts[i], FC_INDEX, 0, &index);
    files.push_back({QByteArray(reinterpret_cast<const char*>(path)), index});
  }
  // The three fontconfig objects are released on every path, including when nothing matched.
  if (found) FcFontSetDestroy(found);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return files;
}

// The face in its file that Qt draws the raw font from: the one whose header table is the
// same, byte for byte (it holds the font's revision, dates and checksum).
struct FoundFace {
  HbFace face;
  QString key;  // file and index
};

// Gives a null face when the raw font has no head table or no listed file matches; sourceOf then
// falls back to a Type 3 font.
FoundFace faceOf(const QRawFont& raw) {
  const QByteArray head = raw.fontTable("head");
  if (head.isEmpty()) return {};
  // First the files of the raw font's own style name, then, with an empty style, every file of the
  // family.
  for (const QString& style : {raw.styleName(), QString()}) {
    for (const FaceFile& file : faceFilesOf(raw.familyName(), style)) {
      if ((file.index >> 16) != 0) continue;  // a named instance is drawn otherwise than the file's default
      // A file that cannot be read is passed over.
      const HbBlob blob(hb_blob_create_from_file_or_fail(file.path.constData()));
      if (!blob) continue;
      HbFace face(hb_face_create(blob.get(), unsigned(file.index)));
      const HbBlob table(hb_face_reference_table(face.get(), HB_TAG('h', 'e', 'a', 'd')));
      // The first match wins. Its key, such as "/path/font.ttc#2", lets sourceOf share one
      // CidSource among raw fonts of the same face.
      if (bytesOf(table.get()) == head)
        return {std::move(face), QString::fromUtf8(file.path) + QLatin1Char('#') + QString::number(file.index)};
    }
  }
  return {};
}

// Six capitals that mark a font as a subset, one set per font of the file.
QByteArray subsetTag(int number) {
  // Counts in base 26 from the right. 0 gives "AAAAAA"; 28 gives "AAAABC" (28 % 26 = 2 → C, then
  // 28 / 26 = 1 → B). Callers pass an object number, so distinct fonts get distinct tags.
  QByteArray tag(6, 'A');
  for (int i = 5; i >= 0 && number > 0; --i, number /= 26) tag[i] = char('A' + number % 26);
  return tag;
}

// A PostScript name keeps printable ASCII other than the delimiters of PDF names.
QByteArray nameOf(const QString& text) {
  // Drops spaces, control codes, non-ASCII characters and the listed delimiters, so "My Font
  // (Bold)" becomes "MyFontBold"; a name left empty becomes "Font".
  QByteArray name;
  for (const QChar c : text)
    if (c.unicode() > 32 && c.unicode() < 127 && !QByteArray("()<>[]{}/%#").contains(char(c.unicode())))
      name.append(char(c.unicode()));
  return name.isEmpty() ? QByteArrayLiteral("Font") : name;
}

// Builds the ToUnicode CMap that maps each code with a known letter back to text; codes whose
// letter is 0 are left out. The code space is two bytes or one byte wide, matching the font's
// codes.
QByteArray toUnicodeMap(const Font& font) {
  QByteArray map(
      "/CIDInit/ProcSet findresource begin 12 dict begin begincmap\n"
      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
      "/CMapName/Adobe-Identity-UCS def/CMapType 2 def\n");
  map.append(font.twoByteCodes ? "1 begincodespacerange <0000><FFFF> endcodespacerange\n"
                               : "1 begincodespacerange <00><FF> endcodespacerange\n");
  std::vector<std::pair<quint32, char32_t>> pairs;
  for (size_t code = 0; code < font.letters.size(); ++code)
    if (font.letters[code] != 0) pairs.emplace_back(quint32(code), font.letters[code]);
  // Writes the pairs in blocks of at most 100, each preceded by its count: 250 pairs give blocks
  // of 100, 100 and 50.
  for (size_t start = 0; start < pairs.size(); start += 100) {
    const size_t count = std::min<size_t>(100, pairs.size() - start);
    appendInt(map, qsizetype(count));
    map.append(" beginbfchar\n");
    for (size_t i = start; i < start + count; ++i) {
      map.append('<');
      // Two-byte codes take four hex digits; a one-byte code takes two uppercase ones, so code 10
      // gives <0A>.
      if (font.twoByteCodes)
        appendHex4(map, pairs[i].first);
      else
        map.append(QByteArray::number(pairs[i].first, 16).rightJustified(2, '0').toUpper());
      map.append("><");
      const char32_t letter = pairs[i].second;
      // A letter beyond U+FFFF goes as a UTF-16 surrogate pair: U+1F600 gives <D83DDE00>.
      if (letter > 0xFFFF) {
        appendHex4(map, QChar::highSurrogate(letter));
        appendHex4(map, QChar::lowSurrogate(letter));
      } else {
        appendHex4(map, letter);
      }
      map.append(">\n");
    }
    map.append("endbfchar\n");
  }
  map.append("endcmap CMapName currentdict/CMap defineresource pop end end\n");
  return map;
}

// Keeps the first non-zero letter seen for a code; 0 never overwrites it. The caller must already
// have grown letters past code.
void noteLetter(Font& font, quint32 code, char32_t letter) {
  if (letter != 0 && font.letters[code] == 0) font.letters[code] = letter;
}

// A face with TrueType or CFF outlines: one CID font whose codes are the glyph numbers.
class CidSource final : public FontSource {
 public:
  // Holds a reference to the Font that Fonts::newFont made with two-byte codes; that reference
  // stays valid because Fonts keeps its fonts in a deque.
  CidSource(Font& font, HbFace face, bool bold, bool italic)
      : m_font(font), m_face(std::move(face)), m_hbFont(hb_font_create(m_face.get())), m_bold(bold), m_italic(italic) {
    // Clamped to 1 so scaled() never divides by zero.
    m_unitsPerEm = std::max(1u, hb_face_get_upem(m_face.get()));
    // sourceOf creates this class only for faces with a glyf or a CFF table, so a missing glyf
    // means CFF outlines.
    m_cff = !hasTable(m_face.get(), HB_TAG('g', 'l', 'y', 'f'));
  }

  // The code is the glyph number itself. The three per-code vectors grow together to glyph + 1, so
  // a first use of glyph 40 gives 41 entries with only entry 40 marked.
  std::pair<Font*, quint32> use(quint32 glyph, char32_t letter) override {
    if (glyph >= m_font.used.size()) {
      m_font.used.resize(glyph + 1, 0);
      m_font.widths.resize(glyph + 1, 0);
      m_font.letters.resize(glyph + 1, 0);
    }
    if (!m_font.used[glyph]) {
      m_font.used[glyph] = 1;
      // The advance is read once, on first use. hb_font_create scales to the face's units per em
      // by default, so scaled() turns the advance into thousandths.
      m_font.widths[glyph] = scaled(hb_font_get_glyph_h_advance(m_hbFont.get(), glyph));
    }
    noteLetter(m_font, glyph, letter);
    return {&m_font, glyph};
  }

  void write(File& file) override {
    // Reserves objects for the Type 0 font, its CID font, descriptor, font program and ToUnicode
    // stream; the Type 0 number becomes the resource's object.
    const int type0 = file.reserve(), cid = file.reserve(), descriptor = file.reserve(), program = file.reserve(),
              toUnicode = file.reserve();
    m_font.object = type0;
    const QByteArray name = subsetTag(type0) + '+' + postScriptName();
    QByteArray& out = file.out();
    file.begin(type0);
    out.append("<</Type/Font/Subtype/Type0/BaseFont/").append(name).append("/Encoding/Identity-H/DescendantFonts[");
    file.appendReference(cid);
    out.append("]/ToUnicode ");
    file.appendReference(toUnicode);
    out.append(">>\n");
    file.end();

    file.begin(cid);
    out.append(m_cff ? "<</Type/Font/Subtype/CIDFontType0/BaseFont/" : "<</Type/Font/Subtype/CIDFontType2/BaseFont/");
    out.append(name).append("/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ");
    file.appendReference(descriptor);
    // Only TrueType outlines need the map. With Identity, each code selects the glyph of the same
    // number, which subset() preserves by retaining glyph ids.
    if (!m_cff) out.append("/CIDToGIDMap/Identity");
    out.append("/DW 1000/W[");
    // Groups runs of consecutive used glyphs as "first[w w …]": used glyphs 3, 4, 5 and 7 give
    // "3[w3 w4 w5 ]7[w7 ]". The inner loop leaves glyph on an unused entry, which the outer
    // increment steps past. Glyphs that are not listed take /DW 1000.
    for (size_t glyph = 0; glyph < m_font.used.size(); ++glyph) {
      if (!m_font.used[glyph]) continue;
      appendInt(out, qsizetype(glyph));
      out.append('[');
      for (; glyph < m_font.used.size() && m_font.used[glyph]; ++glyph) {
        appendNumber(out, m_font.widths[glyph]);
        out.append(' ');
      }
      out.append(']');
    }
    out.append("]>>\n");
    file.end();

    writeDescriptor(file, descriptor, program, name);
    const QByteArray fontProgram = subset();
    // TrueType goes in as FontFile2, with the program's unpacked size in /Length1; CFF goes in as
    // FontFile3 of subtype OpenType, holding the subset OpenType file.
    file.stream(program, fontProgram, 6,
                m_cff ? QByteArrayLiteral("/Subtype/OpenType") : "/Length1 " + QByteArray::number(fontProgram.size()));
    file.stream(toUnicode, toUnicodeMap(m_font), 6);
  }

 private:
  // Converts font units to thousandths of the em: 1229 units at 2048 per em give about 600.1.
  double scaled(double fontUnits) const { return fontUnits * 1000.0 / m_unitsPerEm; }

  QByteArray postScriptName() const {
    char name[128];
    unsigned int length = sizeof name;
    // A face without a PostScript name entry is named "Font".
    if (hb_ot_name_get_utf8(m_face.get(), HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name) > 0)
      return nameOf(QString::fromUtf8(name, int(length)));
    return QByteArrayLiteral("Font");
  }

  // The font with only the glyphs used (and the one of missing letters), each under its
  // own number; hinting and layout tables go, which a PDF reader does not use. Should the
  // subsetter fail, the whole font goes in.
  QByteArray subset() const {
    HbSubsetInput input(hb_subset_input_create_or_fail());
    if (input) {
      hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
      // Glyph 0 always stays in the subset.
      hb_set_add(glyphs, 0);
      hb_set_t* letters = hb_subset_input_unicode_set(input.get());
      for (size_t glyph = 0; glyph < m_font.used.size(); ++glyph) {
        if (!m_font.used[glyph]) continue;
        hb_set_add(glyphs, hb_codepoint_t(glyph));
        // Adding the used letters keeps their cmap entries in the subset.
        if (m_font.letters[glyph] != 0) hb_set_add(letters, m_font.letters[glyph]);
      }
      hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
      for (const hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                                 HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'), HB_TAG('M', 'A', 'T', 'H')})
        hb_set_add(dropped, tag);
      // RETAIN_GIDS keeps every glyph at its number, which the codes and the W array depend on;
      // NOTDEF_OUTLINE keeps glyph 0's outline.
      hb_subset_input_set_flags(
          input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
      const HbFace cut(hb_subset_or_fail(m_face.get(), input.get()));
      if (cut) {
        const HbBlob blob(hb_face_reference_blob(cut.get()));
        const QByteArray bytes = bytesOf(blob.get());
        // An empty result counts as a failure as well and falls through to the whole face.
        if (!bytes.isEmpty()) return bytes;
      }
    }
    const HbBlob whole(hb_face_reference_blob(m_face.get()));
    return bytesOf(whole.get());
  }

  void writeDescriptor(File& file, int descriptor, int program, const QByteArray& name) const {
    hb_font_t* font = m_hbFont.get();
    // Reads an OpenType metric in thousandths, or returns the given value when the face lacks it;
    // the cap height falls back to the ascent.
    const auto metric = [&](hb_ot_metrics_tag_t tag, double otherwise) {
      hb_position_t value = 0;
      return hb_ot_metrics_get_position(font, tag, &value) ? scaled(value) : otherwise;
    };
    const double ascent = metric(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, 800);
    const double descent = metric(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, -200);
    const double capHeight = metric(HB_OT_METRICS_TAG_CAP_HEIGHT, ascent);
    // The slant angle in degrees; a non-zero angle also sets the italic flag below.
    const double italicAngle = hb_style_get_value(font, HB_STYLE_TAG_SLANT_ANGLE);
    double left = 0, bottom = descent, right = 1000, top = ascent;
    bool first = true;
    // The bounding box is the union of the used glyphs' extents; the defaults (0, descent, 1000,
    // ascent) stand only if no used glyph has extents. HarfBuzz gives y_bearing as the top and a
    // negative height, so y_bearing + height is the bottom.
    for (size_t glyph = 0; glyph < m_font.used.size(); ++glyph) {
      hb_glyph_extents_t extents;
      if (!m_font.used[glyph] || !hb_font_get_glyph_extents(font, hb_codepoint_t(glyph), &extents)) continue;
      const double x0 = scaled(extents.x_bearing), x1 = scaled(extents.x_bearing + extents.width);
      const double y1 = scaled(extents.y_bearing), y0 = scaled(extents.y_bearing + extents.height);
      left = first ? x0 : std::min(left, x0);
      right = first ? x1 : std::max(right, x1);
      bottom = first ? y0 : std::min(bottom, y0);
      top = first ? y1 : std::max(top, y1);
      first = false;
    }
    QByteArray& out = file.out();
    file.begin(descriptor);
    out.append("<</Type/FontDescriptor/FontName/").append(name).append("/Flags ");
    // Flag 32 marks the font as nonsymbolic and 64 adds italic, taken either from Qt's style or
    // from a non-zero slant.
    appendInt(out, m_italic || italicAngle != 0 ? 32 + 64 : 32);
    out.append("/FontBBox[");
    for (const double edge : {left, bottom, right, top}) {
      appendNumber(out, std::round(edge));
      out.append(' ');
    }
    out.append("]/ItalicAngle ");
    appendNumber(out, italicAngle);
    out.append("/Ascent ");
    appendNumber(out, std::round(ascent));
    out.append("/Descent ");
    appendNumber(out, std::round(descent));
    out.append("/CapHeight ");
    appendNumber(out, std::round(capHeight));
    out.append("/StemV ").append(m_bold ? "120" : "80").append(m_cff ? "/FontFile3 " : "/FontFile2 ");
    file.appendReference(program);
    out.append(">>\n");
    file.end();
  }

  Font& m_font;
  HbFace m_face;
  HbFont m_hbFont;
  unsigned m_unitsPerEm = 1000;
  bool m_cff = false;
  bool m_bold = false;
  bool m_italic = false;
};

// Any other face: Type 3 fonts of up to 256 glyphs each, every glyph filled from its
// outline at a size of 1000 units, so that the glyph space is the font's thousandths.
class Type3Source final : public FontSource {
 public:
  // The copy of the raw font is set to 1000 pixels, so outlines and advances come out in the 1000
  // units that the FontMatrix of 0.001 expects.
  Type3Source(Fonts& fonts, const QRawFont& raw) : m_fonts(fonts), m_raw(raw) { m_raw.setPixelSize(1000); }

  // A new glyph takes the next code of the last part. A full part of 256 opens a new one-byte
  // Font, so the 257th distinct glyph becomes code 0 of a second font. A glyph seen before returns
  // its recorded part and code.
  std::pair<Font*, quint32> use(quint32 glyph, char32_t letter) override {
    auto known = m_codes.constFind(glyph);
    if (known == m_codes.constEnd()) {
      if (m_parts.empty() || m_parts.back().glyphs.size() == 256) m_parts.push_back({&m_fonts.newFont(false), {}});
      Part& part = m_parts.back();
      const quint32 code = quint32(part.glyphs.size());
      part.glyphs.push_back(glyph);
      QPointF advance;
      m_raw.advancesForGlyphIndexes(&glyph, &advance, 1);
      // Width, letter and used flag are pushed in step with part.glyphs, so every vector's index
      // is the code.
      part.font->widths.push_back(advance.x());
      part.font->letters.push_back(0);
      part.font->used.push_back(1);
      known = m_codes.insert(glyph, {int(m_parts.size()) - 1, code});
    }
    Font& font = *m_parts[known->first].font;
    noteLetter(font, known->second, letter);
    return {&font, known->second};
  }

  void write(File& file) override {
    for (Part& part : m_parts) writePart(file, part);
  }

 private:
  struct Part {
    Font* font;
    std::vector<quint32> glyphs;  // by code
  };

  // Writes one Type 3 font: a content stream per glyph, the CharProcs dictionary naming those
  // streams /g0, /g1, … by code, then the font dictionary and its ToUnicode map.
  void writePart(File& file, Part& part) {
    const int object = file.reserve(), procedures = file.reserve(), toUnicode = file.reserve();
    part.font->object = object;
    QRectF box;
    std::vector<int> streams;
    for (size_t code = 0; code < part.glyphs.size(); ++code) {
      const QPainterPath outline = m_raw.pathForGlyph(part.glyphs[code]);
      const QRectF bounds = outline.boundingRect();
      // The font box is the union of all glyph bounds, still in Qt's coordinates with y pointing
      // down.
      box |= bounds;
      QByteArray procedure;
      appendNumber(procedure, part.font->widths[code]);
      procedure.append(" 0 ");
      // Qt's y grows downwards and PDF's upwards, so y is negated and bottom and top trade places:
      // a glyph spanning y from -700 to 10 gets a box from -10 to 700. The advance comes first,
      // then 0 as the vertical advance.
      for (const double edge : {bounds.left(), -bounds.bottom(), bounds.right(), -bounds.top()}) {
        appendNumber(procedure, edge);
        procedure.append(' ');
      }
      procedure.append("d1\n");
      for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element& element = outline.elementAt(i);
        // Qt stores a cubic curve as a CurveTo element followed by two data elements. Their three
        // points go out before "c", and i skips the two data elements.
        const int points = element.isCurveTo() ? 3 : 1;
        for (int k = 0; k < points; ++k) {
          const QPainterPath::Element& point = outline.elementAt(i + k);
          appendNumber(procedure, point.x);
          procedure.append(' ');
          appendNumber(procedure, -point.y);
          procedure.append(' ');
        }
        procedure.append(element.isMoveTo() ? "m\n" : element.isLineTo() ? "l\n" : "c\n");
        i += points - 1;
      }
      // Fills with the even-odd rule when the path uses it, otherwise with non-zero winding.
      procedure.append(outline.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n");
      streams.push_back(file.reserve());
      file.stream(streams.back(), procedure, 6);
    }
    QByteArray& out = file.out();
    file.begin(procedures);
    out.append("<<");
    for (size_t code = 0; code < streams.size(); ++code) {
      out.append("/g");
      appendInt(out, qsizetype(code));
      out.append(' ');
      file.appendReference(streams[code]);
    }
    out.append(">>\n");
    file.end();
    file.begin(object);
    out.append("<</Type/Font/Subtype/Type3/FontBBox[");
    // The same y flip as the glyph boxes, with every edge floored.
    for (const double edge : {box.left(), -box.bottom(), box.right(), -box.top()}) {
      appendNumber(out, std::floor(edge));
      out.append(' ');
    }
    out.append("]/FontMatrix[0.001 0 0 0.001 0 0]/CharProcs ");
    file.appendReference(procedures);
    // Differences starting at 0 give code n the name /gn, tying each code to its CharProcs entry.
    // FirstChar 0 to LastChar count − 1 covers the same codes, with one width each.
    out.append("/Encoding<</Type/Encoding/Differences[0");
    for (size_t code = 0; code < streams.size(); ++code) {
      out.append("/g");
      appendInt(out, qsizetype(code));
    }
    out.append("]>>/FirstChar 0/LastChar ");
    appendInt(out, qsizetype(streams.size()) - 1);
    out.append("/Widths[");
    for (const double width : part.font->widths) {
      appendNumber(out, width);
      out.append(' ');
    }
    // The glyph procedures only fill paths, so an empty Resources dictionary is enough.
    out.append("]/Resources<<>>/ToUnicode ");
    file.appendReference(toUnicode);
    out.append(">>\n");
    file.end();
    file.stream(toUnicode, toUnicodeMap(*part.font), 6);
  }

  Fonts& m_fonts;
  QRawFont m_raw;
  std::vector<Part> m_parts;
  QHash<quint32, std::pair<int, quint32>> m_codes;  // glyph: part and code
};

// Keys on family, style name, weight and style but not on size, so every size of a face shares one
// source.
QString rawFontKey(const QRawFont& raw) {
  return raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') + QString::number(raw.weight()) +
         QLatin1Char('|') + QString::number(int(raw.style()));
}

}  // namespace

Fonts::Fonts() = default;
Fonts::~Fonts() = default;

// The deque keeps the returned reference valid as more fonts are added, which the sources rely on.
// Names count from 1, so the first font is "F1".
Font& Fonts::newFont(bool twoByteCodes) {
  Font& font = m_fonts.emplace_back();
  font.name = "F" + QByteArray::number(qsizetype(m_fonts.size()));
  font.twoByteCodes = twoByteCodes;
  return font;
}

// A raw font seen before returns its source. A found face with glyf or CFF outlines shares one
// CidSource per file and index, whose bold and italic flags come from the first raw font. Any
// other face gets a Type3Source of its own.
FontSource& Fonts::sourceOf(const QRawFont& raw) {
  const QString key = rawFontKey(raw);
  if (FontSource* known = m_byRawFont.value(key)) return *known;
  FontSource* source = nullptr;
  FoundFace found = faceOf(raw);
  if (found.face && (hasTable(found.face.get(), HB_TAG('g', 'l', 'y', 'f')) ||
                     hasTable(found.face.get(), HB_TAG('C', 'F', 'F', ' ')))) {
    source = m_byFile.value(found.key);
    if (!source) {
      m_sources.push_back(std::make_unique<CidSource>(newFont(true), std::move(found.face), raw.weight() >= QFont::Bold,
                                                      raw.style() != QFont::StyleNormal));
      source = m_sources.back().get();
      m_byFile.insert(found.key, source);
    }
  } else {
    m_sources.push_back(std::make_unique<Type3Source>(*this, raw));
    source = m_sources.back().get();
  }
  m_byRawFont.insert(key, source);
  return *source;
}

// Sources write in creation order; this is where each Font gets its object number.
void Fonts::write(File& file) {
  for (const auto& source : m_sources) source->write(file);
}

QByteArray Fonts::fontDictionary() const {
  QByteArray dictionary;
  for (const Font& font : m_fonts) {
    // A font whose source has not been written yet still has object 0 and is left out.
    if (font.object == 0) continue;
    dictionary.append('/').append(font.name).append(' ');
    appendInt(dictionary, font.object);
    dictionary.append(" 0 R");
  }
  return dictionary;
}

}  // namespace zelvik::report::pdf
