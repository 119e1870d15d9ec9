// Values of a simulation variable by number, period and display unit: stored values read from the words, the
// singles, the running value of a simulation or the monthly array; derived (display) values computed at each call
// from the other variables of the list: the irradiance components along the optical chain and their factors,
// energy balances, efficiencies, normalised yields, losses and performance ratios.
//
// A derived computation changes nothing in the variable or its list: the owner's system kind, version and array
// data are gathered into a local context, and the start state of charge of the battery-efficiency ratios is read
// from the list (the period's start state, or the previous period's end state), not kept between calls.
#include <algorithm>
#include <cmath>
#include <limits>

#include "simvars/var_context.h"
#include "simvars/var_labels.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr double kTiny = 1e-9;
// Start state of charge of a battery when the list holds no state for the start of the period.
constexpr double kDefaultStartSOC = 0.8;

// The first group of derived values: irradiance components and factors, defined only when there is a horizontal
// global irradiation.
bool IsIrradianceRule(TVarIdent v) {
  switch (v) {
    case viBeamHor:
    case viBeamNor:
    case viT_AmbD:
    case viKT:
    case viBeamInc:
    case viBm_Gl:
    case viDifA_Gl:
    case viDifS_Gl:
    case viAlb_Gl:
    case viHrzLoss:
    case viShdLoss:
    case viIAMLoss:
    case viSlgLoss:
    case viSlgBLss:
    case viSlgDLss:
    case viSlgALss:
    case viDifLoss:
    case viBeamEff:
    case viCircEff:
    case viDiffEff:
    case viAlb_Eff:
    case viFTransp:
    case viFHrzGl:
    case viFHrzBm:
    case viFHrzCrc:
    case viFHrzDif:
    case viFHrzAlb:
    case viFShdGl:
    case viFShdBm:
    case viFShdCrc:
    case viFShdDif:
    case viFShdAlb:
    case viFIAMGl:
    case viFIAMBm:
    case viFIAMCrc:
    case viFIAMDif:
    case viFIAMAlb:
    case viFSlgGl:
    case viFSlgBm:
    case viFSlgCrc:
    case viFSlgDif:
    case viFSlgAlb:
    case viFIAMShd:
    case viFEffDif:
    case viFEffAlb:
    case viFDifLss:
    case viFFocLss:
      return true;
    default:
      return false;
  }
}

bool UsesOpticalChain(TVarIdent v) {
  if (IsIrradianceRule(v)) return true;
  switch (v) {
    case viEArrNom:
    case viEffArrR:
    case viEffArrC:
    case viEffArrB:
    case viEffSysR:
    case viEffSysC:
    case viEffSysB:
    case viYr:
    case viYu:
    case viYa:
    case viYf:
    case viLu:
    case viLc:
    case viLs:
    case viLur:
    case viLcr:
    case viLsr:
    case viPR:
      return true;
    default:
      return false;
  }
}

bool NeedsUsefulEnergy(TVarIdent v) {
  switch (v) {
    case viEApGrid:
    case viEReGrid:
    case viEUseful:
    case viSolFrac:
    case viEffSysR:
    case viEffSysC:
    case viEffSysB:
    case viYf:
    case viLs:
    case viLsr:
    case viPR:
    case viPRTemp:
      return true;
    default:
      return false;
  }
}

const TSystemContext& DefaultSystem() {
  static const TSystemContext kSystem;
  return kSystem;
}

// Everything a derived value reads: the list's values for the same number and period, and the owner's data.
struct TDerivedCtx {
  TVarSimulList* List = nullptr;
  int NoVal = 0;
  tVarAcc Acc = vaNone;
  const TVariantContext* Variant = nullptr;
  const TSystemContext* System = nullptr;
  const TArrayContext* Array = nullptr;
  tSystemType Sys = stGrid;
  TVersion Version{0, 0, 0};
  // G: the STC irradiance of the first sub-array's module in kW/m2. Every module's STC irradiance is 1000 W/m2
  // (TPVModule::G_STC), so it is 1 with a variant as without one and is not asked of the array.
  double Amod = 0, Acell = 0, Pref = 0, G = 1, Bif = 0, CosPhi = 1, PNomArray = 0;
  bool Mppt = true, Concentrating = false;

  double X(TVarIdent v) const { return List != nullptr ? List->ValueN(v, NoVal, Acc, uiNone, 1.0) : 0.0; }
  double XAt(TVarIdent v, int n) const { return List != nullptr ? List->ValueN(v, n, Acc, uiNone, 1.0) : 0.0; }
  bool Holds(TVarIdent v) const { return List != nullptr && v != viNone && List->Contains(v); }
  const TBatteryContext* Battery() const { return System != nullptr ? System->Batterie() : nullptr; }
  int NBattParall() const { return System != nullptr ? std::max(System->NBattParall(), 1) : 1; }
  int NBattSerie() const { return System != nullptr ? System->NBattSerie() : 1; }
};

