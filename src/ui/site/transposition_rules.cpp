/*
 * Holds the logic behind the transposition dialogs, free of widgets: one session displays a stored
 * table, the other prepares and computes a new one. Both read files through TsReadObject, which
 * replaces the held object only on success. The display session keeps mode and months inside the
 * table and sums the factors on request, before an output is built. The creation session takes a
 * source, checks it and turns it into hourly data in PrepareSource, then runs Accumulate; it uses
 * its table without a null test, so it must not be used after TakeTable.
 */
#include "ui/site/transposition_rules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/objects/obj_pv_types.h"
#include "meteo/meteo.h"
#include "meteo/outside_generator.h"
#include "meteo/synth_generator.h"
#include "site/horizon.h"
#include "site/sun_position.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

// Extensions are compared in upper case, so names ending in .tft and .TFT both count. A folder
// that cannot be opened gives an empty list, and the plain string sort puts capitals before small
// letters.
std::vector<std::string> TranspositionTableFiles(const std::string& aFolder) {
  std::vector<std::string> files;
  std::error_code ec;
  const std::string ext = UpperCaseStr(ObjPVTypeExt(pvMeteoTransp, true));
  for (const auto& e : std::filesystem::directory_iterator(aFolder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    if (UpperCaseStr(e.path().extension().string()) == ext) files.push_back(e.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// ---------------------------------------------------------------- the tool

namespace {
// Reads an object file of a kind into bObject; on failure bObject stays as it was and the record says why.
template <class T>
tErrorRec TsReadObject(tObjPVType aKind, const std::string& aPath, std::unique_ptr<T>& bObject) {
  std::unique_ptr<TObjPV> obj;
  tErrorRec rec = ReadObjetPV(aKind, aPath, obj);
  auto* read = dynamic_cast<T*>(obj.get());
  if (rec.HasFatalError() || read == nullptr) {
    // A file that was read but holds another type has no error of its own, so one is set here;
    // otherwise the caller would take the record for a success.
    if (!rec.HasFatalError()) rec.SetError(efIOF_ErrorReadingFile);
    return rec;
  }
  // The cast pointer names the same object, so obj must let go before bObject takes it over, or it
  // would be deleted twice.
  obj.release();
  bObject.reset(read);
  return rec;
}
}  // namespace

tErrorRec TTranspositionSession::Load(const std::string& aPath) {
  tErrorRec rec = TsReadObject(pvMeteoTransp, aPath, fTable);
  // Done only after a good read, since on failure fTable is still the earlier table or null.
  if (!rec.HasFatalError()) fTable->RAZNewObj();
  return rec;
}

std::array<bool, 13> TTranspositionSession::MonthsOfMode(int aTypeAff) {
  // Thirteen places let months be indexed 1 to 12; place 0 stays false.
  std::array<bool, 13> months{};
  for (int m = 1; m <= 12; ++m) {
    switch (aTypeAff) {
      case 1: months[m] = true; break;
      case 2: months[m] = m >= 4 && m <= 9; break;
      case 3: months[m] = m <= 3 || m >= 10; break;
      default: months[m] = m == 1; break;
    }
  }
  return months;
}

// Values out of range are clamped, 0 to 1 and 7 to 4, and the months follow from the clamped mode.
// Months ticked before are overwritten, so choosing mode 4 again goes back to January alone.
void TTranspositionSession::SetDisplayMode(int aTypeAff) {
  if (!fTable) return;
  fTable->TypeAff = static_cast<uint8_t>(std::clamp(aTypeAff, 1, 4));
  fTable->MoisAff = MonthsOfMode(fTable->TypeAff);
}

void TTranspositionSession::SetMonth(int aMonth, bool aOn) {
  if (!fTable || aMonth < 1 || aMonth > 12) return;
  // The other months stay as the former mode left them: clearing February in the whole-year mode
  // gives mode 4 with eleven months.
  fTable->TypeAff = 4;
  fTable->MoisAff[static_cast<size_t>(aMonth)] = aOn;
}

std::string TTranspositionSession::SummerKey() const {
  // A latitude of -30 or 0 gives the winter key for April to September; 40, or no table at all,
  // gives the summer key. WinterKey uses the same test so that the two captions stay opposite.
  return fTable && fTable->fGeoSite.Latitude <= 0 ? "Winter_Apr_Sep" : "Summer_Apr_Sep";
}

std::string TTranspositionSession::WinterKey() const {
  return fTable && fTable->fGeoSite.Latitude <= 0 ? "Summer_Oct_Mar" : "Winter_Oct_Mar";
}

std::string TTranspositionSession::HorizonText() const {
  if (!HorizonUsed()) return T("FreeHorizon", toCapital);
  return fTable->HorizonLine()->HauteurMoyStr(1);
}

void TTranspositionSession::PreparePeriod() {
  if (fTable) fTable->AddFTMensuels();
}

// Sums over all months, then restores the mode and months. The sums themselves stay those of the
// twelve months until PreparePeriod runs again.
void TTranspositionSession::PrepareAllMonths() {
  if (!fTable) return;
  const std::array<bool, 13> kept = fTable->MoisAff;
  const uint8_t keptMode = fTable->TypeAff;
  fTable->MoisAff.fill(true);
  fTable->AddFTMensuels();
  fTable->MoisAff = kept;
  fTable->TypeAff = keptMode;
}

// ---------------------------------------------------------------- the creation

TTransposCreateSession::TTransposCreateSession() : fTable(std::make_unique<TMeteoTransp>()) {}
TTransposCreateSession::~TTransposCreateSession() = default;

tErrorRec TTransposCreateSession::LoadMeteo(const std::string& aPath) {
  tErrorRec rec = TsReadObject(pvMeteo, aPath, fHourlyMeteo);
  // Clears bit 1 of Calcul, which marks computed factors, and leaves the horizon bit 4 alone: 5
  // becomes 4.
  if (!rec.HasFatalError()) fTable->Calcul &= ~1u;
  return rec;
}

tErrorRec TTransposCreateSession::LoadSite(const std::string& aPath) {
  tErrorRec rec = TsReadObject(pvSite, aPath, fSiteChoix);
  if (!rec.HasFatalError()) fTable->Calcul &= ~1u;
  return rec;
}

void TTransposCreateSession::SetSite(const TGeoSite& aSite) {
  if (!fSiteChoix) fSiteChoix = std::make_unique<TGeoSite>();
  // The site is copied, so the caller's object may go away afterwards.
  fSiteChoix->CopyInst(aSite);
  fTable->Calcul &= ~1u;
}

// Returns a borrowed pointer, null while the selected kind of source has not been chosen; the next
// load may invalidate it.
const TGeoSite* TTransposCreateSession::SourceSite() const {
  if (TypeSource == 1) return fHourlyMeteo ? &fHourlyMeteo->SiteMet : nullptr;
  return fSiteChoix.get();
}

void TTransposCreateSession::RefreshComment() {
  if (ModifiedComm) return;
  const TGeoSite* site = SourceSite();
  std::string text = "FT for " + (site != nullptr ? site->SiteName : std::string());
  const THorizon* h = fTable->HorizonLine();
  if (h != nullptr && (fTable->Calcul & 4) != 0)
    text += ", with horizon (average height= " + DegStr(h->HauteurMoy(), 5, 1) + "\u00B0)";
  fTable->Comment = text;
}

// Keeps bit 4 of Calcul in step with the horizon, and RefreshComment reads that bit to decide
// whether to mention the height.
void TTransposCreateSession::HorizonEdited() {
  const THorizon* h = fTable->HorizonLine();
  if (h != nullptr && h->IsDefined())
    fTable->Calcul |= 4u;
  else
    fTable->Calcul &= ~4u;
}

tErrorRec TTransposCreateSession::PrepareSource(const std::function<void()>& aTellOnce) {
  tErrorRec rec;
  if (TypeSource == 1) {
    if (!fHourlyMeteo) {
      rec.SetError(efPRJ_DefMeteoFile);
    } else {
      rec = fHourlyMeteo->VerifMeteo(0, 0, false, 0);
    }
    if (rec.HasFatalError()) {
      rec.EMessage = T("ChooseValidMeteo", toCapital);
      return rec;
    }
    // The table works on its own copy: the file chosen stays as it was read for a later run.
    auto copy = std::make_unique<TMeteo>();
    copy->CopyInst(*fHourlyMeteo);
    fTable->Meteo = std::move(copy);
    return {};
  }
  if (!fSiteChoix) {
    rec.SetError(ebIOF_FileNotFound);
    rec.EMessage = T("ChooseASite", toCapital);
    return rec;
  }
  rec = fSiteChoix->VerifMonthlyValues(0x10100);
  // Any code other than ecNone stops the run here, while the meteo branch stops only on a fatal
  // error.
  if (rec.ErrCode != ecNone) {
    rec.EMessage += "\r\n\n" + T("PleasChooseAnotherOne_Fem", toCapital);
    return rec;
  }
  auto meteo = std::make_unique<TMeteo>();
  meteo->NomF = "TempSyn.Met";
  meteo->SiteMet.CopyInst(*fSiteChoix);
  TGenerSynthe gen(fSiteChoix.get());
  std::unique_ptr<TMeteonorm> outside = CreateMeteonormClient();
  bool filled = false;
  if (outside && outside->IsAvailable()) {
    // Through the meteo object's own preparation (synthetic options, the generator's year, the site's source), from
    // the site's monthly values, and its diffuse too when the meteo asks for it.
    tMNImpOptions options{tmnio_UseMthInput};
    if (meteo->GetMetOption(meoDiffHorMeas)) options.Include(tmnio_UseMthDiffuseInput);
    filled = meteo->GetMeteonormDLL(gen.Site(), options, tRegionType::rtNone).HasNoFatalError();
  }
  if (!filled) {
    // The flag belongs to the thread's globals, not to this session, so a second creation does not
    // repeat the notice. It is set even when no callback was given.
    bool& told = ThreadGlobalVars().MNNetDataImportWarningDisplayed;
    if (!told && aTellOnce) aTellOnce();
    told = true;
    filled = GenerFichierAnnuelMeteo(gen, *meteo, 3);
  }
  if (!filled) {
    rec.SetError(efMET_InvalidSiteSynthe);
    rec.EMessage += "\r\n\n" + T("PleasChooseAnotherOne_Fem", toCapital);
    return rec;
  }
  // The table receives the synthetic year only at this point, so a failure above leaves its former
  // meteo in place.
  fTable->Meteo = std::move(meteo);
  return {};
}

bool TTransposCreateSession::Accumulate(const std::function<bool(double, const std::string&)>& aProgress) {
  fTable->Progress = aProgress;
  const bool done = fTable->Accumulation();
  // The callback may refer to the caller's local objects, so the table must not keep it after the
  // run.
  fTable->Progress = nullptr;
  return done;
}

}  // namespace tarvik::ui
