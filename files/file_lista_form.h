#pragma once

#include <QDialog>

#include "files/file_lista_query.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace zelvik {

class DBGrid;
class Dataset;
class FileWatch;

// "Kapcsolódó fájlok": the folders and files of one owner (a partner, or a partner's
// project) in one flat list, folders first. Opens a file with the desktop's program and
// stores it back when that program changed it; starts the store, copy and properties
// dialogs. Callers set the owner links (also as the properties partner_kod, fesem_kod,
// projekt_kod) before showing it; they go back to 0 when it closes.
class FileListaForm : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int partner_kod READ partnerKod WRITE setPartnerKod)
  Q_PROPERTY(int fesem_kod READ fesemKod WRITE setFesemKod)
  Q_PROPERTY(int projekt_kod READ projektKod WRITE setProjektKod)

 public:
  explicit FileListaForm(QWidget* parent = nullptr);
  ~FileListaForm() override;

  fajl::Owner owner;
  QString rendezo_mezo = QStringLiteral("nev");
  int rendezo_irany = fajl::kAscending;

  int partnerKod() const { return owner.partner; }
  void setPartnerKod(int kod) { owner.partner = kod; }
  int fesemKod() const { return owner.fesem; }
  void setFesemKod(int kod) { owner.fesem = kod; }
  int projektKod() const { return owner.projekt; }
  void setProjektKod(int kod) { owner.projekt = kod; }

  Dataset* query() const { return m_query; }

  QLabel* PanelFej;
  QLabel* Panel_adat;
  DBGrid* FileDBGrid;
  QToolBar* ActionToolBar1;
  QToolBar* ActionToolBar2;
  QAction* Megnyitas;
  QAction* UjFajl;
  QAction* Torles;
  QAction* Kimasolas;
  QAction* Tulajdonsagok;
  QAction* OszlopKarbantartas;
  QAction* OszlopMentes;
  QAction* RefreshFile;
  QAction* RefreshAll;
  QAction* Kilepes;
  QAction* Segitseg;

  void titleClick(const QString& field);

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildActions();
  void FormShow();
  QString ownerText() const;
  void openList();
  void applyActionRules();
  int currentKod() const;
  void RefreshFileExecute();
  void MegnyitasExecute();
  void openWorkingCopy(int kod, const QString& workingFile);
  // Waits, with the "editing in progress" note, until the user says the program is done.
  void waitForEditing(const FileWatch& watch);
  void TorlesExecute();
  void UjFajlExecute();
  void KimasolasExecute();
  void TulajdonsagokExecute();

  Dataset* m_query;
};

}  // namespace zelvik
