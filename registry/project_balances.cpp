#include "registry/project_balances.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "data/dataset.h"
#include "data/db_error.h"
#include "data/dialogs.h"
#include "data/tdm.h"

namespace zelvik {

namespace {

// How long one turn of the event loop may spend on figures before the window answers again.
constexpr int kSliceMs = 40;

const QString kMoneyFormat = QStringLiteral("###,###,###,##0");

}  // namespace

ProjectBalances::ProjectBalances(Dataset* rows, QObject* parent) : QObject(parent), m_rows(rows) {
  m_figures = [](int kod, TProjektForgalomInfo& info) {
    TDM::instance().GetProjektForgalomInfo(kod, QStringLiteral("projekt"), info);
  };
  for (int i = 0; i < projektek::kBalanceCount; ++i)
    rows->addCalculatedField(projektek::balanceFields()[i], FieldType::Decimal, projektek::balanceTitles()[i],
                             kMoneyFormat);
  rows->onCalcFields.add([this](Dataset& calculating) { fillRow(calculating); });
  // A re-read list may hold other figures: they are fetched again as rows show. (Not on
  // the reset signal: rows shown by its other receivers would be forgotten unfetched.)
  rows->afterClose.add([this](Dataset&) { forget(); });
  connect(rows, &Dataset::rowInserted, this, [this] { m_rowOfKod.clear(); });
  connect(rows, &Dataset::rowRemoved, this, [this] { m_rowOfKod.clear(); });
  m_timer.setSingleShot(true);
  m_timer.setInterval(0);
  connect(&m_timer, &QTimer::timeout, this, [this] { computeSome(); });
}

void ProjectBalances::setOn(bool on) {
  m_on = on;
  m_toldErrors.clear();
  forget();
}

void ProjectBalances::forget() {
  m_values.clear();
  m_failed.clear();
  m_newErrors.clear();
  m_queue.clear();
  m_queued.clear();
  m_rowOfKod.clear();
  m_timer.stop();
}

void ProjectBalances::fillRow(Dataset& rows) {
  const int kod = rows.field(QStringLiteral("kod")).asInteger();
  const auto found = m_values.constFind(kod);
  // Off, and a new row without a code: zeros.
  if (!m_on || kod == 0 || found != m_values.constEnd()) {
    for (int i = 0; i < projektek::kBalanceCount; ++i)
      rows.field(projektek::balanceFields()[i])
          .setValue(QVariant::fromValue(found != m_values.constEnd() ? (*found)[i] : Decimal()));
    return;
  }
  // A row still waiting, or whose figures failed, shows nothing: a zero would pass for a
  // real balance.
  for (const QString& field : projektek::balanceFields()) rows.field(field).setValue(QVariant());
  if (!m_failed.contains(kod) && !m_queued.contains(kod)) {
    m_queued.insert(kod);
    m_queue.append(kod);
    m_timer.start();
  }
}

void ProjectBalances::computeAll() {
  m_timer.stop();
  while (!m_queue.isEmpty()) computeOne();
  reportFailures();
}

void ProjectBalances::computeSome() {
  QElapsedTimer slice;
  slice.start();
  while (!m_queue.isEmpty() && slice.elapsed() < kSliceMs) computeOne();
  if (!m_queue.isEmpty()) m_timer.start();
  reportFailures();
}

void ProjectBalances::computeOne() {
  const int kod = m_queue.takeFirst();
  m_queued.remove(kod);
  // A project whose figures cannot be read shows empty cells; the other rows go on.
  try {
    TProjektForgalomInfo info;
    m_figures(kod, info);
    m_values.insert(kod, projektek::balanceValues(info));
  } catch (const DbError& error) {
    m_failed.insert(kod);
    m_newErrors << error.message();
  } catch (const std::exception& error) {
    m_failed.insert(kod);
    m_newErrors << QString::fromUtf8(error.what());
  }
  const int row = rowOf(kod);
  if (row >= 0) m_rows->recalculateRow(row);
}

// One message for what failed, however many rows and turns it took; an error already
// told stays silent until the balances are switched on again.
void ProjectBalances::reportFailures() {
  QStringList untold;
  for (const QString& error : std::as_const(m_newErrors))
    if (!m_toldErrors.contains(error) && !untold.contains(error)) untold << error;
  m_newErrors.clear();
  if (untold.isEmpty()) return;
  for (const QString& error : std::as_const(untold)) m_toldErrors.insert(error);
  Dialogs::instance().error(QCoreApplication::applicationName(),
                            QStringLiteral("Egyes projektek egyenlegei nem számolhatók ki, a soruk üres marad.\n\n") +
                                untold.join(QLatin1Char('\n')));
}

int ProjectBalances::rowOf(int kod) {
  if (m_rowOfKod.isEmpty()) {
    const int column = m_rows->fieldIndex(QStringLiteral("kod"));
    if (column < 0) return -1;
    for (int row = 0; row < m_rows->recordCount(); ++row) m_rowOfKod.insert(m_rows->value(row, column).toInt(), row);
  }
  const int row = m_rowOfKod.value(kod, -1);
  if (row >= 0 && row < m_rows->recordCount()) return row;
  m_rowOfKod.clear();
  return -1;
}

}  // namespace zelvik
