// Labels of simulation variables adapted to the owning variant, group headings and values as text.
#include "simvars/var_labels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "simvars/var_context.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

class TLabelArray : public TArrayContext {
 public:
  bool UsesSandiaModel() const override { return Sandia; }
  bool Sandia = false;
};

class TLabelSystem : public TSystemContext {
 public:
  tSystemType SystemType() const override { return stGrid; }
  bool usesGridStorage() const override { return Storage; }
  bool IsNoGridInjection() const override { return NoInjection; }
  bool Storage = false;
  bool NoInjection = false;
};

// Systeme and MainArray return the addresses of members, so the pointers stay valid as long as the
// variant does. Grid storage can be asked of the variant or of its system, and both read the same
// flag, so they can't disagree.
class TLabelVariant : public TVariantContext {
 public:
  const TSystemContext* Systeme() const override { return &System; }
  const TArrayContext* MainArray() const override { return &Array; }
  bool usesGridStorage() const override { return System.Storage; }
  TLabelSystem System;
  TLabelArray Array;
};

class TLabelMeteo : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
};

// Builds a fresh variable on each call. The list ties it to its owner, and SetDefaultValues loads
// its row before the label is asked for, so a flag changed between two calls shows in the next
// label.
std::string LabelIn(TVarSimulList& list, TVarIdent id) {
  TVarSimul v(&list, nullptr, id);
  v.SetDefaultValues('*', kAllVarCategories);
  return v.Libelle(stNone, false, false);
}

TEST(VarLabels, UnusedEnergyOfAGridVariantNamesItsCause) {
  // The variant is declared before the list that points to it, so it is destroyed after the list.
  TLabelVariant variant;
  TVarSimulList list(&variant);
  EXPECT_EQ(LabelIn(list, viEUnused), T("UnusedEnergy", toCapital) + " (" + T("GridOFF") + ")");
  variant.System.Storage = true;
  // With storage and injection forbidden, the label drops the grid-off cause and joins the two new
  // ones with a comma inside a single pair of brackets.
  variant.System.NoInjection = true;
  EXPECT_EQ(LabelIn(list, viEUnused),
            T("UnusedEnergy", toCapital) + " (" + T("BatteryFull") + ", " + T("NoGridInjection") + ")");
}

TEST(VarLabels, SpectralCorrectionNamesTheSandiaModel) {
  TLabelVariant variant;
  variant.Array.Sandia = true;
  TVarSimulList list(&variant);
  EXPECT_EQ(LabelIn(list, viSpctCor), "Spectral correction loss (" + T("SandiaModel") + ")");
}

TEST(VarLabels, LabelOfAMeteoVariableIsNeverAdapted) {
  TLabelMeteo meteo;
  TVarSimulList list(&meteo);
  // Without a text of its own, a variable is named by its description in the variable table.
  EXPECT_EQ(LabelIn(list, viT_Amb), "Ambient Temperature");
  // The same identifier under a variant takes the translated text, so the difference comes from
  // the owner alone.
  TLabelVariant variant;
  TVarSimulList variantList(&variant);
  EXPECT_EQ(LabelIn(variantList, viT_Amb), T("T_Ambient", toCapital));
}

TEST(VarLabels, IdentifierWithoutNameTakesTheDescription) {
  TVarSimul v(nullptr, nullptr, viNone);
  EXPECT_EQ(v.Libelle(stNone, false, true), "");
  // The losses of the loss diagram read as words, not as their identifiers split at the capitals.
  const struct {
    TVarIdent Id;
    std::string Label;
  } cases[] = {{viGIncLss, "PV loss due to irradiance level"},
               {viTempLss, "PV loss due to temperature"},
               {viModQual, "Module quality loss"}};
  for (const auto& c : cases) EXPECT_EQ(VarLibelle(c.Id), c.Label) << VarIdentToStr(c.Id);
}

TEST(VarLabels, GroupHeadingOfAVariable) {
  TVarSimul v(nullptr, nullptr, viNone);
  // SetGroupVar turns the variable itself into the heading: its identifier changes from viNone to
  // viMetData, and its store kind becomes that of a group.
  v.SetGroupVar(viGlobHor);
  EXPECT_EQ(v.VarIdent, viMetData);
  EXPECT_EQ(v.VarStore, vsGroup);
  v.SetGroupVar(viMetData);  // a heading counts for itself
  EXPECT_EQ(v.VarIdent, viMetData);
}

TEST(VarLabels, ColumnHeaderPadsTheUnitName) {
  TVarSimul v(nullptr, nullptr, viE_Grid);
  v.StandardInit(TDate{23, 1, 1, 0, 0, 0}, TDate{23, 1, 2, 23, 0, 0});
  const std::vector<std::string> col = v.GetStringColumn(vaYear, true, 8);
  // Three header lines (name, unit, blank) come before the yearly value. The width of 8 applies to
  // the unit, five blanks and "kWh", but not to the name.
  ASSERT_EQ(col.size(), 4u);
  EXPECT_EQ(col[0], "E_Grid");
  EXPECT_EQ(col[1], "     kWh");
  EXPECT_EQ(col[2], "");
  const std::vector<TDate> dates = v.GetDatesColumn(vaHour);
  ASSERT_EQ(dates.size(), 48u);
  // Index 24 is hour 0 of the second day, so index 25 is one o'clock.
  EXPECT_EQ(dates[25], (TDate{23, 1, 2, 1, 0, 0}));
}

TEST(VarLabels, ValueTextKeepsFiveSignificantDigits) {
  TVarSimul v(nullptr, nullptr, viT_Amb);
  v.StandardInit(TDate{23, 1, 1, 0, 0, 0}, TDate{23, 1, 2, 23, 0, 0});
  v.ValMonth[0] = 1234.56789;
  EXPECT_EQ(v.GetStringValue(1, vaMonth, 0), "1234.6");
  // A width of 10 right-aligns the text and shows three decimals, two blanks and eight characters;
  // the five significant digits apply to width 0.
  EXPECT_EQ(v.GetStringValue(1, vaMonth, 10), "  1234.568");
  TGlobalVars& gv = ThreadGlobalVars();
  // The decimal character belongs to the thread's shared settings, so it is restored at the end to
  // keep later number texts unchanged.
  const char saved = gv.DecCar;
  gv.DecCar = ',';
  EXPECT_EQ(v.GetStringValue(1, vaMonth, 0), "1234,6");
  EXPECT_FALSE(gv.DecCarW);  // the switch is put back
  gv.DecCar = saved;
}

TEST(VarLabels, DeveloperDumpNamesFieldsAndArrays) {
  TVarSimul v(nullptr, nullptr, viGlobHor);
  v.StandardInit(TDate{23, 1, 1, 0, 0, 0}, TDate{23, 1, 2, 23, 0, 0});
  const std::string s = v.DisplayStr(1 | 2);
  // The dump is searched for fragments instead of being compared whole, since the printed array
  // addresses vary from run to run. StandardInit stores hours as single-precision values here, so
  // the word array shows NIL.
  EXPECT_NE(s.find("VarIdent = viGlobHor"), std::string::npos);
  EXPECT_NE(s.find("NValHor / Day / Month=48 / 2 / 1"), std::string::npos);
  EXPECT_NE(s.find("ValHorSingle = Address = "), std::string::npos);
  EXPECT_NE(s.find("ValHorWord=NIL"), std::string::npos);
}

}  // namespace
}  // namespace tarvik
