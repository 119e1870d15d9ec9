// The variable list: owner data, membership and lookups, adding and removing, the choice of hourly variables,
// copies and comparisons, the block of a variable set in the tagged text form, and the identifier lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tagged_object.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

class TListMeteoOwner : public TVarOwnerContext {
 public:
  TListMeteoOwner(TDate b, TDate e) : fBeg(b), fEnd(e) {}
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return fBeg; }
  TDate PeriodEnd() const override { return fEnd; }
  bool HasVersion() const override { return true; }
  TVersion GetVersion() const override { return TVersion(6, 8, 1, 0); }
  TDate fBeg, fEnd;
};

class TListSystem : public TSystemContext {
 public:
  explicit TListSystem(tSystemType t) : fType(t) {}
  tSystemType SystemType() const override { return fType; }
  tSystemType fType;
};

class TListVariant : public TVariantContext {
 public:
  TListVariant(TDate b, TDate e, tSystemType t) : fBeg(b), fEnd(e), fSystem(t) {}
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return fBeg; }
  TDate PeriodEnd() const override { return fEnd; }
  TVersion GetVersion() const override { return TVersion(7, 1, 0, 0); }
  const TSystemContext* Systeme() const override { return &fSystem; }
  TDate fBeg, fEnd;
  TListSystem fSystem;
};

class TListSeriesOwner : public TVarOwnerContext {
 public:
  bool IsSimulSpec() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return {19, 3, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return {19, 3, 31, 23, 0, 0}; }
};

// The variables that a variant of a system kind gets from the definition table: those existing for its letter
// and holding values or derived from them.
void FillForSystem(TVarSimulList& list, char letter) {
  for (int i = 1; i <= static_cast<int>(kLastVarIdent); ++i) {
    TVarSimul probe(nullptr, nullptr, static_cast<TVarIdent>(i));
    if (!probe.SetDefaultValues(letter, kAllVarCategories)) continue;
    if (probe.VarStore == vsSimul || probe.VarStore == vsMeas || probe.VarStore == vsShow)
      list.AddVariable(static_cast<TVarIdent>(i));
  }
}

std::vector<TVarIdent> Idents(const TVarSimulList& list) {
  std::vector<TVarIdent> r;
  for (TVarSimul* v : list) r.push_back(v->VarIdent);
  return r;
}

TEST(VarSimulList, OwnerKindPeriodAndVersion) {
  // A variant whose end comes before its begin gets one year less one day, ending at 23:00.
  TListVariant variant({19, 5, 10, 0, 0, 0}, {19, 5, 1, 0, 0, 0}, stGrid);
  TVarSimulList vl(&variant);
  EXPECT_EQ(vl.ParentType, ptVCalcul);
  EXPECT_EQ(vl.DateEnd, (TDate{20, 5, 9, 23, 0, 0}));
  EXPECT_EQ(vl.SystemType, stNone);  // until SetSystemParams
  vl.SetSystemParams();
  EXPECT_EQ(vl.SystemType, stGrid);
  EXPECT_TRUE(vl.FileVersion.Equals(7, 1, 0));
  EXPECT_NE(vl.SystemeParent(), nullptr);

  TListMeteoOwner meteo({19, 1, 1, 0, 0, 0}, {19, 12, 31, 23, 0, 0});
  TVarSimulList ml(&meteo);
  EXPECT_EQ(ml.ParentType, ptMeteo);
  EXPECT_EQ(ml.DateEnd, (TDate{19, 12, 31, 23, 0, 0}));
  EXPECT_EQ(ml.SystemeParent(), nullptr);
  ml.SetSystemParams();
  EXPECT_TRUE(ml.FileVersion.Equals(6, 8, 1));

  TListSeriesOwner series;
  TVarSimulList sl(&series);
  EXPECT_EQ(sl.ParentType, ptSimulSpec);
  EXPECT_EQ(sl.DateBeg, (TDate{19, 3, 1, 0, 0, 0}));

  TVarSimulList none(nullptr);
  EXPECT_EQ(none.ParentType, ptUndef);
  EXPECT_EQ(none.StoreMode(), smNone);
}

