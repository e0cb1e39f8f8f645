#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "print/report.h"

namespace zelvik::test {

// What "qpdf --check" finds wrong in a PDF's structure (its syntax, objects, cross-reference
// table and streams): empty when it finds nothing, warnings included.
inline QString pdfProblems(const QString& fileName) {
  QProcess check;
  check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), fileName});
  if (!check.waitForFinished(60000)) return QStringLiteral("qpdf did not run: ") + check.errorString();
  if (check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0) return {};
  return QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
}

// A PDF's text as "pdftotext -layout" reads it, empty when the file cannot be read. Every
// PDF read back is checked by qpdf first; what it finds fails the test.
inline QString pdfText(const QString& fileName) {
  const QString problems = pdfProblems(fileName);
  EXPECT_TRUE(problems.isEmpty()) << fileName.toStdString() << ": " << problems.toStdString();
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
