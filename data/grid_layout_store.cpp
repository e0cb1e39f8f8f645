#include "data/grid_layout_store.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/sql_text.h"
#include "data/tdm.h"

namespace zelvik {

namespace {
const QString kUserid = QStringLiteral("userid");
const QString kFormname = QStringLiteral("formname");
const QString kColumnname = QStringLiteral("columnname");
const QString kIndex = QStringLiteral("index");
const QString kWidth = QStringLiteral("width");
const QString kVisible = QStringLiteral("visible");
}  // namespace

Dataset& GridLayoutStore::GetGridSQL() {
  if (!m_gridSql) {
    m_gridSql = new Dataset(&m_dm, &m_dm.ZConnection(), QStringLiteral("GetGridSQL"));
    m_gridSql->setTag(-1);
    m_gridSql->setSql(
        {QStringLiteral("select *"), QStringLiteral("  from _grids"), QStringLiteral("  where userid = :userid")});
  }
  return *m_gridSql;
}

void GridLayoutStore::openGridCache(const QString& userid) {
  Dataset& cache = GetGridSQL();
  const QVariant current = cache.param(kUserid);
  if (cache.isOpen() && !current.isNull() && current.toString() == userid) return;
  cache.close();
  cache.setParam(kUserid, userid);
  cache.open();
}

// The dataset's locate takes one field; this one matches both names, as the key of a
// column's row within the user's rows. Not found leaves the current row where it was.
bool GridLayoutStore::locateGridRow(const QString& formname, const QString& columnname) {
  Dataset& cache = GetGridSQL();
  const int form = cache.fieldIndex(kFormname);
  const int column = cache.fieldIndex(kColumnname);
  for (int row = 0; row < cache.recordCount(); ++row) {
    if (cache.value(row, form).toString() == formname && cache.value(row, column).toString() == columnname) {
      cache.moveTo(row);
      return true;
    }
  }
  return false;
}

GridColumnLayout GridLayoutStore::GetGrid(const QString& userid, const QString& formname, const QString& columnname) {
  openGridCache(userid);
  if (!locateGridRow(formname, columnname)) return {};
  Dataset& cache = GetGridSQL();
  return {cache.field(kIndex).asInteger(), cache.field(kWidth).asInteger(), cache.field(kVisible).asInteger()};
}

void GridLayoutStore::SetGrid(const QString& userid, const QString& formname, const QString& columnname, int index,
                              int width, int visible) {
  openGridCache(userid);
  Dataset& cache = GetGridSQL();
  // New rows are posted without kod, which the database assigns.
  m_dm.AutoDisableReqField(cache);
  locateGridRow(formname, columnname);

  const bool sameRow = cache.recNo() >= 0 && cache.field(kUserid).asString() == userid &&
                       cache.field(kFormname).asString() == formname &&
                       cache.field(kColumnname).asString() == columnname;
  try {
    if (sameRow) {
      if (cache.field(kIndex).asInteger() == index && cache.field(kWidth).asInteger() == width &&
          cache.field(kVisible).asInteger() == visible)
        return;
      cache.edit();
    } else {
      cache.append();
      cache.field(kUserid).setValue(userid);
      cache.field(kFormname).setValue(formname);
      cache.field(kColumnname).setValue(columnname);
    }
    cache.field(kIndex).setValue(index);
    cache.field(kWidth).setValue(width);
    cache.field(kVisible).setValue(visible);
    cache.post();
  } catch (...) {
    // A row that could not be written must not be posted again by the next move.
    cache.cancel();
    throw;
  }
}

void GridLayoutStore::DeleteGridRows(const QString& userid, const QString& formname, const QString& gridName) {
  // The grid's name is matched literally: "_" and "%" in a name such as
  // "RxDBGrid_tervezes" would otherwise be LIKE wildcards and reach other grids' rows.
  m_dm.ExecSQL(QStringLiteral("DELETE FROM _grids WHERE (userid = ") + sql::quote(userid) +
               QStringLiteral(") AND (formname = ") + sql::quote(formname) + QStringLiteral(") AND (columnname LIKE ") +
               sql::quote(sql::likeEscape(gridName) + QLatin1Char('%')) + QStringLiteral(") "));
}

void GridLayoutStore::SaveGridRows(const QString& userid, const QString& formname, const QString& gridName,
                                   const QList<GridColumnRow>& columns, const std::function<void(int)>& step) {
  Dataset& cache = GetGridSQL();
  try {
    Transaction transaction(m_dm.ZConnection());
    DeleteGridRows(userid, formname, gridName);
    // The cache still holds the deleted rows; SetGrid must insert, not update.
    cache.close();
    for (int position = 0; position < columns.size(); ++position) {
      if (step) step(position);
      const GridColumnRow& column = columns[position];
      SetGrid(userid, formname, column.columnname, column.layout.index, column.layout.width, column.layout.visible);
    }
    transaction.commit();
  } catch (...) {
    // The cache may hold rows that were rolled back: it is read again at the next use.
    cache.close();
    throw;
  }
}

}  // namespace zelvik
