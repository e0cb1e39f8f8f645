#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>

#include "data/decimal.h"
#include "print/report.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPrinter;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace zelvik {

class Report_Init_oszlop_tul_Form;

// "Nyomtatást vezérlő panel": prints, previews and exports a list report that a window
// hands over. The user picks the columns and their order, the paper, margins and
// printer; before every output the columns are measured against every row and laid out
// side by side, and what does not fit the page is left out. One window for the run,
// hidden when closed.
class Report_Init_Form : public QDialog {
  Q_OBJECT

 public:
  explicit Report_Init_Form(QWidget* parent = nullptr);
  ~Report_Init_Form() override;

  // The panel of the running program, created at first use.
  static Report_Init_Form& instance();

  // What the calling window hands over before showing the panel.
  void handOver(report::Report* report, report::Band* headerBand, report::Band* detailBand, report::Band* summaryBand,
                int reportNumber, const QString& style);
  report::Report* Handled_Report = nullptr;
  report::Band* HeaderBand = nullptr;
  report::Band* QRBand_Detail = nullptr;
  report::Band* SummaryBand = nullptr;
  QString Style = QStringLiteral("Normal");
  int ReportNumber = 0;
  // The window that opened the panel: the preview opens over it.
  QPointer<QWidget> Opener;

  // Rebuilds the column list from the report's remembered settings.
  void Alapertelmezett_Execute();
  // Pairs every detail control with the header label and summary control of its tag.
  void Refresh_CrossTables(report::Band* band);
  // Measures and places the columns; false when there is nothing to output or the user
  // cancelled.
  bool ReportPrepare(bool spreadsheet);
  // The checked columns of every row as semicolon-separated text in code page 1250; the
  // report's dataset is closed afterwards. False (and said) when the file cannot be written.
  bool csvExport(const QString& fileName);
  void Export_clip_Execute();
  void Export_Execute();
  void Elonezet_Execute();
  void Nyomtatas_Execute();
  void Oszlop_tulajdonsagok_Execute();
  void Kilepes_Execute();

  bool preparing() const { return m_preparing; }
  // The document of the last preview, print or file export.
  const report::Document& lastDocument() const { return m_document; }
  Report_Init_oszlop_tul_Form& columnProperties();

  // The printers the box offers; by default the installed ones.
  std::function<QStringList()> installedPrinters;
  // Called with the printer set up for a print, before the pages are drawn.
  std::function<void(QPrinter&)> beforePrinting;

  QListWidget* CheckListBox_Fields;
  QComboBox* ComboBoxPrinter;
  QComboBox* ComboBox_Meret;
  QToolButton* SpeedButton_allo;
  QToolButton* SpeedButton_fekvo;
  QSpinBox* SpinEditPeldany;
  QLineEdit* Edit_FM;
  QLineEdit* Edit_AM;
  QLineEdit* Edit_BM;
  QLineEdit* Edit_JM;
  QCheckBox* CheckBox_EmptyCol;

  QAction* Elonezet;
  QAction* Nyomtatas;
  QAction* Export;
  QAction* Export_clip;
  QAction* MindetKijelol;
  QAction* MindetTorli;
  QAction* Alapertelmezett;
  QAction* Oszlop_tulajdonsagok;
  QAction* Kilepes;
  QPushButton* Button_Kilepes;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  struct Column;
  class SettingsLock;

  void buildActions();
  void buildWindow();
  QWidget* buildPrinterPanel();
  QWidget* buildColumnPanel();
  void FormShow();
  void fillPrinters();
  void showEntry();
  void moveItem(int from, int to);
  void setAllChecked(bool checked);
  QListWidgetItem* addItem(int headerPosition, bool checked, int minWidth, int maxWidth);
  QList<report::Label*> headerLabels() const;

  // Settings that reach the report at once.
  void applyPaper(bool spreadsheet = false);
  void applyOrientation();
  void applyMargins();
  void applyPrinter();
  Decimal marginOf(QLineEdit* box);

  // The steps of preparing.
  void rememberSettings();
  std::vector<Column> startColumns();
  bool openDataset();
  bool measureRows(std::vector<Column>& columns);
  void measureTotals(std::vector<Column>& columns);
  void placeColumns(const std::vector<Column>& columns);
  void endBusy();

  bool produce(bool spreadsheet);
  void writeFile(const QString& fileName, const QString& extension);

  QHash<int, report::Label*> m_headers;
  QHash<int, report::Control*> m_details;
  QHash<int, report::Control*> m_summaries;
  // The widths the columns were designed with, per report and header position: the
  // report keeps the widths of its last preparation.
  QHash<QPair<int, int>, double> m_designWidths;
  report::Document m_document;
  Report_Init_oszlop_tul_Form* m_properties = nullptr;
  bool m_preparing = false;
  bool m_cancel = false;
};

}  // namespace zelvik
