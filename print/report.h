#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

namespace zelvik {

class Dataset;

namespace report {

// Geometry of a report is kept in report pixels: 1/96 inch, the unit a list was designed
// in on the screen. Text is measured on a fixed 96-dpi device, never on the screen, so a
// list lays out alike on every workstation, headless or not, and in every output.
inline constexpr double kPixelsPerInch = 96.0;
double mmToPixels(double mm);
double pixelsToMm(double pixels);
// The width of a text in a font, in report pixels.
double textWidth(const QFont& font, const QString& text);
double lineHeight(const QFont& font);
// The font of a new control: Liberation Sans 8 pt (metric-compatible with Arial), unhinted
// so that widths measured at 96 dpi hold on a 1200-dpi printer as well.
QFont defaultFont();

class Band;
class Report;

enum class Align { Left, Right, Center };

// One thing printed in a band. `tag` pairs the controls of one column across bands.
class Control {
 public:
  enum class Kind { Label, DataText, SystemData, RichText, Sum };

  explicit Control(Kind kind) : m_kind(kind) {}
  virtual ~Control() = default;
  Kind kind() const { return m_kind; }

  QString name;  // the design name ("QRLabelT", "QRDBText_kod")
  int tag = 0;
  bool enabled = true;  // disabled controls are not printed
  double left = 0;      // within the band, report pixels
  double top = 0;
  double width = 100;
  double height = 17;
  QFont font = defaultFont();
  Align alignment = Align::Left;
  QColor color = Qt::black;
  QColor background;   // invalid: transparent
  bool frame = false;  // a thin line around the control
  // Controls whose width follows the band (title lines): the layout widens them to the
  // band's right edge when it is laid out.
  bool stretchToBand = false;

 private:
  Kind m_kind;
};

// A fixed text.
class Label : public Control {
 public:
  Label() : Control(Kind::Label) {}
  QString caption;
};

// The value of a field of the report's dataset in the current row. The text is the
// value by `mask` (number or date mask), else by the field's display format, else the
// field's plain text.
class DataText : public Control {
 public:
  DataText() : Control(Kind::DataText) {}
  QString field;
  QString mask;
};

// The print date and time ("yyyy.MM.dd hh:mm:ss") or the page number.
class SystemData : public Control {
 public:
  enum class What { DateTime, PageNumber };
  SystemData() : Control(Kind::SystemData) {}
  What what = What::PageNumber;
};

// Formatted text (HTML, or plain text when it does not look like HTML), fixed or from a
// field. The band grows to hold it; a long text flows over as many pages as it needs.
class RichText : public Control {
 public:
  RichText() : Control(Kind::RichText) {}
  QString text;
  QString field;  // when set, the text of this field in the current row
};

// The total of a numeric field over the band's scope: the whole report in the summary
// band, the group in a group footer. Exact (Decimal); printed with `mask`.
class Sum : public Control {
 public:
  Sum() : Control(Kind::Sum) {}
  QString field;
  QString mask;
};

enum class BandType { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// A band owns its controls; their order is the design order.
class Band {
 public:
  explicit Band(BandType type, QString name = {}) : m_type(type), name(std::move(name)) {}
  BandType type() const { return m_type; }

 private:
  BandType m_type;

 public:
  QString name;  // "QRBand_Detail"
  bool enabled = true;
  double height = 20;
  QColor background;  // invalid: transparent
  // Group headers: the field whose change starts a new group, a new page for every group
  // (not before the first), and the footer that closes the group (may be nullptr).
  QString breakField;
  bool newPageOnBreak = false;
  Band* footer = nullptr;
  // Detail bands: the background of every second row (invalid: none).
  QColor alternateBackground;

  template <typename T>
  T* add(const QString& controlName = {}) {
    auto control = std::make_unique<T>();
    control->name = controlName;
    T* raw = control.get();
    m_controls.push_back(std::move(control));
    return raw;
  }
  const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }
  Control* control(const QString& controlName) const;

 private:
  std::vector<std::unique_ptr<Control>> m_controls;
};

enum class Paper { A3 = 0, A4 = 1, A5 = 2, A2 = 3, Custom = 4 };
enum class Orientation { Portrait = 0, Landscape = 1 };

struct PageSetup {
  Paper paper = Paper::A4;
  double customWidthMm = 0;  // Custom: the width; the height is A4's
  Orientation orientation = Orientation::Portrait;
  double leftMm = 10, rightMm = 10, topMm = 10, bottomMm = 15;
  int copies = 1;
  QString printerName;  // empty: the system's default printer

