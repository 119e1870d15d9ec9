/*
 * Connects the vendor inverter lists, the spectral correction, the wiring and the ageing model to
 * a main array and its sub-arrays. Each list works through a TMainArrayVendorView, which hands out
 * one TSubArrayVendorView per sub-array, so the vendor code reads and writes the live project
 * objects without seeing their classes. RegisterArrayParts supplies the factories by which the
 * array creates these parts, so it has to run before a part is created. When a variant is loaded,
 * ConvertOldOptimizerStrings adapts old string counts and ReadVendorOptimizers reads the vendor
 * rules and rebuilds the Huawei lists. PrepareArrayDegradation then gives the sub-arrays their
 * degraded state for the simulated year.
 */
#include "project/vendor/array_parts.h"

#include <cmath>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_yield/clear_day.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/losses/ageing.h"
#include "project/losses/spectral_correction.h"
#include "project/losses/wiring_resistance.h"
#include "project/vendor/huawei.h"
#include "project/vendor/solar_edge.h"
#include "project/vendor/sungrow_rules.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_object_list.h"

namespace tarvik {

namespace {

// A component without commercial data gives an empty name instead of a null access, so callers
// need to test only the component itself.
std::string ModelOf(const TCommercial* c) { return c != nullptr ? c->Model : std::string(); }
std::string ManufacturerOf(const TCommercial* c) { return c != nullptr ? c->Manufacturer : std::string(); }

// Adapter over one sub-array. It copies nothing: getters read the current state at each call and
// setters change the project itself. Values that need an inverter, optimizer or module fall back
// to a neutral result when it is absent, mostly 0 or an empty string.
class TSubArrayVendorView : public TVendorSubArray {
 public:
  explicit TSubArrayVendorView(TSubArray* aSubArray) : S(*aSubArray) {}
  std::string Comment() const override { return S.Comment; }
  int32_t SubArrayID() const override { return S.SubArrayID; }
  bool HasInverter() const override { return S.Inverter != nullptr; }
  std::string NomFInverter() const override { return S.NomFInverter; }
  std::string InverterModel() const override { return S.Inverter ? ModelOf(S.Inverter->Commercial.get()) : ""; }
  std::string InverterManufacturer() const override {
    return S.Inverter ? ManufacturerOf(S.Inverter->Commercial.get()) : "";
  }
  // Two levels are tested, because an inverter can exist without its converter data; the two
  // voltage getters below follow the same rule.
  double InverterPNomConv() const override {
    return S.Inverter && S.Inverter->Converter ? S.Inverter->Converter->PNomConv : 0.0;
  }
  int32_t InverterNbMPPT() const override { return S.Inverter ? S.Inverter->NbMPPT : 0; }
  bool InverterIsSolarEdge() const override { return S.IsSolarEdgeInv(); }
  double InverterVmppNom() const override {
    return S.Inverter && S.Inverter->Converter ? S.Inverter->Converter->VmppNom : 0.0;
  }
  double InverterVOutConv() const override {
    return S.Inverter && S.Inverter->Converter ? S.Inverter->Converter->VOutConv : 0.0;
  }
  // The fallback is 1 string here, not 0 as for the other numbers, so a sub-array without inverter
  // still yields a usable count.
  int32_t SENStringNomPerInverter(double aPNomString) const override {
    return S.Inverter ? S.Inverter->SENStringNomPerInverter(aPNomString) : 1;
  }
  bool HasOptimizer() const override { return S.Optimizer != nullptr; }
  std::string OptimizerModel() const override { return S.Optimizer ? ModelOf(S.Optimizer->Commercial.get()) : ""; }
  tOptimizerType OptimizerType() const override { return S.OptimizerType; }
  // Gives the clipped maximum output voltage, not the raw field of the optimizer.
  double OptimizerVOutMax() const override { return S.Optimizer ? S.Optimizer->GetClippedVOutMax() : 0.0; }
  bool HasModule() const override { return S.PVModule != nullptr; }
  double ModulePNom() const override { return S.PVModule ? S.PVModule->PNom : 0.0; }
  int32_t NOptSerie() const override { return S.NOptSerie; }
  int32_t OptIN_NModSerie() const override { return S.OptIN_NModSerie; }
  int32_t OptIN_NModParall() const override { return S.OptIN_NModParall; }
  double PNomPV() const override { return S.PNomPV(0, 0); }
  // From the array's irradiance histogram and the site's clear sky.
  double PArrayOperMax(double aTailPercent) const override {
    // The view answers for one sub-array, but the histogram belongs to the whole array, so the
    // owner is looked up first; without an owner the result is 0. The ::tarvik:: prefix is
    // required: the bare name would find this method, not the free function.
    TMainArray* a = S.MainArray();
    return a != nullptr ? ::tarvik::PArrayOperMax(*a, S.NoSubArray(), reNone, aTailPercent, 0) : 0.0;
  }
  // The nameplate power when the clear sky cannot be computed (no plane, project or valid module).
  double PMaxModule_ClearSky() const override {
    const double w = ::tarvik::PMaxModule_ClearSky(S);
    // Results up to 1 W count as "not computed". For a 550 W module, a clear-sky result of 540 is
    // returned as it is, while 0 or 0.5 gives 550.
    return w > 1 ? w : ModulePNom();
  }
  int32_t NStringCh() const override { return S.NStringCh; }
  void SetNStringCh(int32_t v) override { S.NStringCh = v; }
  int32_t NInverter() const override { return S.NInverter; }
  void SetNInverter(int32_t v) override { S.NInverter = v; }
  int32_t NInvMPPT() const override { return S.NInvMPPT; }
  void SetNInvMPPT(int32_t v) override { S.NInvMPPT = v; }
  void SetNModSerie(int32_t v) override { S.NModSerie = v; }
  double PNomAC_InMPPT() const override { return S.PNomAC_InMPPT; }
  void SetPNomAC_InMPPT(double v) override { S.PNomAC_InMPPT = v; }
  // Goes through the sub-array's own setter, unlike the plain counts above, which are written
  // straight into their fields.
  void SetMultiMPPT(bool v) override { S.SetMultiMPPT(v); }
  // Stricter than the sub-array's own answer: a SolarEdge sub-array whose inverter is not chosen
  // yet is reported as not SolarEdge, so the vendor code can rely on an inverter being there.
  bool IsSolarEdge() const override { return S.IsSolarEdge() && S.Inverter != nullptr; }
  bool IsHuawei() const override { return S.IsHuawei(); }

