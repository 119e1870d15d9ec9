#pragma once
// The chain of a variant's results from the horizontal global irradiation to the energy the system delivers, as
// stages (levels of irradiation or energy) and the losses or gains between them, each loss also as a share of the
// stage before it. Read from the stored results of one month or of the whole period; used by the loss diagram and
// by the text summaries of a run.
#include <cstdint>
#include <string>
#include <vector>

#include "util/tags/enum_codes.h"
#include "util/text/units.h"

namespace tarvik {

class TVarSimulList;

enum class tLossNodeKind : uint8_t {
  lnStage,          // a level: Value is the irradiation or energy at that point
  lnTransposition,  // the horizontal global turned into the plane's: Value the plane's level, Share the change %
  lnLoss            // Value the energy lost (negative: a gain), Share its % of the level before it
};

struct TLossNode {
  tLossNodeKind Kind = tLossNodeKind::lnStage;
  std::string Label;
  double Value = 0;
  bool Irradiation = false;  // kWh/m2; else kWh
  bool HasShare = false;     // no share when the level before is zero
  double Share = 0;          // %
};

// aMonth: 1 to 12, or 14 for the whole period. Losses whose yearly value is below 1e-6 kWh are left out of the
// array and system parts; the optical losses are always listed.
std::vector<TLossNode> BuildLossTree(TVarSimulList& aList, tSystemType aKind, int aMonth = 14);

// The unit text of a node ("kWh/m2" or "kWh").
inline const char* LossNodeUnit(const TLossNode& aNode) { return aNode.Irradiation ? "kWh/m2" : "kWh"; }

}  // namespace tarvik
