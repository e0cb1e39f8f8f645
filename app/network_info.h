#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>

#include "app/installation.h"
#include "data/paths.h"

class QNetworkAccessManager;

namespace zelvik {

// Section "Config" of the optional "proxy.cfg": beside the program, or else the
// administrator's in /etc/zelvik-cashflow.
struct ProxyConfig {
  QString server;
  QString port;
  QString username;
  QString password;
};

// Empty server when the file is missing or names no server.
ProxyConfig ReadProxyConfig(const QString& path);

// Where the proxy settings come from and how they are tried; the defaults are the
// installation's, tests point them at a local server.
struct ProxyCheck {
  QString configPath = ProgramLayout::current().configFile(QStringLiteral("proxy.cfg"));
  QUrl testUrl = QUrl(Installation().proxyTestUrl);
  int timeoutMs = 1000;
};

// When "proxy.cfg" names a server, a test GET goes through it (basic authentication,
// "Connection: close", redirects followed, the time-out covers the whole request).
// A 200 answer makes `client` use the proxy and returns true. Any other answer or a
// network failure shows "Hibás beállítás a proxy.cfg fájlban!"; a port that is not a
// number shows "Exception: " and the reason. Without a proxy server nothing happens.
bool ApplyProxySettings(QNetworkAccessManager& client, const ProxyCheck& check = {});

struct PublicIpQuery {
  QString baseUrl = Installation().publicAddressBaseUrl;
  int timeoutMs = 3000;
  ProxyCheck proxy;
};

// GETs baseUrl + "/checkip.php" (redirects followed, proxy from ApplyProxySettings) in
// a local event loop that ignores user input. The answer is the body without its last
// character, trimmed; empty on any failure or time-out. Sets MachineSettings()'s
// InternetAvailable and PublicIp. The caller shows the splash and its status text
// ("Internet ellenőrzés / ip cím lekérdezés") before calling.
QString QueryPublicIp(const PublicIpQuery& query = {});

struct LocalHostInfo {
  QString hostName;
  QString address;    // dotted IPv4 text; empty when the name does not resolve to one
  QString errorText;  // why the name or address could not be found; empty otherwise
};

// The machine's host name (at most 100 characters) and the first IPv4 address it
// resolves to. The caller stores them in LocalHostName and LocalIp.
LocalHostInfo GetLocalHostAndIp();

// The first IPv4 address of the list as dotted text (IPv4-mapped IPv6 counts); empty
// when there is none.
QString FirstIpv4Text(const QList<QHostAddress>& addresses);

}  // namespace zelvik
