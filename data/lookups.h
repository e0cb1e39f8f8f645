#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>

#include "data/decimal.h"

namespace zelvik {

class TDM;
class Dataset;

// One address of a partner: its own, or a row of its address book (partner_cimtar).
struct PartnerCim {
  int Kod = 0;        // the address-book row; 0 while it is the partner's own address
  int Cim_tipus = 0;  // 1 postal, 2 site, 3 delivery
  QString Nev;
  QString Iszam;
  QString Telepules;
  QString Cim;
  QString Orszag;
};

struct PartnerInfo {
  int Kod = 0;  // 0 for partner 0, -1 when the partner does not exist
  QString nev;
  int Fizetesmod = 0;
  int Fizetesi_hat_ido = 0;
  QString Iszam;
  QString Telepules;
  QString Cim;
  QString Orszag;
  QString adoszam;
  QString adoszam_eu;
  QString adoszam_csoportos;
  QString szoveges_kod;
  QString cegjegyzekszam;
  QString masodik_nyelv;  // cleared when the language is not among the document languages
  QString telefon;        // the partner's own, else the first contact's phone
  QString fax;
  QString bankszamla;  // the first non-empty bank account, else the partner's own column
  QString email;       // the first non-empty contact e-mail, else the partner's own column
  QString megjegyzes;
  int uzletkoto_kod = 0;
  int partner_csoport_kod = 0;
  int hasznalatban = 0;
  // Every column of the partner row as stored, by lower-case column name, for the
  // registration numbers, personal data and flags nobody here reads by name.
  QVariantHash row;

  PartnerCim Cim1;         // the first alternative address
  PartnerCim Cim2;         // the second one (postal or delivery rows only)
  QStringList Cim2_sorok;  // name, town, street, postcode, country of Cim2

  // The default contact (partner_emailtar).
  QString Kapcsolattarto_nev;
  QString Kapcsolattarto_adoazonosito;
  QString Kapcsolattarto_email;
};

struct MunkatarsInfo {
  int kod = 0;
  QString UserId;
  QString Pass;
  QString Nev;
  QString Adoazonosito;
  int Superuser = 0;
  QDate Szuletes_ideje;
  QString megjegyzes;
};

struct ProjektInfo {
  int kod = 0;
  QString kod_szoveg = QStringLiteral("00000000");  // the code with leading zeros, eight digits
  int besorolas = 0;
  int partner_kod = 0;
  QString helyszin;
  QString leiras;
  QDate rogzites;
  QDate datum1;
  QDate datum2;
  int utemezes = 0;
  int utemezes_kod = 0;  // the same schedule code, kept where older callers read it
  int vegzi = 0;
  int ellenorzi = 0;
  QString megjegyzes;
  int hasznalatban = 0;
  int statusz = 0;
  QString bejelento;
  int forditott_adozas = 0;
};

struct ProjektStatuszInfo {
  int kod = 0;
  QString lang_0000040e;
  int hasznalatban = 0;
  int projekt_zarva = 0;
};

struct EsemenyInfo {
  int Kod = 0;
  int naploszam = 0;
  int esemeny_kod = 0;
  QString megjegyzes;
  QString leiras;
  QDate datum;
  int partner_kod = 0;
};

struct FizmodInfo {
  int kod = 0;
  QString nev;  // in the requested language
  int halasztott_fizetesu = 0;
  int hatarido = 0;
  int postakoltseg = 0;
  QString zaradek;  // the invoice clause in the requested language
  int keszpenzes = 0;
};

struct UzletkotoInfo {
  int Kod = 0;
  QString nev;
  QString iranyitoszam;
  QString Telepules;
  QString Cim;
  QString Telefon;
  QString Megjegyzes;
};

struct IsoStatuszInfo {
  QString lang_0000040e;
  int Engedely = 0;
};

struct KedvezmenyInfo {
  int Kod = 0;
  Decimal Kedvezmeny;
  QString lang_0000040e;
  int kotott_fizetesmod = 0;
  int fizetesmod = 0;
  int netto_limit = 0;
};

// Lookups of names and records by code: cached small tables and direct queries.
// A part of the data module: TDM inherits it, so callers reach its methods on TDM.
//
// A code that does not exist never raises; database errors do. Lookups that "leave the
// record unchanged" take it by reference and say whether they found the row.
class LookupServices {
 public:
  // Partner with its contact fallbacks and two alternative addresses from the address
  // book (0: the partner's own address). Partner 0 is answered without the database.
  PartnerInfo GetPartnerInfo(int code, int cim1 = 0, int cim2 = 0);
  // Not found: kod becomes 0, the other fields keep what they held.
  bool GetMunkatarsInfo(int code, MunkatarsInfo& info);
  ProjektInfo GetProjektInfo(int code);
  QString GetProjekt_utemezesNev(int code);
  QString GetProjekt_besorolasNev(int code);
  QString GetProjekt_statuszNev(int code);
  ProjektStatuszInfo GetProjektStatuszInfo(int code);
  // The postcode of a town (the first row when several towns share the name), and back.
  QString GetIszam(const QString& telepules);
  QString GetTelepules(const QString& iszam);
  QStringList GetCountryList_from_database();
  EsemenyInfo GetEsemenyInfo(int code);
  // `nyelv` is a language id such as "0000040E"; empty or "0" means Hungarian.
  FizmodInfo GetFizmodInfo(int code, const QString& nyelv);
  int GetAlapertelmezettFizetesmod();
  bool GetUzletkotoInfo(int code, UzletkotoInfo& info);
  bool GetPartnerCsoportInfo(int code, QString& nev);
  bool GetIso_StatuszInfo(int code, IsoStatuszInfo& info);
  bool GetKedvezmenyInfo(int code, KedvezmenyInfo& info);
  int GetDefaultISO_statusz();
  // The text under a document line: item name by the installation's pattern, EKÁER
  // number, remark and unit identifiers. `line` stays on its row.
  QString GetMasodik_sor(Dataset& line);

  // The cached lookup tables (created on first use, opened by the lookups). Windows that
  // edit one of these tables close it, so the next lookup reads it again.
  Dataset* GetMunkatarsInfoZQuery();
  Dataset* GetProjekt_utemezesZQuery();
  Dataset* GetProjekt_besorolasZQuery();
  Dataset* GetProjekt_statuszZQuery();
  Dataset* GetFizmodInfoZQuery();
  Dataset* GetPartnerCsoportZQuery();
  Dataset* GetIso_StatuszInfoZQuery();
  Dataset* GetUzletkotoInfoZQuery();
  Dataset* GetKedvezmenyInfoZQuery();
  Dataset* GetMennyisegiEgysegInfoZQuery();
  Dataset* GetBizonylat_nyelvZQuery();
  // Closes the cache of that name; unknown or never used names are ignored.
  void closeLookupCache(const QString& name);

 protected:
  explicit LookupServices(TDM& dm) : m_dm(dm) {}
  ~LookupServices() = default;

  TDM& m_dm;

 private:
  Dataset* cacheQuery(const QString& name, const QStringList& sql);
  // The cache opened and positioned on `code`; null when there is no such row.
  Dataset* locateCached(Dataset* cache, int code);
  QString cachedName(Dataset* cache, int code);
  QString itemDescription(Dataset& line);
  QString unitIdentifiers(Dataset& line);

  std::map<QString, Dataset*> m_caches;
};

}  // namespace zelvik
