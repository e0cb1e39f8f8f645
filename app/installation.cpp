/*
 * Builds the installation settings by layering INI files over the struct's built-in defaults. Each
 * file, in the order given, overwrites only the [Installation] keys it actually contains.
 * Installation() reads the configuration folder's file and then the program folder's on its first
 * call and keeps the result in a function-local static, so later edits to the files take effect
 * only after a restart.
 */
#include "app/installation.h"

#include "app/machine_settings.h"
#include "data/paths.h"

namespace zelvik {

namespace {
void readInto(const QString& path, InstallationSettings& settings) {
  IniDocument ini;
  ini.load(path);
  const QString section = QStringLiteral("Installation");
  const auto read = [&](const char* key, QString& value) {
    // contains is checked first, so an absent key keeps the earlier file's value or the default,
    // while a key present with an empty value clears it; values are trimmed.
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
}
}  // namespace

InstallationSettings ReadInstallationSettings(const QStringList& paths) {
  InstallationSettings settings;
  for (const QString& path : paths) readInto(path, settings);
  return settings;
}

InstallationSettings ReadInstallationSettings(const QString& path) { return ReadInstallationSettings(QStringList{path}); }

QStringList installationSettingsPaths(const ProgramLayout& layout) {
  const QString name = QStringLiteral("installation.ini");
  return {layout.configFolder + name, layout.programFolder + name};
}

const InstallationSettings& Installation() {
  static const InstallationSettings settings =
      ReadInstallationSettings(installationSettingsPaths(ProgramLayout::current()));
  return settings;
}

}  // namespace zelvik
