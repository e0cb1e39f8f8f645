#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The start-up takes the workstation facts (public and local address) from here too.
#include "app/network_info.h"
#include "data/session.h"

namespace zelvik {

// A Windows-style INI file kept line by line, so that rewriting it changes only the
// values we set and keeps every other line, section and key where it was, byte for byte.
// Section and key names compare case-insensitively; names and values are trimmed and a
// value in matching quotes loses them, as the Windows profile functions do. Lines
// starting with ";" are comments.
//
// The files are code page 1250; one that an editor saved in UTF-8 (with or without a
// byte order mark) is read and written back as UTF-8. A line the reader cannot
// understand (control characters, bytes that are no text in the file's encoding, a
// section header without "]") is kept as it stands and never dropped, also when its
// section is erased.
class IniDocument {
 public:
  // Failed: the file exists but cannot be read at all (no permission, a folder, UTF-16,
  // binary); the document is then empty.
  enum class ReadResult { Missing, Read, Failed };
  enum class Encoding { CodePage1250, Utf8, Utf8WithBom };

  IniDocument();

  ReadResult load(const QString& path);
  // Replaces the file (through a temporary file and a rename) in its own encoding with
  // CR LF, readable only by the owner. A code page 1250 file that must hold a value code
  // page 1250 cannot is written in UTF-8 instead, which the reader recognises.
  bool save(const QString& path) const;
  QByteArray bytes() const;
  Encoding encoding() const { return m_encoding; }

  void addLine(const QString& line);
  QStringList lines() const;

  bool contains(const QString& section, const QString& key) const;
  QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
  // Decimal, or hexadecimal with "$" or "0x"; fallback when missing or not a number.
  int intValue(const QString& section, const QString& key, int fallback) const;
  // Replaces the first such key in place, or adds it at the end of its section; a new
  // section goes at the end of the file.
  void setValue(const QString& section, const QString& key, const QString& value);
  void setValue(const QString& section, const QString& key, int value);
  // Removes the section with its keys, comments and blank lines. From its first line
  // that the reader did not understand on, the lines stay (under the section's header),
  // since nobody can tell what they belong to.
  void eraseSection(const QString& section);

 private:
  struct Line {
    QString text;
    QByteArray original;     // the bytes as read, written back while the line is unchanged
    bool fromFile = false;   // original holds the line
    bool understood = true;  // false: kept as it stands, never parsed, never dropped
  };
  struct Entry {
    Line line;
    QString key;  // empty for comments, blank and unrecognised lines
    QString value;
  };
  struct Section {
    QString name;
    Line header;         // the "[name]" line
    bool named = false;  // false for the lines before any section
    std::vector<Entry> entries;
  };

  static Line textLine(const QString& text);  // a line of ours, not from the file
  void addFileLine(const QByteArray& raw);
  void addEntry(Line line);
  QByteArray lineBytes(const Line& line, Encoding encoding) const;
  Encoding saveEncoding() const;
  const Entry* find(const QString& section, const QString& key) const;
  Entry* find(const QString& section, const QString& key);

  std::vector<Section> m_sections;
  Encoding m_encoding = Encoding::CodePage1250;
};

// The workstation's connection, its facts found at start and the values of the two
// settings files. Keys that only the commercial system uses are carried so that a
// shared file keeps them.
struct MachineSettingsData {
  // "Dorvex.ini" [DataBase]
  QString Host = QStringLiteral("localhost");
  QString Database = QStringLiteral("Dorvex_Data");
  QString Protocol = QStringLiteral("postgresql-7.3");
  QString User = QStringLiteral("DorvexUser");
  QString Password = QStringLiteral("qwt731");  // kept in plain text, as the shared file has it
  QString Port = QStringLiteral("0");           // "0": libpq's default; not a number: 5432

  // Found at start, never stored.
  QString PublicIp;
  QString LocalHostName;
  QString LocalIp;
  bool InternetAvailable = false;
  QString ExeFolder;  // the program's folder, with a trailing "/"

  // "Dorvex.ini", other sections
  QString TestedVersion;                                // [Sales]
  int sql_debug = 0;                                    // [test], never written
  int visszadatumozas = 0;                              // [Bizonylat], never written
  QString tetel_kereses_sor2 = QStringLiteral("sor2");  // [specialis_kiegeszitesek]
  QString GLS_import_konyvtar = QStringLiteral("UVT,DOK,TEV,IDO,SKZ,TER,SZK,ORZ_5,ENY");
  QString MPL_szolgaltatasok;