TEST(VarSimulList, ListOfASystemKindAndItsLookups) {
  TListVariant variant({19, 1, 1, 0, 0, 0}, {19, 12, 31, 23, 0, 0}, stGrid);
  TVarSimulList list(&variant);
  FillForSystem(list, 'G');
  ASSERT_GT(list.Count(), 100);
  EXPECT_TRUE(list.Contains(viE_Grid));
  EXPECT_TRUE(list.Contains(viGlobHor));
  EXPECT_FALSE(list.Contains(viU_Pump));  // pumping only
  EXPECT_FALSE(list.Contains(viNone));
  EXPECT_FALSE(list.Contains(viLast));
  // Identifiers stay in ascending order and every one is found at its own position.
  for (int i = 1; i < list.Count(); ++i) EXPECT_LT(list.Items(i - 1)->VarIdent, list.Items(i)->VarIdent);
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.VarSimulByIdent(list.Items(i)->VarIdent), list.Items(i));
  EXPECT_EQ(list.GetVarSimul(-1), nullptr);
  EXPECT_EQ(list.GetVarSimul(list.Count()), nullptr);

  // Legacy indices: GlobHor is number 2 in old files; 0, negatives and unknown numbers find nothing.
  EXPECT_EQ(list.VarSimulByOldIndex(2), list.VarSimulByIdent(viGlobHor));
  EXPECT_EQ(list.VarSimulByOldIndex(0), nullptr);
  EXPECT_EQ(list.VarSimulByOldIndex(-3), nullptr);
  EXPECT_EQ(list.VarIdentByOldIndex(2), viGlobHor);
  EXPECT_EQ(list.VarIdentByOldIndex(82), viE_Grid);
  EXPECT_EQ(list.VarIdentByOldIndex(99999), viNone);

  // Adding keeps the order; an identifier already present is not added twice.
  const int n = list.Count();
  list.AddVariable(viGlobHor);
  EXPECT_EQ(list.Count(), n);
  list.AddVariable(viU_Pump);
  EXPECT_EQ(list.Count(), n + 1);
  const int pos = list.IndexOf(list.VarSimulByIdent(viU_Pump));
  EXPECT_LT(list.Items(pos - 1)->VarIdent, viU_Pump);
  EXPECT_GT(list.Items(pos + 1)->VarIdent, viU_Pump);
  EXPECT_EQ(list.VarSimulByIdent(viU_Pump)->DateDebut, list.DateBeg);
}

TEST(VarSimulList, RemovingAndKeepingClearTheReferences) {
  TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList list(&meteo);
  list.VarSimulTMeas = list.CreateAndAddVarSimul(viTMeas, vaHour, vsMeas, smSingle);
  list.VarSimulFlags = list.CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
  list.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  list.CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
  // CreateAndAddVarSimul on a present identifier gives the same variable anew.
  EXPECT_EQ(list.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle), list.VarSimulByIdent(viGlobHor));
  EXPECT_EQ(list.Count(), 4);

  list.RemoveVariable(viTMeas);
  EXPECT_EQ(list.VarSimulTMeas, nullptr);
  EXPECT_EQ(list.VarSimulByIdent(viTMeas), nullptr);
  list.RemoveVariable(viE_Grid);  // absent: nothing
  EXPECT_EQ(list.Count(), 3);

  list.KeepVariables({viT_Amb, viGlobHor});
  EXPECT_EQ(Idents(list), (std::vector<TVarIdent>{viGlobHor, viT_Amb}));
  EXPECT_EQ(list.VarSimulFlags, nullptr);
  EXPECT_EQ(list.VarSimulByIdent(viT_Amb), list.Items(1));

  list.SetVarStore(viT_Amb, vsShow);
  EXPECT_EQ(list.NVarStored(), 0);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.VarSimulByIdent(viGlobHor), nullptr);

  // The enumerator walks the entries in order.
  list.AddVariable(viT_Amb);
  list.AddVariable(viGlobHor);
  auto en = list.GetEnumerator();
  ASSERT_TRUE(en->MoveNext());
  EXPECT_EQ(en->Current()->VarIdent, viGlobHor);
  ASSERT_TRUE(en->MoveNext());
  EXPECT_EQ(en->Current()->VarIdent, viT_Amb);
  EXPECT_FALSE(en->MoveNext());
}