 private:
  // Not owned. The sub-array has to outlive the view.
  TSubArray& S;
};

// ---- Vendor lists ----

class TSEListPart : public TArrayPart {
 public:
  // The list receives the address of fView, so fView must stay declared before fList: it is then
  // built first and destroyed last. The Huawei, Sungrow and wiring parts below depend on the same
  // member order.
  explicit TSEListPart(TObjPV* aOwner) : fView(aOwner), fList(&fView) {}
  std::string_view ClassName() const override { return "TSEInverterList"; }
  std::unique_ptr<TArrayPart> Clone(TObjPV* aNewOwner) const override {
    auto p = std::make_unique<TSEListPart>(aNewOwner);
    // The copy is given its own view, bound to the new owner. Passing the source's view would tie
    // the cloned list to the array it was copied from.
    p->fList.CopyInst(fList, &p->fView);
    return p;
  }
  uint32_t IsEqualPart(const TArrayPart& aOther) const override {
    const auto* o = dynamic_cast<const TSEListPart*>(&aOther);
    // A part of another class is passed on as null, leaving it to the list to grade the comparison
    // with nothing.
    return fList.isEqual(o != nullptr ? &o->fList : nullptr);
  }
  void DeleteSubArray(int32_t aNoSubArray) override { fList.DeleteSubArray(aNoSubArray); }
  void ClearAll() override { fList.ClearList(); }
  void DeclareTag(TTagList& aList, const std::string& aName, int32_t aIndent) override {
    // The tag is bound to the list inside the part, so the file holds a TSEInverterList and the
    // part itself leaves no trace in it.
    aList.AddNew<TTagExistingObject>(aName, "TSEInverterList", &fList, aIndent);
  }
  int32_t NInverters() const override { return fList.NSEInverter(); }
  int32_t NStrings() const override {
    int32_t n = 0;
    // Inverters are numbered from 1. Two inverters with 2 and 3 strings give 5.
    for (int32_t k = 1; k <= fList.NSEInverter(); ++k) n += fList.SEInverterInputs(k)->NStrings();
    return n;
  }
  double PNomInvTot() const override { return fList.PNomInvTot(); }
  double NInvEffOnSubArray(int32_t aNo) const override { return fList.NInvEffOnSubArray(aNo); }
  bool IsSubArrayShared(int32_t aNo) const override { return fList.IsSubArrayShared(aNo); }
  double SEPNomPVRef(int32_t aNo) const override { return fList.SEPNomPVRef(aNo, pfNone); }
  TSEInverterList& List() { return fList; }
  const TSEInverterList* SEList() const override { return &fList; }
  TSEInverterList* SEList() override { return &fList; }
  double SEPNomOptRef(int32_t aNo) const override { return fList.SEPNomOptRef(aNo, pfNone); }
  double SEPNomRatioMax(int32_t aNo) override { return fList.SEPNomRatioMax(aNo); }
  bool SEIsValidAssoc(int32_t aNo) override { return fList.IsValidAssoc(aNo); }
  tErrorRec VerifList(tErrOptions aOptions) override { return fList.VerifSEInverters(aOptions); }
  bool VendorStringRules(int32_t aNo, int32_t& bNOptMin, int32_t& bNOptMax, double& bPMaxW) override {
    bNOptMin = fList.SENOptSerieMin(aNo);
    bNOptMax = fList.SENOptSerieMax(aNo, false);
    // The largest power stays 0 and the return value is true in every case; unlike the Huawei and
    // Sungrow versions, no check of the pair comes before the limits.
    bPMaxW = 0;
    return true;
  }