  // "Dorvex_machine_sp.ini" [Sales]
  QString Printer;         // the default printer's name
  QString CurrentPrinter;  // Printer when such a printer is installed; empty: the system's default
  QString PrinterNyugta;
  QString PrinterPDF;
  QString PrinterKomissio;
  QString PrinterSzamla;
  QString PrinterBoritek;
  QString PrinterSzamla_multi = QStringLiteral("0");
  QString PrinterSzamla_MATRIX = QStringLiteral("0");
  QString PrinterSzallito_multi = QStringLiteral("0");
  QString PrinterSzallito_MATRIX = QStringLiteral("0");
  std::array<QString, 5> PrinterSzamlaN;  // "PrinterSzamla1" … "PrinterSzamla5"
  QString PrinterSzallito;
  std::array<QString, 5> PrinterSzallitoN;  // "PrinterSzallito1" … "PrinterSzallito5"
  int BoritekHelye = 1;
  int BizPrint = 1;
  int BoritekTalca = 1;
  // Windows colour values (blue-green-red); Nyomtatvany_sorkiemeles shades the even
  // rows of the timeline's period tables.
  int Nyomtatvany_sorkiemeles = 16777215;
  int Bizonylat_sorkiemeles = 16777215;

  // ["Save_" + program folder]
  QString SaveDir;

  // [HelpWin]
  int HelpPosLeft = 0;
  int HelpPosTop = 0;
  int HelpWidth = 0;
  int HelpHeight = 0;
  int HelpMainWidth = 0;
  int HelpMainHeight = 0;

  // [ABEV]
  QString abev_inditofajl;
  QString abev_import_konyvtar;

  // [Archive], never written
  QString szamla_archiv_konyvtar;

  bool operator==(const MachineSettingsData&) const = default;
};

MachineSettingsData& MachineSettings();

// libpq's parameters: Port "0" stays 0 (libpq's default), a port that is not a number
// from 0 to 65535 becomes 5432.
ConnectionParams connectionParams(const MachineSettingsData& settings);
int portNumber(const QString& port);

// Where the two settings files are looked for.
struct SettingsLocations {
  QString programFolder;  // with a trailing "/"
  QString dataHome;       // the user's local data folder
  QString systemFolder;   // last place of the machine settings file
  // The administrator's folder of an installation (/etc/zelvik-cashflow/): a Dorvex.ini
  // there presets the connection of every user who has none yet. Empty: none.
  QString configFolder;
  // The program folder belongs to the system (an installed package): nothing is created
  // in it, so the default SaveDir lies in the settings folder instead.
  bool installed = false;

  // The running program's folder, $XDG_DATA_HOME (default ~/.local/share), /etc and the
  // installation's configuration folder.
  static SettingsLocations current();

  // dataHome + "/Korvanet/Dorvex2007/" + settingsSubFolder(programFolder) + "/"
  QString settingsFolder() const;
  QString mainFile() const;  // settings folder + "Dorvex.ini"
  QString machineFile() const;  // settings folder + "Dorvex_machine_sp.ini"
  // Program folder + "Dorvex.ini"; when that file does not exist and there is a
  // configuration folder, that folder's "Dorvex.ini".
  QString mainFallback() const;
  QString machineFallback() const;  // system folder + "Dorvex_machine_sp.ini"
  // Program folder + "save", or settings folder + "save" for an installed program.
  QString defaultSaveDir() const;
};

// Each installation folder gets its own settings: the folder with ":" removed and every
// "/" turned into "_" ("/opt/zelvik/" gives "_opt_zelvik_"). The demo script
// write_machine_settings.sh uses the same rule.
QString settingsSubFolder(const QString& programFolder);

// Reads both files into MachineSettings(), each from the settings folder or else its
// fallback; a missing key keeps the documented default. A file that cannot be read at
// all shows "Betöltés hiba" with its path, leaves its values at their defaults and makes
// the result false; the other file is still read. Also sets ExeFolder, SaveDir (creating
// it) and CurrentPrinter.
bool LoadMachineSettings();
bool LoadMachineSettings(const SettingsLocations& where);

// Writes both files into the settings folder (created when missing), starting from the
// file that loading would read, so keys, sections and lines we do not know survive. A
// settings-folder file that cannot be read at all is first copied beside itself as
// "<name>.<yyyyMMdd-HHmmss>.bak" (the box names the copy), and left alone when no copy
// can be made. False when a file could not be written. Selects CurrentPrinter again.
bool SaveMachineSettings();
bool SaveMachineSettings(const SettingsLocations& where);

// The stored default printer when a printer of exactly that name is installed; empty
// (the system's default printer) otherwise.
QString chooseCurrentPrinter(const QString& stored, const QStringList& installed);

}  // namespace zelvik