TEST(VarSimulList, HourlyVariablesOfASystemKind) {
  TListVariant variant({19, 1, 1, 0, 0, 0}, {19, 12, 31, 23, 0, 0}, stGrid);
  TVarSimulList list(&variant);
  FillForSystem(list, 'G');
  for (TVarSimul* v : list) v->VarAcc = vaMonth;
  list.InitVarHour(stGrid);  // empty set: the defaults
  EXPECT_EQ(list.VarSimulByIdent(viGlobHor)->VarAcc, vaHour);
  EXPECT_EQ(list.VarSimulByIdent(viE_Grid)->VarAcc, vaHour);
  EXPECT_EQ(list.VarSimulByIdent(viWindVel)->VarAcc, vaMonth);
  const TVarIdentSet hourly = list.GetHourlyVars();
  EXPECT_EQ(static_cast<int>(hourly.size()), list.NVarHour());

  // Defaults apply only while no variable is hourly.
  list.SetDefaultValHour(stPumping);
  EXPECT_EQ(list.GetHourlyVars(), hourly);

  // A derived hourly variable makes the variables it needs hourly.
  EXPECT_TRUE(list.SetHourlyVars({viDifA_Gl}));
  EXPECT_EQ(list.VarSimulByIdent(viDifA_Gl)->VarAcc, vaHour);
  EXPECT_EQ(list.VarSimulByIdent(viGlobInc)->VarAcc, vaHour);
  EXPECT_EQ(list.VarSimulByIdent(viDifSInc)->VarAcc, vaHour);
  EXPECT_EQ(list.VarSimulByIdent(viAlb_Inc)->VarAcc, vaHour);
  EXPECT_EQ(list.VarSimulByIdent(viGlobHor)->VarAcc, vaMonth);

  // An empty set makes every variable monthly.
  EXPECT_TRUE(list.SetHourlyVars({}));
  EXPECT_EQ(list.NVarHour(), 0);
  EXPECT_FALSE(list.SetHourlyVars({}));
}

// The duration of each hour, made hourly by a value asked of a list without it, is the list's own: it is no
// hourly choice of the user's (the defaults still apply, a choice neither gives nor takes it), and a list of
// nothing but what such values add holds none of a run's variables.
TEST(VarSimulList, TheListsOwnDurationIsNoHourlyChoice) {
  TListVariant variant({19, 1, 1, 0, 0, 0}, {19, 12, 31, 23, 0, 0}, stBattery);
  TVarSimulList asked(&variant);
  EXPECT_TRUE(asked.HoldsOnlyLookupVariables());
  (void)asked.ValueN(viTMeas, 14, vaYear, uiNone, 1.0);
  (void)asked.ValueN(viEUseful, 14, vaYear, uiNone, 1.0);
  ASSERT_TRUE(asked.Contains(viTMeas));
  EXPECT_TRUE(asked.HoldsOnlyLookupVariables());
  asked.AddVariable(viE_User);
  EXPECT_FALSE(asked.HoldsOnlyLookupVariables());

  TVarSimulList list(&variant);
  FillForSystem(list, 'B');
  for (TVarSimul* v : list) v->VarAcc = vaMonth;
  list.RemoveVariable(viTMeas);
  (void)list.ValueN(viTMeas, 14, vaYear, uiNone, 1.0);
  ASSERT_EQ(list.VarSimulByIdent(viTMeas)->VarAcc, vaHour);
  EXPECT_EQ(list.NVarHour(), 0);
  EXPECT_TRUE(list.GetHourlyVars().empty());
  list.SetDefaultValHour(stBattery);
  EXPECT_EQ(list.VarSimulByIdent(viE_User)->VarAcc, vaHour);
  EXPECT_EQ(list.VarSimulByIdent(viTMeas)->VarAcc, vaHour);
  const TVarIdentSet defaults = list.GetHourlyVars();
  EXPECT_EQ(std::count(defaults.begin(), defaults.end(), viTMeas), 0);
  EXPECT_EQ(static_cast<int>(defaults.size()), list.NVarHour());
  const struct {
    TVarIdentSet Chosen;
    TVarIdentSet Hourly;
  } choices[] = {{{viTMeas, viE_User}, {viE_User}}, {{viTMeas}, {}}, {{}, {}}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.Chosen.size());
    (void)list.SetHourlyVars(c.Chosen);
    EXPECT_EQ(list.GetHourlyVars(), c.Hourly);
    EXPECT_EQ(list.VarSimulByIdent(viTMeas)->VarAcc, vaHour);
  }
}

