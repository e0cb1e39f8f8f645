#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace zelvik {

// Scanning failed or no scanner support is present: the Hungarian message for the user.
class ScanError : public std::runtime_error {
 public:
  explicit ScanError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
  QString message() const { return m_message; }

 private:
  QString m_message;
};

struct ScanDevice {
  QString name;   // what SANE opens ("test:0")
  QString label;  // maker, model and kind, for the user's choice
};

// One page from a scanner through SANE, saved as a picture file.
namespace scanner {

// The message when SANE cannot start.
QString notInstalledMessage();

// The scanners SANE finds on this machine. Throws ScanError when SANE cannot start.
QList<ScanDevice> devices();

// Scans one page at 75 dpi from the device into `pngPath` (through a temporary file
// renamed over it, so a failed scan leaves no half picture). Throws ScanError.
void scanPage(const QString& deviceName, const QString& pngPath);

}  // namespace scanner
}  // namespace zelvik