 private:
  TMainArrayVendorView fView;
  TSEInverterList fList;
};

// Huawei list of an array. Methods with aId pass a sub-array identifier straight to the list,
// while those with aNo take a sub-array number and first resolve it through the view; the two must
// not be interchanged.
class THWListPart : public TArrayPart {
 public:
  explicit THWListPart(TObjPV* aOwner) : fView(aOwner), fList(&fView) {}
  std::string_view ClassName() const override { return "THWInverterList"; }
  std::unique_ptr<TArrayPart> Clone(TObjPV* aNewOwner) const override {
    auto p = std::make_unique<THWListPart>(aNewOwner);
    p->fList.CopyInst(fList, &p->fView);
    return p;
  }
  uint32_t IsEqualPart(const TArrayPart& aOther) const override {
    const auto* o = dynamic_cast<const THWListPart*>(&aOther);
    return fList.isEqual(o != nullptr ? &o->fList : nullptr);
  }
  void ClearAll() override { fList.ClearAll(); }
  void DeclareTag(TTagList& aList, const std::string& aName, int32_t aIndent) override {
    aList.AddNew<TTagExistingObject>(aName, "THWInverterList", &fList, aIndent);
  }
  int32_t NInverters() const override { return fList.NInverters(); }
  int32_t NStrings() const override { return fList.NStrings(); }
  double PNomInvTot() const override {
    double p = 0;
    for (int32_t k = 1; k <= fList.NInverters(); ++k) p += fList.HWInverter(k)->PNomACInv();
    return p;
  }
  int32_t NMPPTPerSubArray(int32_t aId) const override { return fList.NMPPTPerSubArray(aId); }
  double NInvTotPerSubArray(int32_t aId) const override { return fList.NInvTotPerSubArray(aId); }
  int32_t NStringsPerMPPT(int32_t aId, int32_t aNoMPPT) const override {
    int32_t input = 0;
    // The lookup also fills input with the inverter's input that serves this MPPT, which the next
    // line needs. The result is 2 when that input has a second string, otherwise 1, also when no
    // inverter is found, so it is never 0.
    const THWInverter* inv = fList.HWInverterBySubArray_MPPT(aId, aNoMPPT, input);
    return inv != nullptr && inv->HWString(input, 2) != nullptr ? 2 : 1;
  }
  double PNomACTotSubArray(int32_t aId) const override { return fList.PNomACTotSubArray(aId); }
  int32_t VendorIsAllowed(int32_t aNo) override {
    const TVendorSubArray* sa = fView.SubArray(aNo);
    // A missing sub-array gets grade 0; otherwise the list's grade is returned unchanged, and the
    // limit methods below accept only grades above 1.
    return sa != nullptr ? fList.isAllowed(sa) : 0;
  }
  bool VendorStringRules(int32_t aNo, int32_t& bNOptMin, int32_t& bNOptMax, double& bPMaxW) override {
    // The outputs are set before the first exit, so a refused pair leaves -9999 in both counts and
    // 0 in the power, never the caller's old values.
    bNOptMin = bNOptMax = -9999;
    bPMaxW = 0;
    const TVendorSubArray* sa = fView.SubArray(aNo);
    if (sa == nullptr) return false;
    const std::string inv = sa->InverterModel(), opt = sa->OptimizerModel();
    // Grades 0 and 1 end here without limits; from 2 on, the limits are read for this inverter and
    // optimizer pair.
    if (fList.isAllowed(inv, opt) <= 1) return false;
    bNOptMin = fList.NOptMinPerString(inv, opt);
    bNOptMax = fList.NOptMaxPerString(inv, opt);
    bPMaxW = fList.MaxPowerPerString(inv, opt);
    return true;
  }
  int32_t VendorNMPPTMaxPerInverter(int32_t aNo) override {
    const TVendorSubArray* sa = fView.SubArray(aNo);
    // -9999 marks "no limit known" here, whereas the voltage method below uses 0 for the same
    // case. Callers have to test for the right marker.
    if (sa == nullptr) return -9999;
    const std::string inv = sa->InverterModel(), opt = sa->OptimizerModel();
    if (fList.isAllowed(inv, opt) <= 1) return -9999;
    return fList.NMPPTMaxPerInverter(inv, opt);
  }
  double VendorMaxVoltagePerString(int32_t aNo) override {
    const TVendorSubArray* sa = fView.SubArray(aNo);
    if (sa == nullptr) return 0;
    const std::string inv = sa->InverterModel(), opt = sa->OptimizerModel();
    if (fList.isAllowed(inv, opt) <= 1) return 0;
    return fList.MaxVoltagePerString(inv, opt);
  }
  tErrorRec VerifList(tErrOptions aOptions) override { return fList.VerifHWInverters(aOptions.Bits()); }
  std::string ListText() const override { return fList.DisplayStr(3); }
  bool HWInputPower(int32_t aId, int32_t aNoMPPT, double& bPNomAC, int32_t& bNMPPTUsed) const override {
    int32_t input = 0;
    const THWInverter* inv = fList.HWInverterBySubArray_MPPT(aId, aNoMPPT, input);
    if (inv == nullptr) return false;
    // The power of the whole MPPT input is the power of one string times the strings on it: 5 per
    // string with 2 strings gives 10. When no inverter is found, false is returned and both
    // outputs keep the caller's values.
    bPNomAC = inv->PNomACPerString(input) * inv->NStrPerMPPT(input);
    bNMPPTUsed = inv->NMPPTUsed();
    return true;
  }
  bool HWInverterOfSubArray(int32_t aId, double& bPNomRatio, int32_t& bNMPPTUsed) const override {
    int32_t input = 0;
    // The inverter is found through the first string of the sub-array, so for a sub-array spread
    // over several inverters the ratio and the MPPT count are those of that one inverter. On false
    // the outputs are not written.
    const THWInverter* inv = fList.HWInverterBySubArray_Str(aId, 1, input);
    if (inv == nullptr) return false;
    bPNomRatio = inv->PNomRatio();
    bNMPPTUsed = inv->NMPPTUsed();
    return true;
  }
  THWInverterList& List() { return fList; }
  THWInverterList* HWList() override { return &fList; }

