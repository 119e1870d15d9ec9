// The tag form of the .MET file: tags written and read, and what follows a read.
#include <atomic>
#include <cmath>

#include "base/objects/tag_pv_object.h"
#include "meteo/meteo.h"
#include "meteo/meteo_sources.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "simvars/var_tags.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_object_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr int32_t kOptBlankLineBefore = 1 << 12;
constexpr int32_t kOptBlankLinesAround = (1 << 12) | (1 << 13);

// A period kind by its name without "va" ("Hour"); vaNone writes no line.
class TTagVarAccName : public TTagElem {
 public:
  TTagVarAccName(std::string name, tVarAcc* var, int32_t indent) : TTagElem(std::move(name), var, indent, 0) {}
  std::string_view ClassName() const override { return "TTagVarAccName"; }
  int WriteTag(TDOSStr& stream) override {
    if (*Var<tVarAcc>() == vaNone) return 0;
    Field = VarAccStr(*Var<tVarAcc>());
    return WriteFieldLine(stream);
  }
  tErrorRec ReadTag(TDOSStr& stream) override {
    tErrorRec rec = ReadLineBase(stream);
    if (rec.NotEmpty()) return rec;
    return SetVar();
  }
  tErrorRec SetVar() override {
    *Var<tVarAcc>() = StrToVarAcc(TrimSpaces(Field));
    return {};
  }
  uint32_t GetVarSize() const override { return sizeof(tVarAcc); }
};

// The tags of an orientation record, as a block ended by "End of <name>". The meteo files already written hold
// the imported orientation in this form (its current tilt and azimuth, not the record's own block), so it is
// kept for them.
class TOrientTags : public TTaggedObject {
 public:
  TOrientTags(TOrientParams* orient, std::string endTag) : fOrient(orient), fEndTag(std::move(endTag)) {}
  std::string_view ClassName() const override { return "TOrientTags"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    TagList->EndTag = fEndTag;
    const int32_t ind = TagList->NSPIndent;
    TOrientParams& o = *fOrient;
    auto angle = [&](const char* name, double* v) {
      TagList->AddNew<TTagReal>(name, v, ind, kTagRealAngle | kTagOptWriteZero, 1);
    };
    auto length = [&](const char* name, double* v) { TagList->AddNew<TTagReal>(name, v, ind, 0, 3); };
    TagList->AddNew<TTagEnum>("FieldType", &o.fFieldType, ind, kTagOptEnumWriteFirst);
    TagList->AddNew<TTagBool>("UsesBacktracking", &o.UsesBacktracking, ind);
    angle("InstTilt", &o.InstTilt);
    angle("InstAzim", &o.InstAzim);
    angle("InstFrameTilt", &o.InstFrameTilt);
    angle("InstFramePhi", &o.InstFramePhi);
    angle("MinTilt", &o.MinTilt);
    angle("MaxTilt", &o.MaxTilt);
    angle("MinAzim", &o.MinAzim);
    angle("MaxAzim", &o.MaxAzim);
    angle("AxisTilt", &o.AxisTilt);
    angle("AxisAzim", &o.AxisAzim);
    length("Pitch", &o.Pitch);
    length("CollectorWidth", &o.CollectorWidth);
    length("TopBandWidth", &o.TopBandWidth);
    length("BottomBandWidth", &o.BottomBandWidth);
  }
  // No version stamped: the block belongs to the meteo object's version.
  int Write(TDOSStr& stream) override {
    SetTagList(0);
    return TagList->WriteTagList(stream, 0);
  }

 private:
  TOrientParams* fOrient;
  std::string fEndTag;
};

// The variable set of the file. Its period is the one of the meteo object, known only once the dates above it
// are read: the list is created afresh just before its block is read.
class TTagMeteoVarList : public TTagVarSimulList {
 public:
  TTagMeteoVarList(TMeteo* meteo, int32_t indent, int32_t options)
      : TTagVarSimulList("VarMeteo", &meteo->VarMeteo, indent, options, meteo->VarContext()), fMeteo(meteo) {}
  tErrorRec ReadTag(TDOSStr& stream) override {
    fMeteo->NewVarMeteo();
    return TTagVarSimulList::ReadTag(stream);
  }

 private:
  TMeteo* fMeteo;
};

}  // namespace

