// The scene's older binary form, read only: the files written before the tagged form. Each version changed the
// record a little; the gates below follow them, and what every read ends with is FinishRead's.
#include <cmath>
#include <limits>

#include "shading/scene/shd_scene.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace shd_scene_legacy_detail {

bool Bit(uint32_t calcul, int b) { return ((calcul >> b) & 1u) != 0; }

}  // namespace shd_scene_legacy_detail

tErrorRec TShdFactorTable::ReadOlderForm(TDOSStr& S, const TVersion& version) {
  tErrorRec rec;
  // The older form stores no version of its own: the table was computed by the program that saved it.
  CalculatedInVersion = version;
  // Before 6.1.3 the table did not say its plane: it is unknown (NaN) until its scene knows its orientations.
  InclPTable = AzimPTable = std::numeric_limits<double>::quiet_NaN();
  if (version.IsNewerThanOrEqualTo(6, 1, 3)) {
    const std::string line = S.ReadLn();
    NoOrientPC = ValInt(TrimSpaces(NthField(line, 2)));
    InclPTable = ValR(TrimSpaces(NthField(line, 3))) * 0.01745329;
    AzimPTable = ValR(TrimSpaces(NthField(line, 4))) * 0.01745329;
    PhiP = ValR(TrimSpaces(NthField(line, 5))) * 0.01745329;
    ThetaP = ValR(TrimSpaces(NthField(line, 6))) * 0.01745329;
    if (!std::isfinite(PhiP)) PhiP = 0.0;
    if (!std::isfinite(ThetaP)) ThetaP = 0.0;
  }
  // The grid's own binary record (outside a tag list the grid reads its binary form).
  const int32_t indent = SFTable->NSPIndent;
  const int64_t start = S.Position();
  SFTable->NSPIndent = 0;
  SFTable->Read(S);
  SFTable->NSPIndent = indent;
  // The stream gives zeros past its end: a grid that the file does not hold whole is a damaged record.
  const int64_t realSize = S.FormatDble ? 8 : 6;
  const int64_t cells = int64_t(SFTable->NBinX) * SFTable->NBinY;
  const int64_t expected = 4 + 6 * realSize + 2 + 3 + (cells > 0 ? cells * realSize + 3 : 0);
  if (S.Position() - start < expected) {
    SFTable->Table.assign(size_t(cells), kShdTableNotComputed);
    rec.SetError(efIOF_ReadError, {}, S.NomFich, std::to_string(S.NoLigne));
  }
  // Debug mode leaves the heights outside the grid extrapolated, so that a table of such a file shows its slope.
  SFTable->ExtY = RuntimeEnv().Debug ? 0 : kI2DClamp;
  for (double& v : SFTable->Table)
    if (!std::isfinite(v)) v = kShdTableNotComputed;
  SyncGridFromTable();
  if (S.IOError != 0 && rec.HasNoFatalError()) rec.SetError(efIOF_ReadError, {}, S.NomFich, std::to_string(S.NoLigne));
  return rec;
}

int TShdFactorTable::WriteOlderForm(TDOSStr& S) {
  auto deg = [](double a) { return ReStr(a / 0.01745329, 0, 2) + ";"; };
  int n = S.WriteLn(EnumCodeStr(FOCalcul) + ";" + std::to_string(NoOrientPC) + ";" + deg(InclPTable) +
                    deg(AzimPTable) + deg(PhiP) + deg(ThetaP));
  const int32_t indent = SFTable->NSPIndent;
  SFTable->NSPIndent = 0;
  n += SFTable->Write(S);
  SFTable->NSPIndent = indent;
  return n;
}