 private:
  TMainArrayVendorView fView;
  THWInverterList fList;
};

class TSGListPart : public TArrayPart {
 public:
  explicit TSGListPart(TObjPV* aOwner) : fView(aOwner), fList(&fView) {}
  std::string_view ClassName() const override { return "TSGInverterList"; }
  std::unique_ptr<TArrayPart> Clone(TObjPV* aNewOwner) const override {
    auto p = std::make_unique<TSGListPart>(aNewOwner);
    p->fList.CopyInst(fList, &p->fView);
    return p;
  }
  uint32_t IsEqualPart(const TArrayPart& aOther) const override {
    // Only the class is compared: two Sungrow parts are equal whatever their lists hold, since the
    // rules are no data of the variant.
    return dynamic_cast<const TSGListPart*>(&aOther) != nullptr ? 0u : 1u;
  }
  // The Sungrow list holds only the rules: it is never stored.
  void DeclareTag(TTagList&, const std::string&, int32_t) override {}
  // The line of the sub-array's Sungrow inverter and optimizer gives the fewest and most optimizers of a string
  // and its largest power. A pair the rules do not list gets no limits (its refusal is the fitness grade's):
  // reading the empty fields as 0 would forbid every string. The most optimizers are trusted only from a whole rules file
  // (more than 20 lines); the fewest come from any line found.
  bool VendorStringRules(int32_t aNo, int32_t& bNOptMin, int32_t& bNOptMax, double& bPMaxW) override {
    bNOptMin = bNOptMax = -9999;
    bPMaxW = 0;
    const TVendorSubArray* sa = fView.SubArray(aNo);
    if (sa == nullptr || !sa->HasInverter() || !sa->HasOptimizer()) return false;
    const TRulesComponent inv{sa->InverterModel(), sa->InverterManufacturer(), sa->InverterNbMPPT()};
    const TRulesComponent opt{sa->OptimizerModel(), std::string(), 0};
    // Exactly grade 2 is required, where the Huawei part takes anything above 1.
    if (fList.isAllowed(&inv, &opt) != 2) return false;
    // The minimum is filled before the size test, so a false result can still carry it. With 15
    // rule lines the caller gets the minimum, -9999 as maximum and false; with 21 lines it gets
    // all three limits and true.
    bNOptMin = fList.NOptMinPerString(&inv, &opt);
    if (fList.SGRulesListLines.size() <= 20) return false;
    bNOptMax = fList.NOptMaxPerString(&inv, &opt);
    bPMaxW = fList.MaxPowerPerString(&inv, &opt);
    return true;
  }
  // The string voltage limit of the line of the sub-array's Sungrow inverter and optimizer; 0 (no limit) for a
  // pair the rules do not allow.
  double VendorMaxVoltagePerString(int32_t aNo) override {
    const TVendorSubArray* sa = fView.SubArray(aNo);
    if (sa == nullptr || !sa->HasInverter() || !sa->HasOptimizer()) return 0;
    const TRulesComponent inv{sa->InverterModel(), sa->InverterManufacturer(), sa->InverterNbMPPT()};
    const TRulesComponent opt{sa->OptimizerModel(), std::string(), 0};
    // The size of the rules file does not matter here: a voltage limit is returned even from a
    // short file for which the method above returns false.
    if (fList.isAllowed(&inv, &opt) != 2) return 0;
    return fList.MaxVoltagePerString(&inv, &opt);
  }
  TSGInverterList& List() { return fList; }

