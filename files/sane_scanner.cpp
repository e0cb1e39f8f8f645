/*
 * Lists local scanners and scans one page through SANE, turning every SANE failure into a
 * ScanError with a Hungarian message. Each public call opens its own SaneSession, so sane_init and
 * sane_exit stay paired even when an exception leaves early. scanPage nests a Device inside that
 * session, sets the resolution, then runs scanImage. scanImage starts each frame, reads it whole
 * with readFrame and converts its samples to 8-bit RGB through sample. The device is closed before
 * the PNG is written.
 */
#include "files/sane_scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QCoreApplication>
#include <QImage>
#include <QSaveFile>
#include <vector>

namespace zelvik::scanner {

namespace {

constexpr int kResolution = 75;

// sane_init and sane_exit around one piece of work.
class SaneSession {
 public:
  SaneSession() {
    SANE_Int version = 0;
    // A failed init is reported as missing scanner support, the same message notInstalledMessage
    // gives callers.
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) throw ScanError(notInstalledMessage());
  }
  ~SaneSession() { sane_exit(); }
  SaneSession(const SaneSession&) = delete;
  SaneSession& operator=(const SaneSession&) = delete;
};

class Device {
 public:
  explicit Device(const QString& name) {
    const SANE_Status status = sane_open(name.toUtf8().constData(), &m_handle);
    if (status != SANE_STATUS_GOOD)
      throw ScanError(QStringLiteral("A szkenner nem nyitható meg (") + name + QStringLiteral("): ") +
                      QString::fromUtf8(sane_strstatus(status)));
  }
  // Cancel comes before close, so a scan stopped by an exception is aborted before the handle goes
  // away.
  ~Device() {
    sane_cancel(m_handle);
    sane_close(m_handle);
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  SANE_Handle handle() const { return m_handle; }

 private:
  SANE_Handle m_handle = nullptr;
};

[[noreturn]] void fail(const char* what, SANE_Status status) {
  throw ScanError(QStringLiteral("Hiba a szkennelés közben (") + QLatin1String(what) + QStringLiteral("): ") +
                  QString::fromUtf8(sane_strstatus(status)));
}

// Some backends start at a resolution nobody wants (the test backend's gives one pixel),
// so the resolution is always set.
void setResolution(SANE_Handle handle) {
  // Option 0 is SANE's option count, so the search starts at 1 and ends when the backend returns
  // no descriptor past its last option.
  for (SANE_Int n = 1;; ++n) {
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, n);
    if (!option) return;
    if (!option->name || qstrcmp(option->name, SANE_NAME_SCAN_RESOLUTION) != 0) continue;
    // A resolution the backend will not let anyone set is left as it is, without an error.
    if (!SANE_OPTION_IS_SETTABLE(option->cap)) return;
    // Fixed-point options take the value through SANE_FIX; integer options take 75 as it is.
    SANE_Word value = option->type == SANE_TYPE_FIXED ? SANE_FIX(kResolution) : kResolution;
    const SANE_Status status = sane_control_option(handle, n, SANE_ACTION_SET_VALUE, &value, nullptr);
    if (status != SANE_STATUS_GOOD) fail("felbontás", status);
    return;
  }
}

// The bytes of one frame, read until the backend says it is complete.
std::vector<unsigned char> readFrame(SANE_Handle handle) {
  std::vector<unsigned char> data;
  std::vector<unsigned char> buffer(64 * 1024);
  for (;;) {
    SANE_Int length = 0;
    const SANE_Status status = sane_read(handle, buffer.data(), static_cast<SANE_Int>(buffer.size()), &length);
    if (status == SANE_STATUS_EOF) return data;
    if (status != SANE_STATUS_GOOD) fail("olvasás", status);
    data.insert(data.end(), buffer.begin(), buffer.begin() + length);
    // Lets the user interface keep painting during a long read.
    QCoreApplication::processEvents();
  }
}

// One sample of a line as 8 bits: 1-bit line art is black where the bit is set, 16-bit
// samples keep their high byte.
int sample(const unsigned char* line, int index, int depth) {
  // Bits are packed most significant first: index 10 is in byte 1, shifted right by 5.
  if (depth == 1) return (line[index / 8] >> (7 - index % 8)) & 1 ? 0 : 255;
  if (depth == 16) return line[index * 2 + 1];  // little-endian on this platform
  return line[index];
}

// Gray or colour in one pass, or colour as three passes of red, green and blue.
QImage scanImage(SANE_Handle handle) {
  QImage image;
  for (bool last = false; !last;) {
    SANE_Status status = sane_start(handle);
    if (status != SANE_STATUS_GOOD) fail("indítás", status);
    SANE_Parameters p;
    status = sane_get_parameters(handle, &p);
    if (status != SANE_STATUS_GOOD) fail("paraméterek", status);
    const std::vector<unsigned char> data = readFrame(handle);
    last = p.last_frame != 0;
    // Checked after the frame has been read in full, so the backend finishes the frame before this
    // throw.
    if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0) throw ScanError(QStringLiteral("A szkenner nem adott képet."));
    // A partial last line is dropped: 10000 bytes at 300 bytes per line give 33 lines.
    const int lines = static_cast<int>(data.size() / static_cast<size_t>(p.bytes_per_line));
    // Only the first frame sizes the image; later colour passes write into the same picture, and
    // the loop clamps them to its height.
    if (image.isNull()) image = QImage(p.pixels_per_line, lines, QImage::Format_RGB888);
    if (image.isNull() || lines == 0) throw ScanError(QStringLiteral("A szkenner nem adott képet."));
    for (int y = 0; y < std::min(lines, image.height()); ++y) {
      const unsigned char* line = data.data() + static_cast<size_t>(y) * p.bytes_per_line;
      uchar* out = image.scanLine(y);
      for (int x = 0; x < image.width(); ++x) {
        switch (p.format) {
          case SANE_FRAME_RGB:
            for (int c = 0; c < 3; ++c) out[x * 3 + c] = sample(line, x * 3 + c, p.depth);
            break;
          case SANE_FRAME_RED:
          case SANE_FRAME_GREEN:
          case SANE_FRAME_BLUE:
            // RED, GREEN and BLUE follow each other in SANE's frame enumeration, so the difference
            // picks channel 0, 1 or 2.
            out[x * 3 + (p.format - SANE_FRAME_RED)] = sample(line, x, p.depth);
            break;
          default:
            // Gray frames copy one sample into all three channels.
            out[x * 3] = out[x * 3 + 1] = out[x * 3 + 2] = sample(line, x, p.depth);
        }
      }
    }
  }
  return image;
}

}  // namespace

