/*
 * Finds the workstation's network facts at start-up: whether the proxy named in proxy.cfg works,
 * the public address as a web endpoint reports it, and the host name with its first IPv4 address.
 * ApplyProxySettings reads the proxy through IniDocument and hands it to a client only after a
 * test GET through it answers 200. QueryPublicIp runs that check on its own client, then asks for
 * the address and stores the outcome in MachineSettings(). Both requests go through
 * getWithTimeout, which blocks in a local event loop until the reply finishes or the timer fires.
 */
#include "app/network_info.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <memory>

#include "app/dialogs.h"
#include "app/machine_settings.h"

namespace zelvik {

namespace {

constexpr int kMaxHostNameLength = 100;

struct HttpOutcome {
  bool succeeded = false;  // finished in time without a network or HTTP error
  int status = 0;
  QByteArray body;
};

// One GET in a local event loop; the timer bounds the whole request, so a server that
// accepts the connection and never answers cannot hold the start-up.
HttpOutcome getWithTimeout(QNetworkAccessManager& client, QNetworkRequest request, int timeoutMs) {
  // Redirects are followed unless they would go from HTTPS to HTTP.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // The unique_ptr deletes the reply on every return, the aborted one included.
  std::unique_ptr<QNetworkReply> reply(client.get(request));
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(timeoutMs);
  // A reply that already finished has sent its finished signal, so the loop would only end at the
  // time-out; ExcludeUserInputEvents keeps clicks and keys unhandled during the wait.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

  HttpOutcome outcome;
  // Still unfinished here means the timer fired: the outcome stays not succeeded, status 0, empty
  // body.
  if (!reply->isFinished()) {
    reply->abort();
    return outcome;
  }
  // Status is 0 when no HTTP answer came, e.g. the connection was refused.
  outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Qt reports an HTTP error status such as 404 as a reply error, so succeeded is false for it
  // too.
  outcome.succeeded = reply->error() == QNetworkReply::NoError;
  outcome.body = reply->readAll();
  return outcome;
}

QString messageCaption() { return QCoreApplication::applicationName(); }

}  // namespace

// A missing or unreadable file leaves the document empty, so every field comes back as an empty
// string.
ProxyConfig ReadProxyConfig(const QString& path) {
  IniDocument doc;
  doc.load(path);
  const QString section = QStringLiteral("Config");
  return ProxyConfig{doc.value(section, QStringLiteral("Server")), doc.value(section, QStringLiteral("Port")),
                     doc.value(section, QStringLiteral("Username")), doc.value(section, QStringLiteral("Password"))};
}

bool ApplyProxySettings(QNetworkAccessManager& client, const ProxyCheck& check) {
  const ProxyConfig config = ReadProxyConfig(check.configPath);
  // No server: the client keeps its own proxy setting and no message is shown.
  if (config.server.isEmpty()) return false;

  bool numeric = false;
  // " 8080 " gives 8080; an empty port, "80a" or "70000" shows the exception text.
  const uint port = config.port.trimmed().toUInt(&numeric);
  if (!numeric || port > 65535) {
    Dialogs::instance().message(messageCaption(),
                                QStringLiteral("Exception: '%1' nem érvényes port szám").arg(config.port),
                                MsgIcon::Error, MsgOk, MsgOk);
    return false;
  }
  const QNetworkProxy proxy(QNetworkProxy::HttpProxy, config.server, static_cast<quint16>(port), config.username,
                            config.password);

  // The test runs on a separate manager, so `client` changes only after a 200.
  QNetworkAccessManager tester;
  tester.setProxy(proxy);
  QNetworkRequest request(check.testUrl);
  request.setRawHeader("Connection", "close");
  const HttpOutcome outcome = getWithTimeout(tester, request, check.timeoutMs);
  if (outcome.succeeded && outcome.status == 200) {
    client.setProxy(proxy);
    return true;
  }
  Dialogs::instance().message(messageCaption(), QStringLiteral("Hibás beállítás a proxy.cfg fájlban!"),
                              MsgIcon::Warning, MsgOk, MsgOk);
  return false;
}

QString QueryPublicIp(const PublicIpQuery& query) {
  MachineSettingsData& settings = MachineSettings();
  QNetworkAccessManager client;
  // The result is not used: after a failed check the warning has been shown, and the query still
  // goes out without the proxy.
  ApplyProxySettings(client, query.proxy);

  QString base = query.baseUrl;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const HttpOutcome outcome =
      getWithTimeout(client, QNetworkRequest(QUrl(base + QStringLiteral("/checkip.php"))), query.timeoutMs);

  QString answer;
  if (outcome.succeeded) {
    // The endpoint ends its answer with one extra character.
    answer = QString::fromUtf8(outcome.body);
    answer.chop(1);
    answer = answer.trimmed();
  }
  // The internet counts as available whenever the GET succeeded, even if the answer is empty.
  settings.InternetAvailable = outcome.succeeded;
  settings.PublicIp = answer;
  return answer;
}

QString FirstIpv4Text(const QList<QHostAddress>& addresses) {
  for (const QHostAddress& address : addresses) {
    bool isIpv4 = false;
    // Rebuilding from the number prints a mapped address as dotted IPv4 instead of its IPv6 text.
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (isIpv4) return QHostAddress(ipv4).toString();
  }
  return {};
}

LocalHostInfo GetLocalHostAndIp() {
  LocalHostInfo info;
  // gethostname may fill kMaxHostNameLength bytes; the extra zeroed byte keeps a truncated name
  // terminated.
  char name[kMaxHostNameLength + 1] = {};
  if (::gethostname(name, kMaxHostNameLength) != 0) {
    info.errorText = QString::fromLocal8Bit(std::strerror(errno));
    return info;
  }
  info.hostName = QString::fromLocal8Bit(name);
  // fromName blocks until the resolver answers.
  const QHostInfo lookup = QHostInfo::fromName(info.hostName);
  info.address = FirstIpv4Text(lookup.addresses());
  // The resolver's error comes first; a lookup that succeeded with no IPv4 address gets its own
  // text with the name.
  if (info.address.isEmpty())
    info.errorText = lookup.error() != QHostInfo::NoError ? lookup.errorString()
                                                          : QStringLiteral("Nincs IPv4 címe: ") + info.hostName;
  return info;
}

}  // namespace zelvik