// Irradiance components at the successive stages of the optical chain (0 transposed .. 5 effective).
struct TOptics {
  double Gh = 0, Dh = 0, Ginc = 0, Binc = 0, Cinc = 0, Dinc = 0, Ainc = 0;
  double G[6]{}, B[6]{}, C[6]{}, D[6]{}, A[6]{};
  double Gref = 0, G5b = 0;
};

TOptics ComputeOptics(const TDerivedCtx& c) {
  TOptics o;
  o.Gh = c.X(viGlobHor);
  o.Dh = c.X(viDiffHor);
  o.Ginc = c.X(viGlobInc);
  o.Cinc = c.Holds(viCircTrp) ? c.X(viCircTrp) : 0.0;
  o.Dinc = c.Holds(viDifITrp) ? c.X(viDifITrp) : c.X(viDifSInc);
  o.Ainc = c.Holds(viAlbTrp) ? c.X(viAlbTrp) + c.X(viHBndTrp) : c.X(viAlb_Inc);
  o.Binc = c.Holds(viBeamTrp) ? c.X(viBeamTrp) : o.Ginc - o.Dinc - o.Ainc - o.Cinc - c.X(viGincThr);

  o.G[0] = o.Ginc;
  o.B[0] = o.Binc;
  o.C[0] = o.Cinc;
  o.D[0] = o.Dinc;
  o.A[0] = o.Ainc;
  if (c.Concentrating) {
    o.G[0] = o.B[0] = o.Ginc - c.X(viDifLoss);
    o.D[0] = o.A[0] = 0.0;
  }
  auto orElse = [](double v, double fallback) { return v < kTiny ? fallback : v; };
  // Far horizon.
  o.G[1] = orElse(c.X(viGlobHrz), o.G[0]);
  o.B[1] = o.B[0] - c.X(viHrzBLss);
  o.C[1] = o.C[0] - c.X(viHrzCLss);
  o.D[1] = o.D[0] - c.X(viHrzDLss);
  o.A[1] = o.A[0] - c.X(viHrzALss);
  // Near shadings.
  o.G[2] = orElse(c.X(viGlobShd), o.G[1]);
  o.B[2] = o.B[1] - c.X(viShdBLss);
  o.C[2] = o.C[1] - c.X(viShdCLss);
  o.D[2] = o.D[1] - c.X(viShdDLss);
  o.A[2] = o.A[1] - c.X(viShdALss);
  // Incidence angle (files older than 5.9.0 kept the IAM result in GlobEff).
  const bool oldIAM = c.Version.IsOlderThan(TVersion(5, 9, 0));
  o.G[3] = orElse(c.X(oldIAM ? viGlobEff : viGlobIAM), o.G[2]);
  o.B[3] = o.B[2] - c.X(viIAMBLss);
  o.C[3] = o.C[2] - c.X(viIAMCLss);
  o.D[3] = o.D[2] - c.X(viIAMDLss);
  o.A[3] = o.A[2] - c.X(viIAMALss);
  if (c.Concentrating) {
    o.B[3] = o.B[2] - c.X(viFocLoss);
    o.D[3] = o.D[2];
    o.A[3] = o.A[2];
    o.G[3] = o.B[3] + o.D[3] + o.A[3];
  }
  // Soiling.
  o.G[4] = orElse(c.X(viGlobSlg), o.G[3]);
  const double s = std::clamp(1.0 - o.G[4] / std::max(o.G[3], 0.01), 0.0, 1.0);
  o.B[4] = o.B[3] * (1 - s);
  o.C[4] = o.C[3] * (1 - s);
  o.D[4] = o.D[3] * (1 - s);
  o.A[4] = o.A[3] * (1 - s);
  // Effective.
  o.G[5] = orElse(c.X(viGlobEff), o.G[4]);
  o.B[5] = o.B[4];
  o.C[5] = o.C[4];
  o.D[5] = o.D[4];
  o.A[5] = o.A[4];

  o.Gref = c.Concentrating ? o.Binc : o.Ginc;
  o.G5b = c.Bif > kTiny ? o.G[5] + c.Bif * c.X(viGlobBak) : o.G[5];
  return o;
}

// Useful energy of the system.
double UsefulEnergy(const TDerivedCtx& c) {
  switch (c.Sys) {
    case stGrid: {
      double e = c.X(viE_Grid);
      // The solar part of what the user receives counts too: with the variant's self-consumption, and with a
      // storage whose strategy serves the user's load (self-consumption, weak grid).
      const tGridStorageStrategy g = c.Variant != nullptr ? c.Variant->GridStorageStrategy() : gsNoStorage;
      const bool serves = c.Variant != nullptr && (c.Variant->UsesSelfConsumption() ||
                                                   (c.Variant->usesGridStorage() && (g == gsSelfConsumption || g == gsWeakGrid)));
      if (serves) e += c.X(viE_Solar);
      return e;
    }
    case stDCGrid:
      // The run books in EArray what the line took (EUnused is what the array could have given beyond it): the
      // useful energy is what the user receives, as the run's own E_User; lists without it (older files) keep the
      // array's energy less the unused one.
      if (c.Holds(viE_User)) return c.X(viE_User);
      return c.X(viEArray) - c.X(viEUnused);
    case stBattery:
      return std::max(c.X(viE_User) - c.X(viE_BkUp), 0.0);
    case stPumping:
      return c.X(viE_PmpOp);
    default:
      return 0.0;
  }
}

