/*
 * Runs the SQL text from the box against the shared session inside a read-only transaction and
 * shows the rows in the grid. It writes them to a semicolon-separated file, an ODS spreadsheet or
 * the clipboard as tab-separated text. Each export creates an ExportRun on the stack, which
 * disables the buttons and sets the busy cursor; its destructor undoes this on every return or
 * exception. Each row loop calls stepRow, which moves the bar, lets pending events run and reports
 * whether m_abort was set by "Leállítás" or by hiding the window. The export buttons are enabled
 * only while the dataset is open and holds rows.
 */
#include "print/export_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/modal.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/paths.h"
#include "data/session.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "print/ods_writer.h"
#include "print/text_export.h"

namespace zelvik {

namespace {

// The bar and the row label are repainted this often at most: repainting after every
// one of a hundred thousand rows would cost more than the export itself.
constexpr qint64 kRepaintMs = 40;

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// Adds the suffix only when the chosen name has none: "lista" becomes "lista.csv", while
// "lista.txt" stays as typed and an empty name stays empty.
QString withDefaultSuffix(const QString& fileName, const QString& suffix) {
  if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
  return fileName + QLatin1Char('.') + suffix;
}

// The path is shown with the platform's separators, followed by the reason the file object
// reported.
QString cannotWrite(const QString& fileName, const QString& reason) {
  return QStringLiteral("A fájl nem írható: %1\n%2").arg(QDir::toNativeSeparators(fileName), reason);
}

// The lines of the text exports (file and clipboard), each ended by CR LF: the column
// names, and a row's values.
void appendHeaderLine(QString& text, Dataset& rows, QChar separator) {
  for (int column = 0; column < rows.fieldCount(); ++column) {
    if (column > 0) text += separator;
    // Field names go out as they are, without the quotes that text values get.
    text += rows.fieldDefs()[static_cast<size_t>(column)].name;
  }
  text += QStringLiteral("\r\n");
}

void appendRowLine(QString& text, Dataset& rows, int row, QChar separator) {
  const std::vector<FieldDef>& fields = rows.fieldDefs();
  for (int column = 0; column < rows.fieldCount(); ++column) {
    if (column > 0) text += separator;
    // Each value goes through exportWindowValue with its column's field type, so the file and the
    // clipboard follow the same rules.
    text += textexport::exportWindowValue(rows.value(row, column), fields[static_cast<size_t>(column)].type);
  }
  text += QStringLiteral("\r\n");
}

}  // namespace

QString SpreadsheetTemplatePath() { return ProgramLayout::current().spreadsheetTemplate(); }

// The frame of every export: the abort request cleared, the other buttons off, the
// busy cursor, "Leállítás" on; everything back at the end however the export ends.
class ExportWindowForm::ExportRun {
 public:
  explicit ExportRun(ExportWindowForm& window) : m_window(window) {
    m_window.m_abort = false;
    m_window.m_running = true;
    m_window.Button_csv->setEnabled(false);
    m_window.Button_odt->setEnabled(false);
    m_window.Button_clipboard->setEnabled(false);
    m_window.Abort_button->setEnabled(true);
    // Pushed once here and popped once in the destructor, which keeps the override cursor stack
    // balanced.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The maximum is at least 1, because a bar whose minimum and maximum are both 0 turns into a
    // busy indicator instead of showing progress.
    m_window.ProgressBar_odt->setMaximum(std::max(1, m_window.ZReadOnlyQuery_tabla->recordCount()));
    m_window.ProgressBar_odt->setValue(0);
    m_clock.start();
  }
  // Runs on every exit of an export, including early returns and exceptions. updateButtons then
  // decides from the dataset's state which buttons come back, so a dataset closed in the meantime
  // leaves them off.
  ~ExportRun() {
    QApplication::restoreOverrideCursor();
    m_window.m_running = false;
    m_window.Abort_button->setEnabled(false);
    m_window.updateButtons();
  }
  ExportRun(const ExportRun&) = delete;
  ExportRun& operator=(const ExportRun&) = delete;

  // True at most once per kRepaintMs. The clock restarts on each true, so the next repaint is
  // again at least that far away.
  bool repaintDue() {
    if (m_clock.elapsed() < kRepaintMs) return false;
    m_clock.restart();
    return true;
  }

