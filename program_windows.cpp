#include "program_windows.h"

#include "app/application.h"
#include "app/window_registry.h"
#include "cashflow/afakulcs_form.h"
#include "cashflow/korrekcios_tabla_form.h"
#include "cashflow/projekt_form.h"
#include "cashflow/projekt_idorend_form.h"
#include "cashflow/projekt_osszesito_form.h"
#include "cashflow/projekt_vevo_lista_form.h"
#include "files/file_betarolas_dialog.h"
#include "files/file_lista_form.h"
#include "files/file_masolat_form.h"
#include "files/file_tulajdonsagok_form.h"
#include "partners/munkatars_form.h"
#include "partners/partner_form.h"
#include "print/export_window.h"
#include "print/grid_column_edit_form.h"
#include "print/memo_editor_form.h"
#include "print/report_init_form.h"
#include "registry/project_lookup_forms.h"
#include "registry/projektek_form.h"
#include "registry/projektek_lista_form.h"
#include "update/download_form.h"

namespace zelvik {

// Members are constructed in declaration order, which is the program's order of
// creation; each registers itself as it comes.
struct ProgramWindows::Windows {
  explicit Windows(Shell& shell) : shell(shell) {}

  template <typename Window>
  struct Registered : Window {
    explicit Registered(Shell& shell) { shell.addWindow(this); }
    ~Registered() override { WindowRegistry::instance().remove(this); }
  };

  Shell& shell;
  // Report_Init_Form, Report_Init_oszlop_tul_Form: the print control panel and its
  // column properties dialog.
  struct PrintPanel {
    explicit PrintPanel(Shell& shell) {
      Report_Init_Form& panel = Report_Init_Form::instance();
      panel.columnProperties();
      shell.addWindow(&panel);
    }
    ~PrintPanel() {
      WindowRegistry::instance().remove(&Report_Init_Form::instance());
      delete &Report_Init_Form::instance();
    }
  } printPanel{shell};
  Registered<DownloadForm> downloadForm{shell};
  // The connection dialog may have been created by the start-up already; otherwise this
  // is its place in the order.
  struct ConnectDialog {
    explicit ConnectDialog(Shell& shell) { shell.connectForm(); }
  } connectDialog{shell};
  // AFAkulcsForm, Import_dialogForm.
  Registered<AFAkulcsForm> afakulcsForm{shell};
  Registered<GridColumnEditForm> gridColumnEditForm{shell};
  Registered<ExportWindowForm> exportWindowForm{shell};
  // ProjektekForm, Projekt_besorolasForm, Projekt_statuszForm,
  // Projekt_utemezesForm, PartnerForm, MunkatarsForm, Projekt_osszesitoForm,
  // file_listaForm, projektek_listaForm, Memo_editorForm, Projekt_idorendForm,
  // file_masolat_keszitesForm, file_betarolas_dialogForm, file_Tar_uj_mappaForm,
  // file_Tar_tulajdonsagokForm, projektForm, projekt_vevo_listaForm,
  // korrekcios_tablaForm.
  Registered<ProjektekForm> projektekForm{shell};
  Registered<ProjektBesorolasForm> projektBesorolasForm{shell};
  Registered<ProjektStatuszForm> projektStatuszForm{shell};
  Registered<ProjektUtemezesForm> projektUtemezesForm{shell};
  Registered<PartnerForm> partnerForm{shell};
  Registered<MunkatarsForm> munkatarsForm{shell};
  Registered<ProjektOsszesitoForm> projektOsszesitoForm{shell};
  Registered<FileListaForm> fileListaForm{shell};
  Registered<ProjektekListaForm> projektekListaForm{shell};
  Registered<MemoEditorForm> memoEditorForm{shell};
  Registered<ProjektIdorendForm> projektIdorendForm{shell};
  Registered<FileMasolatKeszitesForm> fileMasolatKeszitesForm{shell};
  Registered<FileBetarolasDialogForm> fileBetarolasDialogForm{shell};
  Registered<FileTarTulajdonsagokForm> fileTarTulajdonsagokForm{shell};
  Registered<ProjektForm> projektForm{shell};
  Registered<ProjektVevoListaForm> projektVevoListaForm{shell};
  Registered<KorrekciosTablaForm> korrekciosTablaForm{shell};
};

ProgramWindows::ProgramWindows(Shell& shell) : m_windows(std::make_unique<Windows>(shell)) {}

ProgramWindows::~ProgramWindows() = default;

}  // namespace zelvik
