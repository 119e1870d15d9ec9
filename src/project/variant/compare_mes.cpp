/*
 * Holds a comparison of measured and simulated values: its definition, its elimination settings
 * and three parallel lists in which one index means one date, measure and simulation. AddValue
 * fills the lists, SetTagList binds the fields for tagged storage, and ReadLegacyBody decodes the
 * older layouts. In Calcul, bit 0 stands for stored values and bit 1 for elimination settings;
 * Write derives both again from the contents. The seconds byte of each date carries flags, which
 * DisplayFlags prints and SetFlagsDay_InDateMes completes.
 */
#include "project/variant/compare_mes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "project/variant/legacy_stream.h"
#include "simvars/var_ident.h"
#include "util/core/error_rec.h"
#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_dynarray.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"

namespace tarvik {

TCompareMes::TCompareMes() : TObjPV(pvCompareMes, nullptr) { TCompareMes::InitInst(0); }

std::unique_ptr<TTaggedObject> TCompareMes::NewInstance() const { return std::make_unique<TCompareMes>(); }

void TCompareMes::InitInst(int aOptions) {
  TObjPV::InitInst(aOptions);
  VarIdentC = viNone;
  VarAccC = vaDay;
  VarIDCond = viGlobInc;
  TypeVarCond = 2;
  Conditions = 1;
  CondMinMax = {0, 0};
  DatesC = {kDefaultDate, ThreadGlobalVars().DateMax};
  NValAcc = 0;
  RAZData();
}

// Drops the values and the elimination settings but keeps the definition (variables, conditions,
// dates), so a comparison can be filled again under the same definition.
void TCompareMes::RAZData() {
  Calcul = 0;
  MaskElimC = 0;
  ElimAffC = 2;
  ElimMemC = 3;
  ElimMinC.fill(0);
  ElimMaxC.fill(0);
  ElimSeuilC.fill(0);
  NValeurs = 0;
  DateMes.clear();
  ValMes.clear();
  ValSimul.clear();
}

// The three lists must grow together, as they are read by a common index. The date is stored
// whole, so flags already in its seconds byte are kept.
void TCompareMes::AddValue(const TDate& aDate, double aMeasured, double aSimulated) {
  DateMes.push_back(aDate);
  ValMes.push_back(aMeasured);
  ValSimul.push_back(aSimulated);
  NValeurs = static_cast<int32_t>(DateMes.size());
}

// The tags point straight at the members. NValeurs, however, is also passed by value to the
// DateMes tag, which therefore gets the count as it stands when the list is built.
void TCompareMes::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  TTagFlags coded;
  coded.Include(tfACoded);
  l.AddNew<TTagEnum>("VarIdentC", &VarIdentC, ind);
  l.AddNew<TTagEnum>("VarIDCond", &VarIDCond, ind);
  l.AddNew<TTagEnum>("VarAccC", &VarAccC, ind);
  l.AddNew<TTagByte>("TypeVarCond", &TypeVarCond, ind);
  l.AddNew<TTagLongWord>("Conditions", &Conditions, ind, kTagOptHex);
  l.AddNew<TTagRealArray>("CondMin_Max", CondMinMax.data(), ind, 0, 2, 4, 4);
  l.AddNew<TTagDateArray>("DateBeg_EndC", DatesC.data(), ind, 0, 2);
  l.AddNew<TTagRealArray>("ElimMinC", ElimMinC.data(), ind, 0, 2, 4, 4);
  l.AddNew<TTagRealArray>("ElimMaxC", ElimMaxC.data(), ind, 0, 2, 4, 4);
  l.AddNew<TTagRealArray>("ElimThreshC", ElimSeuilC.data(), ind, 0, 2, 4, 4);
  l.AddNew<TTagWord>("MaskElimC", &MaskElimC, ind, kTagOptHex);
  l.AddNew<TTagByte>("ElimAffC", &ElimAffC, ind);
  l.AddNew<TTagByte>("ElimMemC", &ElimMemC, ind);
  l.AddNew<TTagInteger>("NValeurs", &NValeurs, ind);
  l.AddNew<TTagDateDynArray>("DateMes", &DateMes, ind, kTagDateCoded, NValeurs);
  l.AddNew<TTagRealDynArray>("ValMes", &ValMes, ind, coded, 3, 5);
  l.AddNew<TTagRealDynArray>("ValSimul", &ValSimul, ind, coded, 3, 5);
}

using legacy_stream::Avail;
using legacy_stream::SkipRestOfLine;