 private:
  ExportWindowForm& m_window;
  QElapsedTimer m_clock;
};

ExportWindowForm::ExportWindowForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_export_ablak"));
  setWindowTitle(QStringLiteral("Export"));

  ZReadOnlyQuery_tabla = new Dataset(this, nullptr, QStringLiteral("ZReadOnlyQuery_tabla"));
  ZReadOnlyQuery_tabla->setReadOnly(true);

  auto* sqlLabel = new QLabel(QStringLiteral("SQL:"), this);
  Memo_lekerdezes = new QPlainTextEdit(this);
  Memo_lekerdezes->setObjectName(QStringLiteral("Memo_lekerdezes"));
  Memo_lekerdezes->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo_lekerdezes->setFixedHeight(130);
  sqlLabel->setBuddy(Memo_lekerdezes);

  Execute_table = new QAction(QStringLiteral("Futtatás"), this);
  Execute_table->setObjectName(QStringLiteral("Execute_table"));
  Execute_table->setShortcut(QKeySequence(Qt::Key_F9));
  Button_execute = makeButton(QStringLiteral("Button_execute"), Execute_table->text(), this);
  Button_execute->addAction(Execute_table);
  // Adding the action to the dialog as well makes F9 work wherever the focus is in the window. The
  // button only triggers the same action, so both paths run runQuery once.
  addAction(Execute_table);
  connect(Execute_table, &QAction::triggered, this, [this] { guarded([this] { runQuery(); }); });
  connect(Button_execute, &QPushButton::clicked, Execute_table, &QAction::trigger);

  DBGrid_tabla = new DBGrid(QStringLiteral("DBGrid_tabla"), this);
  DBGrid_tabla->setDataset(ZReadOnlyQuery_tabla)->setEditable(false);
  DBGrid_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid_tabla->verticalHeader()->setDefaultSectionSize(20);

  CheckBox_headinsert = new QCheckBox(QStringLiteral("Fejrész beillesztése"), this);
  CheckBox_headinsert->setObjectName(QStringLiteral("CheckBox_headinsert"));
  CheckBox_headinsert->setChecked(true);
  ProgressBar_odt = new QProgressBar(this);
  ProgressBar_odt->setObjectName(QStringLiteral("ProgressBar_odt"));
  ProgressBar_odt->setValue(0);
  Label_sorszam = new QLabel(this);
  Label_sorszam->setObjectName(QStringLiteral("Label_sorszam"));
  Label_sorszam->setMinimumWidth(70);
  Label_sorszam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  Button_csv = makeButton(QStringLiteral("Button_csv"), QStringLiteral("CSV"), this);
  Button_odt = makeButton(QStringLiteral("Button_odt"), QStringLiteral("ODT"), this);
  Button_clipboard = makeButton(QStringLiteral("Button_clipboard"), QStringLiteral("Vágólap"), this);
  Abort_button = makeButton(QStringLiteral("Abort_button"), QStringLiteral("Leállítás"), this);
  Kilepes = new QAction(QStringLiteral("Kilépés"), this);
  Kilepes->setObjectName(QStringLiteral("Kilepes"));
  Button_kilepes = makeButton(QStringLiteral("Button_kilepes"), Kilepes->text(), this);
  connect(Button_csv, &QPushButton::clicked, this, [this] { guarded([this] { csvClicked(); }); });
  connect(Button_odt, &QPushButton::clicked, this, [this] { guarded([this] { odtClicked(); }); });
  connect(Button_clipboard, &QPushButton::clicked, this, [this] { guarded([this] { exportClipboard(); }); });
  connect(Abort_button, &QPushButton::clicked, this, [this] { requestAbort(); });
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
  connect(Button_kilepes, &QPushButton::clicked, Kilepes, &QAction::trigger);

