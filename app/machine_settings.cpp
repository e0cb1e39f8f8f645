/*
 * Loads and saves the per-machine settings held in the one global MachineSettingsData, through
 * IniDocument, which models an INI file line by line. Loading reads a main file and a machine
 * file, each from the per-user settings folder when it exists there and otherwise from a fallback,
 * then picks the current printer among the installed ones. Saving rewrites each file starting from
 * what loading would read and changes only the keys it owns, so foreign keys, comments and
 * unreadable lines stay. IniDocument keeps each file line with its original bytes and writes
 * unchanged lines back byte for byte. It moves a code-page-1250 file to UTF-8 only when a line
 * built in memory cannot be encoded in that code page.
 */
#include "app/machine_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QStringDecoder>
#include <algorithm>
#include <functional>
#include <utility>

#include "app/dialogs.h"
#include "data/clock.h"
#include "data/text_file.h"

namespace zelvik {

namespace {

const QString kMainFileName = QStringLiteral("Dorvex.ini");
const QString kMachineFileName = QStringLiteral("Dorvex_machine_sp.ini");

// Section names; lookups compare names without regard to case, so a file spelling "[database]"
// still matches kDataBase.
const QString kSales = QStringLiteral("Sales");
const QString kDataBase = QStringLiteral("DataBase");
const QString kSpecial = QStringLiteral("specialis_kiegeszitesek");
const QString kHelpWin = QStringLiteral("HelpWin");
const QString kAbev = QStringLiteral("ABEV");

// The document colour that the commercial system puts where a stored 0 would leave the
// rows unmarked.
constexpr int kWhite = 16777215;
// Used only when Bizonylat_sorkiemeles is stored as 0; a stored 0 for Nyomtatvany_sorkiemeles
// becomes kWhite instead.
constexpr int kDocumentShade = 15132390;

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Strips one pair of matching quotes, single or double: 'a b' gives a b, while a value opened with
// one kind and closed with the other, or a lone quote, stays as it is.
QString unquote(const QString& value) {
  if (value.size() >= 2) {
    const QChar first = value.front();
    if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
      return value.mid(1, value.size() - 2);
  }
  return value;
}

// Tab is the only control byte allowed, so a CR left inside a line makes it binary; bytes 0x80 and
// above count as text, so both UTF-8 and code-page lines pass.
bool isTextLine(const QByteArray& line) {
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\t') return false;
  }
  return true;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// UTF-16 (and UTF-32) files have a byte order mark; the profile functions write them so.
bool isUtf16(const QByteArray& bytes) { return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"); }

// Lines end in CR LF or LF; a file without any LF ends its lines in CR. The line end is
// not part of the line, so a line with a lone CR inside is no text line and stays as it is.
QList<QByteArray> splitLines(QByteArray bytes) {
  // With no LF at all, a bare CR is the line end: "a\rb" gives lines a and b. Once any LF is
  // present, CRs are left for the chop below.
  if (!bytes.contains('\n')) bytes.replace('\r', '\n');
  QList<QByteArray> lines = bytes.split('\n');
  // A final line end leaves one empty piece after split; dropping it keeps bytes(), which ends
  // every line with CR LF, from adding a blank line on each load and save.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (QByteArray& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  return lines;
}

// Each program folder has its own section for SaveDir, so copies of the program in different
// folders keep separate save folders even in a shared machine file.
QString saveSection(const QString& programFolder) { return QStringLiteral("Save_") + programFolder; }

QString numbered(const QString& key, int number) { return key + QString::number(number); }

// An empty path never counts as a folder, so an empty stored SaveDir takes the fallback.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The settings folder's file when it exists, otherwise the fallback.
QString sourceFile(const QString& primary, const QString& fallback) {
  return QFileInfo::exists(primary) ? primary : fallback;
}

// A missing file counts as success and leaves the defaults; only an unreadable one is reported and
// returns false. load has then reset doc, so the caller still reads defaults from it.
bool readSettingsFile(IniDocument& doc, const QString& primary, const QString& fallback) {
  const QString path = sourceFile(primary, fallback);
  if (doc.load(path) != IniDocument::ReadResult::Failed) return true;
  Dialogs::instance().message(QStringLiteral("Betöltés hiba"), path + QStringLiteral(" fájl betöltése megszakadt!"),
                              MsgIcon::Error, MsgOk, MsgOk);
  return false;
}

// The default-constructed struct exists only to supply each key's fallback when the key is absent.
void readMainFile(const IniDocument& doc, MachineSettingsData& s) {
  const MachineSettingsData defaults;
  s.TestedVersion = doc.value(kSales, QStringLiteral("TestedVersion"), defaults.TestedVersion);
  s.Host = doc.value(kDataBase, QStringLiteral("Host"), defaults.Host);
  s.Database = doc.value(kDataBase, QStringLiteral("Database"), defaults.Database);
  s.Protocol = doc.value(kDataBase, QStringLiteral("Protocol"), defaults.Protocol);
  s.User = doc.value(kDataBase, QStringLiteral("User"), defaults.User);
  s.Password = doc.value(kDataBase, QStringLiteral("Password"), defaults.Password);
  s.Port = doc.value(kDataBase, QStringLiteral("Port"), defaults.Port);
  s.sql_debug = doc.intValue(QStringLiteral("test"), QStringLiteral("sql_debug"), defaults.sql_debug);
  s.visszadatumozas =
      doc.intValue(QStringLiteral("Bizonylat"), QStringLiteral("visszadatumozas"), defaults.visszadatumozas);
  // Unlike the other keys, a key that is present but empty also takes the default here.
  s.tetel_kereses_sor2 = doc.value(kSpecial, QStringLiteral("tetel_kereses_sor2"));
  if (s.tetel_kereses_sor2.isEmpty()) s.tetel_kereses_sor2 = defaults.tetel_kereses_sor2;
  s.GLS_import_konyvtar = doc.value(kSpecial, QStringLiteral("GLS_import_konyvtar"), defaults.GLS_import_konyvtar);
  s.MPL_szolgaltatasok = doc.value(kSpecial, QStringLiteral("MPL_szolgaltatasok"), defaults.MPL_szolgaltatasok);
}

// Only Sales is erased before writing, so stale keys there disappear, while other sections keep
// keys this program does not own; sql_debug and visszadatumozas are only read, so their lines are
// left as the file has them.
void writeMainFile(IniDocument& doc, const MachineSettingsData& s) {
  doc.eraseSection(kSales);
  doc.setValue(kSales, QStringLiteral("TestedVersion"), s.TestedVersion);
  doc.setValue(kDataBase, QStringLiteral("Host"), s.Host);
  doc.setValue(kDataBase, QStringLiteral("Database"), s.Database);
  doc.setValue(kDataBase, QStringLiteral("Protocol"), s.Protocol);
  doc.setValue(kDataBase, QStringLiteral("User"), s.User);
  doc.setValue(kDataBase, QStringLiteral("Password"), s.Password);
  doc.setValue(kDataBase, QStringLiteral("Port"), s.Port);
  doc.setValue(kSpecial, QStringLiteral("tetel_kereses_sor2"), s.tetel_kereses_sor2);
  doc.setValue(kSpecial, QStringLiteral("GLS_import_konyvtar"), s.GLS_import_konyvtar);
  doc.setValue(kSpecial, QStringLiteral("MPL_szolgaltatasok"), s.MPL_szolgaltatasok);
}

// A stored folder that has gone falls back to the default "save"; a missing folder is
// created, and one that cannot be created is left to whoever saves there.
QString resolveSaveDir(const QString& stored, const QString& fallback) {
  // Example: a stored folder that was deleted gives the fallback, and the fallback is created if
  // it does not exist yet.
  QString folder = stored;
  if (!isFolder(folder)) folder = fallback;
  if (!isFolder(folder)) QDir().mkpath(folder);
  return folder;
}

void readMachineFile(const IniDocument& doc, MachineSettingsData& s, const SettingsLocations& where) {
  const MachineSettingsData defaults;
  auto text = [&doc](const QString& key, const QString& fallback) { return doc.value(kSales, key, fallback); };
  auto number = [&doc](const QString& key, int fallback) { return doc.intValue(kSales, key, fallback); };

  s.Printer = text(QStringLiteral("Printer"), defaults.Printer);
  s.PrinterNyugta = text(QStringLiteral("PrinterNyugta"), defaults.PrinterNyugta);
  s.PrinterPDF = text(QStringLiteral("PrinterPDF"), defaults.PrinterPDF);
  s.PrinterKomissio = text(QStringLiteral("PrinterKomissio"), defaults.PrinterKomissio);
  s.PrinterSzamla = text(QStringLiteral("PrinterSzamla"), defaults.PrinterSzamla);
  s.PrinterBoritek = text(QStringLiteral("PrinterBoritek"), defaults.PrinterBoritek);
  s.PrinterSzamla_multi = text(QStringLiteral("PrinterSzamla_multi"), defaults.PrinterSzamla_multi);
  s.PrinterSzamla_MATRIX = text(QStringLiteral("PrinterSzamla_MATRIX"), defaults.PrinterSzamla_MATRIX);
  s.PrinterSzallito_multi = text(QStringLiteral("PrinterSzallito_multi"), defaults.PrinterSzallito_multi);
  s.PrinterSzallito_MATRIX = text(QStringLiteral("PrinterSzallito_MATRIX"), defaults.PrinterSzallito_MATRIX);
  // The five numbered invoice printers default to PrinterSzamla as just read, not to the struct
  // default, so one stored printer fills all five; this is why PrinterSzamla must be read first.
  for (int i = 0; i < 5; ++i)
    s.PrinterSzamlaN[i] = text(numbered(QStringLiteral("PrinterSzamla"), i + 1), s.PrinterSzamla);
  // An unset delivery printer follows the invoice printer, and its five numbered ones then follow
  // it in turn.
  s.PrinterSzallito = text(QStringLiteral("PrinterSzallito"), s.PrinterSzamla);
  for (int i = 0; i < 5; ++i)
    s.PrinterSzallitoN[i] = text(numbered(QStringLiteral("PrinterSzallito"), i + 1), s.PrinterSzallito);
  s.BoritekHelye = number(QStringLiteral("BoritekHelye"), defaults.BoritekHelye);
  s.BizPrint = number(QStringLiteral("BizPrint"), defaults.BizPrint);
  s.BoritekTalca = number(QStringLiteral("BoritekTalca"), defaults.BoritekTalca);
  s.Nyomtatvany_sorkiemeles = number(QStringLiteral("Nyomtatvany_sorkiemeles"), kWhite);
  // Both a missing key and a stored 0 end as kWhite for this colour; the next key turns a stored 0
  // into kDocumentShade while its missing key still gives kWhite.
  if (s.Nyomtatvany_sorkiemeles == 0) s.Nyomtatvany_sorkiemeles = kWhite;
  s.Bizonylat_sorkiemeles = number(QStringLiteral("Bizonylat_sorkiemeles"), kWhite);
  if (s.Bizonylat_sorkiemeles == 0) s.Bizonylat_sorkiemeles = kDocumentShade;

  // When installed, the default is the per-user settings folder plus "save"; otherwise it is the
  // program folder plus "save".
  const QString fallback = where.defaultSaveDir();
  const QString stored = doc.value(saveSection(where.programFolder), QStringLiteral("SaveDir"), fallback);
  s.SaveDir = resolveSaveDir(stored, fallback);

  s.HelpPosLeft = doc.intValue(kHelpWin, QStringLiteral("HelpPosLeft"), defaults.HelpPosLeft);
  s.HelpPosTop = doc.intValue(kHelpWin, QStringLiteral("HelpPosTop"), defaults.HelpPosTop);
  s.HelpWidth = doc.intValue(kHelpWin, QStringLiteral("HelpWidth"), defaults.HelpWidth);
  s.HelpHeight = doc.intValue(kHelpWin, QStringLiteral("HelpHeight"), defaults.HelpHeight);
  s.HelpMainWidth = doc.intValue(kHelpWin, QStringLiteral("HelpMainWidth"), defaults.HelpMainWidth);
  s.HelpMainHeight = doc.intValue(kHelpWin, QStringLiteral("HelpMainHeight"), defaults.HelpMainHeight);

  // The tax-form program registers itself only on Windows, so there is nothing to fill
  // empty values from here; the stored ones are carried as they are.
  s.abev_inditofajl = doc.value(kAbev, QStringLiteral("abev_inditofajl"), defaults.abev_inditofajl);
  s.abev_import_konyvtar = doc.value(kAbev, QStringLiteral("abev_import_konyvtar"), defaults.abev_import_konyvtar);

  // Only read: writeMachineFile leaves the Archive section untouched, so this key keeps its line
  // as stored.
  s.szamla_archiv_konyvtar =
      doc.value(QStringLiteral("Archive"), QStringLiteral("szamla_archiv_konyvtar"), defaults.szamla_archiv_konyvtar);
}

// Sales is not erased here, unlike in the main file, so other keys of the machine file's Sales
// section survive; HelpWin and ABEV are erased and rewritten whole.
void writeMachineFile(IniDocument& doc, const MachineSettingsData& s, const QString& programFolder) {
  auto text = [&doc](const QString& key, const QString& value) { doc.setValue(kSales, key, value); };
  auto number = [&doc](const QString& key, int value) { doc.setValue(kSales, key, value); };

  text(QStringLiteral("Printer"), s.Printer);
  text(QStringLiteral("PrinterNyugta"), s.PrinterNyugta);
  text(QStringLiteral("PrinterPDF"), s.PrinterPDF);
  text(QStringLiteral("PrinterKomissio"), s.PrinterKomissio);
  text(QStringLiteral("PrinterSzamla"), s.PrinterSzamla);
  text(QStringLiteral("PrinterBoritek"), s.PrinterBoritek);
  text(QStringLiteral("PrinterSzamla_multi"), s.PrinterSzamla_multi);
  text(QStringLiteral("PrinterSzamla_MATRIX"), s.PrinterSzamla_MATRIX);
  text(QStringLiteral("PrinterSzallito_multi"), s.PrinterSzallito_multi);
  text(QStringLiteral("PrinterSzallito_MATRIX"), s.PrinterSzallito_MATRIX);
  // A key not yet in the file is added after its section's last non-blank line, so new keys appear
  // in the order of these calls.
  for (int i = 0; i < 5; ++i) text(numbered(QStringLiteral("PrinterSzamla"), i + 1), s.PrinterSzamlaN[i]);
  text(QStringLiteral("PrinterSzallito"), s.PrinterSzallito);
  for (int i = 0; i < 5; ++i) text(numbered(QStringLiteral("PrinterSzallito"), i + 1), s.PrinterSzallitoN[i]);
  number(QStringLiteral("BoritekHelye"), s.BoritekHelye);
  number(QStringLiteral("BizPrint"), s.BizPrint);
  number(QStringLiteral("BoritekTalca"), s.BoritekTalca);
  number(QStringLiteral("Nyomtatvany_sorkiemeles"), s.Nyomtatvany_sorkiemeles);
  number(QStringLiteral("Bizonylat_sorkiemeles"), s.Bizonylat_sorkiemeles);

  // The folder written is the resolved one, so a fallback chosen at load replaces a stored folder
  // that had gone.
  doc.setValue(saveSection(programFolder), QStringLiteral("SaveDir"), s.SaveDir);

  doc.eraseSection(kHelpWin);
  doc.setValue(kHelpWin, QStringLiteral("HelpPosLeft"), s.HelpPosLeft);
  doc.setValue(kHelpWin, QStringLiteral("HelpPosTop"), s.HelpPosTop);
  doc.setValue(kHelpWin, QStringLiteral("HelpWidth"), s.HelpWidth);
  doc.setValue(kHelpWin, QStringLiteral("HelpHeight"), s.HelpHeight);
  doc.setValue(kHelpWin, QStringLiteral("HelpMainWidth"), s.HelpMainWidth);
  doc.setValue(kHelpWin, QStringLiteral("HelpMainHeight"), s.HelpMainHeight);

  doc.eraseSection(kAbev);
  doc.setValue(kAbev, QStringLiteral("abev_inditofajl"), s.abev_inditofajl);
  doc.setValue(kAbev, QStringLiteral("abev_import_konyvtar"), s.abev_import_konyvtar);
}

// "<file>.<date-time>.bak" beside the file; a later copy never replaces an earlier one.
QString backupName(const QString& path) {
  // For a path p and the current time t formatted as yyyyMMdd-HHmmss, the name is p.t.bak, then
  // p.t-2.bak, p.t-3.bak and so on while earlier names are taken.
  const QString stem = path + QLatin1Char('.') + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString name = stem + QStringLiteral(".bak");
  // QFileInfo::exists follows links and is false for a broken one, so the separate symlink test
  // also skips a name held by a dangling link.
  for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
    name = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".bak");
  return name;
}

// A copy of a settings file that cannot be read, made before it is written anew; it may
// hold settings someone wants back. Empty when no copy could be made.
QString keepUnreadableFile(const QString& path) {
  // The bytes are copied raw, never parsed, so whatever the file holds is kept exactly.
  QFile file(path);
  // A folder or a file that cannot be opened gives no copy, and the caller then refuses to write
  // over it.
  if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return {};
  const QString backup = backupName(path);
  return replaceFile(backup, bytes) ? backup : QString();
}

// The file is written anew from the one that loading would read. One that cannot be read
// at all is first kept as a copy beside it, and left alone when that fails.
bool saveSettingsFile(const QString& target, const QString& fallback, const std::function<void(IniDocument&)>& write) {
  IniDocument doc;
  const QString source = sourceFile(target, fallback);
  // A backup is needed only when the target itself failed; when loading fell back to the other
  // file, the target does not exist yet and is simply created, leaving the fallback file
  // untouched.
  if (doc.load(source) == IniDocument::ReadResult::Failed && source == target) {
    const QString backup = keepUnreadableFile(target);
    if (backup.isEmpty()) {
      Dialogs::instance().message(QStringLiteral("Mentési hiba"),
                                  target + QStringLiteral(" fájl nem olvasható, és másolat sem készíthető róla, "
                                                          "ezért a beállítások nem kerültek bele."),
                                  MsgIcon::Error, MsgOk, MsgOk);
      return false;
    }
    // load has emptied doc, so the new target holds only the keys written below, which is what
    // this warning tells the user.
    Dialogs::instance().message(QStringLiteral("Betöltés hiba"),
                                target +
                                    QStringLiteral(" fájl nem olvasható, ezért az alapértelmezett beállítások "
                                                   "kerültek bele. Az eredeti fájl másolata: ") +
                                    backup,
                                MsgIcon::Warning, MsgOk, MsgOk);
  }
  // write changes only the keys it owns in doc; everything else loaded stays, and the whole
  // document is then written to the target.
  write(doc);
  return doc.save(target);
}

void selectCurrentPrinter(MachineSettingsData& s) {
  // Empty when the stored printer is not among the printers installed now.
  s.CurrentPrinter = chooseCurrentPrinter(s.Printer, QPrinterInfo::availablePrinterNames());
}

}  // namespace

// ---- IniDocument

IniDocument::Line IniDocument::textLine(const QString& text) {
  // Carries text only, with no original bytes, unlike a line read by addFileLine, so bytes()
  // encodes it from its text.
  Line line;
  line.text = text;
  return line;
}

// The first section is unnamed and holds the lines before any header; no call removes it, so
// m_sections is never empty and back() is always valid.
IniDocument::IniDocument() { m_sections.push_back(Section{}); }

IniDocument::ReadResult IniDocument::load(const QString& path) {
  *this = IniDocument();
  const QFileInfo info(path);
  // A missing path is not a failure: callers keep defaults for it and write a new file without any
  // backup.
  if (!info.exists()) return ReadResult::Missing;
  QFile file(path);
  if (info.isDir() || !file.open(QIODevice::ReadOnly)) return ReadResult::Failed;
  QByteArray bytes = file.readAll();
  // A file with a UTF-16 or UTF-32 byte order mark is refused as unreadable, so saving copies it
  // aside before writing anew.
  if (file.error() != QFileDevice::NoError || isUtf16(bytes)) return ReadResult::Failed;

  if (bytes.startsWith(kUtf8Bom)) {
    m_encoding = Encoding::Utf8WithBom;
    bytes.remove(0, kUtf8Bom.size());
  } else if (looksLikeUtf8(bytes)) {
    m_encoding = Encoding::Utf8;
  }
  const QList<QByteArray> rawLines = splitLines(bytes);
  // Blank lines count for neither side: three lines holding control bytes against two non-blank
  // text lines reject the file, while two against two keep it.
  const auto binary =
      std::count_if(rawLines.begin(), rawLines.end(), [](const QByteArray& l) { return !isTextLine(l); });
  const auto text = std::count_if(rawLines.begin(), rawLines.end(),
                                  [](const QByteArray& l) { return isTextLine(l) && !l.trimmed().isEmpty(); });
  // Mostly binary: no settings file at all, and nothing in it to keep line by line.
  if (binary > text) {
    const Encoding encoding = m_encoding;
    *this = IniDocument();
    // The detected encoding survives the reset, so a file written over the rejected one keeps it.
    m_encoding = encoding;
    return ReadResult::Failed;
  }
  for (const QByteArray& raw : rawLines) addFileLine(raw);
  return ReadResult::Read;
}

void IniDocument::addFileLine(const QByteArray& raw) {
  // Fields in order: text (filled next), original bytes, read from the file, and understood, which
  // starts as whether the raw bytes are text.
  Line line{{}, raw, true, isTextLine(raw)};
  if (m_encoding == Encoding::CodePage1250) {
    line.text = decode1250(raw);
  } else {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    line.text = utf8.decode(raw);
    // A line that is not valid UTF-8 becomes not understood: it is never parsed as header or key,
    // and saving writes its original bytes even when the encoding changes.
    if (utf8.hasError()) line.understood = false;
  }
  addEntry(line);
}

bool IniDocument::save(const QString& path) const { return replaceFile(path, bytes()); }

IniDocument::Encoding IniDocument::saveEncoding() const {
  // Lines from the file always fit because their bytes are reused; only lines built in memory are
  // checked. One that does not fit moves the whole file to UTF-8 without a byte order mark.
  if (m_encoding != Encoding::CodePage1250) return m_encoding;
  auto fits = [](const Line& line) { return line.fromFile || fitsCodePage1250(line.text); };
  for (const Section& section : m_sections) {
    if (section.named && !fits(section.header)) return Encoding::Utf8;
    for (const Entry& entry : section.entries)
      if (!fits(entry.line)) return Encoding::Utf8;
  }
  return Encoding::CodePage1250;
}

QByteArray IniDocument::lineBytes(const Line& line, Encoding encoding) const {
  // Original bytes are reused when the encoding is unchanged, and always for lines not understood.
  // If a code-page file switches to UTF-8, its readable lines are re-encoded and its undecodable
  // ones copied as they were.
  if (line.fromFile && (encoding == m_encoding || !line.understood)) return line.original;
  return encoding == Encoding::CodePage1250 ? encode1250(line.text) : line.text.toUtf8();
}

QByteArray IniDocument::bytes() const {
  const Encoding encoding = saveEncoding();
  // Every line ends in CR LF, whatever line end the file used when it was read.
  QByteArray out = encoding == Encoding::Utf8WithBom ? kUtf8Bom : QByteArray();
  for (const Section& section : m_sections) {
    if (section.named) out += lineBytes(section.header, encoding) + "\r\n";
    for (const Entry& entry : section.entries) out += lineBytes(entry.line, encoding) + "\r\n";
  }
  return out;
}

void IniDocument::addLine(const QString& line) { addEntry(textLine(line)); }

void IniDocument::addEntry(Line line) {
  const QString trimmed = line.text.trimmed();
  // Example: "[ Sales ] ; note" finds the last ']' and gives the name "Sales"; "[]" gives a
  // section with an empty name, and "[Sales" has no ']' and falls to the case below.
  if (line.understood && trimmed.startsWith(QLatin1Char('['))) {
    const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
    if (close > 0) {
      m_sections.push_back(Section{trimmed.mid(1, close - 1).trimmed(), line, true, {}});
      return;
    }
    // As the Windows functions read it, the broken header is a line of the section
    // before; it is kept, and the keys after it stay in that section.
    line.understood = false;
  }
  Entry entry{line, {}, {}};
  const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
  // Comment lines starting with ';', lines without '=' and lines beginning with '=' keep an empty
  // key, so find never matches them.
  if (line.understood && !trimmed.startsWith(QLatin1Char(';')) && equals > 0) {
    entry.key = trimmed.left(equals).trimmed();
    // Trimmed first, then unquoted: Host = " x " gives the value " x " with its inner spaces.
    entry.value = unquote(trimmed.mid(equals + 1).trimmed());
  }
  m_sections.back().entries.push_back(entry);
}

QStringList IniDocument::lines() const {
  QStringList out;
  for (const Section& section : m_sections) {
    if (section.named) out << section.header.text;
    for (const Entry& entry : section.entries) out << entry.line.text;
  }
  return out;
}

// The first matching entry in file order wins, even when the same section name appears more than
// once.
const IniDocument::Entry* IniDocument::find(const QString& section, const QString& key) const {
  for (const Section& s : m_sections) {
    if (!s.named || !sameName(s.name, section)) continue;
    for (const Entry& entry : s.entries)
      if (!entry.key.isEmpty() && sameName(entry.key, key)) return &entry;
  }
  return nullptr;
}

IniDocument::Entry* IniDocument::find(const QString& section, const QString& key) {
  // The non-const overload reuses the const search; the document itself is non-const here, so
  // writing through the result is allowed.
  return const_cast<Entry*>(std::as_const(*this).find(section, key));
}

bool IniDocument::contains(const QString& section, const QString& key) const { return find(section, key) != nullptr; }

QString IniDocument::value(const QString& section, const QString& key, const QString& fallback) const {
  const Entry* entry = find(section, key);
  return entry ? entry->value : fallback;
}

// Example: "12" gives 12, "$1F" and "0x1f" both give 31, and "12abc" or an empty value gives the
// fallback.
int IniDocument::intValue(const QString& section, const QString& key, int fallback) const {
  const Entry* entry = find(section, key);
  if (!entry) return fallback;
  bool ok = false;
  int result = entry->value.toInt(&ok, 10);
  if (ok) return result;
  if (entry->value.startsWith(QLatin1Char('$')))
    result = entry->value.mid(1).toInt(&ok, 16);
  else if (entry->value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    result = entry->value.mid(2).toInt(&ok, 16);
  return ok ? result : fallback;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
  if (Entry* entry = find(section, key)) {
    entry->value = value;
    // The line is rebuilt as key=value, so any quotes or spaces around '=' in the file are not
    // carried over for this key.
    entry->line = textLine(entry->key + QLatin1Char('=') + value);  // the file's own spelling of the key
    return;
  }
  Entry entry{textLine(key + QLatin1Char('=') + value), key, value};
  for (Section& s : m_sections) {
    if (!s.named || !sameName(s.name, section)) continue;
    // After the section's last non-blank line, so blank lines that separate it from the
    // next section stay where they are.
    auto at = s.entries.begin();
    // Example: entries a=1, b=2 and two blank lines give an insert at index 2; a section holding
    // only blank lines gets the new key first.
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
      if (!it->line.text.trimmed().isEmpty()) at = it + 1;
    s.entries.insert(at, entry);
    return;
  }
  const QStringList before = lines();
  // A blank line separates the new section from the one before it, unless the document is empty or
  // already ends in a blank line.
  if (!before.isEmpty() && !before.back().trimmed().isEmpty()) m_sections.back().entries.push_back(Entry{});
  m_sections.push_back(Section{section, textLine(QLatin1Char('[') + section + QLatin1Char(']')), true, {entry}});
}

void IniDocument::setValue(const QString& section, const QString& key, int value) {
  setValue(section, key, QString::number(value));
}

// Every section of the given name is handled. One whose lines are all understood goes entirely,
// header included; otherwise its lines up to the first one not understood are dropped, and that
// line and all after it stay under the kept header.
void IniDocument::eraseSection(const QString& section) {
  for (auto it = m_sections.begin(); it != m_sections.end();) {
    if (!it->named || !sameName(it->name, section)) {
      ++it;
      continue;
    }
    auto& entries = it->entries;
    const auto kept = std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.line.understood; });
    if (kept == entries.end()) {
      it = m_sections.erase(it);
      continue;
    }
    entries.erase(entries.begin(), kept);
    ++it;
  }
}

