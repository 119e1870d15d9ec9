#pragma once
// The variant, its system and its project's site as the user needs read them (project/needs/needs_context.h): the
// hemisphere of the simulation site, the pumping layout and well of the system, the grid-injection setting and the
// sunrise and sunset of the project's site. The variant owns one and gives it to its user needs; it answers from the
// variant's objects at each call (nothing copied, so it follows every edit) and changes nothing, so a run's copy of
// the needs may ask it from its worker.
#include "project/needs/needs_context.h"

namespace tarvik {

class TVCalcul;

class TVariantNeedsContext final : public TNeedsContext {
 public:
  explicit TVariantNeedsContext(const TVCalcul& aVariant) : fV(aVariant) {}
  int SgnLat() const override;
  TPmpSystLayout PmpSystLayout() const override;
  double DynamicLowerLevel() const override;
  bool NoGridReinjection() const override;
  void SetTagListPmpLayout(TTagList& bList) const override;
  std::pair<int, int> SunriseSunset(int aMonth) const override;

 private:
  const TVCalcul& fV;
};

}  // namespace tarvik