TEST(VarSimulList, CopyAndComparison) {
  TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList src(&meteo);
  src.VarSimulFlags = src.CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
  src.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  src.ValHourSet = {viGlobHor};
  TVarSimulList copy(nullptr);
  copy.CopyInst(&src);
  EXPECT_EQ(copy.Parent, src.Parent);
  EXPECT_EQ(copy.DateEnd, src.DateEnd);
  EXPECT_EQ(copy.Count(), 2);
  ASSERT_NE(copy.VarSimulFlags, nullptr);
  EXPECT_NE(copy.VarSimulFlags, src.VarSimulFlags);
  EXPECT_EQ(copy.VarSimulFlags, copy.VarSimulByIdent(viFlags));
  EXPECT_EQ(copy.VarSimulByIdent(viGlobHor)->ParentList, &copy);
  EXPECT_TRUE(copy.ValHourSet.empty());

  EXPECT_EQ(src.IsEqual(nullptr), 1u);
  EXPECT_EQ(src.IsEqual(&copy), 0u);
  copy.VarSimulByIdent(viGlobHor)->VarMode = vmNone;
  EXPECT_EQ(src.IsEqual(&copy), 1u << 3);
  copy.RemoveVariable(viGlobHor);
  EXPECT_EQ(src.IsEqual(&copy), 1u << 2);
}

// ---- The tagged text form ----

// A meteo list of two days with hourly GlobHor and T_Amb (no duration variable).
void FillMeteo(TVarSimulList& list) {
  TVarSimul* g = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  TVarSimul* t = list.CreateAndAddVarSimul(viT_Amb, vaHour, vsMeas, smSingle);
  for (int h = 0; h < 48; ++h) {
    // Up to 1.8 MJ/m2 in an hour (500 W/m2): a meteo list's reading leaves hours no sky gives dark.
    g->ValHorSingle[static_cast<size_t>(h)] = static_cast<float>(h % 24 < 6 || h % 24 > 18 ? 0 : 0.1 * (h % 24));
    t->ValHorSingle[static_cast<size_t>(h)] = static_cast<float>(10 + h % 24 * 0.5);
  }
  list.AccumValuesFromHours();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> r;
  size_t p = 0;
  while (p <= text.size()) {
    size_t q = text.find('\n', p);
    if (q == std::string::npos) q = text.size();
    std::string line = text.substr(p, q - p);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    r.push_back(line);
    if (q == text.size()) break;
    p = q + 1;
  }
  return r;
}

// Reads the header line and hands the rest to the element, as the owner's tag list does.
tErrorRec ReadBlock(TTagVarSimulList& e, TDOSStr& S) {
  std::string line;
  while (S.ReadLine(line, 0, kStripSpaces) && line.empty()) {
  }
  e.Field = TTagList::GetTagValueFromLine(line);
  return e.ReadTag(S);
}

TEST(VarSimulList, VarMeteoBlockRoundTrip) {
  TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  std::unique_ptr<TVarSimulList> list = std::make_unique<TVarSimulList>(&meteo);
  FillMeteo(*list);
  TTagVarSimulList writer("VarMeteo", &list, 2, 0x3004, &meteo);
  auto out = TDOSStr::FromString("", dosCreate);
  EXPECT_GT(writer.WriteTag(*out), 0);
  const std::string text = out->Text();
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "  VarMeteo, list of=2 TVarSimul");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "    VarSimul_1=GlobHor");
  EXPECT_NE(text.find("    VarSimul_2=T_Amb"), std::string::npos);
  EXPECT_NE(text.find("\r\n  End of the List VarMeteo\r\n\r\n"), std::string::npos);
  EXPECT_EQ(writer.TagName, "VarMeteo, list of");

  // Read back into another owner's list, with stray text after the block left to the owner.
  auto in = TDOSStr::FromString(text + "NextTag=1\r\n");
  std::unique_ptr<TVarSimulList> back = std::make_unique<TVarSimulList>(&meteo);
  back->AddVariable(viE_Grid);  // replaced by what the block holds
  TTagVarSimulList reader("VarMeteo", &back, 2, 0x3004, &meteo);
  const tErrorRec rec = ReadBlock(reader, *in);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_EQ(reader.NRead, 1);
  std::string next;
  while (in->ReadLine(next, 0, kStripSpaces) && next.empty()) {
  }
  EXPECT_EQ(next, "NextTag=1");
  // The block had no duration: one counting every hour in full was added.
  EXPECT_EQ(Idents(*back), (std::vector<TVarIdent>{viGlobHor, viT_Amb, viTMeas}));
  ASSERT_NE(back->VarSimulTMeas, nullptr);
  EXPECT_NEAR(back->ValueN(viTMeas, 1, vaDay, uiNone, 1), 24.0, 1e-3);
  for (int h : {1, 9, 14, 33}) {
    EXPECT_NEAR(back->ValueN(viGlobHor, h, vaHour, uiNone, 1), list->ValueN(viGlobHor, h, vaHour, uiNone, 1), 1e-2);
    EXPECT_NEAR(back->ValueN(viT_Amb, h, vaHour, uiNone, 1), list->ValueN(viT_Amb, h, vaHour, uiNone, 1), 1e-2);
  }
  EXPECT_NEAR(back->ValueN(viGlobHor, 14, vaYear, uiNone, 1), list->ValueN(viGlobHor, 14, vaYear, uiNone, 1), 0.5);
}

