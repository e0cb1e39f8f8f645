#pragma once

#include <QString>

// Values that belong to one installation of the program rather than to its code: the
// maker's web server, the hosted database server and the support line. They come from
// "installation.ini" beside the program, section [Installation]; a missing file or key
// keeps the value of a normal installation.
namespace zelvik {

struct InstallationSettings {
  // The public-address page lives at this base + "/checkip.php"; it answers a GET with
  // the caller's address followed by one character. Empty: the installation has no such
  // page, and the start-up neither asks for the address nor warns of a missing internet.
  QString publicAddressBaseUrl = QStringLiteral("http://www.korvanet.hu");
  // Fetched through a configured proxy to see whether the proxy works.
  QString proxyTestUrl = QStringLiteral("http://www.example.com/");
  // Offered by the connection dialog's "Alapértelmezett" button beside the host field.
  QString hostedServerName = QStringLiteral("db.korvanet.hu");
  QString supportPhone = QStringLiteral("+36 1 555 0182");
  // The online help pages live at this site + "/online_help/dx2007/?page_id=" + page number.
  QString onlineHelpSite = QStringLiteral("http://www.korvanet.hu");
};

// Keys PublicAddressUrl, ProxyTestUrl, HostedServer, SupportPhone, OnlineHelpSite; a key
// that is present but empty counts as empty.
InstallationSettings ReadInstallationSettings(const QString& path);
QString installationSettingsPath();
// The program's own file, read on first use.
const InstallationSettings& Installation();

}  // namespace zelvik
