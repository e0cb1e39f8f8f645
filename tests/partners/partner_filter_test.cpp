/*
 * Checks the pure filter helpers of the partner module without a database. filterLines turns a
 * PartnerFilter into SQL condition lines, applyCodeOverride clears what a typed partner code
 * supersedes, newPartnerTipus maps a type filter index to the type a new partner gets, and
 * kvotaEntries lists the quota statuses. The parameterised suite builds most filters through
 * with(), whose base state keeps the state line out, so each case's lines come only from the
 * fields it sets.
 */
#include <gtest/gtest.h>

#include "partners/partner_filter.h"

using namespace zelvik::partner;

namespace {

// One expected outcome: label names the generated test, and expected holds the condition lines in
// the order filterLines must append them.
struct LinesCase {
  const char* label;
  PartnerFilter filter;
  QStringList expected;
};

// Lets a failing case print its label rather than the struct's raw bytes.
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.label; }

class FilterLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(FilterLines, AreAppendedInTheirOrderWithTheTypedTextQuoted) {
  EXPECT_EQ(filterLines(GetParam().filter), GetParam().expected);
}

// hasznalatban = 3 adds no state line (the "nothing" case expects an empty list), whereas a
// default-built filter adds (hasznalatban = 1); the callback then sets just the fields under test.
PartnerFilter with(std::function<void(PartnerFilter&)> set) {
  PartnerFilter filter;
  filter.hasznalatban = 3;
  set(filter);
  return filter;
}