// A meteo block read back with one global hour of each kind: an hour outside -10 .. 1600 W/m2 is
// left dark, the diffuse of that hour with it, and counted, the first one told with its date and value; the hours
// at the bounds, and the other hours, keep their values.
TEST(VarSimulList, AMeteoBlockReadLeavesTheHoursNoSkyGivesDark) {
  constexpr double kWm2 = 0.0036;
  const struct {
    double GlobWm2;
    bool Dropped;
  } cases[] = {{1600, false}, {-10, false}, {1600.5, true}, {-11, true}, {2000, true}, {1e4, true}};
  for (const auto& c : cases) {
    TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
    auto list = std::make_unique<TVarSimulList>(&meteo);
    FillMeteo(*list);
    TVarSimul* d = list->CreateAndAddVarSimul(viDiffHor, vaHour, vsMeas, smSingle);
    for (int h = 0; h < 48; ++h) d->ValHorSingle[static_cast<size_t>(h)] = 0.05f;
    TVarSimul* glob = list->VarSimulByIdent(viGlobHor);
    ASSERT_NE(glob, nullptr);
    glob->SetSingleMode();  // the fixture's accumulation left the hours in words
    ASSERT_GT(glob->ValHorSingle.size(), 12u);
    glob->ValHorSingle[12] = static_cast<float>(c.GlobWm2 * kWm2);  // written from the single values as they stand
    TTagVarSimulList writer("VarMeteo", &list, 2, 0x3004, &meteo);
    auto out = TDOSStr::FromString("", dosCreate);
    writer.WriteTag(*out);
    auto in = TDOSStr::FromString(out->Text());
    auto back = std::make_unique<TVarSimulList>(&meteo);
    TTagVarSimulList reader("VarMeteo", &back, 2, 0x3004, &meteo);
    const tErrorRec rec = ReadBlock(reader, *in);
    const std::string what = std::to_string(c.GlobWm2) + " W/m2";
    ASSERT_TRUE(rec.HasNoFatalError()) << what << ": " << rec.EMessage;
    EXPECT_EQ(back->NDroppedHours, c.Dropped ? 1 : 0) << what;
    const double g = back->ValueN(viGlobHor, 13, vaHour, uiNone, 1) / kWm2;
    const double dif = back->ValueN(viDiffHor, 13, vaHour, uiNone, 1) / kWm2;
    if (c.Dropped) {
      EXPECT_EQ(g, 0) << what;
      EXPECT_EQ(dif, 0) << what;
      EXPECT_EQ(back->FirstDroppedHour.rfind("GlobHor 01/06/19 12:00 ", 0), 0u) << what << ": " << back->FirstDroppedHour;
    } else {
      EXPECT_NEAR(g, c.GlobWm2, 1) << what;
    }
    // The hour after keeps its value (0.1 MJ an hour of the day in the fixture).
    EXPECT_NEAR(back->ValueN(viGlobHor, 14, vaHour, uiNone, 1), 1.3, 1e-2) << what;
  }
}