// Calcul and the version must be set before this call: they decide which blocks are expected and
// in which layout. Each binary block is read only if Avail accepts its full size.
tErrorRec TCompareMes::ReadLegacyBody(TDOSStr& S) {
  const TVersion v = GetVersion();
  // Bytes per stored real, used in the size checks below.
  const int rs = S.FormatDble ? 8 : 6;
  if (v.IsOlderThanOrEqualTo(3, 3, 9)) {
    if (Avail(S, 11)) {
      VarIdentC = VarIdentByOldIndex(S.ReadInt(), v);
      const uint8_t acc = S.ReadByte();
      // A byte beyond vaMinute becomes vaNone rather than an enum value outside the range.
      VarAccC = acc <= vaMinute ? static_cast<tVarAcc>(acc) : vaNone;
      S.ReadByte();
      Conditions = static_cast<uint32_t>(S.ReadInteger());
      VarIDCond = VarIdentByOldIndex(S.ReadInt(), v);
      TypeVarCond = S.ReadByte();
    }
  } else {
    const std::string line = S.ReadLn(0, kStripSpaces);
    VarIdentC = StrToVarIdent(TrimSpaces(NthField(line, 1)));
    VarAccC = StrToVarAcc(TrimSpaces(NthField(line, 2)));
    VarIDCond = StrToVarIdent(TrimSpaces(NthField(line, 3)));
    // Only the low 16 bits are stored; the top one stands for the high half.
    const auto low = static_cast<int16_t>(ValLongInt(TrimSpaces(NthField(line, 4))) & 0xFFFF);
    // The sign extension fills the high half: 0x8001 becomes 0xFFFF8001, while 0x0005 stays 5.
    Conditions = static_cast<uint32_t>(static_cast<int32_t>(low));
  }
  // Two reals and two dates of 6 bytes: 28 bytes with 8-byte reals, 24 with 6-byte ones.
  if (Avail(S, 2 * rs + 12)) {
    CondMinMax[0] = S.ReadReal();
    CondMinMax[1] = S.ReadReal();
    DatesC[0] = S.ReadDate();
    DatesC[1] = S.ReadDate();
  }
  if ((Calcul & 2u) != 0) {
    // Up to 2.9.9 the mask is one byte and each limit a single real, which goes to index 0; later
    // the mask is a word and each limit a pair.
    if (v.IsOlderThanOrEqualTo(2, 9, 9)) {
      if (Avail(S, 3 + 3 * rs)) {
        MaskElimC = S.ReadByte();
        ElimAffC = S.ReadByte();
        ElimMemC = S.ReadByte();
        ElimMinC[0] = S.ReadReal();
        ElimMaxC[0] = S.ReadReal();
        ElimSeuilC[0] = S.ReadReal();
      }
    } else if (Avail(S, 4 + 6 * rs)) {
      MaskElimC = S.ReadWord();
      ElimAffC = S.ReadByte();
      ElimMemC = S.ReadByte();
      for (auto* pair : {&ElimMinC, &ElimMaxC, &ElimSeuilC}) {
        (*pair)[0] = S.ReadReal();
        (*pair)[1] = S.ReadReal();
      }
      SkipRestOfLine(S, 20);
    }
  }
  if (Avail(S, 2)) {
    NValeurs = std::max<int32_t>(0, S.ReadInt());
    SkipRestOfLine(S, 20);
  }
  DateMes.clear();
  ValMes.clear();
  ValSimul.clear();
  // Each value takes a 6-byte date and two reals: 24 values with 8-byte reals need 24 * 22 + 9 =
  // 537 bytes.
  if ((Calcul & 1u) != 0 && NValeurs > 0 && Avail(S, int64_t{NValeurs} * (6 + 2 * rs) + 9)) {
    // Sized beforehand because the date reader receives no count, unlike the two real readers.
    DateMes.assign(static_cast<size_t>(NValeurs), kDefaultDate);
    S.ReadDateDynArray(DateMes);
    S.ReadRealDynArray(ValMes, NValeurs);
    S.ReadRealDynArray(ValSimul, NValeurs);
  }
  if (S.IOError != 0) NValeurs = static_cast<int32_t>(DateMes.size());
  SetPendingIOResult(S.IOError);
  return IOResultToErrorRec(S.IOError, "TCompareMes.Read", S.NomFich);
}

// Brings the count and the Calcul bits in line with the contents before the base class writes. Bit
// 7 of the mask is cleared in the object itself, and before the mask is tested, so a mask of 0x80
// alone leaves bit 1 of Calcul off.
int TCompareMes::Write(TDOSStr& S) {
  NValeurs = static_cast<int32_t>(DateMes.size());
  Calcul = NValeurs > 0 ? (Calcul | 1u) : (Calcul & ~1u);
  MaskElimC = static_cast<uint16_t>(MaskElimC & ~(1u << 7));
  Calcul = MaskElimC != 0 ? (Calcul | 2u) : (Calcul & ~2u);
  return TObjPV::Write(S);
}

