#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>

#include "registry/projektek_query.h"

namespace zelvik {

class Dataset;
struct TProjektForgalomInfo;

// The balance columns of the project registry. Each project's figures cost eight
// statements, so they are fetched only for rows that are shown, and a few at a time
// from the event loop: the window keeps answering while they arrive, and each row
// fills in when its figures are there. While balances are off every row shows 0; a
// project whose figures fail shows empty cells, and the error is told once.
class ProjectBalances : public QObject {
  Q_OBJECT

 public:
  using Values = std::array<Decimal, projektek::kBalanceCount>;
  // How one project's figures are fetched (the data module's GetProjektForgalomInfo).
  using Figures = std::function<void(int kod, TProjektForgalomInfo& info)>;

  // Adds the fifteen calculated fields to the registry's query and fills them.
  ProjectBalances(Dataset* rows, QObject* parent = nullptr);

  void setOn(bool on);
  bool isOn() const { return m_on; }
  void setFigures(Figures figures) { m_figures = std::move(figures); }

  // Rows whose figures are asked for and not fetched yet.
  bool pending() const { return !m_queue.isEmpty(); }
  // Fetches every waiting row now.
  void computeAll();

 private:
  void fillRow(Dataset& rows);
  void forget();
  void computeSome();
  void computeOne();
  void reportFailures();
  int rowOf(int kod);

  Dataset* m_rows;
  Figures m_figures;
  bool m_on = false;
  QHash<int, Values> m_values;
  // Projects whose figures failed, and the errors told since the balances were switched on.
  QSet<int> m_failed;
  QStringList m_newErrors;
  QSet<QString> m_toldErrors;
  QList<int> m_queue;
  QSet<int> m_queued;
  QHash<int, int> m_rowOfKod;
  QTimer m_timer;
};

}  // namespace zelvik