// An owner whose tag list holds the block between two other tags, as a meteo file declares it.
class TMeteoFileLike : public TTaggedObject {
 public:
  explicit TMeteoFileLike(const TVarOwnerContext* aOwner)
      : fOwner(aOwner), fList(std::make_unique<TVarSimulList>(aOwner)) {}
  void SetTagList(int aOptions) override {
    TTaggedObject::SetTagList(aOptions);
    TagList->AddNew<TTagInteger>("Before", &fBefore, TagList->NSPIndent + 2);
    TagList->AddNew<TTagVarSimulList>("VarMeteo", &fList, TagList->NSPIndent + 2, 0x3004, fOwner);
    TagList->AddNew<TTagInteger>("After", &fAfter, TagList->NSPIndent + 2);
  }
  const TVarOwnerContext* fOwner;
  std::unique_ptr<TVarSimulList> fList;
  int32_t fBefore = 0;
  int32_t fAfter = 0;
};

TEST(VarSimulList, VarMeteoBlockThroughTheOwnersTagList) {
  TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TMeteoFileLike file(&meteo);
  FillMeteo(*file.fList);
  file.fBefore = 3;
  file.fAfter = 5;
  auto out = TDOSStr::FromString("", dosCreate);
  file.Write(*out);
  TMeteoFileLike back(&meteo);
  auto in = TDOSStr::FromString(out->Text());
  const tErrorRec rec = back.Read(*in);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage << "\n" << out->Text().substr(0, 400);
  EXPECT_EQ(back.fBefore, 3);
  EXPECT_EQ(back.fAfter, 5);
  EXPECT_EQ(Idents(*back.fList), (std::vector<TVarIdent>{viGlobHor, viT_Amb, viTMeas}));
  EXPECT_NEAR(back.fList->ValueN(viT_Amb, 40, vaHour, uiNone, 1), file.fList->ValueN(viT_Amb, 40, vaHour, uiNone, 1),
              1e-2);
}

TEST(VarSimulList, TagTreeReaderTakesTheVariables) {
  TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  std::unique_ptr<TVarSimulList> list = std::make_unique<TVarSimulList>(&meteo);
  FillMeteo(*list);
  TTagVarSimulList writer("VarList", &list, 2, 0, &meteo);
  auto out = TDOSStr::FromString("", dosCreate);
  writer.WriteTag(*out);
  auto in = TDOSStr::FromString(out->Text());
  std::string header;
  in->ReadLine(header);
  TVarSimulList back(&meteo);
  back.NSPIndent = 2;
  const tErrorRec rec = back.ReadTagReader(*in);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(Idents(back), (std::vector<TVarIdent>{viGlobHor, viT_Amb}));
  EXPECT_NEAR(back.ValueN(viGlobHor, 13, vaHour, uiNone, 1), list->ValueN(viGlobHor, 13, vaHour, uiNone, 1), 1e-2);
}

TEST(VarSimulList, BinaryListStopsBeforeTheOwnersData) {
  TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  TVarSimulList list(&meteo);
  FillMeteo(list);
  list.CreateAndAddVarSimul(viWindVel, vaHour, vsMeas, smSingle);
  list.VarSimulByIdent(viWindVel)->Accum_SetWordMode();
  for (TVarSimul* v : list) v->NSPIndent = 0;
  auto out = TDOSStr::FromString("", dosCreate);
  out->FormatDble = true;
  EXPECT_GT(list.Write(*out), 0);
  auto in = TDOSStr::FromBytes(out->Text() + "XYZ");
  in->FormatDble = true;
  TVarSimulList back(&meteo);
  const tErrorRec rec = back.Read(*in);  // NSPIndent 0: the legacy binary form
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  std::vector<TVarIdent> ids = Idents(back);
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(std::vector<TVarIdent>(ids.begin(), ids.begin() + 3), (std::vector<TVarIdent>{viGlobHor, viT_Amb, viWindVel}));
  EXPECT_EQ(in->ReadByte(), 'X');
}

// A series list is always in the tagged form, even at the owner's indentation 0.
TEST(VarSimulList, SeriesListAtIndentationZero) {
  TListSeriesOwner series;
  std::unique_ptr<TVarSimulList> list = std::make_unique<TVarSimulList>(&series);
  TVarSimul* g = list->CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSingle);
  for (size_t h = 0; h < g->ValHorSingle.size(); ++h) g->ValHorSingle[h] = static_cast<float>(h % 24);
  list->AccumValuesFromHours();
  TTagVarSimulList writer("VarSimList", &list, 0, 0, &series);
  auto out = TDOSStr::FromString("", dosCreate);
  writer.WriteTag(*out);
  EXPECT_EQ(out->Text().rfind("VarSimList, list of=1 TVarSimul\r\n  VarSimul_1=GlobHor\r\n", 0), 0u);
  auto in = TDOSStr::FromString(out->Text());
  std::unique_ptr<TVarSimulList> back = std::make_unique<TVarSimulList>(&series);
  TTagVarSimulList reader("VarSimList", &back, 0, 0, &series);
  EXPECT_TRUE(ReadBlock(reader, *in).HasNoFatalError());
  ASSERT_EQ(back->Count(), 2);  // with a duration of full hours
  EXPECT_NEAR(back->ValueN(viGlobHor, 1, vaDay, uiNone, 1), 276.0, 0.05);
  EXPECT_TRUE(in->EndFile());
}

