// The variant of the older untagged files: its binary block (period, input states, plot and result counts,
// diffuse factors), the objects it holds in their own older forms, and the result records of the oldest files.
//
// Binary blocks carry no length: once one block cannot be read, nothing after it can be found. Every item is
// therefore skipped once the stream has an I/O error, and a nested block that this program cannot read (no
// reader, or a form it does not know) sets the stream's I/O error itself, with a line naming the block and its
// position. The step reached is kept for the texts and for the recovery at the end, which keeps the inputs of a
// file whose results fail to read.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/needs/user_needs.h"
#include "project/project/p50_p90.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/legacy_blocks.h"
#include "project/variant/legacy_stream.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/core/error_rec.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

bool Significant(const tErrorRec& rec) { return (rec.EState & (1u << 1)) == 0; }

// The stream's position: a variant is the whole of its file, so this is the count of bytes read since its start.
std::string PosText(const TDOSStr& S) { return std::to_string(S.Position()); }

using legacy_stream::Avail;
using legacy_stream::SkipRestOfLine;

int RealSize(const TDOSStr& S) { return S.FormatDble ? 8 : 6; }

// The record end "/" CR LF; a file that ends where one is due is cut short.
void Cln(TDOSStr& S) {
  if (Avail(S, 3)) S.ReadCLN();
}

// A block this program cannot read in its older form: nothing after it can be found.
void UnsupportedBlock(TDOSStr& S, const std::string& aName) {
  if (S.IOError != 0) return;
  S.IOError = kIOErrRead;
  S.ErrorBuf += "Unsupported legacy block " + aName + " at PosInt = " + PosText(S) + "\r\n";
}

// A nested object with its own header, read by its own reader. Its result is not kept, but a block that failed
// leaves the stream in error (its end cannot be known).
void ReadNested(TDOSStr& S, TObjPV& aObj, const std::string& aName) {
  if (S.IOError != 0) return;
  const std::string at = PosText(S);
  tErrorRec r = aObj.Read(S);
  if (S.IOError == 0 && !r.HasFatalError()) return;
  if (S.IOError == 0) S.IOError = kIOErrRead;
  if (r.ErrCode == efGEN_FormatNoLongerSupp)
    S.ErrorBuf += "Unsupported legacy block " + aName + " at PosInt = " + at + "\r\n";
  else
    S.ErrorBuf += "Error reading legacy block " + aName + " at PosInt = " + at +
                  (r.EMessage.empty() ? std::string() : ": " + r.EMessage) + "\r\n";
}

// The result record of the oldest files, one for the period and one per month, as stored: the counts of its
// groups come with it. Groups D, E and F hold at most 6, 4 and 5 values; further values of a larger count are
// read over.
struct TLegacyResult {
  TDate DateR = kDefaultDate;
  uint8_t TypeSyst = 0;
  uint8_t NVAccSys = 0, NVMoyG = 0, NVMoyS = 0, NVSpe = 0;
  std::array<double, 16> A{};
  std::array<double, 4> B{};
  std::vector<double> AccSys;
  std::array<double, 5> C{};
  std::array<double, 6> D{};
  std::array<double, 4> E{};
  std::array<double, 5> F{};
};

bool ReadLegacyResult(TDOSStr& S, const TVersion& v, TLegacyResult& r) {
  const int rs = RealSize(S);
  if (!Avail(S, 18 + 16 * rs)) return false;
  S.ReadByte();
  S.ReadByte();
  r.DateR = S.ReadDate();
  r.TypeSyst = S.ReadByte();
  S.ReadByte();  // NVTot: always 40
  S.ReadByte();  // NVAcc: always 25
  r.NVAccSys = S.ReadByte();
  r.NVMoyG = S.ReadByte();
  r.NVMoyS = S.ReadByte();
  r.NVSpe = S.ReadByte();
  S.ReadByte();  // NVRes
  S.ReadByte();
  S.ReadByte();
  for (double& x : r.A) x = S.ReadReal();
  const bool groupB = !v.IsOlderThanOrEqualTo(3, 0, 9);
  const int64_t rest = (groupB ? 4 : 0) + r.NVAccSys + 5 + r.NVMoyG + r.NVMoyS + r.NVSpe;
  if (!Avail(S, rest * rs + 3)) return false;
  if (groupB)
    for (double& x : r.B) x = S.ReadReal();
  r.AccSys.assign(r.NVAccSys, 0.0);
  for (double& x : r.AccSys) x = S.ReadReal();
  for (double& x : r.C) x = S.ReadReal();
  auto group = [&S](double* values, size_t cap, int n) {
    for (int i = 0; i < n; ++i) {
      const double x = S.ReadReal();
      if (static_cast<size_t>(i) < cap) values[i] = x;
    }
  };
  group(r.D.data(), r.D.size(), r.NVMoyG);
  group(r.E.data(), r.E.size(), r.NVMoyS);
  if (r.NVSpe != 0) group(r.F.data(), r.F.size(), r.NVSpe);
  S.ReadCLN();
  return S.IOError == 0;
}