// ---- the settings

MachineSettingsData& MachineSettings() {
  // One instance for the whole process, created on first call; loading, saving and every reader
  // share it.
  static MachineSettingsData settings;
  return settings;
}

// Example: " 5433 " gives 5433; "abc", "-1" or "70000" gives 5432.
int portNumber(const QString& port) {
  bool ok = false;
  const int number = port.trimmed().toInt(&ok);
  return ok && number >= 0 && number <= 65535 ? number : 5432;
}

ConnectionParams connectionParams(const MachineSettingsData& settings) {
  ConnectionParams params;
  params.host = settings.Host;
  params.database = settings.Database;
  params.protocol = settings.Protocol;
  params.user = settings.User;
  params.password = settings.Password;
  params.port = portNumber(settings.Port);
  return params;
}

SettingsLocations SettingsLocations::current() {
  // An unset or empty XDG_DATA_HOME falls back to ~/.local/share, as the XDG base-directory
  // convention prescribes.
  QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (dataHome.isEmpty()) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
  const ProgramLayout& layout = ProgramLayout::current();
  return SettingsLocations{layout.programFolder, dataHome, QStringLiteral("/etc/"), layout.configFolder,
                           layout.installed};
}

QString settingsSubFolder(const QString& programFolder) {
  // Example: "/opt/zelvik/" gives "_opt_zelvik_", and "C:/x/" gives "C_x_", so each program folder
  // gets its own flat subfolder name.
  QString name = programFolder;
  name.remove(QLatin1Char(':'));
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  return name;
}

