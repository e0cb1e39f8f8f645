#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "data/pg_result.h"

namespace zelvik {

// An OpenDocument spreadsheet written row by row: numbers as numbers, dates as dates,
// texts as texts, so that the spreadsheet can sum and sort them. The rows are kept in
// memory and the file is written by finish(); a writer that is dropped unfinished leaves
// no file behind.
class OdsWriter {
 public:
  OdsWriter();

  // A row with no cells (the place of a header that was not asked for).
  void emptyRow();
  void beginRow();
  // One cell of the current row; a null value leaves the cell empty.
  void cell(const QVariant& value, FieldType type);
  void textCell(const QString& text);
  void endRow();
  int rows() const { return m_rows; }

  // Writes the document into `fileName` through a temporary file of the same folder and
  // a rename. Taken from `templatePath` when that file exists (its styles and settings
  // are kept, its sheet replaced). False with a Hungarian message when it cannot be
  // written; then nothing is left in the target's place.
  bool finish(const QString& fileName, const QString& templatePath, QString* error);

 private:
  void appendEscaped(const QString& text);
  QByteArray contentXml() const;

  QByteArray m_body;
  int m_rows = 0;
  int m_columns = 0;
  int m_cellsInRow = 0;
};

}  // namespace zelvik
