#pragma once
// What the pre-sizing windows decide without a window: which step is open and what its light says, read from the
// model's modification word; and the grid computation the command line runs, so that the window and
// `tarvik-cli presize grid` give the same figures for the same inputs.
#include <cstdint>
#include <string>

namespace tarvik {
class TDimensGrid;
class TGeoSite;
}  // namespace tarvik

namespace tarvik::ui {

// Bits of the pre-sizing model's modification word that say a step is still to be done.
inline constexpr int kPresizeSiteBit = 8;
inline constexpr int kPresizeSystemBit = 9;
inline constexpr int kPresizeNeedsBit = 10;

enum tPresizeStep { psSite, psHorizon, psNeeds, psSystem, psResults };
enum tPresizeLight { plUnlit, plGreen, plRed };

struct TPresizeStepState {
  bool Enabled = false;
  tPresizeLight Light = plUnlit;
};

// The state of a step's button for the modification word aModif; aHorizonDefined: the model has a horizon line.
TPresizeStepState PresizeStepState(uint32_t aModif, tPresizeStep aStep, bool aHorizonDefined = false);

// Whether the site's monthly global irradiations are all given (the pre-sizing works on them); month named in
// bWhy when not.
bool PresizeSiteUsable(const TGeoSite& aSite, std::string* bWhy = nullptr);

// The project name after a change of site: the first occurrence of aOldSite (whatever its case) replaced by
// aNewSite; a name without it stays as it is.
std::string PresizeRenameSite(const std::string& aName, const std::string& aOldSite, const std::string& aNewSite);

// The grid pre-sizing from the model's site, plane, choices and given size (TypeSpec): the monthly irradiation on
// the plane, the two sizes not given, the monthly output and the prices.
void PresizeGridCompute(TDimensGrid& bModel);

}  // namespace tarvik::ui