void TCompareMes::CopyInst(const TObjPV& aSource) {
  const auto* s = dynamic_cast<const TCompareMes*>(&aSource);
  if (s == nullptr) return;
  TObjPV::CopyInst(aSource);
  VarIdentC = s->VarIdentC;
  VarAccC = s->VarAccC;
  VarIDCond = s->VarIDCond;
  TypeVarCond = s->TypeVarCond;
  Conditions = s->Conditions;
  CondMinMax = s->CondMinMax;
  DatesC = s->DatesC;
  MaskElimC = s->MaskElimC;
  ElimAffC = s->ElimAffC;
  ElimMemC = s->ElimMemC;
  ElimMinC = s->ElimMinC;
  ElimMaxC = s->ElimMaxC;
  ElimSeuilC = s->ElimSeuilC;
  NValeurs = s->NValeurs;
  DateMes = s->DateMes;
  ValMes = s->ValMes;
  ValSimul = s->ValSimul;
  NValAcc = s->NValAcc;
}

// Returns one bit per kind of difference, 0 when none is found: a different comment and a
// different period give 4 + 32 = 36. Of the values, only their presence is compared, not their
// number or contents.
uint32_t TCompareMes::Compare(const TCompareMes& o) const {
  uint32_t d = 0;
  if (NValeurs == 0 && o.NValeurs > 0) d |= 1u << 0;
  if (NValeurs > 0 && o.NValeurs == 0) d |= 1u << 1;
  if (Comment != o.Comment) d |= 1u << 2;
  if (Calcul != o.Calcul) d |= 1u << 3;
  if (VarIdentC != o.VarIdentC) d |= 1u << 4;
  if (VarAccC != o.VarAccC || VarIDCond != o.VarIDCond || TypeVarCond != o.TypeVarCond || Conditions != o.Conditions ||
      std::fabs(CondMinMax[0] - o.CondMinMax[0]) > 1e-9 || std::fabs(CondMinMax[1] - o.CondMinMax[1]) > 1e-9 ||
      DatesC != o.DatesC)
    d |= 1u << 5;
  return d;
}

std::string TCompareMes::DisplayFlags(int aNoDay, int aNMes) const {
  if (DateMes.empty()) return {};
  std::string s = Comment + "\r\nCompareMes " + VarAccStr(VarAccC) + ", aNoDay=" + std::to_string(aNoDay) + "\r\n";
  const int64_t perDay = VarAccC == vaHour ? 24 : VarAccC == vaDay ? 1 : 0;
  // Hourly values with aNoDay = 3 start at index 48; aNMes = 24 then ends before index 74, so
  // entries 49 to 74 are listed. Accumulations other than hour and day start at 0, and the clamp
  // keeps any day number within the list.
  const int64_t first = std::clamp<int64_t>(perDay * (aNoDay - 1), 0, static_cast<int64_t>(DateMes.size()));
  const int64_t last = std::min<int64_t>(first + std::max(aNMes, 0) + 2, static_cast<int64_t>(DateMes.size()));
  for (int64_t i = first; i < last; ++i) {
    // The seconds' byte holds the value's flags, not a time.
    TDate d = DateMes[static_cast<size_t>(i)];
    const uint8_t flags = d.Second;
    d.Second = 0;
    s += std::to_string(i + 1) + ": " + DateStr(d, "dd/mm/yy hh:nn") + " Flags=" + HexStr(flags, 1, 2) + "\r\n";
  }
  return s;
}

// Marks the hours of a day with the day bit when every one of them carries an elimination flag.
// Days are found as runs of neighbouring entries with the same date, so the list must be in date
// order. The bit is only added here, not removed from a day that no longer qualifies.
void SetFlagsDay_InDateMes(TCompareMes& c) {
  if (c.VarAccC != vaHour || c.DateMes.empty()) return;
  std::vector<TDate>& dates = c.DateMes;
  size_t begin = 0;
  while (begin < dates.size()) {
    size_t end = begin;
    bool all = true;
    // The entry at begin matches itself, so end moves on by at least one and the outer loop
    // terminates.
    while (end < dates.size() && dates[end].Year == dates[begin].Year && dates[end].Month == dates[begin].Month &&
           dates[end].Day == dates[begin].Day) {
      if ((dates[end].Second & kCompareElimMask) == 0) all = false;
      ++end;
    }
    if (all)
      for (size_t i = begin; i < end; ++i) dates[i].Second = static_cast<uint8_t>(dates[i].Second | kCompareDayElimBit);
    begin = end;
  }
}

bool RegisterCompareMesClass() {
  return RegisterObjPVClass(pvCompareMes, [] { return std::unique_ptr<TObjPV>(new TCompareMes()); });
}

}  // namespace tarvik
