/*
 * Maps a system kind to the variables of its yearly balance and to the one variable that counts as
 * delivered energy. Both functions have to treat a kind alike, since the delivered variable, where
 * there is one, is part of that kind's list.
 */
#include "simulation/output/yearly_balance.h"

namespace tarvik {

const std::vector<TVarIdent>& YearlyBalanceVars(tSystemType aKind) {
  static const std::vector<TVarIdent> kGrid = {viGlobHor, viDiffHor, viT_Amb, viGlobInc,
                                               viGlobEff, viEArrMPP, viEArray, viE_Grid};
  // A DC grid injects nothing into an AC grid: what it delivers is the energy its DC line's user receives.
  static const std::vector<TVarIdent> kDCGrid = {viGlobHor, viDiffHor, viT_Amb, viGlobInc,
                                                 viGlobEff, viEArrMPP, viEArray, viE_User};
  static const std::vector<TVarIdent> kStandAlone = {viGlobHor, viDiffHor, viT_Amb,  viGlobInc, viGlobEff,
                                                     viEArrMPP, viEArray,  viE_Load, viE_User,  viE_Miss};
  static const std::vector<TVarIdent> kPumping = {viGlobHor, viDiffHor, viT_Amb,   viGlobInc, viGlobEff, viEArrMPP,
                                                  viEArray,  viE_PmpOp, viE_Hydro, viWPumped, viW_Used,  viW_Miss};
  // Any kind not named here, stNone included, gets the grid list. The returned reference stays
  // valid, as the lists are static.
  switch (aKind) {
    case stDCGrid: return kDCGrid;
    case stBattery: return kStandAlone;
    case stPumping: return kPumping;
    default: return kGrid;
  }
}

TVarIdent DeliveredEnergyVar(tSystemType aKind) {
  switch (aKind) {
    case stDCGrid:
    case stBattery: return viE_User;
    case stPumping: return viNone;
    default: return viE_Grid;
  }
}

}  // namespace tarvik