 private:
  TMainArrayVendorView fView;
  TSGInverterList fList;
};

// ---- Loss objects ----

class TSpectralPart : public TArrayPart {
 public:
  TSpectralPart() : fObj(std::make_unique<TSpectralCorrection>()) {}
  std::string_view ClassName() const override { return "TSpectralCorrection"; }
  std::unique_ptr<TArrayPart> Clone(TObjPV*) const override {
    auto p = std::make_unique<TSpectralPart>();
    // If the source has no correction object, the clone keeps the default one made by its
    // constructor, so a clone always holds an object.
    if (fObj) p->fObj->CopyInst(*fObj);
    return p;
  }
  uint32_t IsEqualPart(const TArrayPart& aOther) const override {
    const auto* o = dynamic_cast<const TSpectralPart*>(&aOther);
    // Nothing can be compared without an object on both sides, so a missing one counts as a
    // difference.
    if (o == nullptr || !o->fObj || !fObj) return 1u;
    // One bit per kind of difference: 1 the coefficient set, 2 the coefficients, 4 the use of
    // relative humidity. Different coefficients and a different humidity setting give 2 + 4 = 6.
    uint32_t d = 0;
    if (fObj->GetCoeffSet() != o->fObj->GetCoeffSet()) d |= 1u;
    if (fObj->Coefficients() != o->fObj->Coefficients()) d |= 2u;
    if (fObj->UseRelHum() != o->fObj->UseRelHum()) d |= 4u;
    return d;
  }
  void DeclareTag(TTagList& aList, const std::string& aName, int32_t aIndent) override {
    // The tag gets the address of the owning pointer, not of the object, so the object behind fObj
    // is not fixed; this is why the other methods test fObj before using it.
    aList.AddNew<TTagComposite<TSpectralCorrection>>(aName, &fObj, aIndent);
  }
  void SetDefaultCoeffSetFor(const TPVModule& aModule) override {
    // Creates the correction again if it is missing, so the module's default set can be applied in
    // every case.
    if (!fObj) fObj = std::make_unique<TSpectralCorrection>();
    fObj->SetCoeffSet(TSpectralCorrection::GetDefaultCoeffSet(&aModule));
  }
  const TSpectralCorrection* SpectralCorrection() const override { return fObj.get(); }

 private:
  std::unique_ptr<TSpectralCorrection> fObj;
};

// What the wiring reads of its sub-array.
class TSubArrayWiringView : public TWiringSubArray {
 public:
  // The cast gives null when the owner is not a sub-array. The getters then answer with 0 currents
  // and resistance, one string and no MPPT converter, so a wiring without owner can still be
  // evaluated.
  explicit TSubArrayWiringView(TObjPV* aOwner) : fSub(dynamic_cast<TSubArray*>(aOwner)) {}
  double ModuleImp() const override { return fSub && fSub->PVModule ? fSub->PVModule->Imp : 0.0; }
  double ModuleIMax() const override { return fSub && fSub->PVModule ? fSub->PVModule->IMax : 0.0; }
  int32_t NStringCh() const override { return fSub ? fSub->NStringCh : 1; }
  double INom() const override { return fSub ? fSub->INom() : 0.0; }
  double ResLoadMPP(double aG, double aT) const override { return fSub ? fSub->ResLoadMPP(aG, aT) : 0.0; }
  bool ConverterIsMPPT() const override {
    // The converter in use can be missing even when the sub-array exists, hence the second null
    // test.
    const TConverter* c = fSub ? fSub->UsedConverter() : nullptr;
    return c != nullptr && c->ModeOper == cvMPPT;
  }

 private:
  TSubArray* fSub;
};

// The sub-array declares the part itself under "WiringResistance": the part reads and writes the wiring's lines.
class TWiringPart : public TArrayPart {
 public:
  explicit TWiringPart(TObjPV* aOwner) : fView(aOwner), fWiring(&fView) {}
  std::string_view ClassName() const override { return "TWiringResistance"; }
  std::unique_ptr<TArrayPart> Clone(TObjPV* aNewOwner) const override {
    auto p = std::make_unique<TWiringPart>(aNewOwner);
    // Only the wiring values are taken from the source; the view of the new part was already bound
    // to aNewOwner by the constructor.
    p->fWiring.CopyInst(&fWiring);
    return p;
  }
  uint32_t IsEqualPart(const TArrayPart& aOther) const override {
    const auto* o = dynamic_cast<const TWiringPart*>(&aOther);
    return o != nullptr ? fWiring.IsEqual(o->fWiring) : 1u;
  }
  tErrorRec Read(TDOSStr& S) override {
    // The wiring reads its lines at its own indentation, so the part's current one is passed down
    // just before. Write does the same; without it, the nested lines would be handled at a stale
    // level.
    fWiring.NSPIndent = NSPIndent;
    return fWiring.Read(S);
  }
  int Write(TDOSStr& S) override {
    fWiring.NSPIndent = NSPIndent;
    return fWiring.Write(S);
  }
  double ResGlobal() const override { return fWiring.ResGlobal(); }
  void SetWiringCounts(int16_t aNPannS, int16_t aNPannP, int16_t aNGroupS, int16_t aNGroupP,
                       int16_t aNMPPTEff) override {
    // The counts go straight into the fields and nothing is recomputed here; ResGlobal is asked
    // for separately.
    fWiring.NPannS = aNPannS;
    fWiring.NPannP = aNPannP;
    fWiring.NGroupS = aNGroupS;
    fWiring.NGroupP = aNGroupP;
    fWiring.NMPPTEff = aNMPPTEff;
  }
  TWiringResistance& Wiring() { return fWiring; }
  bool StringWiringLayout(TStringWiringLayout& aLayout) const override {
    aLayout.TypeLayout = fWiring.TypeLayout;
    aLayout.TypeMetal = fWiring.TypeMetal;
    aLayout.NGroupP = fWiring.NGroupP;
    aLayout.LongString = fWiring.LongString;
    aLayout.LongGroup = fWiring.LongGroup;
    aLayout.LongChamp = fWiring.LongChamp;
    // Sections are numbered 1 to 3 on both sides; element 0 is not copied.
    for (int i = 1; i <= 3; ++i) aLayout.NoSect[i] = fWiring.NoSect[static_cast<size_t>(i)];
    return true;
  }

