// The stored form of the output file definition: its tags after the common object tags.
#include "simulation/output/simul_fich.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "simvars/var_tags.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_string.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// A space separator is stored as the character 31: a trailing blank would be trimmed from the line.
constexpr char16_t kStoredSpace = 31;
}  // namespace

void TSimulFich::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  // The definition closes with its own end line. Reading stops at any "End of ..." at its depth (it holds no
  // nested object), so that the files written with the usual object end line read as well.
  list.EndTag = (options & 1) != 0 ? "End of" : "End of TSimulFich";
  list.LastTagList = list.EndTag;
  const int32_t ind = list.NSPIndent;
  TTagFlags withPrefix;
  withPrefix.Include(tfEnumWithPrefix);
  list.AddNew<TTagString>("FileNameWr", &NomFichWr, ind);
  list.AddNew<TTagVarIdentDynArray>("VarIdentWr", &VarIdentWr, ind, withPrefix);
  list.AddNew<TTagStringArray>("Units", fUnitNames.data(), ind, 0, 4);
  list.AddNew<TTagEnum>("TypeValW", &TypeValW, ind, kTagOptEnumWriteFirst);
  list.AddNew<TTagChar>("Separator", &Separateur, ind);
  list.AddNew<TTagChar>("DecimalSep", &DecimalSep, ind);
  list.AddNew<TTagByte>("NCarCol", &NCarCol, ind, kTagOptWriteZero);
  list.AddNew<TTagByte>("ASCIIFmt", &ASCIIFmt, ind, kTagOptWriteZero);
  list.AddNew<TTagByte>("DatesFmt", &DatesFmt, ind, kTagOptWriteZero);
}

int TSimulFich::Write(TDOSStr& stream) {
  const tUnitIdent units[4] = {UnitWE, UnitWR, UnitWF, UnitWH};
  for (int i = 0; i < 4; ++i) fUnitNames[static_cast<size_t>(i)] = UnitIdentStr(units[i]);
  const char16_t separ = Separateur;
  if (Separateur == u' ') Separateur = kStoredSpace;
  const int n = TObjPV::Write(stream);
  Separateur = separ;
  SetVariablesToInitVar();
  return n;
}

tErrorRec TSimulFich::Read(TDOSStr& stream) {
  fUnitNames = {};
  tErrorRec rec = TObjPV::Read(stream);
  if (Separateur == kStoredSpace) Separateur = u' ';
  tUnitIdent* units[4] = {&UnitWE, &UnitWR, &UnitWF, &UnitWH};
  for (int i = 0; i < 4; ++i)
    if (!fUnitNames[static_cast<size_t>(i)].empty())
      *units[i] = StrToUnitIdent(fUnitNames[static_cast<size_t>(i)], *units[i]);
  return rec;
}

tErrorRec TSimulFich::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec;
  const int64_t start = stream.Position();
  const int16_t ioBefore = stream.IOError;
  NomFichWr = stream.ReadLn();
  Separateur = stream.ReadWord();
  NCarCol = stream.ReadByte();
  ASCIIFmt = stream.ReadByte();
  DatesFmt = stream.ReadByte();
  TypeValW = static_cast<tVarAcc>(std::min<int>(stream.ReadByte(), static_cast<int>(vaMinute)));
  DecimalSep = stream.ReadWord();
  // The stream gives zeros past its end: a file cut short is told by what is left of it.
  bool cut = stream.EndFile();
  stream.ReadCLN();
  const TVersion version = GetVersion();
  VarIdentWr.clear();
  if (version.IsOlderThanOrEqualTo(3, 3, 9)) {
    for (int k = 0; k < 5; ++k) {
      // 0 marks an unused place.
      const int index = stream.ReadInt();
      const TVarIdent v = index > 0 ? VarIdentByOldIndex(index, version) : viNone;
      if (v != viNone) VarIdentWr.push_back(v);
    }
    cut = cut || stream.EndFile();
    stream.ReadCLN();
  } else {
    // A long list comes back in pieces of the stream's line buffer.
    std::string line = stream.ReadLn();
    while (stream.IOError == 33 && ioBefore != 33 && !stream.EndFile()) {
      stream.IOError = ioBefore;
      line += stream.ReadLn();
    }
    // Fields: the energy, irradiation, flow-rate and head units, then the variables up to the first empty field.
    tUnitIdent* units[4] = {&UnitWE, &UnitWR, &UnitWF, &UnitWH};
    std::string_view rest = line;
    for (int k = 0;; ++k) {
      const size_t sep = rest.find(';');
      const std::string name = TrimSpaces(rest.substr(0, sep));
      if (k < 4) {
        *units[k] = StrToUnitIdent(name, *units[k]);
      } else {
        if (name.empty()) break;
        TVarIdent v = StrToVarIdent(name);
        if (v == viEOutInv && version.IsOlderThanOrEqualTo(4, 5, 0)) v = viE_Grid;
        if (v != viNone) VarIdentWr.push_back(v);
      }
      if (sep == std::string_view::npos) break;
      rest.remove_prefix(sep + 1);
    }
  }
  if (cut || (stream.IOError != 0 && stream.IOError != ioBefore)) {
    if (stream.IOError != 0 && stream.IOError != ioBefore)
      rec = IOResultToErrorRec(stream.IOError, "Reading an output file definition", stream.NomFich);
    else
      rec.SetError(efIOF_ErrorReadingFile, {}, stream.NomFich);
    rec.EMessage += "\r\nError reading TSimulFich, PosInt = " + std::to_string(stream.Position() - start) + "\r\n";
  }
  return rec;
}

}  // namespace tarvik
