#pragma once

// Values that belong to one installation of the program rather than to its code: the
// maker's web server, the hosted database server and the support line.
namespace zelvik::installation {

// The public-address page lives at this base + "/checkip.php"; it answers a GET with
// the caller's address followed by one character.
inline constexpr char kPublicAddressBaseUrl[] = "http://www.korvanet.hu";
// Fetched through a configured proxy to see whether the proxy works.
inline constexpr char kProxyTestUrl[] = "http://www.example.com/";
// Offered by the connection dialog's "Alapértelmezett" button beside the host field.
inline constexpr char kHostedServerName[] = "db.korvanet.hu";
inline constexpr char kSupportPhone[] = "+36 1 555 0182";
// The online help pages live at this site + "/online_help/dx2007/?page_id=" + page number.
inline constexpr char kOnlineHelpSite[] = "http://www.korvanet.hu";

}  // namespace zelvik::installation
