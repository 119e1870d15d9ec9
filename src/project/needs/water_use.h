#pragma once
// The water needs of a pumping system: the volume to pump per day and the head to pump it against, each constant,
// by season or by month. Volumes in m3 (daily m3/day), heads in bar (1 m of water = 0.0981 bar), hydraulic energy
// in MJ: V (m3) x H (bar) x 0.1.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tagged_object.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TNeedsContext;

class TWaterUse : public TTaggedObject {
 public:
  TWaterUse();
  std::string_view ClassName() const override { return "TWaterUse"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TWaterUse>(); }

  void InitInst();
  double FlowValJour(const TDate& aDate) const;
  double HeadValJour(const TDate& aDate) const;
  double FlowValMens(const TDate& aDate) const;
  double FlowValAn() const;
  double FlowMaxJour() const;
  double StaticHeadMax() const;
  double HeadMoyAn() const;
  double EnergyValJour(const TDate& aDate) const { return FlowValJour(aDate) * HeadValJour(aDate) * 0.1; }
  double EnergyValMens(const TDate& aDate) const { return FlowValMens(aDate) * HeadValJour(aDate) * 0.1; }
  double EnergyValAn() const;
  void SetValDefault();
  void SetTagList(int aOptions) override;
  tErrorRec Read(TDOSStr& S) override;
  int Write(TDOSStr& S) override;
  void CopyInst(const TWaterUse* aSource);
  uint32_t IsEqual(const TWaterUse* aOther) const;
  // Draws nothing: the water needs are printed in the user needs' chapter.
  void Print() const {}

  // The hemisphere of the owner's site (+1 north, -1 south). A value the owner sets (the user needs from their
  // variant, the pumping pre-sizing from its site) rather than a look-up through the owner: the owners live in the
  // layers above, and the hourly load reads it every hour from the simulation's workers. Without an owner the
  // seasons are the northern ones. So there is no parent to be missing or of a kind unknown, and no developer
  // warning for either: an object no owner set answers +1, as the look-up would after such a warning.
  int SgnLat = 1;
  // The owning user needs' view of their variant, which adds its system's pumping layout to the stored block;
  // null outside a variant (the pre-sizing's own water needs, a needs file on its own).
  const TNeedsContext* NeedsContext = nullptr;
  uint16_t Modif = 0;
  tUsesModul FlowModul = umYearly;
  tUsesModul HeadModul = umYearly;
  tUnitIdent UnitVolPmp = uim3_day;
  tUnitIdent UnitFlowR = uim3_h;
  tUnitIdent UnitHead = uimeterW;
  double FlowAn = 0;
  std::array<double, 4> FlowSais{};   // seasons 1..4 at 0..3
  std::array<double, 12> FlowMois{};  // months 1..12 at 0..11
  double HeadAn = 0;
  std::array<double, 4> HeadSais{};
  std::array<double, 12> HeadMois{};

 private:
  double Value(tUsesModul m, double an, const std::array<double, 4>& sais, const std::array<double, 12>& mois,
               int month) const;
};

}  // namespace tarvik
