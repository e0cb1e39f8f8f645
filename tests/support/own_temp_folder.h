#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace zelvik::test {

// Points the program's temporary folder at a folder of this test's own while it lives:
// tests running side by side write the same query dump files otherwise.
class OwnTempFolder {
 public:
  OwnTempFolder() : m_before(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_dir.path().toLocal8Bit()); }
  ~OwnTempFolder() { qputenv("TMPDIR", m_before); }
  OwnTempFolder(const OwnTempFolder&) = delete;
  OwnTempFolder& operator=(const OwnTempFolder&) = delete;

  QString path() const { return m_dir.path(); }

 private:
  QTemporaryDir m_dir;
  QByteArray m_before;
};

}  // namespace zelvik::test