  auto* top = new QGridLayout;
  top->addWidget(sqlLabel, 0, 0, Qt::AlignTop);
  top->addWidget(Memo_lekerdezes, 0, 1);
  top->addWidget(Button_execute, 0, 2, Qt::AlignTop);
  top->setColumnStretch(1, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(CheckBox_headinsert);
  bottom->addWidget(ProgressBar_odt, 1);
  bottom->addWidget(Label_sorszam);
  for (QPushButton* button : {Button_csv, Button_odt, Button_clipboard, Abort_button, Button_kilepes})
    bottom->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(DBGrid_tabla, 1);
  layout->addLayout(bottom);
  resize(820, 560);
}

void ExportWindowForm::exportSql(const QString& sql) {
  // The text is only stored here; FormShow copies it into the box when the dialog is shown.
  export_lekerdezes = sql;
  showModal(*this);
}

void ExportWindowForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

// Runs on every show, so each opening starts clean. The previous result is closed, the export
// buttons stay off until a query runs, and any edit left in the box is replaced by the caller's
// text.
void ExportWindowForm::FormShow() {
  DressWindow(this);
  ZReadOnlyQuery_tabla->close();
  Abort_button->setEnabled(false);
  Button_csv->setEnabled(false);
  Button_odt->setEnabled(false);
  Button_clipboard->setEnabled(false);
  Memo_lekerdezes->setPlainText(export_lekerdezes);
  Label_sorszam->clear();
  ProgressBar_odt->setValue(0);
}

void ExportWindowForm::hideEvent(QHideEvent* event) {
  // Setting the flag first makes an export that is running inside processEvents stop at its next
  // stepRow.
  m_abort = true;
  ZReadOnlyQuery_tabla->close();
  QDialog::hideEvent(event);
}

void ExportWindowForm::updateButtons() {
  const bool rows = ZReadOnlyQuery_tabla->isOpen() && !ZReadOnlyQuery_tabla->isEmpty();
  Button_csv->setEnabled(rows);
  Button_odt->setEnabled(rows);
  Button_clipboard->setEnabled(rows);
}

bool ExportWindowForm::runQuery() {
  // The old result is closed and the buttons updated first, so if the new query throws, no export
  // button refers to stale rows.
  ZReadOnlyQuery_tabla->close();
  updateButtons();
  Session& session = TDM::instance().ZConnection();
  ZReadOnlyQuery_tabla->setSession(&session);
  ZReadOnlyQuery_tabla->setSql(Memo_lekerdezes->toPlainText().split(QLatin1Char('\n')));
  // The connection is checked here, before the transaction. The dataset's own ping before open is
  // switched off for the open inside it.
  session.ensureAlive(ZReadOnlyQuery_tabla->objectName(), QStringLiteral("Dataset"),
                      ZReadOnlyQuery_tabla->pingServerTimeout());
  // The box may hold anything the user typed: the server itself refuses every change.
  // The rows stay in the result; the transaction has nothing to keep.
  {
    Transaction readOnly(session);
    // This must run inside the transaction before the query, since it sets the mode of the
    // transaction it is sent in.
    session.exec(QStringLiteral("SET TRANSACTION READ ONLY"));
    ZReadOnlyQuery_tabla->setPingServerBeforeOpen(false);
    // The ping setting is restored on both the success path and the exception path, so later opens
    // of this dataset ping again.
    try {
      ZReadOnlyQuery_tabla->open();
    } catch (...) {
      ZReadOnlyQuery_tabla->setPingServerBeforeOpen(true);
      throw;
    }
    ZReadOnlyQuery_tabla->setPingServerBeforeOpen(true);
  }
  updateButtons();
  // Always true, because a failing query leaves by exception with the buttons already off.
  return true;
}

// After a row: the bar and the label, the window's messages (so "Leállítás" can be
// pressed); false when the user asked to stop.
bool ExportWindowForm::stepRow(int row, ExportRun& run) {
  // The hook runs for every row, before the throttled repaint.
  if (onRow) onRow(row);
  // The last row always repaints, so the bar ends full: with 1000 rows, row 1000 equals the
  // maximum set by ExportRun.
  if (run.repaintDue() || row == ZReadOnlyQuery_tabla->recordCount()) {
    ProgressBar_odt->setValue(row);
    Label_sorszam->setText(QString::number(row));
    // Letting events run is what allows a "Leállítás" click or a hide to set m_abort, which is
    // read right after.
    QCoreApplication::processEvents();
  }
  return !m_abort;
}

void ExportWindowForm::csvClicked() {
  const QString chosen = Dialogs::instance().saveFileName(QStringLiteral("Export"), ProgramLayout::current().userFilesFolder(),
                                                          QStringLiteral("Comma Separated Values File (*.csv)"));
  // An empty name means the save dialog was cancelled, so nothing is exported.
  if (chosen.isEmpty()) return;
  exportText(withDefaultSuffix(chosen, QStringLiteral("csv")));
}

void ExportWindowForm::odtClicked() {
  const QString chosen = Dialogs::instance().saveFileName(QStringLiteral("Export"), ProgramLayout::current().userFilesFolder(),
                                                          QStringLiteral("OpenOffice Calc (*.ods)"));
  if (chosen.isEmpty()) return;
  exportSpreadsheet(withDefaultSuffix(chosen, QStringLiteral("ods")));
}

bool ExportWindowForm::exportText(const QString& fileName) {
  Dataset& rows = *ZReadOnlyQuery_tabla;
  // Created before the file is opened, so even a failed open restores the buttons and the cursor.
  ExportRun run(*this);
  // Through a temporary file: a stopped or failed export leaves the old file as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    Dialogs::instance().error(QStringLiteral("Export"), cannotWrite(fileName, file.errorString()));
    return false;
  }
  QString chunk;
  // Each flush converts the collected text with encode1250 and appends the bytes to the temporary
  // file.
  auto flush = [&] {
    file.write(encode1250(chunk));
    chunk.clear();
  };
  if (CheckBox_headinsert->isChecked()) appendHeaderLine(chunk, rows, QLatin1Char(';'));
  for (int row = 0; row < rows.recordCount(); ++row) {
    appendRowLine(chunk, rows, row, QLatin1Char(';'));
    // Text is flushed once it passes 65536 characters, which keeps memory bounded on large
    // results; whatever remains is written after the loop.
    if (chunk.size() > (1 << 16)) flush();
    if (!stepRow(row + 1, run)) {
      // Cancelling discards the temporary file, so the target file keeps its previous content or
      // stays absent.
      file.cancelWriting();
      return false;
    }
  }
  flush();
  // commit also reports a failure of any earlier write, and it replaces the target only on
  // success.
  if (!file.commit()) {
    Dialogs::instance().error(QStringLiteral("Export"), cannotWrite(fileName, file.errorString()));
    return false;
  }
  return true;
}

