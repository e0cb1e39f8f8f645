// Storing a large file in the file store and copying it back out, with the program's
// peak memory against the file's size (goal: well below 3x, the cost of reading the
// file, converting it and handing it to the client library as separate copies).
//
//   bench_file_store [megabytes]
//
// The peak is the process's resident high-water mark (VmHWM), reset before each step
// through /proc/self/clear_refs, so each step is measured alone. The copy is compared
// with the original by its SHA-256. Connection from the PG* environment variables.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "data/session.h"
#include "files/file_store.h"

using namespace zelvik;

namespace {

qint64 statusKb(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// Sets the high-water mark back to the present resident size.
void resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

QByteArray fileHash(const QString& path) {
  QFile file(path);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (file.open(QIODevice::ReadOnly)) hash.addData(&file);
  return hash.result().toHex();
}

void writeRandomFile(const QString& path, qint64 bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) std::exit(1);
  QByteArray chunk(1024 * 1024, Qt::Uninitialized);
  QRandomGenerator generator(7);
  for (qint64 done = 0; done < bytes; done += chunk.size()) {
    generator.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
    file.write(chunk.constData(), std::min<qint64>(chunk.size(), bytes - done));
  }
}

struct Step {
  double ms;
  qint64 baseKb, peakKb;
};

template <typename Work>
Step measure(Work work) {
  resetPeak();
  const qint64 base = statusKb("VmRSS:");
  QElapsedTimer timer;
  timer.start();
  work();
  return {double(timer.nsecsElapsed()) / 1e6, base, statusKb("VmHWM:")};
}

void report(const char* what, const Step& step, qint64 fileBytes) {
  const double fileKb = double(fileBytes) / 1024.0;
  std::printf("%-6s %8.0f ms   before %7lld kB   peak %7lld kB   peak/file %.2f   (peak-before)/file %.2f\n", what,
              step.ms, static_cast<long long>(step.baseKb), static_cast<long long>(step.peakKb),
              double(step.peakKb) / fileKb, double(step.peakKb - step.baseKb) / fileKb);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
  const qint64 bytes = megabytes * 1024 * 1024;
  QTemporaryDir folder;
  const QString source = folder.filePath(QStringLiteral("nagy.bin"));
  const QString copy = folder.filePath(QStringLiteral("vissza.bin"));
  writeRandomFile(source, bytes);

  Session session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true);
  session.connectToServer();
  const int root = fajl::rootFolder(session);
  int kod = 0;
  const Step store = measure([&] {
    kod = fajl::storeFile(session, source, {root, {}, QStringLiteral("bench"), QStringLiteral("bench")});
  });
  const Step back = measure([&] { fajl::writeContentTo(session, kod, copy); });
  fajl::deleteItem(session, kod);

  std::printf("file %lld MB\n", static_cast<long long>(megabytes));
  report("store", store, bytes);
  report("copy", back, bytes);
  const bool same = fileHash(source) == fileHash(copy);
  std::printf("copy equals the original: %s\n", same ? "yes" : "NO");
  return same ? 0 : 1;
}
