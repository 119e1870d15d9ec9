#pragma once
// The PV field of variant files older than 6.6.0 (TLegacyChampPV, kind pvArray): a main field with a list of
// sub-fields, or a single field. It exists only while such a file is read: the array reads the block into one,
// converts it into its own values and sub-arrays, and frees it. It is never written. Both the tagged form and the
// older untagged byte layout (sub-fields with their own headers, the IAM's compact block, the wiring's binary
// record) are read.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "project/array/array_links.h"
#include "util/tags/enum_codes.h"
#include "util/tags/tags_object_list.h"

namespace tarvik {

class TIAM;
class TPVModule;
class TGridInverter;
class TOptimizer;
class TSAController;
class TPlanCapteurs;

class TLegacyChampPV : public TObjPV {
 public:
  TLegacyChampPV();
  explicit TLegacyChampPV(TObjPV* aParentObj);
  ~TLegacyChampPV() override;

  std::string_view ClassName() const override { return "TLegacyChampPV"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void InitInst(int aOptions = 0) override;
  void SetTagList(int aOptions) override;
  // Remembers where the block began (for the position given with a stream error), then reads it.
  tErrorRec Read(TDOSStr& S) override;
  tErrorRec ReadBody(TDOSStr& S) override;
  // The untagged byte layout after the header. A block that cannot be read leaves the stream's error set and
  // "Error reading TLegacyChampPV, PosInt = n" in its error text, so that the enclosing reader stops there.
  tErrorRec ReadLegacyBody(TDOSStr& S) override;

  bool IsMultiChamp() const { return ((Calcul >> 8) & 1u) != 0; }
  bool IsSousChamp() const { return ((Calcul >> 9) & 1u) != 0; }
  int32_t NSousChamps() const { return static_cast<int32_t>(SousChamps.size()); }
  // The sub-field at 1-based position n; null outside 1..count.
  TLegacyChampPV* SousChamp(int32_t n) const;
  // The field itself when it is not a main field; else its sub-field n (-1: the current one, NoSousChamp), n kept
  // within 1..count and made the current one; null without sub-fields.
  TLegacyChampPV* ChampEff(int32_t n);
  // The main field of a sub-field; null otherwise.
  TLegacyChampPV* ChampPVParent() const;
  // The variant: a sub-field asks its main field. A parent that is not a variant is returned with a warning for
  // the developer.
  TObjPV* VCalculParent() const;
  // The variant's collector plane, whose orientation 1 is the variant's first; null without a variant.
  const TPlanCapteurs* ParentOrientParams() const;
  // A main field uses optimizers when one of its sub-fields does, and takes that sub-field's kind; a field by its
  // Calcul bit 14, the kind from its DC converter's bits 14..17. OptimizerType is reset first.
  bool UsesOptimizer();
  // Makes the sub-field list with one sub-field named as the array, when there is none.
  void CreateFirstSousChamp();
  void FreeSousChamps();
  bool UsesDegradation() const;
  // The system kind of the variant the field belongs to (a sub-field asks its main field).
  tSystemType SystemType() const;
  // The variant's first orientation is a tracker.
  bool TrackerOrientation() const;
  // Where the block's header began in the stream (set by Read, or by the array that read the header).
  int64_t ReadStart = 0;

 private:
  tErrorRec ReadTaggedBody(TDOSStr& S);
  tErrorRec ReadUntaggedBody(TDOSStr& S);

 public:

  TOwnedObjList<TLegacyChampPV> SousChamps;
  int32_t NoSousChamp = 1;
  // Components of the field, when the reading of the variant's components has given them; copied into the
  // sub-arrays.
  std::unique_ptr<TPVModule> PanneauPV, PanneauPVOrig, PanneauPVDegrad;
  std::unique_ptr<TGridInverter> Inverter;
  std::unique_ptr<TOptimizer> DCConverter;
  std::unique_ptr<TSAController> Controller;
  tOptimizerType OptimizerType = opNone;
  std::unique_ptr<TIAM> IAM;
  std::unique_ptr<TArrayPart> WiringResistance;
  std::unique_ptr<TObjPV> Ageing;
  uint32_t Calcul2 = 0;
  std::string NomFPann, NomFInverter, NomFDCConverter, NomFController;
  TDate DateFPann = kDefaultDate, DateFInverter = kDefaultDate, DateFController = kDefaultDate;
  int16_t NModSerie = 1;
  int32_t NStringCh = 1;
  int16_t NStrOrient1 = 0, NoOrientation = 1, NInverter = 1, NInvMPPT = 1, NInvSlave = 0;
  int16_t OptIN_NModSerie = 1, OptIN_NModParall = 1, NOptSerie = 1, NOptParall = 1, OptIN_NModSerie2 = 0,
          OptIN_NModSerie3 = 0;
  double AreaSizing = 0, PNomSizing = 0, PNomAC_InMPPT = 0, UNom = 0, INom = 0, VInitDegrad = 0;
  double VOutTransfo = 20000;
  double KTh = 20, KThVent = 0, Alpha = 0.9, EffMoyenne = 10, SoilingLoss = 0;
  std::array<double, 12> SoilingLossM{};
  double IAMDiffus = 1;
  int32_t NoYearSimul = 10;
  double DegradLossFactor = 0, DegradMismFactor = 0;
  double PQualityModU = 3, PQualityModI = 3, PQualityModP = 3, PMismMPP = 2, PMismUFixe = 4;
  double LIDLoss = 0, LightSoaking = 0, RSCablageCh = 0, VDiodeSerie = 0;
  int16_t ACWireNoSect = 0;
  double ACWireLength = 0, TrfIronLossFrac = 0, TrfResLossFrac = 0;
  // The defaults of the parameter table and of a new converter, maximum 97 % and European 95 %: the other way
  // round the European efficiency, a weighted mean over the load, would exceed the maximum.
  double MPPTEfficMax = 97, MPPTEfficEuro = 95, VNomDCIN_User = 0, VmppMin_User = 0, VmppMax_User = 0;
  double VChDecl_syst = 0, VChEncl_syst = 0, VDechDecl_syst = 0, VDechEncl_syst = 0, VBkUpEncl_syst = 0,
         VBkUpDecl_syst = 0, SelfCurrentCh_syst = 0, SelfCurrentN_syst = 0;
  // Untagged files only: the numbers of the sub-fields on orientation 1, 2 and mixed, and the inverters and
  // strings per orientation of a single field whose orientations are spread by inverter (Calcul bit 4).
  int16_t NoSsChHetero1 = 0, NoSsChHetero2 = 0, NoSsChHeteroM = 0;
  int16_t NOnd1 = 0, NOnd2 = 0, NOndMix = 0, NStr1 = 0, NStr2 = 0, NStrMix1 = 0, NStrMix2 = 0;
  // Read and kept, not converted.
  double NormPMax = 0, NormUMax = 0;
  std::array<int32_t, 51> TablePMax{};
};

}  // namespace tarvik