 private:
  TSubArrayWiringView fView;
  TWiringResistance fWiring;
};

}  // namespace

// Gives access to the wiring inside the part, or null when the sub-array has no wiring part or one
// of another class. The sub-array keeps ownership, so the pointer is good only as long as its part
// is.
TWiringResistance* SubArrayWiring(TSubArray& aSubArray) {
  auto* p = dynamic_cast<TWiringPart*>(aSubArray.WiringResistance.get());
  return p != nullptr ? &p->Wiring() : nullptr;
}

// ---- TMainArrayVendorView ----

TMainArrayVendorView::TMainArrayVendorView(TObjPV* aOwner) : fArray(dynamic_cast<TMainArray*>(aOwner)) {}
TMainArrayVendorView::~TMainArrayVendorView() = default;

void TMainArrayVendorView::SetOwner(TObjPV* aOwner) {
  fArray = dynamic_cast<TMainArray*>(aOwner);
  // The cached views refer to sub-arrays of the previous owner, so they are dropped. Pointers
  // obtained earlier from SubArray are invalid after this call.
  fViews.clear();
}

int32_t TMainArrayVendorView::NSubArrays() const { return fArray != nullptr ? fArray->NSubArrays() : 0; }

TVendorSubArray* TMainArrayVendorView::SubArray(int32_t aNo) const {
  TSubArray* s = fArray != nullptr ? fArray->SubArray(aNo) : nullptr;
  if (s == nullptr) return nullptr;
  // Views are created on first request and cached by the sub-array's address, not by its number.
  // Repeated calls for one sub-array therefore return the same pointer, also when its number has
  // changed. The view object keeps ownership; callers must not delete the result.
  std::unique_ptr<TVendorSubArray>& v = fViews[s];
  if (!v) v = std::make_unique<TSubArrayVendorView>(s);
  return v.get();
}

// Sub-arrays count from 1, so without an array the answer is 1, not 0.
int32_t TMainArrayVendorView::SubArrayEffNo() const { return fArray != nullptr ? fArray->NoSubArrayEff() : 1; }
bool TMainArrayVendorView::IsOldSolarEdge() const { return fArray != nullptr && fArray->IsOldSolarEdge(); }
bool TMainArrayVendorView::IsOldHuawei() const { return fArray != nullptr && fArray->IsOldHuaweiNow(); }
double TMainArrayVendorView::PNomPV() const { return fArray != nullptr ? fArray->PNomPV(0, 0) : 0.0; }

namespace {

// A rules file that cannot be read: the variant stays loaded without the vendor's architecture. The box is shown
// only on the main thread; a worker (a batch run, a simulation's own copy) leaves the message in the log: it reads
// a variant for every line it runs, and a box each time would hold the run until someone answered it.
void ReportRulesError(tErrorRec& rec, const char* aVendor) {
  const std::string text = std::string("Error when reading the file defining ") + aVendor + " rules\r\n" +
                           rec.EMessage + "\r\nYou cannot open variants using " + aVendor + " optimizers.";
  WriteLogMsg(text, "TVCalcul", "Read_Optimizers", ltWarn);
  if (IsMainThread()) ShowMessageBox(text, "Error", kMbOK | kMbIconWarning);
  // The caller gets the full text as well, so on a worker, where no box appears, the returned
  // record still explains the failure. Only the message is replaced; the code and state of the
  // record stay as they were.
  rec.EMessage = text;
}

}  // namespace

void ConvertOldOptimizerStrings(TMainArray& aArray, const std::function<bool(int, int, int)>& aOlderThan) {
  // Files before 7.3.1 counted the modules in parallel at an optimizer input in the strings.
  if (aOlderThan(7, 3, 1)) {
    // Remembers whether a sub-array was converted, so that files needing no change keep their
    // stored power shares.
    bool changed = false;
    for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
      TSubArray& sa = *aArray.SubArray(i);
      // With one module per input the old and new counts agree. Otherwise the strings are divided
      // by the parallel count: 10 strings with 2 in parallel become 5, 5 become 2 (2.5 goes to
      // even) and 7 become 4 (3.5 goes to even). The parallel count itself stays, so a second run
      // on the same array would divide again; the version test is the only guard.
      if (!sa.UsesOptimizer() || sa.OptIN_NModParall <= 1) continue;
      sa.NModSerie = sa.NModulesPerString();
      // Half-way values go to the even count, as the conversion always did.
      sa.NStringCh = static_cast<int32_t>(std::nearbyint(static_cast<double>(sa.NStringCh) / sa.OptIN_NModParall));
      changed = true;
    }
    // Done once after the loop, so that the dispatch sees the converted strings of all sub-arrays
    // and not a mixture of old and new counts.
    if (auto* se = dynamic_cast<TSEListPart*>(aArray.SEInverterList.get()); changed && se != nullptr)
      se->List().DispatchPNomAC_InMPPT();
  }
}

