#pragma once

#include <QString>
#include <QStringList>

#include "data/paths.h"

// Values that belong to one installation of the program rather than to its code: the
// maker's web server, the hosted database server and the support line. They come from
// "installation.ini", section [Installation]: the administrator's file in
// /etc/zelvik-cashflow is read first, then the one beside the program, whose keys win.
// A missing file or key keeps the value of a normal installation.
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
  // The program update: the updater's download address (its SHA-256 checksum is read
  // from the same address + ".sha256") and its file name beside the program. Empty
  // address: this installation is updated another way.
  QString updaterUrl;
  QString updaterFile = QStringLiteral("updaterzelvik");
  // The account of the download server (basic authentication); empty: none.
  QString downloadUser;
  QString downloadPassword;
  // The remote-support tool: its command, looked for on the PATH and in its usual
  // install folders, and where to download it when missing (empty: nowhere).
  QString remoteHelpCommand = QStringLiteral("anydesk");
  QString remoteHelpUrl;

  bool operator==(const InstallationSettings&) const = default;
};

// Keys PublicAddressUrl, ProxyTestUrl, HostedServer, SupportPhone, OnlineHelpSite,
// UpdaterUrl, UpdaterFile, DownloadUser, DownloadPassword, RemoteHelpCommand,
// RemoteHelpUrl; a key that is present but empty counts as empty. The files are read in
// order; a key of a later file replaces the same key of an earlier one.
InstallationSettings ReadInstallationSettings(const QStringList& paths);
InstallationSettings ReadInstallationSettings(const QString& path);
// The configuration folder's file, then the program folder's.
QStringList installationSettingsPaths(const ProgramLayout& layout);
// The running program's files, read on first use.
const InstallationSettings& Installation();

}  // namespace zelvik