tErrorRec TShdScene::ReadLegacyBody(TDOSStr& S) {
  using namespace shd_scene_legacy_detail;
  using namespace shd_scene_bits;
  for (auto& t : fReadTables) t.reset();
  RAZTablesOmbrage();
  Zones.clear();
  ZonesMasks.clear();
  Groups.clear();
  PartialGroup = std::make_unique<TShdObjectPartialGroup>(this);
  ObjectsList.ClearAll();
  UnknownTags.clear();
  tErrorRec rec;
  const TVersion v = GetVersion();
  auto damaged = [&] {
    if (rec.HasNoFatalError()) rec.SetError(efIOF_ReadError, {}, S.NomFich, std::to_string(S.NoLigne));
  };
  const int16_t nFields = S.ReadInt(), nOthers = S.ReadInt();
  const int nObjects = std::max(0, int(nFields)) + std::max(0, int(nOthers));
  // Before 5.9.2 the table bits were 11 and 12 (bit 11 now speaks of the module layout).
  if (v.IsOlderThan(5, 9, 2)) {
    const uint32_t lin = (Calcul >> 11) & 1u, mod = (Calcul >> 12) & 1u;
    Calcul &= ~((1u << 11) | (1u << 12));
    Calcul |= (lin << kOldLinTables) | (mod << kOldModTables);
  }
  if (v.IsOlderThanOrEqualTo(6, 2, 4)) Calcul |= 1u << 21;
  const bool linTables = Bit(Calcul, kLinTablesValid) || Bit(Calcul, kOldLinTables);
  const bool modTables = Bit(Calcul, kModTablesValid) || Bit(Calcul, kOldModTables);
  int nOrientTables = linTables || modTables ? 1 : 0;
  NErrTable = ErrTable = 0;
  int precision = 1;
  if (v.IsNewerThanOrEqualTo(6, 1, 3)) {
    nOrientTables = S.ReadInt();
    NErrTable = S.ReadInt();
    ErrTable = S.ReadInt();
    precision = S.ReadByte();
    for (int k = 0; k < 5; ++k) S.ReadByte();
  } else {
    S.ReadReal();
    S.ReadReal();
    precision = S.ReadByte();
  }
  TablesPrecision = std::clamp(precision, 0, 3);
  if (v.IsNewerThanOrEqualTo(4, 5, 0)) {
    double* const into[8] = {&FracOmbreMod, &FracOmbreThin, &DInclinAver,         &DAzimutAver,
                             &DInclin2Aver, &DAzimut2Aver,  &BottomCellWidthAver, &ShedsWidthAver};
    for (double* p : into) *p = S.ReadReal();
    S.ReadReal();
    S.ReadReal();
  }
  S.ReadCLN();
  // The report view's raw record: its camera direction, drawing mode and sun height.
  if (Bit(Calcul, 16)) {
    ReportView.SetVersion(v);
    (void)ReportView.ReadLegacy(S, v);
  }
  if (S.IOError != 0) damaged();
  for (int i = 0; i < nObjects && S.IOError == 0 && rec.HasNoFatalError(); ++i) {
    tErrorRec one;
    TShdObject* o = ObjectsList.ReadCopy(S, one);
    if (!o || !one.HasNoFatalError()) rec = one;
    if (!o && rec.HasNoFatalError()) damaged();
  }
  if (S.IOError != 0) damaged();
  if (rec.HasNoFatalError()) {
    const bool thin = HasThinObjects();
    for (int n = 1; n <= std::min(nOrientTables, 8) && S.IOError == 0; ++n) {
      auto readOne = [&](int k, tFOCalcul kind) {
        auto t = std::make_unique<TShdFactorTable>(this);
        t->InitInstance(kind, n, TablesPrecision, 0.0, 0.0);
        if (!t->ReadOlderForm(S, v).HasNoFatalError()) damaged();
        fReadTables[size_t(3 * (n - 1) + k)] = std::move(t);
      };
      if (linTables) readOne(0, foLinear);
      if (modTables) readOne(1, foModules);
      if (modTables && thin) {
        readOne(2, foThinObject);
        // These versions wrote the thin table in the module table's place as well.
        if (v.IsNewerThanOrEqualTo(6, 1, 3) && v.IsOlderThanOrEqualTo(6, 1, 8)) fReadTables[size_t(3 * (n - 1) + 1)].reset();
      }
    }
  }
  if (rec.HasNoFatalError() && S.IOError == 0 && v.IsNewerThanOrEqualTo(6, 3, 3)) {
    const int32_t count = S.ReadInteger();
    // Each zone takes at least its two header lines: a count the rest cannot hold is a damaged file.
    if (count < 0 || int64_t(count) * 4 > S.Size() - S.Position()) damaged();
    for (int32_t i = 0; i < count && rec.HasNoFatalError(); ++i) {
      auto z = std::make_unique<TShdZone>(this);
      tErrorRec one = z->Read(S);
      if (!one.HasNoFatalError()) {
        rec = one;
        break;
      }
      Zones.push_back(std::move(z));
    }
  }
  if (rec.HasNoFatalError() && S.IOError == 0 && v.IsNewerThanOrEqualTo(6, 3, 6)) {
    tErrorRec one = PartialGroup->Read(S);
    if (!one.HasNoFatalError()) rec = one;
    const int32_t count = rec.HasNoFatalError() ? S.ReadInteger() : 0;
    if (count < 0 || int64_t(count) * 4 > S.Size() - S.Position()) damaged();
    for (int32_t i = 0; i < count && rec.HasNoFatalError(); ++i) {
      auto g = std::make_unique<TShdObjectGroup>(this);
      one = g->Read(S);
      if (!one.HasNoFatalError()) {
        rec = one;
        break;
      }
      Groups.push_back(std::move(g));
    }
  }
  if (S.IOError != 0) {
    damaged();
    BufErrObj += "Error reading TShdScene, Pos = " + std::to_string(S.Position()) + "\r\n";
  }
  // The scene is finished whatever happened, so that what was read stays usable.
  FinishRead();
  // Tables older than 5.9.0 held the unshaded fraction: those kept turn into losses.
  if (v.IsOlderThan(5, 9, 0)) OmbragesTabInverse();
  return rec;
}

}  // namespace tarvik
