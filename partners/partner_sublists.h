#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "registry/master_data_form.h"

class QGridLayout;
class QLabel;
class QToolButton;

namespace zelvik {

class DBGrid;
class Dataset;
class FieldBinder;

// The partner a sub-list belongs to, as the partner window gives it.
struct PartnerOwner {
  int kod = 0;  // 0 while the partner is not saved yet
  QString nev;
  QString orszag;
};

// One list of the partner's own rows (address book, bank accounts, contacts): its
// statements and the rules after a save.
struct SubListConfig {
  QString name;   // component suffix: "Cimtar" gives DBGrid_Cimtar, SpeedButton_Cimtar_uj ...
  QString table;  // the rows are written there
  QStringList sql;
  QString logCategory;
  std::function<QString(Dataset&)> logText;  // after the log words
  QList<MasterDataColumn> columns;
  QString defaultFlag;         // one row of the partner (of its type) is the default
  QString typeField;           // the default is per type (addresses); empty: per partner
  QStringList exclusiveFlags;  // flags only one row of the partner may carry
  // Fields a row is not saved without, with their messages and edits.
  QList<RequiredField> required;
  std::function<void(Dataset&, const PartnerOwner&)> newRowDefaults;
};

// A grid of the partner's rows with an edit area and its own insert, delete, save and
// cancel buttons. Every save stamps the audit columns and writes a log line, then sets
// the default flags: a row marked default takes the flag from the others, and the only
// row of its kind becomes the default by itself.
class PartnerSubList : public QWidget {
  Q_OBJECT

 public:
  PartnerSubList(SubListConfig config, QWidget* parent);

  Dataset* query() const { return m_query; }
  FieldBinder* binder() const { return m_binder; }
  DBGrid* grid() const { return m_grid; }
  // Where the list's edit fields go, beside the grid.
  QGridLayout* fieldsLayout() const { return m_fields; }

  // The owner: rights and messages, and the current partner.
  std::function<bool()> mayInsert;
  std::function<void()> noRightMessage;
  std::function<PartnerOwner()> owner;

  // Re-reads the rows of the current partner.
  void reload();
  void close();

  void insertRow();
  bool saveRow();
  void cancelRow();
  void deleteRow();

  QToolButton* ButtonUj;
  QToolButton* ButtonTorles;
  QToolButton* ButtonRogzites;
  QToolButton* ButtonVisszavonas;

 signals:
  // A row was saved or deleted (the address-choice lists read the address book again).
  void changed();

 private:
  void wire();
  // The first required field left empty, or null.
  const RequiredField* missingField();
  void setDefaultFlags();
  void updateButtons();

  SubListConfig m_config;
  Dataset* m_query;
  FieldBinder* m_binder;
  DBGrid* m_grid;
  QGridLayout* m_fields;
  bool m_rereadDue = false;
  // The log line of the row being saved or deleted, written once the change is committed.
  QString m_pendingLog;
};

// The three lists of the partner window.
SubListConfig cimtarConfig();
SubListConfig bankConfig();
SubListConfig kapcsolatConfig();

// The address types of the address book and of the address-choice lists (0 is the
// partner's own seat).
QString cimTipusNev(int tipus);

}  // namespace zelvik