QString notInstalledMessage() { return QStringLiteral("Nincs telepítve szkenner támogatás (SANE)."); }

QList<ScanDevice> devices() {
  const SaneSession sane;
  const SANE_Device** list = nullptr;
  // SANE_TRUE asks only for local devices; when the query fails or gives no list, the result is
  // empty rather than an error.
  if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return {};
  QList<ScanDevice> found;
  for (int i = 0; list[i]; ++i)
    found << ScanDevice{QString::fromUtf8(list[i]->name),
                        QStringLiteral("%1 %2 (%3)")
                            .arg(QString::fromUtf8(list[i]->vendor), QString::fromUtf8(list[i]->model),
                                 QString::fromUtf8(list[i]->type))};
  return found;
}

void scanPage(const QString& deviceName, const QString& pngPath) {
  const SaneSession sane;
  QImage image;
  {
    // The block closes the device before the file is written, so the scanner is freed even if
    // saving fails.
    const Device device(deviceName);
    setResolution(device.handle());
    image = scanImage(device.handle());
  }
  QSaveFile out(pngPath);
  // Any of the three steps failing throws with QSaveFile's error text; without commit the target
  // file is left untouched.
  if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit())
    throw ScanError(QStringLiteral("A szkennelt kép nem írható: ") + pngPath + QStringLiteral("\r") +
                    out.errorString());
}

}  // namespace zelvik::scanner