// Output of the array side of a stand-alone system: through the controller's converter when it has one.
double StandAloneOutput(const TDerivedCtx& c) {
  return (c.Array != nullptr && c.Array->FirstControllerHasConverter()) ? c.X(viOutConv) : c.X(viEArray);
}

// Charge equivalent (Ah) of the change of state of charge over the period, for the battery-efficiency ratios.
// The start state is the list's state at the start of the period, else the end state of the previous period,
// else 0.8: it depends only on the data, never on earlier calls.
double ChargeOfSOCChange(const TDerivedCtx& c, double dischargeCurrent) {
  const TBatteryContext* batt = c.Battery();
  if (batt == nullptr) return 0.0;
  double socStart = kDefaultStartSOC;
  if (c.Holds(viSOC_Beg))
    socStart = c.X(viSOC_Beg);
  else if (c.NoVal > 1 && c.Acc != vaYear && !(c.Acc == vaMonth && c.NoVal == 14) && c.Holds(viSOC_End))
    socStart = c.XAt(viSOC_End, c.NoVal - 1);
  const double dischON = c.X(viDischON);
  double id = dischON > kTiny ? dischargeCurrent / dischON : 0.0;
  const double mult = static_cast<double>(std::max(batt->MultCurrent(false), 1)) * c.NBattParall();
  id /= mult;
  const double q = batt->IChargeBalance(socStart, c.X(viSOC_End), id, 20.0, c.X(viTMeas));
  return mult * q;
}

