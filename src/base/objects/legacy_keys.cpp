#include "base/objects/legacy_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/version_number.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/tags/enum_codes.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Technology byte of the oldest module files (limited to 0..12 before the look-up).
constexpr std::array<tModTechnol, 13> kOldModTechnol = {
    mteNone, mtSiMono, mtSiPoly, mtasiH_Single, mtasiH_Tandem, mtasiH_Tripple, mtCdTe,
    mtCIS,   mtuCSi_aSiH, mtGaInP2GaAsGe, mtHIT, mtGaAs, mtNotSpec};

void Skip(TDOSStr& s, int n, std::vector<uint8_t>* bytes = nullptr) {
  // Byte by byte: ReadMem would also consume a record end, which these records do not have.
  std::vector<uint8_t> buf(static_cast<size_t>(std::max(n, 0)), 0);
  for (auto& b : buf) b = s.ReadByte();
  if (bytes) *bytes = std::move(buf);
}

std::string Cut100(std::string line) {
  if (line.size() > 100) line.resize(100);
  return line;
}

void ReplaceAll(std::string& text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }

void RemoveChar(std::string& text, char c) { text.erase(std::remove(text.begin(), text.end(), c), text.end()); }

// The kind whose numeric file code is the given code (kinds 1 to 82), pvNone when none.
tObjPVType KindOfFileCode(uint16_t code) { return ObjPVTypeFromFileCode(code); }

void ReadRecord(TSortObject& k, TDOSStr& s, const TVersion& version) {
  switch (k.ObjPVType) {
    case pvModule: {
      if (!version.IsOlderThan(3, 4, 0)) {
        k.Technol = TechnolByName(NthField(Cut100(s.ReadLn()), 1), false);
      } else {
        const int code = std::min<int>(s.ReadByte(), 12);
        k.Technol = kOldModTechnol[static_cast<size_t>(code)];
        Skip(s, 3);
      }
      k.PNom = s.ReadReal();
      Skip(s, 72);
      k.VNom = s.ReadReal();
      break;
    }
    case pvGInverter: {
      if (!version.IsOlderThan(5, 9, 2)) {
        std::vector<uint8_t> bytes;
        Skip(s, 79, &bytes);
        const uint8_t t = bytes[9];
        if (t <= static_cast<uint8_t>(itHFTransfo)) k.Transfo = static_cast<tInvTransfo>(t);
      } else if (!version.IsOlderThan(4, 4, 9)) {
        Skip(s, 35);
      }
      const uint8_t mode = s.ReadByte();
      if (mode <= static_cast<uint8_t>(cvDirect)) k.ModeOper = static_cast<tConvertType>(mode);
      Skip(s, version.IsOlderThan(2, 9, 9) ? 2 : 3);
      k.PNom = s.ReadReal();
      k.CapaNom = s.ReadReal();
      k.Vmin = s.ReadReal();
      k.Vmax = s.ReadReal();
      if (mode == static_cast<uint8_t>(cvDCDC)) {
        for (int i = 0; i < 7; ++i) s.ReadReal();
        k.VNom = s.ReadReal();
      }
      break;
    }
    case pvBattery: {
      if (version.IsOlderThan(3, 9, 9)) {
        Skip(s, 3);
        k.NCellSerie = s.ReadInt();
      } else {
        const std::string line = Cut100(s.ReadLn());
        k.NCellSerie = ValInt(NthField(line, 2));
        k.BattTechnol = StrToBattTechnol(NthField(line, 3));
      }
      k.CapaNom = s.ReadReal();
      k.VNom = s.ReadReal();
      break;
    }
    case pvRegulator:
    case pvRegulPumping: {
      if (version.IsOlderThan(3, 4, 5)) {
        Skip(s, 6);
        const uint8_t t = s.ReadByte();
        if (t == 15) {
          k.RegTechnol = rtMPPT_Conv;
        } else if (t == 16) {
          k.RegTechnol = rtDCDC_Conv;
        } else if (t < static_cast<uint8_t>(rtLast)) {
          k.RegTechnol = static_cast<tRegTechnol>(t);
        }
        s.ReadByte();
        const uint8_t vmaxFlag = s.ReadByte();
        s.ReadByte();
        k.Vmin = s.ReadReal();
        k.Vmax = s.ReadReal();
        k.IMax = s.ReadReal();
        k.IMaxOut = s.ReadReal();
        if (vmaxFlag == 0) k.Vmax = 0;
      } else {
        const std::string line = s.ReadLn();
        int cursor = 0;
        k.RegTechnol = StrToRegTechnol(ExtractField(line, cursor));
        ExtractField(line, cursor);
        k.Vmin = ValR(ExtractField(line, cursor));
        k.Vmax = ValR(ExtractField(line, cursor));
        k.IMax = ValR(ExtractField(line, cursor));
        k.IMaxOut = ValR(ExtractField(line, cursor));
        if (k.ObjPVType == pvRegulPumping) {
          const std::string next = TrimSpaces(s.ReadLn());
          int c2 = 0;
          k.TypeRegulPmp = StrToTypeRegulPmp(ExtractField(next, c2));
        }
        if (k.RegTechnol == rtMPPT_Conv || k.RegTechnol == rtDCDC_Conv) {
          s.ReadUpToCLN(100);
          Skip(s, 4);
          k.PNom = s.ReadReal();
        }
      }
      k.ControlsLABattery = true;
      k.ControlsLIBattery = false;
      break;
    }
    case pvPump: {
      const std::string line = Cut100(s.ReadLn());
      int cursor = 0;
      k.PumpType = StrToPumpType(ExtractField(line, cursor));
      k.MotorType = StrToMotorType(ExtractField(line, cursor));
      ExtractField(line, cursor);
      k.PumpLayout = StrToPumpLayout(ExtractField(line, cursor));
      s.ReadLn();
      k.HeadMin = s.ReadReal();
      k.HeadMed = s.ReadReal();
      k.HeadMax = s.ReadReal();
      Skip(s, 54);
      k.PNom = s.ReadReal();
      break;
    }
    case pvAddress: {
      k.Manuf = k.Comment;
      k.Model.clear();
      k.Source.clear();
      if (!version.IsOlderThan(2, 9, 0)) {
        for (int i = 0; i < 4; ++i) k.Model = s.ReadLn();
        for (int i = 0; i < 5; ++i) k.Source = s.ReadLn();
      }
      RemoveChar(k.Model, ';');
      RemoveChar(k.Source, ';');
      break;
    }
    default:
      break;
  }
}

}  // namespace

