// The stored form of the output file definition: its tags after the common object tags.
#include "simulation/output/simul_fich.h"

#include "simulation/variables/var_tags.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_string.h"

namespace tarvik {

namespace {
// A space separator is stored as the character 31: a trailing blank would be trimmed from the line.
constexpr char16_t kStoredSpace = 31;
}  // namespace

void TSimulFich::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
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

}  // namespace tarvik