tErrorRec ReadVendorOptimizers(TMainArray& aArray, const std::function<bool(int, int, int)>& aOlderThan) {
  tErrorRec rec;
  bool huawei = false, sungrow = false;
  // Looks first at which vendors are in use: a rules file is read only when a sub-array has that
  // vendor's optimizer, so other variants load even if the file cannot be read.
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
    huawei = huawei || aArray.SubArray(i)->OptimizerType == opHuawei;
    sungrow = sungrow || aArray.SubArray(i)->OptimizerType == opSungrow;
  }
  if (huawei) {
    if (!aArray.HWInverterList) aArray.HWInverterList = CreateArrayPart(apHWInverterList, &aArray);
    if (auto* part = dynamic_cast<THWListPart*>(aArray.HWInverterList.get())) {
      THWInverterList& l = part->List();
      // The steps build on each other: rules, strings, sorting, inverters, verification. Each runs
      // only if the one before left neither error nor warning, so rec ends with the first finding.
      rec = l.ReadHWRules();
      if (rec.HasErrorOrWarning()) {
        ReportRulesError(rec, "Huawei");
      } else {
        // The strings follow the sub-arrays; stored inverters keep their strings, otherwise they are attributed anew.
        rec = l.CreateHWStringsList();
        if (rec.HasNoErrorOrWarning()) rec = l.SortHWStringsList();
        if (rec.HasNoErrorOrWarning()) rec = l.NInverters() > 0 ? l.SetIDHWInverterList() : l.CreateHWInverterList();
        if (rec.HasNoErrorOrWarning()) {
          rec = l.VerifHWInverters(0);
          // A file from before 7.4.2 that fails the present verification is marked as old Huawei,
          // which the lists can ask through IsOldHuawei. The fatal finding is still returned; a
          // file saved by 7.4.2 or later gets no mark.
          if (rec.HasFatalError() && aOlderThan(7, 4, 2)) aArray.SetCalcul2Bit(ma_bits::kOldHuawei, true);
        }
      }
      // Written also when the rules could not be read. The verification is run again here, after
      // the mark may have been set, so the second message can differ from the one in rec.
      WriteLogMsg("HWInverterList.HWInvList.Count = " + std::to_string(l.NInverters()) + "\r\nResult = " +
                      rec.EMessage + l.DisplayStr(3) + "\r\nNew VerifHWInverters = " + l.VerifHWInverters(0).EMessage,
                  "TVCalcul", "Read HW", ltDev);
    }
  }
  if (sungrow) {
    if (!aArray.SGInverterList) aArray.SGInverterList = CreateArrayPart(apSGInverterList, &aArray);
    if (auto* part = dynamic_cast<TSGListPart*>(aArray.SGInverterList.get())) {
      // Sungrow uses its own record, because ReportRulesError overwrites the message of the record
      // it gets and would otherwise replace a Huawei finding already in rec.
      tErrorRec sg = part->List().ReadCSVFile();
      if (sg.HasErrorOrWarning()) {
        ReportRulesError(sg, "Sungrow");
        rec.KeepFirstError(sg);
      }
    }
  }
  return rec;
}

// Copies the module and the mean string layout of the array into the ageing study. Without an
// array it shows a warning and leaves the study unchanged.
void UpdateFromMainArray(TAgeing& aAgeing, const TMainArray* aArray) {
  if (aArray == nullptr) {
    ShowWarning("Call  TAgeing.UpdateFromChampPV with MainArray = nil", "TAgeing.UpdateFromChampPV");
    return;
  }
  aAgeing.SetPVModule(aArray->MainPVModule());
  // The averages over the sub-arrays can be fractions, but the study needs whole counts, so they
  // are rounded to the nearest: 17.6 modules in series become 18 and 12.5 become 13.
  aAgeing.NSerieM = static_cast<int32_t>(std::lround(aArray->NSerieAver(0)));
  aAgeing.NParallM = static_cast<int32_t>(std::lround(aArray->NStringAver(0)));
}

void SetAgeingDefaultsOf(TAgeing& bAgeing, const TMainArray& aArray) {
  // The fields, not the setters: a default is no change of the study, whose curves are computed when asked.
  if (!aArray.UsesOptimizer()) return;
  // With optimizers the yearly spread of current and voltage between modules starts at 0; other
  // arrays have left above and keep the defaults of TAgeing.
  bAgeing.ModulesRMSYearISC = 0;
  bAgeing.ModulesRMSYearVoc = 0;
}

namespace {

// The array's ageing model: the ageing object with what the array reads of it.
class TArrayAgeing : public TAgeing, public TAgeingModel {
 public:
  // The optimizer defaults are applied only when the parent is already known and is a main array.
  // An object made by NewInstance has no parent and keeps the general defaults.
  explicit TArrayAgeing(TObjPV* aParent = nullptr) : TAgeing(aParent) {
    if (const auto* array = dynamic_cast<const TMainArray*>(aParent)) SetAgeingDefaultsOf(*this, *array);
  }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TArrayAgeing>(); }
  // The TAgeing:: prefix is essential in these forwards: here the bare name would be this method
  // instead of the base's field, and in the getters below it would call the same override without
  // end.
  double ModuleDegradFactor() const override { return TAgeing::ModuleDegradFactor; }
  double GetModulesRMSYearISC() const override { return TAgeing::GetModulesRMSYearISC(); }
  double GetModulesRMSYearVoc() const override { return TAgeing::GetModulesRMSYearVoc(); }
  double GetDegradLossModule(int32_t aYear) const override { return TAgeing::GetDegradLossModule(aYear); }
  double GetDegradLossMismatch(int32_t aYear) const override { return TAgeing::GetDegradLossMismatch(aYear); }
  bool ParentUsesDegradation() const override {
    // The parent is looked up at each call, so the answer follows the array set last by
    // SetParentObj.
    const auto* array = dynamic_cast<const TMainArray*>(GetParentObj());
    return array != nullptr && array->UsesDegradation();
  }
};

}  // namespace

