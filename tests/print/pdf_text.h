#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "print/report.h"

namespace zelvik::test {

// A PDF's text as "pdftotext -layout" reads it, empty when the file cannot be read.
inline QString pdfText(const QString& fileName) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Writes a laid-out document as PDF into the test's own temporary folder and reads it
// back as text ("pdftotext -layout"), grouping blanks made plain.
inline QString pdfTextOf(const report::Document& document, const QString& name, QString* pdfPath = nullptr) {
  const QString file = QDir(QDir::tempPath()).filePath(name + QStringLiteral(".pdf"));
  QString error;
  if (!report::writePdf(document, file, &error)) return QStringLiteral("<no PDF: ") + error + QLatin1Char('>');
  if (pdfPath) *pdfPath = file;
  return pdfText(file).replace(QChar(0xA0), QLatin1Char(' '));
}

// Renders the pages of a PDF to PNG files (<name>-<n>.png) beside it, for a look.
inline QStringList pdfPictures(const QString& pdfPath, const QString& name) {
  const QString prefix = QDir(QDir::tempPath()).filePath(name);
  QProcess process;
  process.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdfPath, prefix});
  process.waitForFinished(60000);
  QStringList pictures;
  for (const QString& file :
       QDir(QDir::tempPath()).entryList({name + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
    pictures << QDir(QDir::tempPath()).filePath(file);
  return pictures;
}

}  // namespace zelvik::test