bool ExportWindowForm::exportSpreadsheet(const QString& fileName) {
  Dataset& rows = *ZReadOnlyQuery_tabla;
  ExportRun run(*this);
  // The whole sheet is built in memory and nothing touches the disk until finish, so a stopped
  // export writes no file.
  const std::vector<FieldDef>& fields = rows.fieldDefs();
  const int columns = rows.fieldCount();
  OdsWriter sheet;
  // Without the header the first row stays empty and the data start on the second.
  if (CheckBox_headinsert->isChecked()) {
    sheet.beginRow();
    for (int column = 0; column < columns; ++column) sheet.textCell(fields[static_cast<size_t>(column)].name);
    sheet.endRow();
  } else {
    sheet.emptyRow();
  }
  for (int row = 0; row < rows.recordCount(); ++row) {
    sheet.beginRow();
    for (int column = 0; column < columns; ++column)
      sheet.cell(rows.value(row, column), fields[static_cast<size_t>(column)].type);
    sheet.endRow();
    if (!stepRow(row + 1, run)) return false;
  }
  QString error;
  // finish combines the rows with the template's styles and returns its own error text, which is
  // shown as it is.
  if (!sheet.finish(fileName, SpreadsheetTemplatePath(), &error)) {
    Dialogs::instance().error(QStringLiteral("Export"), error);
    return false;
  }
  return true;
}

bool ExportWindowForm::exportClipboard() {
  Dataset& rows = *ZReadOnlyQuery_tabla;
  ExportRun run(*this);
  QString text;
  // Tabs separate the columns on the clipboard, where the file uses semicolons.
  if (CheckBox_headinsert->isChecked()) appendHeaderLine(text, rows, QLatin1Char('\t'));
  for (int row = 0; row < rows.recordCount(); ++row) {
    appendRowLine(text, rows, row, QLatin1Char('\t'));
    if (!stepRow(row + 1, run)) return false;
  }
  // The clipboard is touched only after all rows are done, so stopping leaves its old content in
  // place.
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text);
  return true;
}

}  // namespace zelvik