TResult ToResult(const TLegacyResult& r) {
  TResult t;
  double* a[] = {&t.NHAcc,   &t.GlobHor,    &t.DiffHor, &t.GlobInc,   &t.DiffInc,    &t.AlbInc,
                 &t.DirInc,  &t.GlobIAM,    &t.GlobOmbre, &t.GlobEff, &t.EChampPMax, &t.IChamp,
                 &t.EPerteOhm, &t.EPerteMism, &t.EChampUNom, &t.EChampNette};
  for (size_t i = 0; i < r.A.size(); ++i) *a[i] = r.A[i];
  t.EPerteModules = r.B[0];
  t.EDemande = r.C[0];
  t.EUtilisee = r.C[1];
  t.ESurplus = r.C[2];
  t.DTChGlob = r.C[3];
  t.TChampON = r.C[4];
  t.TMExt = r.D[0];
  t.VitVent = r.D[1];
  t.SOCBatt = r.D[2];
  t.UBatterie = r.D[3];
  t.TMExtON = r.E[0];
  t.TMCapt = r.E[1];
  t.UChamp = r.E[2];
  t.UBattCh = r.F[0];
  t.UBattDech = r.F[1];
  t.SOCFin = r.F[2];
  t.StateOfWear = r.F[3];
  t.NVAccSys = r.NVAccSys;
  t.AccSys = r.AccSys;
  return t;
}

// One hourly-variable record of the oldest files that no variable claims: stepped over by its own counts.
void SkipOldVariableRecord(TDOSStr& S) {
  const int rs = RealSize(S);
  if (!Avail(S, 16 + 6 + 4 * rs + 3)) return;
  const int32_t storeMode = S.ReadInteger();
  S.ReadInteger();
  const int32_t nHor = S.ReadInteger();
  const int32_t nDay = S.ReadInteger();
  S.Seek(S.Position() + 6 + 4 * rs);
  S.ReadCLN();
  if (storeMode != 2 || S.IOError != 0) return;
  if (nHor < 0 || nHor > 8784 || nDay < 0 || nDay > 366) {
    S.IOError = kIOErrRead;
    S.ErrorBuf += "Hourly record counts out of range at PosInt = " + PosText(S) + "\r\n";
    return;
  }
  if (!Avail(S, 2 * int64_t{nHor} + 3 + 2 * int64_t{nDay} + 3)) return;
  S.Seek(S.Position() + 2 * int64_t{nHor});
  S.ReadCLN();
  S.Seek(S.Position() + 2 * int64_t{nDay});
  S.ReadCLN();
}

}  // namespace