tErrorRec ReadLegacySortKeys(TSortObject& keys, TDOSStr& stream, const std::string& firstLine,
                             const std::string& fileName) {
  tErrorRec result;
  if (keys.ObjPVType == pvSite || keys.ObjPVType == pvMeteo) {
    // Older sites and meteo files have no fixed record to pick the keys from: the object's own class reads the
    // file, and the keys come from its tagged form. Without that class (not registered) or when the file cannot
    // be read, the element is left out of the display like any unreadable file. The coordinates are therefore the
    // degrees the site writes itself (this layer cannot see a site's radians to divide them by the rounded factor).
    std::unique_ptr<TObjPV> obj;
    if (!CreateObjPVOfType(keys.ObjPVType, obj).HasNoFatalError() || !obj) {
      keys.SetStatusBit(kSortReadFailed);
      return result;
    }
    // Filling a list reads many such files: their reads are not logged, and a meteo file's hours are not read.
    obj->LogReadEnable = false;
    obj->SetHeaderOnlyReading();
    if (obj->ReadObjet(fileName) != 0) {
      keys.SetStatusBit(kSortReadFailed);
      return result;
    }
    const TVersion version = obj->GetVersion();
    auto out = TDOSStr::FromString({}, dosCreate);
    obj->Write(*out);
    auto in = TDOSStr::FromString(out->TakeText());
    result = keys.ReadFromStream(*in, fileName);
    keys.SetVersion(version);
    keys.SetIsUserData(true);
    return result;
  }
  const std::string& l = firstLine;
  // A header of another kind names the kind waited for and the first line found: the error's text has a place
  // for each.
  if (l.compare(0, 2, "pv") == 0) {
    const std::string kindName = NthField(l, 1).substr(2);
    if (StrToObjPVType(kindName) != keys.ObjPVType) {
      result.SetError(efIOE_UnexpectedPVObject, {}, ObjPVTypeToStr(keys.ObjPVType), QuoteInput(l));
      return result;
    }
    keys.Comment = NthField(l, 2);
  } else if (l.size() < 2) {
    result.SetError(efIOE_UnrecognizedPVObject, {}, QuoteInput(l));
    return result;
  } else {
    const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(l[0]) + 256 * static_cast<uint8_t>(l[1]));
    if (KindOfFileCode(code) != keys.ObjPVType) {
      result.SetError(efIOE_UnexpectedPVObject, {}, ObjPVTypeToStr(keys.ObjPVType), QuoteInput(l));
      return result;
    }
    keys.Comment = l.substr(2);
  }
  if (!keys.StatusBit(kSortTagsRead)) return result;

  if (keys.Comment.find('\t') == std::string::npos) ReplaceAll(keys.Comment, ',', '\t');
  keys.Manuf = NthField(keys.Comment, 1, '\t');
  keys.Model = NthField(keys.Comment, 2, '\t');
  keys.Source = NthField(keys.Comment, 3, '\t');

  const std::string v = stream.ReadLn();
  const TVersion version = TVersion::FromString(v.size() > 8 ? std::string_view(v).substr(8, 4) : std::string_view());
  keys.SetVersion(version);
  std::string calc = NthField(v, 2);
  if (const size_t eq = calc.find('='); eq != std::string::npos) calc.erase(0, eq + 1);
  keys.fCalcul = static_cast<uint32_t>(ValHex64(calc));
  keys.YearBeg = ValLongInt(NthField(v, 3));
  keys.YearEnd = ValLongInt(NthField(v, 4));

  ReadRecord(keys, stream, version);
  return result;
}

void RegisterLegacyKeysReader() { SetSortObjectLegacyReader(&ReadLegacySortKeys); }

}  // namespace tarvik
