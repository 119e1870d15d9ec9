#pragma once
// The ageing study as its variant stores it: the block "PVObject_AgingResult=pvAgingResult" with the study's
// counts ("SimCount", "FirstYear", "NoYear", "GapYear"), its degradation parameters (the embedded "Ageing"
// object, without comment or version) and its runs with their yearly results ("SimList", one tag list per run).
// A run's kept result variables ("VarSimList") are kept as they were read and written back unchanged.
#include <vector>

#include "base/objects/obj_pv.h"
#include "tools/ageing/aging_tool.h"
#include "util/core/error_rec.h"
#include "util/tags/opaque_block.h"

namespace tarvik {

class TVCalcul;

// The ageing study as an object of its own kind, so that a database list of that kind creates an empty one and
// reads one from its file. The study stays a plain value held by its variant (kept as one block of the variant's
// file); this object carries it with the common part every stored object has, in the same stored form.
class TAgingResultObj : public TObjPV {
 public:
  TAgingResultObj();
  std::string_view ClassName() const override { return "TAgingTool"; }
  // The stored study into Tool (its degradation parameters get AgeingParent as parent), the common tags into the
  // object.
  tErrorRec Read(TDOSStr& stream) override;
  // Tool in its stored form, with the object's common tags. Returns the bytes written.
  int Write(TDOSStr& stream) override;

  TAgingTool Tool;
  TObjPV* AgeingParent = nullptr;
};
// Registers TAgingResultObj for pvAgingResult. Returns true (for static use).
bool RegisterAgingResultClass();

// The study read from its block; the degradation parameters get aAgeingParent (the variant's PV array) as
// parent. An empty block leaves an empty study. A run whose reading fails ends the run list (the runs before it
// stay); a block that is no ageing study is an error and leaves bTool empty.
tErrorRec ReadAgingToolBlock(const TOpaqueBlock& aBlock, TAgingTool& bTool, TObjPV* aAgeingParent = nullptr);
// The study's block with its header at aIndent.
TOpaqueBlock WriteAgingToolBlock(const TAgingTool& aTool, int aIndent);

// The steps of reading a variant's study that need the study's model (installed into the variant by
// RegisterAgingToolReader): for a file older than 7.3.2, each run's yearly results taken again from its kept
// variables, read with the variant as their owner; then a log line of the study's settings, runs and variables.
void ReadAgingToolOfVariant(TVCalcul& bVariant, bool aOlderThan732);
// Installs ReadAgingToolOfVariant into the variant's reading; once per process is enough, more is harmless.
void RegisterAgingToolReader();

// The yearly PR losses of the study the variant keeps (GetPRYearlyLosses of its longest series); none when the
// variant keeps no study or its block cannot be read.
std::vector<double> AgingPRYearlyLossesOfVariant(const TVCalcul& aVariant);
// Installs AgingPRYearlyLossesOfVariant as the economic evaluation's reader of a variant's ageing losses.
void RegisterAgingLossesReader();

}  // namespace tarvik