double ValueOfDerived(const TVarSimul& self, TDerivedCtx& c, double r) {
  const TVarIdent vi = self.VarIdent;
  auto V = [&](int k) {
    switch (k) {
      case 1:
        return c.X(self.VarAssoc1);
      case 2:
        return c.X(self.VarAssoc2);
      case 3:
        return c.X(self.VarAssoc3);
      default:
        return c.X(self.VarAssoc4);
    }
  };
  auto ratio = [&](double num, double den) { return den > kTiny ? num / den : r; };

  TOptics o;
  if (UsesOpticalChain(vi)) {
    o = ComputeOptics(c);
    if (IsIrradianceRule(vi) && o.Gh <= kTiny) return r;
  }
  const double Eu = NeedsUsefulEnergy(vi) ? UsefulEnergy(c) : 0.0;
  double Ea = 0.0, Ep = 0.0, Tm = 0.0;
  switch (vi) {
    case viEffInvR:
      Ea = V(1);
      break;
    case viYu:
    case viLu:
    case viLur:
      Ea = V(4);
      break;
    case viYa:
    case viLc:
    case viLs:
    case viLcr:
    case viLsr:
      Ea = V(2);
      break;
    default:
      break;
  }
  switch (vi) {
    case viEffInvB:
      Ep = V(1);
      break;
    case viYu:
    case viLu:
    case viLur:
      Ep = (c.Sys == stGrid || c.Mppt) ? V(3) : V(2);
      break;
    default:
      break;
  }
  if (vi == viPr_LOL) Tm = V(1);
  double Pn = 0.0;
  if (vi >= viYu && vi <= viLs) Pn = c.PNomArray * 3.6 * c.X(viTMeas) / 24.0;
  const double refEnergy = o.Gref * c.PNomArray;  // reference irradiation over the nominal power

  switch (vi) {
    // ---- irradiance components and factors ----
    case viBeamHor:
      return o.Gh - o.Dh;
    case viBeamNor:
    case viT_AmbD:
      return 0.0;
    case viKT:
      return ratio(o.Gh, c.X(viGlobExt));
    case viBeamInc:
      return o.Binc;
    case viBm_Gl:
      return ratio(o.Binc, o.Ginc);
    case viDifA_Gl:
      return ratio(o.Dinc + o.Ainc, o.Ginc);
    case viDifS_Gl:
      return ratio(o.Dinc, o.Ginc);
    case viAlb_Gl:
      return ratio(o.Ainc, o.Ginc);
    case viHrzLoss:
      return o.G[0] - o.G[1];
    case viShdLoss:
      return o.G[1] - o.G[2];
    case viIAMLoss:
      return o.G[2] - o.G[3];
    case viSlgLoss:
      return o.G[3] - o.G[4];
    case viSlgBLss:
      return o.B[3] - o.B[4];
    case viSlgDLss:
      return o.D[3] - o.D[4];
    case viSlgALss:
      return o.A[3] - o.A[4];
    case viDifLoss:
      return o.Dinc + o.Ainc;
    case viBeamEff:
      return o.B[5];
    case viCircEff:
      return o.C[5];
    case viDiffEff:
      return o.D[5];
    case viAlb_Eff:
      return o.A[5];
    case viFTransp:
      return ratio(o.Ginc, o.Gh);
    case viFHrzGl:
      return ratio(o.G[1], o.G[0]);
    case viFHrzBm:
      return ratio(o.B[1], o.B[0]);
    case viFHrzDif:
      return ratio(o.D[1], o.D[0]);
    case viFHrzAlb:
      return ratio(o.A[1], o.A[0]);
    case viFShdGl:
      return ratio(o.G[2], o.G[1]);
    case viFShdBm:
      return ratio(o.B[2], o.B[1]);
    case viFShdCrc:
      return ratio(o.C[2], o.C[1]);
    case viFShdDif:
      return ratio(o.D[2], o.D[1]);
    case viFShdAlb:
      return ratio(o.A[2], o.A[1]);
    case viFIAMGl:
      return ratio(o.G[3], o.G[2]);
    case viFIAMBm:
      return ratio(o.B[3], o.B[2]);
    case viFIAMDif:
      return ratio(o.D[3], o.D[2]);
    case viFIAMAlb:
      return ratio(o.A[3], o.A[2]);
    case viFSlgGl:
      return ratio(o.G[4], o.G[3]);
    case viFSlgBm:
      return ratio(o.B[4], o.B[3]);
    case viFSlgDif:
      return ratio(o.D[4], o.D[3]);
    case viFSlgAlb:
      return ratio(o.A[4], o.A[3]);
    case viFIAMShd:
      return ratio(o.G[3], o.G[0]);
    case viFEffDif:
      return ratio(o.D[3], o.D[0]);
    case viFEffAlb:
      return ratio(o.A[3], o.A[0]);
    case viFDifLss:
      return ratio(c.X(viDifLoss), o.Ginc);
    case viFFocLss:
      return ratio(c.X(viFocLoss), o.Binc);

    // ---- array, converters, battery, pumping, system ----
    case viEArrRef:
      return V(1) * c.PNomArray;
    case viEArrNom:
      return o.G5b * c.Pref / c.G;
    case viMPPLoss:
    case viDTArr:
    case viInvLoss:
    case viWStoBal:
      return V(1) - V(2);
    case viEArrBal: {
      double e = c.X(viGlobEff) * c.Pref / c.G;
      for (TVarIdent l :
           {viDegrLss, viGIncLss, viTempLss, viSpctCor, viShdElec, viOP_Oper, viOP_Pmin, viOP_Pmax, viOP_Imax,
            viLigSoak, viLIDLoss, viModQual, viMisLoss, viMismBak, viOhmLoss, viMixLoss, viEArrMPP})
        e -= c.X(l);
      return e;
    }
    case viIL_Oper:
      return V(1) - V(2) - V(3) - V(4) - c.X(viIL_Vmin) - c.X(viIL_Vmax) - c.X(viIL_Imax) - c.X(viIL_Nigh);
    case viCnvLoss:
      return V(1) + V(2) + V(3) + V(4) + c.X(viCL_Vmax);
    case viEBatLss:
      // Variant files older than 3.4.4 kept the battery loss as currents.
      if (c.Variant != nullptr && c.Version.IsOlderThan(TVersion(3, 4, 4))) return (V(1) + V(2) + V(3)) * V(4) * 0.0036;
      return c.X(viEBatCh) - c.X(viEBatDis) - c.X(viESOCBal);
    case viEBatEff:
      if (c.Sys != stBattery && c.Sys != stPumping) return r;
      return c.X(viEBatLss) - (c.X(viIBEffL) + c.X(viIBGass) + c.X(viIBSelf)) * c.X(viUBatCh) * 0.0036;
    case viESOCBal: {
      const TBatteryContext* batt = c.Battery();
      if (batt == nullptr) return r;
      const double dSOC = c.X(viSOC_End) - c.X(viSOC_Beg);
      const double U = c.X(viU_Batt);
      double T = batt->BattTempRef();
      double C = c.X(viCapaEff);
      if (C < 1.0) {
        double I = std::numeric_limits<double>::quiet_NaN();
        if (c.Acc == vaHour) {
          const double uk = U * 0.0036;
          const double ich = std::fabs(uk) > kTiny ? c.X(viEBatCh) / uk : 0.0;
          const double idis = std::fabs(uk) > kTiny ? c.X(viEBatDis) / uk : 0.0;
          const double chON = c.X(viChargON), disON = c.X(viDischON);
          if (std::fabs(chON - 1.0) < 0.001)
            I = ich;
          else if (std::fabs(disON - 1.0) < 0.001)
            I = idis;
          else
            I = ich * chON + idis * disON;
          I /= c.NBattParall();
          T = c.System->TempBatterie(c.X(viT_Amb), self.DateN(c.NoVal, c.Acc).Month);
        }
        C = batt->CapacityEffGlob(2, I, T) * c.NBattParall();
      }
      return dSOC * C * U * 0.0036;
    }
    case viEBatDPV:
      if (c.System != nullptr && c.System->UsesBackUp() && c.X(viEBatCPV) > 0.1)
        return c.X(viEBatCPV) - c.X(viEBatCh) + c.X(viEBatDis);
      return r;
    case viEDirect: {
      if (c.Sys != stBattery && c.Sys != stPumping) return r;
      const double cpv = c.X(viEBatCPV);
      return StandAloneOutput(c) - (cpv < 0.01 ? c.X(viEBatCh) : cpv);
    }
    case viMGass: {
      const TBatteryContext* batt = c.Battery();
      if (batt == nullptr) return r;
      return batt->GassingMass(V(1), 30.0) * c.NBattSerie();
    }
    case viH_Stat: {
      double h = V(1) - V(3);
      if (c.Holds(self.VarAssoc3)) h -= V(2);
      return h;
    }
    case viP_Effic:
      return ratio(V(2) * 100.0, V(1));
    case viEAvailB: {
      if (c.Sys != stGrid) return r;
      double e = c.X(viE_Avail) - c.X(viCL_Chrg) - c.X(viEBatCh) + c.X(viEBatDis) - c.X(viCL_InvB);
      if (c.Variant != nullptr && c.Variant->GridStorageStrategy() == gsPeakShaving)
        e -= c.X(viEUnused) + c.X(viCL_Over);
      return e;
    }
    case viE_Solar:
      if (c.Sys == stGrid) return V(1) - V(2) - V(3);
      if (c.Sys == stBattery) {
        const double eo = StandAloneOutput(c);
        if (c.Acc == vaMonth || c.Acc == vaYear) {
          double x = c.X(viEBatCh) - c.X(viEBatDis);
          // Only the part of the charge that came from the array counts; without any charge the whole
          // discharge is solar energy stored earlier. The genset's E_BkUp is its whole output at the battery,
          // and the part of it the battery keeps or loses does not reach the user: in a month where the genset
          // charges the battery, E_Solar + E_BkUp exceeds E_User by the genset's share of EBatCh - EBatDis, and
          // a small solar fraction beside an E_BkUp close to the load is the right figure.
          const double ch = c.X(viEBatCh);
          if (c.Holds(viEBatCPV) && std::fabs(ch) > kTiny) x *= c.X(viEBatCPV) / ch;
          return eo - x;
        }
        if (c.Acc == vaHour) {
          const TBatteryContext* batt = c.Battery();
          const double effic = batt != nullptr ? batt->EfficI() : 1.0;
          const double x = (1.0 - effic) * (c.Holds(viEBatCPV) ? c.X(viEBatCPV) : c.X(viEBatCh));
          return eo - x;
        }
      }
      return r;
    case viEApGrid: {
      const double a = c.X(viE_Grid), b = c.X(viEReGrid);
      return std::sqrt(a * a + b * b);
    }
    case viEReGrid: {
      const TSystemContext& sys = c.System != nullptr ? *c.System : DefaultSystem();
      return std::max(c.X(viEOutInv) - c.X(viEGrdLim), 0.0) * sys.GetTanPhi(c.CosPhi, 1.0);
    }
    case viFuelBU: {
      const TGeneratorContext* gen = c.System != nullptr ? c.System->Generatrice() : nullptr;
      if (gen == nullptr || gen->PNomGen() <= kTiny) return r;
      return V(1) * gen->CFuelHor() / (gen->PNomGen() * 3.6);
    }
    case viEUseful:
      return Eu;
    case viE_Avail:
      if (c.Sys == stGrid) return r;
      return V(1) + V(2);
    case viEDirUse: {
      if (c.Sys != stGrid) return r;
      double e = c.X(viE_Avail) - c.X(viEBatCh) - c.X(viCL_Chrg);
      if (c.Variant != nullptr && c.Variant->GridStorageStrategy() == gsPeakShaving)
        e -= c.X(viEUnused) + c.X(viCL_Over);
      return e;
    }
    case viSolFrac: {
      const double den = c.Sys == stGrid      ? c.X(viE_User)
                         : c.Sys == stBattery ? c.X(viE_Load)
                         : c.Sys == stPumping ? c.X(viE_PmpOp)
                                              : 0.0;
      return den > kTiny ? c.X(viE_Solar) / den : 0.0;
    }
    case viE_Miss:
      if (c.Sys != stBattery) return r;
      return V(1) - V(2);
    case viPr_LOL:
      return Tm > 0 ? V(2) / Tm : r;

    // ---- efficiencies ----
    case viEffArrR:
      return (o.Ginc > kTiny && c.Amod > kTiny) ? V(2) / (o.Ginc * c.Amod) : r;
    case viEffArrC:
      return (o.Ginc > kTiny && c.Acell > kTiny) ? V(2) / (o.Ginc * c.Acell) : r;
    case viEffArrB:
      return ratio(V(2), o.Binc * c.Acell);
    case viEffSysR:
      return (o.Ginc > kTiny && c.Amod > kTiny) ? Eu / (o.Ginc * c.Amod) : r;
    case viEffSysC:
      return (o.Ginc > kTiny && c.Acell > kTiny) ? Eu / (o.Ginc * c.Acell) : r;
    case viEffSysB:
      return ratio(Eu, o.Binc * c.Acell);
    case viEffInvB:
      return ratio(V(2), Ep);
    case viEffInvR:
      return ratio(V(2), Ea);
    case viEffBatI:
      return ratio(V(2) + ChargeOfSOCChange(c, V(2)), V(1));
    case viEffBatE: {
      // The discharge current of the state-of-charge term: the battery discharge current of the list.
      const double q = ChargeOfSOCChange(c, c.X(viIBatDis));
      return ratio(V(2) + q * c.X(viU_Batt) * 0.0036, V(1));
    }

    // ---- normalised yields, losses and ratios ----
    case viYr:
      return o.Gref;
    case viYu:
      return ratio(refEnergy - (V(2) - V(3)), Pn);
    case viYa:
      return ratio(Ea, Pn);
    case viYf:
      return ratio(Eu, Pn);
    case viLu:
      return ratio(Ep - Ea, Pn);
    case viLc:
      return ratio(o.Ginc * c.PNomArray - Ea, Pn);
    case viLs:
      return ratio(Ea - Eu, Pn);
    case viLur:
      return ratio(Ep - Ea, refEnergy);
    case viLcr:
      return ratio(refEnergy - Ea, refEnergy);
    case viLsr:
      return ratio(Ea - Eu, refEnergy);
    case viPR:
      return (o.Gref > kTiny && Eu > 0.01) ? ratio(Eu, refEnergy) : r;
    case viPRTemp: {
      const double v2 = V(2);
      return (v2 > kTiny && Eu > 0.01) ? Eu / v2 : r;
    }
    default:
      return r;
  }
}

