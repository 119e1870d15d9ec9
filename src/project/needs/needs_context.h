#pragma once
// What the user needs ask of the variant that owns them, of its system and of the project's site, through a narrow
// view: the variant, the system and the site implement it when they exist; without one the answers are those of a
// load on its own (northern hemisphere, no pumping layout, grid injection allowed, sunrise 6 h and sunset 18 h).
#include <utility>

#include "util/tags/enum_codes.h"

namespace tarvik {

class TTagList;

class TNeedsContext {
 public:
  virtual ~TNeedsContext() = default;
  // Sign of the simulation site's latitude: 1 north, -1 south.
  virtual int SgnLat() const { return 1; }
  // The system's pumping layout and the well's dynamic lower level (m); plsNone without a pumping system.
  virtual TPmpSystLayout PmpSystLayout() const { return plsNone; }
  virtual double DynamicLowerLevel() const { return 0; }
  // The system is grid-connected, uses no grid storage and injects nothing into the grid.
  virtual bool NoGridReinjection() const { return false; }
  // The tags of the system's pumping layout (its hydraulic circuit created for water first when it has none),
  // added to the water needs' own list: the water needs block of a needs file then carries the system's layout,
  // and reading it fills the system. Nothing without a system.
  virtual void SetTagListPmpLayout(TTagList& /*bList*/) const {}
  // Sunrise and sunset hours (whole hours) of month m (1..12) at the project's site.
  virtual std::pair<int, int> SunriseSunset(int /*aMonth*/) const { return {6, 18}; }
};

}  // namespace tarvik
