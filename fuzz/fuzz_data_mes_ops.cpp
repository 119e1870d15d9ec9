// Measured-data files linked, merged and cut, as the measured-data dialog does with two files the user picks: both
// are read as ".DAM" files, the checks run with every warning accepted, and an operation the checks let go builds its
// target in memory (never written). Dates and the merged variables come from the files themselves, shifted by the
// last part of the input, so that link dates and cuts fall inside, at the edges of and outside the files' periods.
//
// The input: the primary file, the separator line, the secondary file, the separator line, then up to four bytes:
// the link date's and the cut's start and end offsets in hours, and which of the primary's variables to merge.
#include <string>
#include <vector>

#include "harness_common.h"
#include "meteo/data_mes.h"
#include "meteo/data_mes_ops.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

using namespace tarvik;

namespace {

constexpr std::string_view kSeparator = "\n=== next part ===\n";

bool ReadFile(std::string_view aText, TDataMes& bFile) {
  auto in = TDOSStr::FromBytes(std::string(aText));
  return !bFile.Read(*in).HasFatalError();
}

// An offset of -64 .. +191 hours from aFrom: before the file, inside a few days of it, or after.
TDate Shifted(const TDate& aFrom, uint8_t aByte) {
  TDate d = aFrom;
  TDateAddHours(d, static_cast<int>(aByte) - 64);
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitInput(fuzz::AsText(data, size), kSeparator);
  if (parts.size() < 2) return 0;
  TDataMes prim, sec;
  if (!ReadFile(parts[0], prim) || !ReadFile(parts[1], sec)) return 0;
  const std::string_view control = parts.size() > 2 ? parts[2] : std::string_view();
  const auto byte = [&](size_t k) { return k < control.size() ? static_cast<uint8_t>(control[k]) : uint8_t{64}; };
  // Every warning accepted: the operation then runs whenever no error refuses it.
  constexpr uint32_t kAll = ~0u;
  const TDataMesTarget target{fuzz::ScratchFolder() + "/Target.DAM", false, false};

  const TDate link = Shifted(sec.DateDebF, byte(0));
  if (CheckLink(prim, sec, link, target, kAll).State == 0) {
    TDataMes out;
    LinkDataMes(prim, sec, out);
  }
  TVarIdentSet vars;
  if (sec.VarMeteo != nullptr && sec.VarMeteo->Count() > 0)
    vars.push_back(sec.VarMeteo->Items(byte(3) % sec.VarMeteo->Count())->VarIdent);
  if (CheckMerge(prim, sec, vars, target, kAll).State == 0) {
    TDataMes out;
    MergeDataMes(prim, sec, vars, out);
  }
  const TDate from = Shifted(prim.DateDebF, byte(1)), to = Shifted(prim.DateDebF, byte(2));
  if (CheckCut(prim, from, to, target, kAll).State == 0) {
    TDataMes out;
    CutDataMes(prim, from, to, out);
  }
  return 0;
}