TDerivedCtx MakeDerivedCtx(const TVarSimul& self, int aNoVal, tVarAcc aVarAcc) {
  TDerivedCtx c;
  c.List = self.ParentList;
  c.NoVal = aNoVal;
  c.Acc = aVarAcc;
  c.PNomArray = self.ParentList != nullptr ? self.ParentList->PNomArray : 0.0;
  // The system kind lives in this context, never written to the list: a read that set the list's kind to stGrid
  // first would give a list that no variant owns (measured data of a stand-alone system, whose kind the list took
  // from its owner) the grid's kind, and its list of variables the grid's entries, after one derived value.
  const TVarOwnerContext* owner = VarOwnerContext(self);
  c.Variant = owner != nullptr ? owner->AsVariant() : nullptr;
  // An owner that names its system kind (a run of a system without its variant) has its kind's derived values.
  if (owner != nullptr && owner->SystemType() != stNone) c.Sys = owner->SystemType();
  if (c.Variant == nullptr) return c;  // version 0.0.0, no areas, g 1, no bifacial, cos phi 1, mppt, grid

  c.Version = c.Variant->GetVersion();
  c.System = c.Variant->Systeme();
  c.Array = c.Variant->MainArray();
  if (c.System != nullptr) c.Sys = c.System->SystemType();
  if (c.Array != nullptr) {
    c.Amod = c.Array->ModulesArea(0);
    c.Acell = c.Array->CellsArea();
    c.Pref = c.Array->PNomRef();
    c.Concentrating = c.Array->IsConcentrating();
    if (c.Array->UsesBiFacial()) c.Bif = c.Array->BiFacialityFactor();
    if (c.Sys == stGrid) {
      int month = 0;
      if (aVarAcc == vaHour || aVarAcc == vaDay || (aVarAcc == vaMonth && aNoVal >= 1 && aNoVal <= 13))
        month = self.DateN(aNoVal, aVarAcc).Month;
      c.CosPhi = c.Array->CosPhiAver(month);
    }
  }
  if ((c.Sys == stBattery || c.Sys == stPumping) && c.Array != nullptr && !c.Array->FirstUsesMPPTConverter())
    c.Mppt = false;
  return c;
}