  // The paper as it lies (orientation applied), in report pixels.
  QSizeF pageSizePixels() const;
};

// A banded list bound to a dataset. The bands print in the usual order: title once, page
// header and column header at the top of every page, group headers, the detail band for
// every row, group footers, the summary once, the page footer at the bottom of every
// page. Several group levels nest in the order they were added (outermost first).
class Report {
 public:
  explicit Report(QString name = {});
  ~Report();

  QString name;  // the design name, e.g. "ProjektekLista"
  Dataset* dataset = nullptr;
  PageSetup page;
  bool printIfEmpty = false;
  QString title;  // the document title of the PDF and the print job

  Band* addBand(BandType type, const QString& bandName = {});
  // A group: header and footer, linked.
  Band* addGroup(const QString& breakField, const QString& headerName, const QString& footerName);
  const std::vector<std::unique_ptr<Band>>& bands() const { return m_bands; }
  Band* band(BandType type) const;  // the first of its type
  Band* bandNamed(const QString& bandName) const;

  // The width of the bands: the page's width less the left and right margins.
  double bandWidth() const;

  // Run once at the start of every layout, after the page setup is final (title lines
  // stretched, footer items placed from the right edge, filter line written).
  std::function<void(Report&)> beforePrint;

 private:
  std::vector<std::unique_ptr<Band>> m_bands;
};

// What one layout pass produced: pages of positioned items, in report pixels from the
// page's top-left corner. Every output draws this, so preview, paper, PDF and files agree.
struct PageItem {
  enum class Kind { Text, RichText, Fill, Frame };
  Kind kind = Kind::Text;
  QRectF rect;
  QString text;  // plain text, or HTML for RichText
  // RichText: where on the laid-out text this page's slice starts (a text longer than a
  // page continues on the next one).
  double textTop = 0;
  QVariant value;  // data texts and sums: the typed value (Decimal, QDate, int, QString)
  QString mask;    // data texts and sums: the number or date mask they were written by
  QFont font;
  Align alignment = Align::Left;
  QColor color = Qt::black;  // text colour, or the fill's colour
  BandType band = BandType::Detail;
  int tag = 0;
};

struct Page {
  QSizeF size;  // report pixels
  std::vector<PageItem> items;
};

struct Document {
  QString title;
  PageSetup setup;  // of the first report
  std::vector<Page> pages;
};

// Lays out one report, or several one after another (each starting on a new page, page
// numbers running on). `cancelled` is asked between rows; when it answers true the layout
// stops and returns false. Returns false for an empty dataset unless printIfEmpty (of
// several reports, an empty one is left out; false when none prints). The report's
// dataset is opened when closed and read by row, its current row left as it was; a report
// without a dataset prints its bands once, without detail rows.
bool layout(const QList<Report*>& reports, Document& out, const std::function<bool()>& cancelled = {});

// Outputs. Files are written through a temporary file and a rename; false (with `error`
// set to a Hungarian message) when the file cannot be written, leaving no file behind.
bool writePdf(const Document& document, const QString& fileName, QString* error = nullptr);
bool writeRtf(const Document& document, const QString& fileName, QString* error = nullptr);
// The pages' items as spreadsheet rows: one row per distinct line of a page, one column
// per distinct left edge; numbers as numbers, dates as dates, text as text.
bool writeXlsx(const Document& document, const QString& fileName, QString* error = nullptr);
// Draws the document on a printer that was set up by the caller (paper, copies).
bool print(const Document& document, QPrinter& printer, QString* error = nullptr);
// Sets up a printer for a document: the named printer (else the system's default), the
// paper and orientation of the document's first page, full-page drawing, copies.
void setupPrinter(QPrinter& printer, const Document& document);

// The preview window: maximised, page navigation, zoom, print from it. Tests replace it.
using PreviewHandler = std::function<void(const Document& document, QWidget* parent)>;
void showPreview(const Document& document, QWidget* parent);
void setPreviewHandler(PreviewHandler handler);  // empty: the real window

}  // namespace report
}  // namespace zelvik
