#pragma once
// The sort keys of one element of a database list: the handful of values by which the list sorts, filters and
// labels its elements (manufacturer, model, power, technology, years of availability, site and country ...),
// taken from the head of the element's object file without loading the whole object, or filled by the list from
// a CSV database line. Also the element's status bits (origin, overriding, favourite, read failure ...).
//
// ReadFromFile reads only the tags of the element's kind and stops after the kind's last key tag, so that filling
// a list of thousands of files stays fast.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/objects/obj_pv_types.h"
#include "util/core/error_rec.h"
#include "util/files/directory.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tagged_object.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TListeObjetsPV;
class TDOSStr;

// Status bits of the sort keys (bit numbers).
inline constexpr uint8_t kSortOriginalDB = 0;      // reference database element (CSV line or original RO file)
inline constexpr uint8_t kSortUserData = 1;        // file of the user's data folder
inline constexpr uint8_t kSortDataRO = 2;          // file of the read-only data folder
inline constexpr uint8_t kSortOverridden = 3;      // database element that a user file of the same name overrides
inline constexpr uint8_t kSortOverriding = 4;      // user file overriding a database element
inline constexpr uint8_t kSortFavorite = 5;        // favourite
inline constexpr uint8_t kSortSandiaLine = 6;      // module database line naming a Sandia model
inline constexpr uint8_t kSortReadFailed = 7;      // reading the element's file failed (not displayed)
inline constexpr uint8_t kSortTagsRead = 8;        // keys read from the file's tags (Sandia list: "E" line)
inline constexpr uint8_t kSortHighVoltage = 20;    // module: maximum system voltage above 1400 V
inline constexpr uint8_t kSortModuleFlag23 = 21;   // module: bit 23 of its flags (line: field 50 above 0.05)
inline constexpr uint8_t kSortOptimizerMod = 25;   // module with an integrated optimizer

// The kinds whose lists are displayed sorted on the keys of their elements.
const tObjPVTypeSet& SortedListKinds();

// The display labels of the module technologies, in value order (16 texts).
std::string_view ModTechnolLabel(tModTechnol technol);


class TSortObject : public TTaggedObject, public TSortKeys {
 public:
  explicit TSortObject(TListeObjetsPV* aParent = nullptr);
  ~TSortObject() override;

  std::string_view ClassName() const override { return "TSortObject"; }

  // Status properties.
  bool StatusBit(uint8_t bit) const { return bit < 32 && ((static_cast<uint32_t>(Status) >> bit) & 1u) != 0; }
  void SetStatusBit(uint8_t bit, bool on = true);
  void ClearStatusBit(uint8_t bit) { SetStatusBit(bit, false); }
  void ToggleStatusBit(uint8_t bit) { SetStatusBit(bit, !StatusBit(bit)); }
  bool IsOriginalDB() const { return StatusBit(kSortOriginalDB); }
  void SetIsOriginalDB(bool on) { SetStatusBit(kSortOriginalDB, on); }
  bool IsUserData() const { return StatusBit(kSortUserData); }
  void SetIsUserData(bool on) { SetStatusBit(kSortUserData, on); }
  bool IsDataRO() const { return StatusBit(kSortDataRO); }
  void SetIsDataRO(bool on) { SetStatusBit(kSortDataRO, on); }
  bool IsFavorite() const { return StatusBit(kSortFavorite); }

  // Copies the kind, the status and the keys (not the parent list, the file name, the availability texts, the
  // monthly meteo values, the meteo texts, the source of a site, the time zone or the version). None: nothing.
  void CopyInst(const TSortObject* aSortObject);
  // Builds the tag list of the current kind (reading only).
  void SetTagList(int aOptions) override;
  // Fills the keys from the file at the full path aFileName.
  tErrorRec ReadFromFile(const std::string& aFileName);
  // The same from an open stream at its first line; aFileName names the file in messages.
  tErrorRec ReadFromStream(TDOSStr& stream, const std::string& aFileName);
  // A diagnostic text: bit 0 kind, manufacturer, model, source; bit 1 version, status, flags, years; bit 4 module
  // or battery values.
  std::string DisplayStr(int aOptions) const;