void TMeteo::SetTagList(int options) {
  TObjPV::SetTagList(options);
  const bool reading = (options & 1) != 0;
  TTagList& L = *TagList;
  const int32_t ind = L.NSPIndent;
  L.AddNew<TTagString>("NomF", &NomF, ind, kTagOptWriteEmpty);
  L.AddNew<TTagString>("SiteM", &SiteM, ind, kTagOptWriteEmpty);
  L.AddNew<TTagString>("SourceM", &SourceM, ind, kTagOptWriteEmpty);
  L.AddNew<TTagString>("TypeM", &TypeM, ind, kTagOptWriteEmpty);
  L.AddNew<TTagString>("TMYMonthsM", &TMYMonthsM, ind);
  L.AddNew<TTagEnum>("SourceTypeOrig", &SourceTypeOrig, ind);
  L.AddNew<TTagEnum>("SourceTypeFmt", &SourceTypeFmt, ind);
  L.AddNew<TTagString>("NomFSource", &NomFSource, ind);
  if (reading || !TrimSpaces(NomFormat).empty()) {
    L.AddNew<TTagString>("NomFormat", &NomFormat, ind);
    L.AddNew<TTagDate>("DateFormat", &DateFormat, ind, kTagDateWriteDefault);
  }
  L.AddNew<TTagBool>("UsesPerez", &UsesPerez, ind);
  L.AddNew<TTagDate>("DateDebF", &DateDebF, ind, kTagDateWriteDefault);
  L.AddNew<TTagDate>("DateFinF", &DateFinF, ind, kTagDateWriteDefault);
  L.AddNew<TTagBool>("IsSourceUt", &IsSourceUT, ind);
  // Neither 0 nor the undefined value is written.
  L.AddNew<TTagReal>("UTC+X", &UTX, ind, 0, 1);
  L.AddNew<TTagInteger>("HourShift", &HourShift, ind, kTagOptWriteZero);
  L.AddNew<TTagInteger>("TimeShift", &TimeShift, ind, kTagOptWriteZero);
  L.AddNew<TTagInteger>("TimeShiftImported", &TimeShiftImport, ind, kTagOptWriteZero);
  L.AddNew<TTagSmallInt>("PasAccum", &PasAccum, ind, kTagOptWriteZero);
  L.AddNew<TTagSmallInt>("FirstRandomSeed", &MNRandomSeed, ind);
  if (reading || isPOAMeasured()) {
    L.AddNew<TTagReal>("InclSol", &InclSol, ind, kTagRealAngle | kTagOptWriteZero, 1);
    L.AddNew<TTagReal>("AzimSol", &AzimSol, ind, kTagRealAngle | kTagOptWriteZero, 1);
    L.AddNew<TTagReal>("AlbedoSol", &AlbedoSol, ind, kTagOptWriteZero, 3);
    L.AddNew<TTagRealArray>("AlbedoMon", &AlbedoMon[1], ind, kTagOptWriteZero, 12, 2);
  }
  if (reading || fImportedOrient.fFieldType != ftHorizontal) {
    fOrientTags = std::make_unique<TOrientTags>(&fImportedOrient, "End of ImportedOrient");
    L.AddNew<TTagExistingObject>("ImportedOrient", "", fOrientTags.get(), ind);
  }
  if (ObjPVType == pvDataMeas) {
    L.AddNew<TTagVarAccName>("AccumType", &AccumType, ind);
    L.AddNew<TTagEnum>("SystemType", &SystemType, ind);
    L.AddNew<TTagReal>("PNomChamp", &PNomChamp, ind, 0, 2);
    L.AddNew<TTagInteger>("NInverter", &NInverter, ind, kTagOptWriteZero);
    L.AddNew<TTagString>("InverterFile", &InverterFile, ind);
  }
  if (reading || isDataMeasElim()) {
    L.AddNew<TTagSmallInt>("NMesElim", &NMesElim, ind, kTagOptWriteZero);
    L.AddNew<TTagSmallInt>("TypeElim", &TypeElim, ind, kTagOptWriteZero | kTagOptHex);
  }
  // The option members that the legacy word cannot carry; no line when none is set.
  fMetOptExtra = reading ? 0 : (fMetOptions & kMetOptExtraStored);
  L.AddNew<TTagLongWord>("MetOptionsExt", &fMetOptExtra, ind, kTagOptHex);
  L.AddNew<TTagPVObject>("SiteMet", SiteMet, ind, kOptBlankLineBefore, this);
  if (reading || !LongTermMean.empty())
    L.AddNew<TTagEnumRealDict<tVarWeight>>("LongTermMean", &LongTermMean, ind, "VarWeightSet");
  if (reading || !YrToYrVariabilities.empty())
    L.AddNew<TTagEnumRealDict<tVarWeight>>("YrToYrVar", &YrToYrVariabilities, ind, "VarWeightSet");
  if (reading || (ReadData && VarMeteo && VarMeteo->Count() > 0))
    L.AddNew<TTagMeteoVarList>(this, ind, kOptBlankLinesAround | kTagOptWriteZero);
  // A collector plane that older imports embedded: its orientation becomes the imported one.
  if (reading && IsObjPVClassRegistered(pvCollPlane))
    L.AddLegacyObject(pvCollPlane, "PlanCapImport", "PVObject_PlanCapImport", 0, this);
}

