#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/application.h"
#include "app/dialogs.h"
#include "app/guard.h"
#include "app/startup.h"
#include "app/window_registry.h"
#include "cashflow/afakulcs_form.h"
#include "cashflow/korrekcios_tabla_form.h"
#include "cashflow/menu_form.h"
#include "cashflow/projekt_form.h"
#include "cashflow/projekt_idorend_form.h"
#include "cashflow/projekt_vevo_lista_form.h"
#include "cashflow/projekt_osszesito_form.h"
#include "files/file_betarolas_dialog.h"
#include "files/file_lista_form.h"
#include "files/file_masolat_form.h"
#include "files/file_tulajdonsagok_form.h"
#include "partners/munkatars_form.h"
#include "partners/partner_form.h"
#include "print/export_window.h"
#include "print/grid_column_edit_form.h"
#include "print/memo_editor_form.h"
#include "registry/project_lookup_forms.h"
#include "registry/projektek_form.h"
#include "registry/projektek_lista_form.h"
#include "update/download_form.h"

namespace {

// The installed icon theme's picture of the program, or else the one built in.
QIcon programIcon() {
  QIcon builtIn;
  for (const QString& size : QDir(QStringLiteral(":/hicolor")).entryList(QDir::Dirs))
    builtIn.addFile(QStringLiteral(":/hicolor/%1/apps/zelvik-cashflow.png").arg(size));
  return QIcon::fromTheme(QStringLiteral("zelvik-cashflow"), builtIn);
}

// Creates every window once, in the program's fixed order, then runs the message loop.
// The main window comes first (it reads the command line), then the busy window, the
// splash and the data module, whose creation runs the start-up; the other windows
// follow in the order below, each through Shell::addWindow.
int runProgram() {
  if (!zelvik::CheckDefaultPrinter(zelvik::installedPrinters())) return 0;

  zelvik::MenuForm menuForm;
  zelvik::WindowRegistry::instance().add(&menuForm);
  zelvik::Shell shell;
  shell.start();

  // Report_Init_Form, Report_Init_oszlop_tul_Form: the print control panel.
  zelvik::DownloadForm downloadForm;
  shell.addWindow(&downloadForm);
  // The connection dialog may have been created by the start-up already; otherwise this
  // is its place in the order.
  shell.connectForm();
  // AFAkulcsForm, Import_dialogForm.
  zelvik::AFAkulcsForm afakulcsForm;
  shell.addWindow(&afakulcsForm);
  zelvik::GridColumnEditForm gridColumnEditForm;
  shell.addWindow(&gridColumnEditForm);
  zelvik::ExportWindowForm exportWindowForm;
  shell.addWindow(&exportWindowForm);
  // ProjektekForm, Projekt_besorolasForm, Projekt_statuszForm,
  // Projekt_utemezesForm, PartnerForm, MunkatarsForm, Projekt_osszesitoForm,
  // file_listaForm, projektek_listaForm, Memo_editorForm, Projekt_idorendForm,
  // file_masolat_keszitesForm, file_betarolas_dialogForm, file_Tar_uj_mappaForm,
  // file_Tar_tulajdonsagokForm, projektForm, projekt_vevo_listaForm,
  // korrekcios_tablaForm.
  zelvik::ProjektekForm projektekForm;
  shell.addWindow(&projektekForm);
  zelvik::ProjektBesorolasForm projektBesorolasForm;
  shell.addWindow(&projektBesorolasForm);
  zelvik::ProjektStatuszForm projektStatuszForm;
  shell.addWindow(&projektStatuszForm);
  zelvik::ProjektUtemezesForm projektUtemezesForm;
  shell.addWindow(&projektUtemezesForm);
  zelvik::PartnerForm partnerForm;
  shell.addWindow(&partnerForm);
  zelvik::MunkatarsForm munkatarsForm;
  shell.addWindow(&munkatarsForm);
  zelvik::ProjektOsszesitoForm projektOsszesitoForm;
  shell.addWindow(&projektOsszesitoForm);
  zelvik::FileListaForm fileListaForm;
  shell.addWindow(&fileListaForm);
  zelvik::ProjektekListaForm projektekListaForm;
  shell.addWindow(&projektekListaForm);
  zelvik::MemoEditorForm memoEditorForm;
  shell.addWindow(&memoEditorForm);
  zelvik::ProjektIdorendForm projektIdorendForm;
  shell.addWindow(&projektIdorendForm);
  zelvik::FileMasolatKeszitesForm fileMasolatKeszitesForm;
  shell.addWindow(&fileMasolatKeszitesForm);
  zelvik::FileBetarolasDialogForm fileBetarolasDialogForm;
  shell.addWindow(&fileBetarolasDialogForm);
  zelvik::FileTarTulajdonsagokForm fileTarTulajdonsagokForm;
  shell.addWindow(&fileTarTulajdonsagokForm);
  zelvik::ProjektForm projektForm;
  shell.addWindow(&projektForm);
  zelvik::ProjektVevoListaForm projektVevoListaForm;
  shell.addWindow(&projektVevoListaForm);
  zelvik::KorrekciosTablaForm korrekciosTablaForm;
  shell.addWindow(&korrekciosTablaForm);

  return shell.run(menuForm);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Set first: the box of an error that ends the start-up is captioned with it.
  application.setApplicationName(QStringLiteral("Zelvik CashFlow"));
  // The desktop entry's name, so a desktop puts the windows under its launcher and icon.
  application.setDesktopFileName(QStringLiteral("zelvik-cashflow"));
  application.setWindowIcon(programIcon());
  zelvik::SpeakHungarian();
  zelvik::QtDialogs dialogs;
  zelvik::Dialogs::install(&dialogs);
  zelvik::installTerminateHandler();
  const int exitCode = zelvik::guardedMain(runProgram);
  zelvik::Dialogs::install(nullptr);
  return exitCode;
}