  TListeObjetsPV* ParentList = nullptr;
  tObjPVType ObjPVType = pvNone;
  int32_t Status = 0;
  std::string Comment;
  std::string Manuf;
  std::string Model;
  std::string Source;
  std::string SandiaMod;
  std::string FreqStr;
  std::string NomF;
  std::string Site;
  std::string Pays;
  std::string Remark;
  TBattTechnol BattTechnol = btNone;
  TBattCategory Category = bcNone;
  int32_t NCellSerie = 1;
  int32_t NCellParall = 1;
  int32_t NBlockSerie = 1;
  int32_t NBlockParall = 1;
  double CapaNom = 0;
  uint32_t fCalcul = 0;
  int32_t YearBeg = 0;
  int32_t YearEnd = 0;
  double PNom = 0;
  double VNom = 0;
  double Vmin = 0;
  double Vmax = 0;
  double IMax = 0;
  tModTechnol Technol = mteNone;
  int32_t NCellS = 0;
  int32_t NCellP = 0;
  tConvertType ModeOper = cvNone;
  tInvTransfo Transfo = itNone;
  tOptimizerType OptimizType = opNone;
  tRegTechnol RegTechnol = rtNone;
  double IMaxOut = -9999;
  bool ControlsLABattery = false;
  bool ControlsLIBattery = false;
  double HeadMin = 0;
  double HeadMed = 0;
  double HeadMax = 0;
  TPumpType PumpType = ptNone;
  TMotorType MotorType = mtNone;
  TPumpLayout PumpLayout = plNone;
  tTypeRegulPmp TypeRegulPmp = rpNone;
  tSystemType SystemType = stNone;
  tRegion Region = rnNone;
  double LatitudeD = 0;
  double LongitudeD = 0;
  TDate DateBeg{};
  TDate DateEnd{};
  tUnitIdent UnitAff = uiNone;
  std::string YearBegStr;
  std::string YearEndStr;
  // Index 1 to 13 (12 months, then the year); index 0 unused. -99: not read.
  std::array<double, 14> GlobHM{};
  std::array<double, 14> DiffuseHM{};
  std::array<double, 14> TAmbM{};
  std::string TypeM;
  std::string SourceM;
  int32_t OldSourceId = 0;
  uint8_t fSourceType = 0;  // a site's source kind (tSourceTypeMet of the meteo area), by its ordinal
  // The "SourceType" value name as read (its enumeration lives with the meteo model, whose installed parser turns
  // it into fSourceType after the reading; 0 for a name it does not know or without a parser).
  std::string fSourceTypeName;
  double FusHoraire = 0;

 private:
  // Values of the array tags while a file is read (the keys they feed are separate fields).
  std::array<double, 3> fReadBuf1{};
  std::array<double, 3> fReadBuf2{};
};

// The keys of an element of a list, or none (no keys, or keys of another kind).
inline TSortObject* SortObjectOf(const TFichDir* aFichDir) {
  return aFichDir ? dynamic_cast<TSortObject*>(aFichDir->SortObj.get()) : nullptr;
}

// Reading the keys of a file in an older (untagged) format: installed by the legacy-file readers. Called with the
// opened stream positioned after the first line (given trimmed); returns the result record. Without a reader the
// element is marked as failed (status bit 7) and efGEN_FormatNoLongerSupp is returned.
using TSortObjectLegacyReader = tErrorRec (*)(TSortObject& keys, TDOSStr& stream, const std::string& firstLine,
                                              const std::string& fileName);
void SetSortObjectLegacyReader(TSortObjectLegacyReader reader);
// The ordinal of a site's source kind from its stored name ("stPVGIS"), 0 when unknown: installed by the meteo
// model, whose enumeration this layer cannot see.
using TSortObjectSourceTypeParser = uint8_t (*)(std::string_view name);
void SetSortObjectSourceTypeParser(TSortObjectSourceTypeParser parser);

}  // namespace tarvik
