/*
 * Checks the table that describes each simulation variable in one row of text with fields
 * separated by semicolons, and the conversions between identifiers, names, unit kinds, store kinds
 * and legacy indices. Many tests walk from kFirstVarIdent to kLastVarIdent, so a new or edited row
 * is covered without further work, while quoted rows and fixed totals catch unintended changes.
 * Some tests read the fields directly; others go through SetDefaultValues, which copies a row into
 * a TVarSimul.
 */
#include "simvars/var_ident.h"

#include <gtest/gtest.h>

#include <string>

#include "simvars/var_simul.h"
#include "util/core/runtime_env.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

// Fields are numbered from 1: acronym, unit kind, usage letters, legacy index, store kind, four
// associated variables (6 to 9), then the description (10).
std::string Field(TVarIdent v, int n) { return std::string(DefinitionField(VarDefinition(v), n)); }

TEST(VarIdentTable, NamesRoundTripWithoutRegardToCase) {
  for (int i = kFirstVarIdent; i <= kLastVarIdent; ++i) {
    const auto v = static_cast<TVarIdent>(i);
    const std::string name = VarIdentToStr(v);
    // An empty name would look up as viNone and make the following checks meaningless, so the test
    // stops here.
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(StrToVarIdent(name), v) << name;
    std::string lower = name;
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(StrToVarIdent(lower), v) << lower;
  }
  EXPECT_EQ(VarIdentToStr(viNone), "");
  EXPECT_EQ(VarIdentToStr(viLast), "");
  EXPECT_EQ(StrToVarIdent("globhor"), viGlobHor);
  EXPECT_EQ(StrToVarIdent("GLOBHOR"), viGlobHor);
  EXPECT_EQ(StrToVarIdent(""), viNone);
  EXPECT_EQ(StrToVarIdent("NoSuchVariable"), viNone);
  EXPECT_EQ(StrToVarIdent("1_PmpON"), vi1_PmpON);
  // VarIdentFromName expects the identifier with its "vi" prefix, whereas StrToVarIdent takes the
  // name without it.
  EXPECT_EQ(VarIdentFromName("viE_Grid"), viE_Grid);
}

TEST(VarIdentTable, DefinitionsExistOnlyForTheVariables) {
  EXPECT_EQ(VarDefinition(viNone), "");
  EXPECT_EQ(VarDefinition(viLast), "");
  // The function accepts plain integers, so numbers outside the enumeration, negative ones
  // included, must give an empty text.
  EXPECT_EQ(VarDefinition(337), "");
  EXPECT_EQ(VarDefinition(500), "");
  EXPECT_EQ(VarDefinition(-1), "");
  for (int i = kFirstVarIdent; i <= kLastVarIdent; ++i) EXPECT_FALSE(VarDefinition(i).empty()) << i;
}

TEST(VarIdentTable, TellingRowsAreQuotedWhole) {
  struct Row {
    TVarIdent v;
    const char* def;
  };
  // Rows are compared character by character, padding included, so realigning a column in the
  // table means changing it here too. The row of viYu spells one associate "EArrMpp"; it still
  // resolves to viEArrMPP because name lookup ignores case.
  const Row rows[] = {
      {viFlags, "  Elim.;  Flags;M   ;179;  Simul;        ;        ;        ;        ; Elim. / Failure flags;"},
      {viTMeas, "  TMeas;NbHours;MGDBP; 1;  Simul;        ;        ;        ;        ; Simulation duration;"},
      {viHParams,
       "HParams;  Group;     ; 0;  Group;        ;        ;        ;        ; *** Simulation hourly parameters"},
      {viGlobHor, "GlobHor;  Irrad;MGDBP; 2;  Simul;        ;        ;        ;        ; Horizontal global "
                  "irradiation;    Horizontal Global"},
      {viT_Amb, "  T Amb; Temper;MGDBP;10;  Simul;        ;        ;        ;        ; Ambient Temperature ;       "
                "      Ambient Temp.;"},
      {viE_Grid,
       "E_Grid;  Energy;MG   ;82;  Simul;        ;        ;        ;        ; Energy injected into grid; E inj. grid"},
      {viDifA_Gl, "DifA/Gl; Factor; GDBP;23;   Show; GlobInc; DifSInc; Alb_Inc;        ; Incident Diff.+Albedo / "
                  "Global ratio; Diff+Alb/Global"},
      {viYu, "Yu     ;YFactor;   BP;122;   Show;GlobInc; EArUfix; EArrMpp;  EArray; Normalized Potential production "},
      {viMI_O, "M I/O  ; Undef; M    ;171;   MGraph;     ;        ;        ;        ; Input/output diagram"},
      {viROI, "ROI;          Eco;GDBP     ; 0;     Simul;     ;        ;        ;        ; Return on investment rate"},
  };
  for (const Row& r : rows) EXPECT_EQ(VarDefinition(r.v), r.def) << VarIdentToStr(r.v);
}