QString SettingsLocations::settingsFolder() const {
  return dataHome + QStringLiteral("/Korvanet/Dorvex2007/") + settingsSubFolder(programFolder) + QLatin1Char('/');
}

QString SettingsLocations::mainFile() const { return settingsFolder() + kMainFileName; }
QString SettingsLocations::machineFile() const { return settingsFolder() + kMachineFileName; }
QString SettingsLocations::mainFallback() const {
  const QString beside = programFolder + kMainFileName;
  // The file beside the program wins when it exists or when there is no configuration folder;
  // otherwise the configuration folder's file is used.
  return configFolder.isEmpty() || QFileInfo::exists(beside) ? beside : configFolder + kMainFileName;
}

QString SettingsLocations::defaultSaveDir() const {
  return (installed ? settingsFolder() : programFolder) + QStringLiteral("save");
}
QString SettingsLocations::machineFallback() const { return systemFolder + kMachineFileName; }

bool LoadMachineSettings() { return LoadMachineSettings(SettingsLocations::current()); }

// Both files are read even if the first fails; ExeFolder is set before anything else. A missing
// file still counts as read, so false means an unreadable file was met.
bool LoadMachineSettings(const SettingsLocations& where) {
  MachineSettingsData& settings = MachineSettings();
  settings.ExeFolder = where.programFolder;

  IniDocument main;
  const bool mainRead = readSettingsFile(main, where.mainFile(), where.mainFallback());
  readMainFile(main, settings);

  IniDocument machine;
  const bool machineRead = readSettingsFile(machine, where.machineFile(), where.machineFallback());
  readMachineFile(machine, settings, where);

  selectCurrentPrinter(settings);
  return mainRead && machineRead;
}

bool SaveMachineSettings() { return SaveMachineSettings(SettingsLocations::current()); }

bool SaveMachineSettings(const SettingsLocations& where) {
  MachineSettingsData& settings = MachineSettings();
  // The per-user folder is made first so both targets can be written there, even when loading fell
  // back to files elsewhere.
  QDir().mkpath(where.settingsFolder());
  const bool mainWritten = saveSettingsFile(where.mainFile(), where.mainFallback(),
                                            [&settings](IniDocument& doc) { writeMainFile(doc, settings); });
  // Written even if the main file failed, so one bad file does not stop the other from being
  // saved.
  const bool machineWritten = saveSettingsFile(where.machineFile(), where.machineFallback(), [&](IniDocument& doc) {
    writeMachineFile(doc, settings, where.programFolder);
  });
  // Printer may have changed since loading, so the current printer is chosen again.
  selectCurrentPrinter(settings);
  return mainWritten && machineWritten;
}

QString chooseCurrentPrinter(const QString& stored, const QStringList& installed) {
  // The match is exact and case-sensitive; an empty stored name always gives an empty result.
  return !stored.isEmpty() && installed.contains(stored, Qt::CaseSensitive) ? stored : QString();
}

}  // namespace zelvik