tErrorRec TVCalcul::ReadLegacyBody(TDOSStr& S) {
  // A header-only reading (lists of variants) stops after the header lines.
  if (!DoFullRead) return {};
  TGlobalVars& gv = ThreadGlobalVars();
  const TVersion v = GetVersion();
  const bool withResults = gv.ReadVariantWithResults;
  fOlderSystemFlags = 0;
  // The blocks kept as tagged text sit at the depth of the variant's own tags.
  const int indent = NSPIndent + 2;
  int step = 1;
  int64_t stepPos = S.Position();
  // The step reached: it moves on only while the stream reads without error.
  auto reach = [&](int aStep) {
    if (S.IOError != 0) return;
    step = aStep;
    stepPos = S.Position();
    ReadPosErr = step;
    ReadPosErrAt = stepPos;
  };
  auto ok = [&S]() { return S.IOError == 0; };

  // Preparation, as for a tagged file.
  if (VarList) {
    VarList->Clear();
    VarList->SetSystemParams();
  }
  if (GetBit(kVCBitBatchDefined)) SetBit(kVCBitBatchUsed, false);
  UnknownTags.clear();

  // ---- Items 1 to 8: the variant's own parameters ----
  reach(2);
  uint8_t nPlots = 0, ecoByte = 0;
  if (Avail(S, 12)) {
    DateDebS = S.ReadDate();
    DateFinS = S.ReadDate();
  }
  if (!v.IsOlderThan(4, 0, 9)) Cln(S);
  static constexpr TVCalculElement kStates[] = {veEnIncid, veHorizon,   veShdScene,     veMainArray,
                                                veSystem,  veUserNeeds, veModuleLayout, veEvalEcon};
  if (Avail(S, 16))
    for (TVCalculElement e : kStates) VEStatus[static_cast<size_t>(e)].EState = static_cast<uint16_t>(S.ReadInt());
  Cln(S);
  if (Avail(S, 7 + 3)) {
    uint8_t bytes[7];
    S.ReadMem(bytes, 7);
    nPlots = bytes[0];
    NoSimulPlot = bytes[1];
    NSimulValHor = bytes[2];
    ecoByte = bytes[3];
  }
  if (Avail(S, 6)) DateCalcul = S.ReadDate();
  const int nFactors = v.IsOlderThan(3, 0, 0) ? 4 : (v.IsOlderThanOrEqualTo(4, 0, 0) ? 6 : 0);
  if (Avail(S, int64_t{nFactors} * RealSize(S))) {
    double* factors[] = {&FIAMDiffus, &FIAMAlbedo, &FHrz_ShdDiffus, &FHrz_ShdAlbedo, &FHrz_Shd_IAMDiffus,
                         &FHrz_Shd_IAMAlbedo};
    for (int i = 0; i < nFactors; ++i) *factors[i] = S.ReadReal();
  }
  Cln(S);
  if (!ok()) S.ErrorBuf += "Error reading TVCalcul parameters, PosInt = " + PosText(S) + "\r\n";
  reach(3);

  // ---- Item 9: the simulation site and meteo ----
  if (!v.IsOlderThan(4, 9, 1) && ObjPVType == pvVCalcul) {
    ReadNested(S, *SiteSimul, "SiteSimul");
    reach(4);
    MeteoSimul->ReadData = false;
    ReadNested(S, *MeteoSimul, "MeteoSimul");
    reach(41);
  }
  if (Projet && Projet->MeteoPrj && ObjPVType != pvVCalculMes) Projet->MeteoPrj->SetLimDates(DateDebS, DateFinS);

  // ---- Item 10: the inputs ----
  reach(5);
  if (!v.IsOlderThan(3, 0, 0)) {
    Horizon->UsesTags = UsesTags;
    ReadNested(S, *fLegacyEnIncidente, "EnIncidente");
    if (Significant(VEStatus[veHorizon])) ReadNested(S, *Horizon, "Horizon");
    // The scene of these files is read by the scene's own reader of its older form; a file whose scene did not
    // count holds no block, and the variant then has no scene, as a new one.
    ShdScene.reset();
    const uint32_t shd = VEStatus[veShdScene].EState;
    if ((Significant(VEStatus[veShdScene]) || (shd & 5u) != 0) && ok()) {
      // Without the scene's class (a program built without the shading area) the block's end cannot be found.
      if (CreateShdScene() == nullptr)
        UnsupportedBlock(S, "ShdScene");
      else
        ReadNested(S, *ShdScene, "ShdScene");
    }
    fMainArray->SetVersion(v);
    ReadNested(S, *fMainArray, "PVMainArray");
    ReadNested(S, *Systeme, "System");
  }

  if (withResults) {
    // ---- Item 11: needs and tools ----
    if (!v.IsOlderThan(3, 0, 0)) {
      if (Significant(VEStatus[veUserNeeds])) ReadNested(S, *UserNeeds, "UserNeeds");
      if (!v.IsOlderThan(5, 2, 0) && Significant(VEStatus[veModuleLayout]))
        ReadNested(S, *ModuleLayout, "ModuleLayout");
      if (GetBit(kVCBitP50P90) && ok()) {
        P50_P90->NSPIndent = 0;
        (void)P50_P90->Read(S);
      }
      if (GetBit(kVCBitCarbonBalance) && ok()) (void)ReadLegacyCarbonBalanceAsBlock(S, v, indent, CarbonBalance);
      if (GetBit(kVCBitOptimScans) && ok()) {
        (void)ReadLegacyOptimizationScansAsBlock(S, v, indent, OptimizationScans);
        // The optional duration after the scans: "SimDuration;<seconds>;" and the rest of its line.
        if (ok() && S.ReadTest(11) == "SimDuration") {
          std::string name, value;
          S.ReadFieldPair(name, value, ';', 300);
          SimDuration = static_cast<uint32_t>(std::max<int64_t>(0, ValLongInt(TrimSpaces(value))));
          SkipRestOfLine(S, 20);
        }
      }
      reach(6);
    }

    // ---- Item 12: the output-file definition ----
    if (VarList) {
      VarList->DateBeg = DateDebS;
      VarList->DateEnd = DateFinS;
      VarList->SetSystemParams();
    }
    if (v.IsOlderThanOrEqualTo(3, 2, 9)) NSimulValHor = 0;
    reach(11);
    if (GetBit(kVCBitSimulFich) && ok()) (void)ReadLegacySimulFichAsBlock(S, v, indent, SimulFich);
    reach(12);

    // ---- Item 13: the result variables ----
    if (v.IsOlderThanOrEqualTo(3, 3, 9)) {
      reach(13);
      VarList->FileVersion = v;
      CreateDefaultVariables();
      SetContextVariables();
      // The variables the context adds start at the list's beginning but get no end: without one they would be
      // written with an end before their start, which no reading accepts.
      for (TVarSimul* var : *VarList)
        if (var != nullptr && CompareTDate(var->DateFin, var->DateDebut, 4) < 0) var->DateFin = VarList->DateEnd;
      for (int i = 0; i < NSimulValHor && ok(); ++i) {
        if (!Avail(S, 8)) break;
        const int64_t at = S.Position();
        S.ReadInteger();
        const int32_t oldIndex = S.ReadInteger();
        S.Seek(at);
        TVarSimul* var = VarList->VarSimulByOldIndex(oldIndex);
        if (var != nullptr) {
          var->NSPIndent = 0;
          (void)var->Read(S);
        } else {
          SkipOldVariableRecord(S);
        }
      }
      reach(14);
    } else {
      reach(15);
      if (GetBit(kVCBitSimulDone) && ok()) {
        VarList->NSPIndent = 0;
        VarList->FileVersion = v;
        (void)VarList->Read(S);
        VersionSimul = v;
      }
      if (v.IsOlderThan(4, 4, 0) && Systeme->SystemType == stGrid && !VarList->Contains(viE_Load)) {
        // The grid injection was kept under either name then: the other one is made from it.
        const bool out = VarList->Contains(viEOutInv), grid = VarList->Contains(viE_Grid);
        if (out != grid) {
          const TVarSimul* from = VarList->VarSimulByIdent(out ? viEOutInv : viE_Grid);
          const TVarIdent to = out ? viE_Grid : viEOutInv;
          TVarSimul* copy = VarList->CreateAndAddVarSimul(to, from->VarAcc, from->VarStore, from->GetStoreMode());
          if (copy != nullptr) {
            copy->CopyInst(*VarList->VarSimulByIdent(out ? viEOutInv : viE_Grid));
            copy->VarIdent = to;
            VarList->RebuildIndex();
          }
        }
      }
      reach(16);
    }

    // ---- Item 14: the simulation plots ----
    reach(17);
    if (ok()) {
      SimulPlotsClearAll();
      // Each plot is kept, even one read only in part.
      for (int i = 0; i < nPlots && ok(); ++i) (void)AppendLegacySimulPlotToList(S, v, indent, SimulPlots);
    }
    reach(18);

    // ---- Item 15: the batch settings ----
    SetBit(kVCBitBatchUsed, false);
    reach(19);
    if (GetBit(kVCBitBatchDefined) && ok()) (void)ReadLegacyBatchSimulAsBlock(S, v, indent, BatchSimul);
    reach(20);

    // ---- Item 16: the result records ----
    if (v.IsOlderThanOrEqualTo(3, 3, 9) && ok()) {
      reach(23);
      for (int m = 0; m <= 12 && ok(); ++m) {
        TLegacyResult r;
        const int bit = m;  // bit 0 the whole period, bit m month m
        if (GetBit(bit) && !ReadLegacyResult(S, v, r)) break;
        const TResult t = ToResult(r);
        VarList->StoreFromResults(m == 0 ? 14 : m, &t);
      }
      if (!ok()) S.ErrorBuf += "Error reading \"Result\" old data, PosInt = " + PosText(S) + "\r\n";
      reach(24);
    }

    // ---- Item 17: the economic evaluation ----
    SetBit(kVCBitEcoEval, ecoByte == 1);
    reach(25);
    if (ecoByte == 1 && ok())
      (void)ReadLegacyEcoEvaluationAsBlock(S, v, Systeme->SystemType, fMainArray->NSubArrays(), indent,
                                           EcoEvaluation);
    reach(26);

    // ---- End: recovery and traces ----
    if (S.IOError != 0) {
      if (GetFatalError()) SetBit(kVCBitSimulDone, false);
      S.ErrorBuf += "Error in TVCalcul.Read, PosErr = " + std::to_string(step) + "\r\n";
      if (step > 12) {
        // The results are lost, the inputs read before them stay.
        SetBit(kVCBitSimulDone, false);
        if (step <= 14) SimulPlotsClearAll();
        gv.ErrStr = 0;
        (void)TakePendingIOResult();
        S.IOError = 0;
      }
    }
    if (S.IOError != 0 || !S.ErrorBuf.empty())
      WriteLogMsg("Error in TVCalcul.Read, Last PosErr = " + std::to_string(step) + " at Position=" +
                      std::to_string(stepPos) + "\r\nS.IOError  = " + FileErrorText(S.IOError) +
                      "\r\nS.ErrorBuf = " + S.ErrorBuf,
                  "TVCalcul", "Read", ltErr);
    const TPlanCapteurs* plane = fLegacyEnIncidente ? fLegacyEnIncidente->PlanCapteurs.get() : nullptr;
    WriteLogMsg("NomF = " + NomF + "\r\nEnIncid.InclAxe = " + DegStrCompact(plane ? plane->InclAxe : 0.0, 1),
                "TVCalcul", "Read PC", ltDev);
    WriteLogMsg("End read file \"" + NomF + "\"", "TVCalcul", "Read OUT", ltNorm);
    // A stand-alone system of these files kept its converter choice in its option bits 2, 3 and 4. The system's
    // reader has already moved them to sub-array 1 (bit 4 as the universal controller) and cleared them, so the
    // choice is taken as it handed it over: bit 2 the MPPT converter, bit 3 the DC-DC converter, bit 4 the
    // adjustable thresholds that the universal controller has (the system dialog sets both for it). A bit that
    // is off changes nothing.
    if (Systeme->SystemType == stBattery && fMainArray->NSubArrays() > 0) {
      TSubArray& selected = *fMainArray->SubArrayEff();
      if ((fOlderSystemFlags >> 2) & 1u) selected.SetCalcul2Bit(sa_bits::kMPPTConverter, true);
      if ((fOlderSystemFlags >> 3) & 1u) selected.SetCalcul2Bit(sa_bits::kDCDCConverter, true);
      if ((fOlderSystemFlags >> 4) & 1u) selected.SetCalcul2Bit(sa_bits::kAdjustableController, true);
    }
  } else {
    // Without results, nothing after the system is read: its flags say the objects are absent.
    SetBit(kVCBitSimulDone, false);
    ErrorList.Clear();
  }

  SetPendingIOResult(S.IOError);
  tErrorRec io = IOResultToErrorRec(S.IOError, "TVCalcul.Read", S.NomFich);
  if (!S.ErrorBuf.empty()) io.EMessage += (io.EMessage.empty() ? "" : "\r\n") + S.ErrorBuf;
  return io;
}

}  // namespace tarvik
