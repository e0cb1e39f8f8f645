#pragma once

#include <QDialog>
#include <QString>

#include "app/sql_export.h"

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zelvik {

class DBGrid;
class Dataset;

// "Export": the rows of a window's query as the database gives them, without a report
// layout, to a semicolon-separated text file, an OpenDocument spreadsheet or the
// clipboard. The caller hands over its SQL text; the user may edit it and run it again.
// The text runs in a read-only transaction: an export never changes data, whatever is
// typed into the box.
class ExportWindowForm : public QDialog, public SqlExporter {
  Q_OBJECT

 public:
  explicit ExportWindowForm(QWidget* parent = nullptr);

  void exportSql(const QString& sql) override;

  QString export_lekerdezes;  // the SQL text set by the caller

  QPlainTextEdit* Memo_lekerdezes;
  DBGrid* DBGrid_tabla;
  Dataset* ZReadOnlyQuery_tabla;
  QCheckBox* CheckBox_headinsert;
  QProgressBar* ProgressBar_odt;
  QLabel* Label_sorszam;
  QAction* Execute_table;
  QPushButton* Button_execute;
  QPushButton* Button_csv;
  QPushButton* Button_odt;
  QPushButton* Button_clipboard;
  QPushButton* Abort_button;
  QPushButton* Button_kilepes;
  QAction* Kilepes;

  // The steps behind the buttons; the file ones after the save dialog. False when the
  // export did not finish (stopped, or the file could not be written).
  bool runQuery();
  bool exportText(const QString& fileName);
  bool exportSpreadsheet(const QString& fileName);
  bool exportClipboard();
  // "Leállítás": the running export stops before its next row.
  void requestAbort() { m_abort = true; }
  bool exportRunning() const { return m_running; }

  // Called between rows while an export runs (after the bar moved); tests press
  // "Leállítás" here.
  std::function<void(int row)> onRow;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  class ExportRun;
  void FormShow();
  void updateButtons();
  bool stepRow(int row, class ExportRun& run);
  void csvClicked();
  void odtClicked();

  bool m_abort = false;
  bool m_running = false;
};

// The spreadsheet template the program ships ("ures.ods"): its styles go into every
// exported sheet.
QString SpreadsheetTemplatePath();

}  // namespace zelvik