namespace {
std::atomic<TLegacyPlaneOrientReader> gLegacyPlaneOrientReader{nullptr};
}  // namespace

void SetLegacyPlaneOrientReader(TLegacyPlaneOrientReader aReader) { gLegacyPlaneOrientReader = aReader; }

bool LegacyPlaneOrient(const TObjPV& aPlane, TOrientParams& bOrient) {
  const TLegacyPlaneOrientReader reader = gLegacyPlaneOrientReader.load();
  return reader != nullptr && reader(aPlane, bOrient);
}

tErrorRec TMeteo::ReadBody(TDOSStr& stream) {
  tErrorRec rec = TObjPV::ReadBody(stream);
  fMetOptions = CalculToMetOption(Calcul) | (fMetOptExtra & kMetOptExtraStored);
  if (rec.HasNoFatalError() && Contains(viRelHum)) VerifCorrRelHumValue();
  // An older collector-plane block: the orientation of a plane actually read becomes the imported one (the
  // reader tells a plane the file held from the empty one the list made).
  if (TagList)
    if (auto* plane = dynamic_cast<TObjPV*>(TagList->GetLegacyObject("PlanCapImport")))
      {
        TOrientParams o = fImportedOrient;
        if (LegacyPlaneOrient(*plane, o)) fImportedOrient = o;
      }
  AfterRead();
  return rec;
}

void TMeteo::AfterRead() {
  IsAlbedoDef = true;
  ValidateAlbedo();
  if (IsGenerSyntheFromTARVIK() && MNRandomSeed == 0) MNRandomSeed = 1;
  UpdateCalcul();
}

tErrorRec TMeteo::Read(TDOSStr& stream) {
  tErrorRec rec = TObjPV::Read(stream);
  // The parent (a variant, a project) gathers the meteo's own earlier records too, the record in both lists.
  TransferErrorToParent(rec, 49, "TMeteo.Read");
  // A half-read object is not its file's image: marked so, it would pass for a stored object with nothing to
  // save, as the meteo data's other stored objects are never marked after a fatal error either.
  if (rec.HasNoFatalError()) SetFileImage(true);
  return rec;
}

int TMeteo::Write(TDOSStr& stream) {
  if (!GetVersion().IsOlderThan(5, 9, 2) || GetModifBit(4)) Comment = SiteM + ";" + SourceM + ";" + TypeM;
  UpdateCalcul();
  Calcul = MetOptionToCalcul(fMetOptions);
  return TObjPV::Write(stream);
}

void TMeteo::VerifCorrRelHumValue() {
  if (!GetVersion().IsOlderThanOrEqualTo(6, 7, 6)) return;
  TVarSimul* rh = VarMeteo ? VarMeteo->VarSimulByIdent(viRelHum) : nullptr;
  if (rh == nullptr || rh->VarAcc != vaHour) return;
  if (rh->GetMaxVal(vaHour) <= 1.0 || rh->ValueN(14, vaMonth) <= 1.0) return;
  rh->SetSingleMode();
  for (int h = 1; h <= static_cast<int>(rh->ValHorSingle.size()); ++h) rh->MultValHorSingle(h, 0.01);
  rh->AccumAllData();
  rh->SetWordMode();
}

}  // namespace tarvik