TEST(VarIdentTable, CountsOfStoreKindsAndHeadings) {
  int simul = 0, show = 0, group = 0, mgraph = 0, headings = 0;
  for (int i = kFirstVarIdent; i <= kLastVarIdent; ++i) {
    const auto v = static_cast<TVarIdent>(i);
    switch (VarStoreFromDefinition(v)) {
      case vsSimul: ++simul; break;
      case vsShow: ++show; break;
      case vsGroup: ++group; break;
      case vsMGraph: ++mgraph; break;
      // A row whose store kind is none of these four fails here by name, so the totals below add
      // up to the whole table: 232 + 79 + 17 + 8 = 336 rows. Adding a variable means raising one
      // of them.
      default: ADD_FAILURE() << "store kind of " << VarIdentToStr(v);
    }
    // Headings are recognised by their unit kind, not by their store kind. The two counts differ,
    // 18 against 17, so they can't be used in place of each other.
    if (VarTypeFromDefinition(v) == tUnitVarType::vtGroup) {
      ++headings;
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // "begins with" test; the padding before the stars is trimmed first.
      EXPECT_EQ(TrimSpaces(Field(v, 10)).rfind("***", 0), 0u) << VarIdentToStr(v);
    }
  }
  EXPECT_EQ(simul, 232);
  EXPECT_EQ(show, 79);
  EXPECT_EQ(group, 17);
  EXPECT_EQ(mgraph, 8);
  EXPECT_EQ(headings, 18);
}

TEST(VarIdentTable, EveryAssociatedVariableExists) {
  for (int i = kFirstVarIdent; i <= kLastVarIdent; ++i) {
    const auto v = static_cast<TVarIdent>(i);
    for (int f = 6; f <= 9; ++f) {
      // The names are padded to align the columns, so the blanks go before the lookup; a field of
      // blanks means no associate and is skipped.
      const std::string name = RemoveAllSpaces(Field(v, f));
      if (!name.empty()) {
        EXPECT_NE(StrToVarIdent(name), viNone) << VarIdentToStr(v) << " field " << f;
      }
    }
  }
  // A few rows of the table, in order.
  TVarSimul v(nullptr, nullptr, viIL_Oper);
  // Fields 6 to 9 of the row end up in VarAssoc1 to VarAssoc4 in that order.
  v.SetDefaultValues('*', kAllVarCategories);
  EXPECT_EQ(v.VarAssoc1, viEArrMPP);
  EXPECT_EQ(v.VarAssoc2, viEOutInv);
  EXPECT_EQ(v.VarAssoc3, viIL_Pmin);
  EXPECT_EQ(v.VarAssoc4, viIL_Pmax);
}

// In debug mode SetDefaultValues reports every inconsistency of a row (acronym not matching the identifier,
// unknown unit or store kind, unknown associated variable, description too short) by returning false.
TEST(VarIdentTable, EveryRowPassesTheDefinitionCheck) {
  // Debug is global to the program, so it is saved and put back for the tests that follow. The
  // loop uses EXPECT rather than ASSERT, so a bad row does not leave the function before the flag
  // is restored.
  const bool saved = RuntimeEnv().Debug;
  RuntimeEnv().Debug = true;
  for (int i = kFirstVarIdent; i <= kLastVarIdent; ++i) {
    TVarSimul v(nullptr, nullptr, static_cast<TVarIdent>(i));
    EXPECT_TRUE(v.SetDefaultValues('*', kAllVarCategories)) << VarIdentToStr(static_cast<TVarIdent>(i));
  }
  RuntimeEnv().Debug = saved;
}

TEST(VarIdentTable, AcronymsAndUnitKinds) {
  EXPECT_EQ(VarAcronym(viT_Amb), "T_Amb");
  // Blanks and slashes inside the first field become underscores, so "M I/O" gives M_I_O. The
  // acronym comes from the row and may differ from the identifier: viFlags gives "Elim.".
  EXPECT_EQ(VarAcronym(viMI_O), "M_I_O");
  EXPECT_EQ(VarAcronym(viDifA_Gl), "DifA_Gl");
  EXPECT_EQ(VarAcronym(viFlags), "Elim.");
  EXPECT_EQ(VarTypeFromDefinition(viT_LOL), tUnitVarType::vtNbHours);  // field reads "NBHours"
  EXPECT_EQ(VarTypeFromDefinition(viGlobHor), tUnitVarType::vtIrrad);
  EXPECT_EQ(VarTypeOf(viE_Grid), tUnitVarType::vtEnergy);
  EXPECT_EQ(VarTypeOf(viNone), tUnitVarType::vtUndef);
  EXPECT_EQ(DefaultVarType(viROI), tUnitVarType::vtEco);
  EXPECT_EQ(VarTypeToStr(tUnitVarType::vtNbHours), "NbHours");
  // Surrounding blanks and case are ignored, and an unknown word gives vtUndef rather than an
  // error.
  EXPECT_EQ(StrToVarType(" NBHours "), tUnitVarType::vtNbHours);
  EXPECT_EQ(StrToVarType("Nothing"), tUnitVarType::vtUndef);
}

