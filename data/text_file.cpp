/*
 * Converts text to and from code page 1250 through one shared codec, tells whether a text fits
 * that code page and whether bytes look like UTF-8 instead. Files are written in two ways:
 * appendLines1250 adds CR LF ended lines at the end of a file that may already exist, while
 * replaceFile writes a temporary file beside the target, flushes it, renames it over the target
 * and flushes the folder. The private and working file writers both go through joinLines and
 * replaceFile, the working one inside the program's temporary folder.
 */
#include "data/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextCodec>
#include <algorithm>
#include <cerrno>

#include "data/paths.h"

namespace zelvik {

namespace {
// The codec is looked up once; a function-local static is initialised on the first call only.
QTextCodec* codec1250() {
  static QTextCodec* codec = QTextCodec::codecForName("windows-1250");
  return codec;
}

// Every line, the last one too, gets CR LF: {"a", "b"} gives "a\r\nb\r\n", and an empty list gives
// no bytes at all, so the file is written empty.
QByteArray joinLines(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) {
    out += encode1250(line);
    out += "\r\n";
  }
  return out;
}

// write may take fewer bytes than asked, so the loop continues from where it stopped; EINTR is
// retried, while zero or any other error returns false with the bytes already written left in the
// file.
bool writeAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += written;
  }
  return true;
}

// The rename is made durable too, so after a power cut the folder names the new file
// or the old one, never an empty one.
void syncFolder(const QByteArray& folder) {
  // O_DIRECTORY makes the open fail on anything but a folder; a folder that cannot be opened is
  // simply not synced.
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

QByteArray encode1250(const QString& text) { return codec1250()->fromUnicode(text); }

QString decode1250(const QByteArray& bytes) { return codec1250()->toUnicode(bytes); }

bool fitsCodePage1250(const QString& text) {
  QTextCodec::ConverterState state;
  // The converted bytes are thrown away; only the state's count of characters without a mapping is
  // used.
  codec1250()->fromUnicode(text.constData(), static_cast<int>(text.size()), &state);
  return state.invalidChars == 0;
}

bool looksLikeUtf8(const QByteArray& bytes) {
  // Pure ASCII reads the same in both encodings, so it returns false; an empty array also counts
  // as ASCII and returns false.
  const bool ascii =
      std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return false;
  // Stateless keeps nothing between calls, so a multibyte sequence cut off at the end is reported
  // as an error rather than held back.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  [[maybe_unused]] const QString text = utf8.decode(bytes);  // decoding happens in the conversion
  return !utf8.hasError();
}

bool appendLines1250(const QString& path, const QStringList& lines) {
  // O_APPEND puts every write at the current end of the file; the 0666 mode of a new file is
  // narrowed by the process umask.
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = writeAll(fd, joinLines(lines));
  // The descriptor is closed even after a failed write; true needs both the write and the close to
  // succeed.
  return ::close(fd) == 0 && ok;
}

bool replaceFile(const QString& path, const QByteArray& bytes) {
  const QFileInfo target(path);
  const QByteArray folder = QFile::encodeName(target.absolutePath());
  // The hidden temporary sits in the target's own folder, so the rename stays within one file
  // system; mkostemp replaces the six X characters.
  QByteArray temporary = folder + "/." + QFile::encodeName(target.fileName()) + ".XXXXXX";
  // mkostemp creates the file exclusively with mode 0600, so nothing planted under its
  // name is opened.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // Each step runs only when the previous ones succeeded, but the descriptor is closed in every
  // case.
  bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // rename replaces a link in the target's place instead of writing through it.
  ok = ok && ::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
  // On any failure the temporary file is removed and the target keeps its old contents.
  if (!ok) {
    ::unlink(temporary.constData());
    return false;
  }
  syncFolder(folder);
  return true;
}

bool writePrivateFile1250(const QString& path, const QStringList& lines) { return replaceFile(path, joinLines(lines)); }

bool writeWorkingFile1250(const QString& fileName, const QStringList& lines) {
  try {
    // The file name is appended directly to the folder, so the folder string has to end in a
    // separator; a refused folder surfaces as TempFolderError and becomes false.
    return writePrivateFile1250(GetProgramTempFolder() + fileName, lines);
  } catch (const TempFolderError&) {
    return false;
  }
}

}  // namespace zelvik