// The value of a number in the variable's own storage (the store mode given), or r when it has none. A number
// beyond the array read gives r as well, never an exception: the readers of results ask numbers of the list's period
// of variables whose arrays are shorter (a thirteenth month, a variable read from an older file), and one such cell
// must not end a whole table, plot or report.
double StoredValue(const TVarSimul& v, int n, tVarAcc acc, tStoreMode mode, double r) {
  auto at = [](const auto& arr, int k, double fallback) {
    return k >= 1 && k <= static_cast<int>(arr.size()) ? static_cast<double>(arr[static_cast<size_t>(k - 1)])
                                                       : fallback;
  };
  switch (acc) {
    case vaHour:
      if (mode == smWord && !v.ValHorWord.empty()) {
        if (n < 1 || n > static_cast<int>(v.ValHorWord.size())) return r;
        return v.ValHMin + v.ValHorWord[static_cast<size_t>(n - 1)] / 65535.0 * (v.ValHMax - v.ValHMin);
      }
      if (mode == smSingle && !v.ValHorSingle.empty()) return at(v.ValHorSingle, n, r);
      if (mode == smSimul) return v.ValHSim();
      return r;
    case vaDay:
      if (mode == smWord && !v.ValDayWord.empty()) {
        if (n < 1 || n > static_cast<int>(v.ValDayWord.size())) return r;
        return v.ValDMin + v.ValDayWord[static_cast<size_t>(n - 1)] / 65535.0 * (v.ValDMax - v.ValDMin);
      }
      if (mode == smSingle && !v.ValDaySingle.empty()) return at(v.ValDaySingle, n, r);
      if (mode == smSimul) return v.ValDSim();
      return r;
    case vaMonth:
      return v.ValMonth.empty() ? r : at(v.ValMonth, n, r);
    case vaYear:
      return v.ValMonth.empty() ? r : at(v.ValMonth, 14, r);
    default:
      return r;
  }
}