TEST(VarIdentTable, EnumerationNames) {
  EXPECT_EQ(VarModeToStr(vmCondAver), "CondAver");
  EXPECT_EQ(StoreModeToStr(smSingle), "Single");
  EXPECT_EQ(VarStoreToStr(vsMGraph), "MGraph");
  EXPECT_EQ(StrToVarStore("show"), vsShow);
  EXPECT_EQ(StrToVarStore("Nothing"), vsUndef);
  EXPECT_TRUE(VarIdentInSet(viE_Grid, {viGlobHor, viE_Grid}));
  EXPECT_FALSE(VarIdentInSet(viE_Grid, {viGlobHor}));
}

TEST(VarIdentTable, UnitKindCharacters) {
  using enum tUnitVarType;
  // The character is not unique: efficiencies and numbers of hours both give 'N', so a kind can't
  // be recovered from it.
  const std::pair<tUnitVarType, char> cases[] = {{vtUndef, ' '}, {vtLiqVol, 'C'}, {vtFuelVol, 'L'},
                                                 {vtFactor, 'K'}, {vtEffic, 'N'},  {vtEnergy, 'E'},
                                                 {vtIrrad, 'I'},  {vtTemper, 'T'}, {vtNbHours, 'N'}};
  for (const auto& [kind, c] : cases) EXPECT_EQ(VarTypeCharOf(kind), c) << static_cast<int>(kind);
}

TEST(VarIdentTable, MeasurableBySystemKind) {
  EXPECT_TRUE(VarIsMeasurable(viGlobHor, stGrid));
  // The third field decides: without an M the variable can't be measured, and letters after it
  // limit the system kinds. "MG" therefore allows the grid but not the battery system, while "M"
  // alone allows them all.
  EXPECT_FALSE(VarIsMeasurable(viE_Grid, stBattery));  // "MG"
  EXPECT_TRUE(VarIsMeasurable(viE_Grid, stGrid));
  EXPECT_TRUE(VarIsMeasurable(viFlags, stPumping));  // "M" alone
  EXPECT_FALSE(VarIsMeasurable(viGlobInc, stGrid));  // no M
  EXPECT_TRUE(VarIsMeasurable(viE_Grid, stNone));    // any system
}

TEST(VarIdentTable, LegacyIndices) {
  // Two variables may share an index, as viFlags and viM_Elim do with 179, so a legacy index alone
  // does not always identify one variable.
  const std::pair<TVarIdent, int> cases[] = {{viFlags, 179}, {viM_Elim, 179}, {viE_Grid, 82},
                                             {viTMeas, 1},   {viROI, 0},      {viFShdCrc, 34}};
  for (const auto& [v, index] : cases) {
    TVarSimul var(nullptr, nullptr, v);
    var.SetDefaultValues('*', kAllVarCategories);
    EXPECT_EQ(var.OldIndex, index) << VarIdentToStr(v);
  }
}

// Files of version 3.0.9 and older numbered a few array losses differently (42 was the ohmic loss's 43 of later
// files).
TEST(VarIdentTable, IdentifierByLegacyIndexAndVersion) {
  // Index 43 is looked up under two versions and gives two different losses, so a caller has to
  // pass the version of the file being read; an index without a row gives viNone.
  EXPECT_EQ(VarIdentByOldIndex(43, TVersion(6, 0, 0)), viOhmLoss);
  EXPECT_EQ(VarIdentByOldIndex(43, TVersion(3, 0, 9)), viMPPLoss);
  EXPECT_EQ(VarIdentByOldIndex(2, TVersion(6, 0, 0)), viGlobHor);
  EXPECT_EQ(VarIdentByOldIndex(999, TVersion(6, 0, 0)), viNone);
}

TEST(VarIdentTable, LabelForNoSystem) {
  EXPECT_FALSE(VarLibelle(viE_Grid).empty());
  EXPECT_EQ(VarLibelle(viNone), "");
}

}  // namespace
}  // namespace tarvik