// Brings the sub-arrays to the degraded state of the simulated year. A fatal finding of a
// sub-array is returned; other findings reach the caller only through bFindings, which may be
// null.
tErrorRec PrepareArrayDegradation(TMainArray& aArray, std::vector<tErrorRec>* bFindings) {
  tErrorRec rec;
  auto* ageing = dynamic_cast<TAgeing*>(aArray.Ageing.get());
  // Without an ageing object degradation is switched off, so the next test leaves the function;
  // the uses of ageing further down depend on that.
  if (ageing == nullptr) aArray.SetDegradation(false);
  if (!aArray.UsesDegradation()) return rec;
  // The array's model answers for the array it belongs to.
  ageing->SetParentObj(&aArray);
  // Curves the file did not keep are drawn again; the mismatch factor saved for the simulated year was drawn with
  // the statistics the user made (more draws, perhaps) and is kept, so that a reopened variant runs and saves the
  // year it was saved with.
  const bool drawnAgain = !ageing->IsValidAgeing();
  // Read before anything is drawn, since drawing the curves and setting the year can replace it.
  const double savedMism = aArray.DegradMismFactor;
  if (drawnAgain) {
    // The module and string counts must be up to date before the curves are drawn from them.
    UpdateFromMainArray(*ageing, &aArray);
    (void)ageing->CreateAlldata(3);
  }
  // Sets the year to the value it already has, for the effect of the setter: the array's loss
  // factors are taken again from the curves. That is why the saved mismatch factor is put back
  // after this call and not before.
  aArray.SetNoYearSimul(aArray.NoYearSimul);
  // A saved 0.98 replaces the newly drawn value; a saved 0 means there was none, and the new value
  // stays. Curves that were still valid need no restoring.
  if (drawnAgain && savedMism > 0) aArray.DegradMismFactor = savedMism;
  if (!ageing->IsValidAgeing()) {
    // Without its curves the run goes on without degradation.
    aArray.SetDegradation(false);
    return rec;
  }
  // The parameter is a percentage, 50 if not set; the sub-arrays expect a fraction, here 0.5.
  const double sharing = GlobalParams().GetVal(pi_DegradCurrentSharing, 50) / 100;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
    TSubArray* sa = aArray.SubArray(i);
    if (sa == nullptr) continue;
    tErrorRec r = sa->SetDegradation(aArray.DegradLossFactor, sharing);
    // Collected before the fatal test, so the list also holds the finding that ends the loop, with
    // its message not yet prefixed.
    if (bFindings != nullptr && r.HasErrorOrWarning()) bFindings->push_back(r);
    // Stops at the first fatal finding. Sub-arrays before this one have already been given their
    // degradation, those after it have not.
    if (!r.HasNoFatalError()) {
      r.EMessage = T("ErrorDefiningDegradedModule") + " :\r\n\n" + r.EMessage;
      return r;
    }
  }
  return rec;
}

// Returns the rules only if the array already has a Sungrow part; it neither creates one nor reads
// the file. The array keeps ownership.
TSGInverterList* SungrowRules(TMainArray& bArray) {
  auto* part = dynamic_cast<TSGListPart*>(bArray.SGInverterList.get());
  return part != nullptr ? &part->List() : nullptr;
}

void RegisterArrayParts() {
  RegisterVendorListElements();
  // Registering the derived class makes ageing objects created by class usable both as TAgeing and
  // as the array's TAgeingModel.
  RegisterObjPVClass(pvAgeing, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TArrayAgeing>(); });
  // The factories pass the owner on, because each part binds its view to it at construction; the
  // spectral correction needs no owner and ignores it.
  RegisterArrayPartFactory(apSEInverterList, [](TObjPV* o) -> std::unique_ptr<TArrayPart> { return std::make_unique<TSEListPart>(o); });
  RegisterArrayPartFactory(apHWInverterList, [](TObjPV* o) -> std::unique_ptr<TArrayPart> { return std::make_unique<THWListPart>(o); });
  RegisterArrayPartFactory(apSGInverterList, [](TObjPV* o) -> std::unique_ptr<TArrayPart> { return std::make_unique<TSGListPart>(o); });
  RegisterArrayPartFactory(apSpectralCorrection, [](TObjPV*) -> std::unique_ptr<TArrayPart> { return std::make_unique<TSpectralPart>(); });
  RegisterArrayPartFactory(apWiringResistance, [](TObjPV* o) -> std::unique_ptr<TArrayPart> { return std::make_unique<TWiringPart>(o); });
}

}  // namespace tarvik