double ValueNWithMode(TVarSimul& v, int aNoVal, tVarAcc aVarAcc, tUnitIdent aUnit, double aSum, tStoreMode mode) {
  double r = v.VarType == tUnitVarType::vtFactor ? 1.0 : 0.0;
  if (v.VarIdent == viKT || v.VarIdent == viPR || v.VarIdent == viPRTemp) r = 0.0;
  int n = aNoVal;
  if (aVarAcc == vaMonth && n == 0) n = 14;
  if (mode == smWord || mode == smSingle) {
    if ((aVarAcc == vaHour && n > v.NValHor) || (aVarAcc == vaDay && n > v.NValDay) ||
        (aVarAcc == vaMonth && n > v.NValMonth && n != 14))
      n = -1;
    if (aVarAcc == vaYear) n = 14;
  }
  if (n <= 0) return r;

  if (IsDiffuseAlbedoFactor(v.VarIdent) || v.VarStore == vsShow) {
    TDerivedCtx c = MakeDerivedCtx(v, n, aVarAcc);
    r = ValueOfDerived(v, c, r);
  } else if (v.VarStore == vsSimul || v.VarStore == vsMeas) {
    r = StoredValue(v, n, aVarAcc, mode, r);
  }

  if (aUnit != uiNone) {
    // The calendar month of the value (its day count scales the units per day or per month); 13 the year.
    int m = n;
    if (aVarAcc == vaHour || aVarAcc == vaDay || (aVarAcc == vaMonth && n <= 13))
      m = v.DateN(n, aVarAcc).Month;
    else if (aVarAcc == vaMonth || aVarAcc == vaYear)
      m = 13;
    const double f = TUnits::Mult(aUnit, aVarAcc, m, aSum);
    if (std::fabs(f) > kTiny) r /= f;
  }
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Numbers and dates

int TVarSimul::NoValD(const TDate& aDate, tVarAcc aVarAcc) const {
  auto limit = [](int x, int hi) { return std::max(std::min(x, hi), 1); };
  switch (aVarAcc) {
    case vaHour:
      return limit(TDateHourDiff(aDate, DateDebut) + 1, NValHor);
    case vaDay:
      return limit(TDateDayDiff(aDate, DateDebut) + 1, NValDay);
    case vaMonth:
      return limit(TDateMonthDiff(aDate, DateDebut) + 1, 12);
    case vaYear:
      return 14;
    default:
      return 1;
  }
}

TDate TVarSimul::DateN(int aNoVal, tVarAcc aVarAcc) const {
  TDate d = DateDebut;
  switch (aVarAcc) {
    case vaHour:
      TDateAddHours(d, aNoVal - 1);
      break;
    case vaDay:
      TDateAddDays(d, aNoVal - 1);
      break;
    case vaMonth:
      TDateAddMonths(d, aNoVal - 1);
      break;
    default:
      break;
  }
  return d;
}

int TVarSimul::GetNEntries(tVarAcc aVarAcc) const {
  switch (aVarAcc) {
    case vaHour:
      return NValHor;
    case vaDay:
      return NValDay;
    case vaMonth:
      return NValMonth;
    case vaYear:
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Values

double TVarSimul::ValueN(int aNoVal, tVarAcc aVarAcc, tUnitIdent aUnit, double aSum) {
  return ValueNWithMode(*this, aNoVal, aVarAcc, aUnit, aSum, fStoreMode);
}

double TVarSimul::ValueNSingle(int NoVal, tVarAcc aVarAcc, tUnitIdent aUnit, double aSum) {
  return ValueNWithMode(*this, NoVal, aVarAcc, aUnit, aSum, ValHorSingle.empty() ? fStoreMode : smSingle);
}

void FillHourDates(const TDate& aFirst, std::span<TDate> bDates) {
  if (bDates.empty()) return;
  // Within the calendar one more hour from the last date is the same as k hours from the first; a start outside
  // the calendar (a day past its month's end) keeps the arithmetic of each count from the start.
  const bool valid = aFirst.Month >= 1 && aFirst.Month <= 12 && aFirst.Day >= 1 && aFirst.Hour < 24 &&
                     aFirst.Day <= MonthLength(aFirst.Year, aFirst.Month);
  if (!valid) {
    for (size_t k = 0; k < bDates.size(); ++k) {
      TDate d = aFirst;
      TDateAddHours(d, static_cast<int>(k));
      bDates[k] = d;
    }
    return;
  }
  // Day by day: the hours of a day differ by their hour only, and the hour after 23 is the next day's 0.
  TDate day = aFirst;
  size_t k = 0;
  while (k < bDates.size()) {
    for (int h = day.Hour; h < 24 && k < bDates.size(); ++h, ++k) {
      bDates[k] = day;
      bDates[k].Hour = static_cast<uint8_t>(h);
    }
    day.Hour = 0;
    TDateAddDays(day, 1);
  }
}

void TVarSimul::HourValues(tUnitIdent aUnit, std::vector<double>& bValues, std::vector<TDate>* bDates, double aSum) {
  const size_t n = static_cast<size_t>(std::max(NValHor, 0));
  // Stored words or singles are read directly, the unit factor found once per month; any other kind of value
  // (derived, simulation slots) goes through ValueN.
  const bool direct = (fStoreMode == smWord || fStoreMode == smSingle) && !IsDiffuseAlbedoFactor(VarIdent) &&
                      VarStore != vsShow;
  // The hours' dates are made only when they are asked for or give the months of a unit conversion.
  std::vector<TDate> ownDates;
  std::vector<TDate>& dates = bDates != nullptr ? *bDates : ownDates;
  if (bDates != nullptr || (direct && aUnit != uiNone)) {
    dates.resize(n);
    FillHourDates(DateDebut, dates);
  }
  double fallback = VarType == tUnitVarType::vtFactor ? 1.0 : 0.0;
  if (VarIdent == viKT || VarIdent == viPR || VarIdent == viPRTemp) fallback = 0.0;
  const bool stored = VarStore == vsSimul || VarStore == vsMeas;
  if (!direct) {
    bValues.resize(n);
    for (size_t k = 0; k < n; ++k) bValues[k] = ValueN(static_cast<int>(k) + 1, vaHour, aUnit, aSum);
    return;
  }
  // The stored value of each hour, as StoredValue reads it (the default past the stored hours).
  bValues.assign(n, fallback);
  if (stored && fStoreMode == smWord && !ValHorWord.empty()) {
    const size_t m = std::min(n, ValHorWord.size());
    for (size_t k = 0; k < m; ++k) bValues[k] = ValHMin + ValHorWord[k] / 65535.0 * (ValHMax - ValHMin);
  } else if (stored && fStoreMode == smSingle && !ValHorSingle.empty()) {
    const size_t m = std::min(n, ValHorSingle.size());
    for (size_t k = 0; k < m; ++k) bValues[k] = static_cast<double>(ValHorSingle[k]);
  }
  if (aUnit == uiNone) return;
  int month = -1;
  double f = 1.0;
  for (size_t k = 0; k < n; ++k) {
    if (dates[k].Month != month) {
      month = dates[k].Month;
      f = TUnits::Mult(aUnit, vaHour, month, aSum);
    }
    if (std::fabs(f) > kTiny) bValues[k] /= f;
  }
}

double TVarSimul::ValueD(const TDate& aDate, tVarAcc aVarAcc, tUnitIdent aUnit, double aSum) {
  return ValueN(NoValD(aDate, aVarAcc), aVarAcc, aUnit, aSum);
}

double TVarSimul::GetMaxVal(tVarAcc aVarAcc) {
  double m = 0.0;
  switch (aVarAcc) {
    case vaHour:
      if (fStoreMode == smWord) return std::max(ValHMax, 0.0);
      for (int n = 1; n <= NValHor; ++n) m = std::max(m, ValueN(n, vaHour));
      return m;
    case vaDay:
      if (fStoreMode == smWord) return std::max(ValDMax, 0.0);
      for (int n = 1; n <= NValDay; ++n) m = std::max(m, ValueN(n, vaDay));
      return m;
    case vaMonth:
      for (int n = 1; n <= NValMonth && n <= static_cast<int>(ValMonth.size()); ++n)
        m = std::max(m, ValMonth[static_cast<size_t>(n - 1)]);
      return m;
    default:
      return 0.0;
  }
}

void TVarSimul::GetMinMaxVal(tVarAcc aVarAcc, double& bMinVal, double& bMaxVal) const {
  // Over the values the array holds: an array shorter than its count (a variable of an older file) gives the range
  // of what it has, never an exception that would end the table or plot asking for it (as StoredValue reads).
  bMinVal = 1.79e308;
  bMaxVal = -1.79e308;
  auto scan = [&](const auto& arr, int count) {
    const int n = std::min(count, static_cast<int>(arr.size()));
    for (int i = 0; i < n; ++i) {
      const double x = static_cast<double>(arr[static_cast<size_t>(i)]);
      bMinVal = std::min(bMinVal, x);
      bMaxVal = std::max(bMaxVal, x);
    }
  };
  switch (aVarAcc) {
    case vaHour:
      scan(ValHorSingle, NValHor);
      break;
    case vaDay:
      scan(ValDaySingle, NValDay);
      break;
    case vaMonth:
      scan(ValMonth, NValMonth);
      break;
    default:
      break;
  }
}

double TVarSimul::ValMMin() const {
  double m = 1.79e308;
  const int n = std::min<int>(NValMonth, static_cast<int>(ValMonth.size()));
  for (int i = 0; i < n; ++i) m = std::min(m, ValMonth[static_cast<size_t>(i)]);
  return m;
}

double TVarSimul::ValMMax() const {
  double m = -1.79e308;
  const int n = std::min<int>(NValMonth, static_cast<int>(ValMonth.size()));
  for (int i = 0; i < n; ++i) m = std::max(m, ValMonth[static_cast<size_t>(i)]);
  return m;
}

}  // namespace tarvik