TEST(VarSimulList, EmptyListWritesNothingAndZeroCountReadsNothing) {
  TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  std::unique_ptr<TVarSimulList> empty = std::make_unique<TVarSimulList>(&meteo);
  std::unique_ptr<TVarSimulList> none;
  auto out = TDOSStr::FromString("", dosCreate);
  TTagVarSimulList e1("VarList", &empty, 0, 0x3000, &meteo);
  TTagVarSimulList e2("VarList", &none, 0, 0x3000, &meteo);
  EXPECT_EQ(e1.WriteTag(*out), 0);
  EXPECT_EQ(e2.WriteTag(*out), 0);
  EXPECT_EQ(out->Text(), "");

  // Without a list the element reports it; with a count of 0 the list stays as it was.
  auto in = TDOSStr::FromString("VarList, list of=0 TVarSimul\r\n");
  EXPECT_EQ(ReadBlock(e2, *in).ErrCode, efIOF_ListNotCreated);
  empty->AddVariable(viGlobHor);
  auto in2 = TDOSStr::FromString("VarList, list of=0 TVarSimul\r\n");
  EXPECT_TRUE(ReadBlock(e1, *in2).IsEmpty());
  EXPECT_EQ(empty->Count(), 1);
}

TEST(VarSimulList, ReaderSkipsUnknownAndWithdrawnVariables) {
  TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  std::unique_ptr<TVarSimulList> list = std::make_unique<TVarSimulList>(&meteo);
  FillMeteo(*list);
  // No empty lines without options; a second entry that is not significant (a duration of full hours) is not
  // written and leaves a gap in the numbering.
  auto tMeas = std::make_unique<TVarSimul>(list.get(), nullptr, viTMeas);
  tMeas->SetDefaultValues('*', kAllVarCategories);
  tMeas->VarStore = vsMeas;
  tMeas->VarAcc = vaHour;
  (void)tMeas->InitSimulData(smSingle, vaHour);
  std::fill(tMeas->ValHorSingle.begin(), tMeas->ValHorSingle.end(), 1.0f);
  tMeas->Accum_SetWordMode();
  ASSERT_FALSE(tMeas->IsSignificant());
  list->Insert(1, std::move(tMeas));
  auto out = TDOSStr::FromString("", dosCreate);
  TTagVarSimulList writer("VarSimList", &list, 2, 0, &meteo);
  writer.WriteTag(*out);
  std::string text = out->Text();
  EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("VarSimList, list of=3 TVarSimul"), std::string::npos);
  EXPECT_NE(text.find("VarSimul_1=GlobHor"), std::string::npos);
  EXPECT_EQ(text.find("VarSimul_2"), std::string::npos);
  EXPECT_NE(text.find("VarSimul_3=T_Amb"), std::string::npos);
  // An unknown variable and a withdrawn one are passed over; the end line is found in any case.
  const std::string unknown = "  VarSimul_7=NoSuchVar\r\n    Junk=1\r\n  End of VarSimul=viNoSuchVar\r\n"
                              "  VarSimul_8=DifAInc\r\n  End of VarSimul=viDifAInc\r\n";
  const size_t endPos = text.find("End of the List");
  ASSERT_NE(endPos, std::string::npos);
  text = text.substr(0, endPos) + unknown + "end of the list varsimlist\r\n";
  auto in = TDOSStr::FromString(text);
  std::unique_ptr<TVarSimulList> back = std::make_unique<TVarSimulList>(&meteo);
  TTagVarSimulList reader("VarSimList", &back, 2, 0, &meteo);
  const tErrorRec rec = ReadBlock(reader, *in);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  // The duration made again (every hour in full) takes the place its gap left, so that the list written again
  // numbers its variables as the file did.
  EXPECT_EQ(Idents(*back), (std::vector<TVarIdent>{viGlobHor, viTMeas, viT_Amb}));
  EXPECT_TRUE(in->EndFile());
  auto again = TDOSStr::FromString("", dosCreate);
  TTagVarSimulList rewriter("VarSimList", &back, 2, 0, &meteo);
  rewriter.WriteTag(*again);
  EXPECT_NE(again->Text().find("VarSimul_3=T_Amb"), std::string::npos) << again->Text();
  EXPECT_EQ(again->Text().find("VarSimul_2"), std::string::npos) << again->Text();
}