// Shared by the bought and not_bought cases, which differ only in "in" versus "not in"; the period
// bounds stay named parameters :forgalom1 and :forgalom2, so no date is written into the text.
const QString kPurchase = QStringLiteral(
    " (SELECT partner_kod FROM raktar_mozgas_fej WHERE (kelte >= :forgalom1 and kelte <= :forgalom2) and "
    "(bizonylat_fajta = 5 or bizonylat_fajta = 3) GROUP BY partner_kod ORDER BY partner_kod))");

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterLines,
    ::testing::Values(LinesCase{"nothing", with([](PartnerFilter&) {}), {}},
                      LinesCase{"defaults_are_the_active_state", PartnerFilter{}, {"   and (hasznalatban = 1)"}},
                      LinesCase{
                          "every_text_in_order",
                          with([](PartnerFilter& f) {
                            // The texts differ in how they match: most are prefixes with a
                            // trailing %, the e-mail has % on both sides inside a subquery, the
                            // tax number also searches adoazonosito, and szoveges_kod is an exact
                            // equality.
                            f.nev = "N";
                            f.iso = "I";
                            f.telepules = "T";
                            f.email = "E";
                            f.adoszam = "A";
                            f.szovegesKod = "S";
                          }),
                          {"  and (upper(nev) like upper('N%'))", "  and (upper(ISO_minosites) like upper('I%'))",
                           "  and (upper(Telepules) like upper('T%'))",
                           "  and ((SELECT COUNT(*) FROM partner_emailtar pe WHERE pe.partner_kod = partner.kod AND "
                           "UPPER(email) LIKE upper('%E%')) > 0 )",
                           "  and ( (upper(adoszam) like upper('A%'))    or (upper(adoazonosito) like upper('A%')) )",
                           "   and szoveges_kod = 'S'"}},
                      LinesCase{"quotes_and_wildcards_are_literal",
                                with([](PartnerFilter& f) { f.nev = "O'B%_\\"; }),
                                {"  and (upper(nev) like upper('O''B\\%\\_\\\\%'))"}},
                      LinesCase{"bought",
                                with([](PartnerFilter& f) { f.forgalom = true; }),
                                {QStringLiteral("   and (kod in") + kPurchase}},
                      LinesCase{"not_bought",
                                with([](PartnerFilter& f) {
                                  // forgalomTipus 1 turns the purchase condition into "not in".
                                  f.forgalom = true;
                                  f.forgalomTipus = 1;
                                }),
                                {QStringLiteral("   and (kod not in") + kPurchase}},
                      LinesCase{"type_state_quota_code",
                                with([](PartnerFilter& f) {
                                  // The indexes are not the stored values: type index 2 yields
                                  // partner_tipus = 4 and state index 2 yields hasznalatban = -1,
                                  // while kvota is written as given.
                                  f.partnerTipus = 2;
                                  f.hasznalatban = 2;
                                  f.kvota = 13;
                                  // A numeric code becomes a quoted equality on kod.
                                  f.kod = "42";
                                }),
                                {"   and (partner_tipus = 4)", "   and (hasznalatban = -1)",
                                 "   and (kvota_engedely = 13)", "   and kod = '42'"}},
                      LinesCase{"a_code_that_is_no_number_finds_nothing",
                                with([](PartnerFilter& f) { f.kod = "1'2"; }),
                                {"   and kod = '-1'"}},
                      LinesCase{"own_partners",
                                with([](PartnerFilter& f) {
                                  // The own-partners line needs munkatarsKod, which goes into the
                                  // subquery unquoted.
                                  f.sajatPartnerek = true;
                                  f.munkatarsKod = 7;
                                }),
                                {"   and (uzletkoto_kod in (SELECT kod FROM uzletkoto WHERE munkatars_kod = 7) )"}},
                      LinesCase{"group_iso_status_agent",
                                with([](PartnerFilter& f) {
                                  // Group, ISO status and agent are compared with their numbers
                                  // quoted as strings.
                                  f.partnerCsoport = 3;
                                  f.isoStatusz = 2;
                                  f.uzletkoto = 1;
                                }),
                                {"   and (partner_csoport_kod = '3')", "   and (iso_engedely = '2')",
                                 "   and (uzletkoto_kod = '1')"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PartnerFilterRules, TheCodeOverridesTextsAndTypeButNotStateAndQuota) {
  PartnerFilter filter;
  filter.nev = "N";
  filter.iso = "I";
  filter.telepules = "T";
  filter.email = "E";
  filter.adoszam = "A";
  filter.szovegesKod = "S";
  filter.partnerTipus = 1;
  // State index 1 yields hasznalatban = 0 in the final lines, so the override leaves the state
  // alone.
  filter.hasznalatban = 1;
  filter.kvota = 2;
  // A copy with an empty kod shows that the override does nothing without a code.
  PartnerFilter untouched = filter;
  applyCodeOverride(untouched);
  EXPECT_EQ(untouched.nev, QStringLiteral("N")) << "no code, no override";
  filter.kod = "5";
  applyCodeOverride(filter);
  // With a code, only the state, quota and code lines survive; every text and the type are
  // dropped.
  EXPECT_EQ(filterLines(filter),
            QStringList({"   and (hasznalatban = 0)", "   and (kvota_engedely = 2)", "   and kod = '5'"}));
}

TEST(PartnerFilterRules, ANewPartnerTakesItsTypeFromTheTypeFilter) {
  // Both "no type" (-1) and index 0 give type 1, and the higher indexes skip value 3, as in the
  // filter mapping.
  EXPECT_EQ(newPartnerTipus(-1), 1);
  EXPECT_EQ(newPartnerTipus(0), 1);
  EXPECT_EQ(newPartnerTipus(1), 2);
  EXPECT_EQ(newPartnerTipus(2), 4);
  EXPECT_EQ(newPartnerTipus(3), 5);
}

TEST(PartnerFilterRules, TheQuotaStatusesAndTheirValues) {
  QList<int> values;
  for (const KvotaEntry& entry : kvotaEntries()) values << entry.value;
  // Eight statuses in this order, jumping from 3 to 10; a combo index is a position in this list,
  // not the value itself.
  EXPECT_EQ(values, (QList<int>{0, 1, 2, 3, 10, 11, 12, 13}));
  // Position 5 is the status with value 11.
  EXPECT_EQ(kvotaEntries()[5].text, QStringLiteral("Manuális: vásárolhat, de csak azonnali fizetés mellett"));
}

}  // namespace
