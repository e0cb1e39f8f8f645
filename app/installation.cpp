#include "app/installation.h"

#include "app/machine_settings.h"
#include "data/paths.h"

namespace zelvik {

InstallationSettings ReadInstallationSettings(const QString& path) {
  IniDocument ini;
  ini.load(path);
  const QString section = QStringLiteral("Installation");
  InstallationSettings settings;
  const auto read = [&](const char* key, QString& value) {
    if (ini.contains(section, QLatin1String(key))) value = ini.value(section, QLatin1String(key)).trimmed();
  };
  read("PublicAddressUrl", settings.publicAddressBaseUrl);
  read("ProxyTestUrl", settings.proxyTestUrl);
  read("HostedServer", settings.hostedServerName);
  read("SupportPhone", settings.supportPhone);
  read("OnlineHelpSite", settings.onlineHelpSite);
  read("UpdaterUrl", settings.updaterUrl);
  read("UpdaterFile", settings.updaterFile);
  read("DownloadUser", settings.downloadUser);
  read("DownloadPassword", settings.downloadPassword);
  read("RemoteHelpCommand", settings.remoteHelpCommand);
  read("RemoteHelpUrl", settings.remoteHelpUrl);
  return settings;
}

QString installationSettingsPath() { return programFolder() + QStringLiteral("installation.ini"); }

const InstallationSettings& Installation() {
  static const InstallationSettings settings = ReadInstallationSettings(installationSettingsPath());
  return settings;
}

}  // namespace zelvik