TEST(VarSimulList, StrayLinesEndTheBlockWithAnError) {
  TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 23, 0, 0});
  std::string text = "  VarSimul_1=NoSuchVar\r\n  End of VarSimul=x\r\n";
  for (int i = 1; i <= 8; ++i) text += "  Stray" + std::to_string(i) + "=1\r\n";
  text += "End of the List VarList\r\n";
  auto in = TDOSStr::FromString("VarList, list of=1 TVarSimul\r\n" + text);
  std::unique_ptr<TVarSimulList> back = std::make_unique<TVarSimulList>(&meteo);
  TTagVarSimulList reader("VarList", &back, 2, 0x3000, &meteo);
  const tErrorRec rec = ReadBlock(reader, *in);
  EXPECT_EQ(rec.ErrCode, efIOE_UnexpectedTag);
  // The stream is back on the first stray line, for the owner's reader.
  EXPECT_EQ(in->ReadLn(0, kStripSpaces), "  Stray1=1");
}

// A period whose end hour lies past the day (an old file's damaged date) counts more hours than its days hold:
// the duration the reader adds to a list without one is summed into the days there are, and reading gives no
// exception back to its caller.
TEST(VarSimulList, HoursBeyondTheStoredDaysReadWithoutException) {
  TListMeteoOwner meteo({19, 6, 1, 0, 0, 0}, {19, 6, 2, 40, 0, 0});
  TVarSimulList list(&meteo);
  list.NSPIndent = 2;
  auto in = TDOSStr::FromString("End of the List VarList\r\n");
  tErrorRec rec;
  ASSERT_NO_THROW(rec = list.Read(*in));
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  ASSERT_NE(list.VarSimulTMeas, nullptr);
  EXPECT_EQ(list.VarSimulTMeas->NValDay, 2);
}

TEST(VarSimulList, IdentifierLines) {
  TVarIdentSet set{viGlobHor, viE_Grid};
  TTagFlags prefixed;
  prefixed.Include(tfEnumWithPrefix);
  TTagVarIdentDynArray wr("VarIdentWr", &set, 0, prefixed);
  std::vector<TVarIdent> results{viGlobHor, viE_Grid};
  TTagVarIdentList res("fResultIdents", &results, 2);
  auto out = TDOSStr::FromString("", dosCreate);
  wr.WriteTag(*out);
  res.WriteTag(*out);
  EXPECT_EQ(out->Text(), "VarIdentWr=viGlobHor,viE_Grid,\r\n  fResultIdents=GlobHor,E_Grid,\r\n");

  TVarIdentSet readSet;
  TTagVarIdentDynArray rd("VarIdentWr", &readSet, 0, prefixed);
  rd.Field = "viT_Amb, viGlobHor,viNoSuch,";
  auto dummy = TDOSStr::FromString("");
  EXPECT_TRUE(rd.ReadTag(*dummy).HasNoFatalError());
  EXPECT_EQ(readSet, (TVarIdentSet{viT_Amb, viGlobHor, viNone}));
  std::vector<TVarIdent> readList;
  TTagVarIdentList rl("fResultIdents", &readList, 0);
  rl.Field = "glob HOR,E_Grid,";
  EXPECT_TRUE(rl.ReadTag(*dummy).HasNoFatalError());
  EXPECT_EQ(readList, (std::vector<TVarIdent>{viNone, viE_Grid}));
  rl.Field = "globhor ,E_Grid,";
  EXPECT_TRUE(rl.ReadTag(*dummy).HasNoFatalError());
  EXPECT_EQ(readList, (std::vector<TVarIdent>{viGlobHor, viE_Grid}));
}

}  // namespace
}  // namespace tarvik
