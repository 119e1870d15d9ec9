// The switching state of a stand-alone controller during the hourly simulation: PV charging, load and back-up
// generator on or off, advanced interval by interval, with the fraction of an interval at which a threshold was
// crossed.
#include <cmath>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik {


// Keeps a short history of the switches: -1 closes an interval by moving Status into StatusA and
// StatusA into StatusB, and 1 goes back one interval. The order of the copies matters, as the
// reverse would overwrite a state before it is saved. StatusB is the oldest state held, so a
// second step back in a row finds nothing older. Other options do nothing.
void TSAController::Transfer_StatusA(int32_t aOption) {
  if (aOption == -1) {
    StatusB = StatusA;
    StatusA = Status;
  } else if (aOption == 1) {
    Status = StatusA;
    StatusA = StatusB;
  }
}

// Works out Status from StatusA, the state at the start of the interval, and leaves StatusA alone,
// so it can be repeated for the same interval with corrected values. The result combines the event
// bits of the switches that changed.
int32_t TSAController::SetStatus(double aVBatt, double aTBatt, double aSOC, bool aBackUpPriority) {
  const bool soc = UsesSOCThresholds();
  // Thresholds are per element: 24.6 V over 12 elements is compared as 2.05 V. A missing count is
  // taken as 1 to avoid dividing by zero.
  const double nElem = NBattElemR > 0 ? NBattElemR : 1;
  const double x = soc ? aSOC : aVBatt / nElem;
  // In voltage mode the thresholds follow the battery temperature when the compensation is on, exactly as the
  // crossing time of ModifStatusTime takes them: otherwise a switch would be decided at one voltage and timed at
  // another.
  auto th = [&](TThreshIndex k) { return soc ? SOCAt(k) : GetVThreshEffFromRef(aTBatt, VRefAt(k)); };
  // Between the two thresholds, or exactly on one, the earlier state is kept, which stops the
  // switch from chattering. With 0.90 and 0.75, charging stops above 0.90 and a SOC of 0.80
  // changes nothing until it has dropped below 0.75.
  if (x > th(thChDecl)) Status.ChampPVON = false;
  else if (x < th(thChEncl)) Status.ChampPVON = true;
  else Status.ChampPVON = StatusA.ChampPVON;
  if (x < th(thDechDecl)) Status.DechargeON = false;
  else if (x > th(thDechEncl)) Status.DechargeON = true;
  else Status.DechargeON = StatusA.DechargeON;
  if (UsesBackUp()) {
    if (StatusA.BackUpON) {
      Status.BackUpON = !(x > th(thBkUpDecl));
    } else if (x < th(thBkUpEncl)) {
      Status.BackUpON = true;
      // With back-up priority, the start of the generator reconnects the load at once, even below
      // its own reconnect threshold.
      if (aBackUpPriority) Status.DechargeON = true;
    } else {
      Status.BackUpON = false;
    }
  } else {
    Status.BackUpON = false;
  }
  int32_t ev = 0;
  auto event = [&](bool before, bool now, int32_t on, int32_t off) {
    if (!before && now) ev |= on;
    if (before && !now) ev |= off;
  };
  event(StatusA.ChampPVON, Status.ChampPVON, kStatChargeOn, kStatChargeOff);
  event(StatusA.DechargeON, Status.DechargeON, kStatLoadOn, kStatLoadOff);
  event(StatusA.BackUpON, Status.BackUpON, kStatBackUpOn, kStatBackUpOff);
  return ev;
}

