#pragma once

#include "data/default_row.h"
#include "registry/master_data_form.h"

class QCheckBox;

namespace zelvik {

// What tells the three classification lookups of a project apart.
struct ProjectLookupKind {
  QString name;     // window name
  QString caption;  // title, and the title of the name columns
  QString table;
  QString rightsEntity;
  QString logCategory;
  int reportNumber = 0;
  bool selectionFilter = true;           // only rows in use may be picked
  QString lookupCache;                   // the data module's cached copy of the table
  QList<MasterDataColumn> extraColumns;  // grid columns after "Használat"
};

// A project classification table (status, classification, schedule): its names in three
// languages, of which the Hungarian one is edited and required, and the in-use flag.
class ProjectLookupForm : public MasterDataForm {
  Q_OBJECT

 public:
  explicit ProjectLookupForm(const ProjectLookupKind& kind, QWidget* parent = nullptr);

  QCheckBox* DBCheckBox_hasznalatban;

 protected:
  void newRowDefaults(Dataset& query) override;
  // A check box bound to a flag of the table, on the next row of the edit panel.
  QCheckBox* addFlag(const char* name, const QString& text, const QString& field);

 private:
  int m_nextRow = 1;
};

// Project statuses; one of them is the default status of new projects.
class ProjektStatuszForm : public ProjectLookupForm {
  Q_OBJECT

 public:
  explicit ProjektStatuszForm(QWidget* parent = nullptr);

  QCheckBox* DBCheckBox_alapertelmezett;
  QCheckBox* DBCheckBox_projekt_zarva;
  QCheckBox* DBCheckBox_instabil_statusz;

 protected:
  void newRowDefaults(Dataset& query) override;
  void afterSave() override;
  void afterDelete() override;

 private:
  static void settleDefault(Dataset& rows, DefaultRowChange::Kind kind);
};

// Project classifications; they decide whether a project takes part in automatic planning.
class ProjektBesorolasForm : public ProjectLookupForm {
  Q_OBJECT

 public:
  explicit ProjektBesorolasForm(QWidget* parent = nullptr);

  QCheckBox* DBCheckBox_automata_tervezes;

 protected:
  void newRowDefaults(Dataset& query) override;
};

// Project schedule types.
class ProjektUtemezesForm : public ProjectLookupForm {
  Q_OBJECT

 public:
  explicit ProjektUtemezesForm(QWidget* parent = nullptr);
};

}  // namespace zelvik