// Gives the fraction of the interval at which the first switch took place, assuming that SOC or
// voltage changes linearly. It compares StatusA with Status, so SetStatus has to run first. A
// result of 1 with bModifType 0 means no crossing inside the interval; otherwise bModifType is the
// row of the table, counted from 1.
double TSAController::ModifStatusTime(double aSOCBeg, double aSOCEnd, double aVBattDeb, double aVBattFin,
                                      double aIBatt, double aTBatt, int32_t& bModifType, double /*aDT_TankFull*/) {
  bModifType = 0;
  double result = 1;
  struct Kind {
    TThreshIndex k;
    bool happened;
    const char* label;
  };
  const Kind kinds[6] = {
      {thChDecl, StatusA.ChampPVON && !Status.ChampPVON, "PV Charging OFF (battery full)"},
      {thChEncl, !StatusA.ChampPVON && Status.ChampPVON, "PV Charging ON"},
      {thBkUpDecl, StatusA.BackUpON && !Status.BackUpON, "BackUp  genset OFF (end of recharge)"},
      {thBkUpEncl, !StatusA.BackUpON && Status.BackUpON, "BackUp  genset ON"},
      {thDechDecl, StatusA.DechargeON && !Status.DechargeON, "Load connexion OFF (Battery empty)"},
      {thDechEncl, !StatusA.DechargeON && Status.DechargeON, "Load connexion ON"},
  };
  if (UsesSOCThresholds()) {
    const double dS = aSOCEnd - aSOCBeg;
    // Too small a change would make the division below meaningless.
    if (std::fabs(dS) <= 5e-4) return result;
    for (int i = 0; i < 6; ++i) {
      // From 0.88 to 0.92 with a threshold of 0.90, the crossing is at 0.5.
      const double f = kinds[i].happened ? (SOCAt(kinds[i].k) - aSOCBeg) / dS : 1;
      // The tolerance lets a later row win a tie, so the order of the table matters.
      if (f > 1e-9 && f < 0.999999999 && f < result + 1e-9) {
        result = f;
        bModifType = i + 1;
        if (DetailedTrace)
          WriteLogMsg("Status Modification, ModifType = " + std::to_string(i + 1) + ": " + kinds[i].label +
                          "\r\nSOCBeg = " + ReStr(aSOCBeg, 0, 3) + ", SOCEnd = " + ReStr(aSOCEnd, 0, 3) +
                          ", SOCThresh = " + ReStr(SOCAt(kinds[i].k), 0, 3) + ", lTime = " + ReStr(f, 0, 3),
                      "TSAController", "ModifStatusTime", ltDev);
      }
    }
    return result;
  }
  const double dV = aVBattFin - aVBattDeb;
  if (std::fabs(dV) <= 1e-7) return result;
  for (int i = 0; i < 6; ++i) {
    // The threshold is brought to the voltage of the whole pack, to match the battery voltages
    // given: from 27 to 29 V, a threshold of 28.5 V is crossed at 0.75.
    const double p = VThreshEffPack(VRefAt(kinds[i].k), SOCAt(kinds[i].k), aIBatt, aTBatt);
    const double f = kinds[i].happened ? (p - aVBattDeb) / dV : 1;
    if (DetailedTrace && i < 2)
      WriteLogMsg("NoModif = " + std::to_string(i + 1) + ", ChampPVONA = " + BoolStr(StatusA.ChampPVON, 6) +
                      ", ChampPVON = " + BoolStr(Status.ChampPVON, 6) + ", VBattDeb = " + ReStr(aVBattDeb, 0, 3) +
                      ", VBattFin = " + ReStr(aVBattFin, 0, 3) + ", DVBatt = " + ReStr(dV, 0, 3) +
                      "\r\nVSeuilGlob (VChDeclEff,TBatt) = " +
                      ReStr(VThreshEffPack(VRefAt(thChDecl), SOCAt(thChDecl), aIBatt, aTBatt), 0, 2) +
                      " V, VSeuilGlob (VChEnclEff,TBatt) = " +
                      ReStr(VThreshEffPack(VRefAt(thChEncl), SOCAt(thChEncl), aIBatt, aTBatt), 0, 2) +
                      " V, lTime = " + ReStr(f, 0, 3),
                  "TSAController", "ModifStatusTime", ltDev);
    // The threshold was already passed at the start, so the switch takes effect at once and no
    // later crossing can replace it.
    if (f <= 0) {
      result = 0;
      bModifType = i + 1;
    } else if (result > 0 && f > 1e-9 && f < 0.999999999 && f < result + 1e-9) {
      result = f;
      bModifType = i + 1;
    }
  }
  return result;
}

std::string TSAController::DisplayStatus() const {
  std::string s = "Status:  ChampPVONA = " + BoolStr(StatusA.ChampPVON, 6) + ", DechargeONA = " +
                  BoolStr(StatusA.DechargeON, 6) + ", BackUpONA =" + BoolStr(StatusA.BackUpON, 6) +
                  "\r\nEnd:     ChampPVON  = " + BoolStr(Status.ChampPVON, 6) + ", DechargeON  = " +
                  BoolStr(Status.DechargeON, 6) + ", BackUpON  =" + BoolStr(Status.BackUpON, 6);
  if (ObjPVType == pvRegulPumping)
    s += "\r\nPumping: PmpGThrONA = " + BoolStr(StatusA.PmpGThrON, 6) + ", PmpTkFullONA= " +
         BoolStr(StatusA.PmpTkFullON, 6) + ", PmpDrawDownONA =" + BoolStr(StatusA.PmpDrawDownON, 6) +
         "\r\nEnd::    PmpGThrON  = " + BoolStr(Status.PmpGThrON, 6) + ", PmpTkFullON = " +
         BoolStr(Status.PmpTkFullON, 6) + ", PmpDrawDownON  =" + BoolStr(Status.PmpDrawDownON, 6);
  return s;
}

// Packs the switches into one decimal number for compact output, a digit for each: charging and
// load on give 11, and the back-up adds 100.
int32_t TSAController::StatusDecNumber(int32_t aOpt) const {
  const TControllerStatus& s = aOpt == 0 ? Status : StatusA;
  int32_t n = (s.ChampPVON ? 1 : 0) + (s.DechargeON ? 10 : 0) + (s.BackUpON ? 100 : 0);
  const TControllerStatus& p = ObjPVType == pvRegulPumping ? Status : StatusA;
  n += (p.PmpGThrON ? 1000 : 0) + (p.PmpTkFullON ? 10000 : 0) + (p.PmpDrawDownON ? 100000 : 0);
  return n;
}

}  // namespace tarvik
