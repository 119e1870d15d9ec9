/*
 * Keeps the state of a horizon import and turns it into text and a result. The dialog sets the
 * source and calls Refresh; ReadFile or a web import then ends in SetResult, which alone decides
 * between success and error. InfoText only reads that state.
 */
#include "ui/site/horizon_import_rules.h"

#include <algorithm>
#include <filesystem>

#include "site/horizon.h"
#include "util/core/texts.h"

namespace tarvik::ui {

void THorizonImportSession::Refresh() {
  // The states are ordered: -2 rises to -1, while success (0) or an error code such as 7 is larger
  // and stays.
  if (SourceType != shNone) fState = std::max(fState, kSourceChosen);
}

std::string THorizonImportSession::UnavailableReason(tSourceTypeHor aSource) {
  return SourceAvailable(aSource) ? std::string() : T("OutsideGeneratorUnavailable", toCapital);
}

std::string THorizonImportSession::InfoText() const {
  std::string text;
  switch (fState) {
    case kNoSource: text = T("PleaseChooseAnOption", toCapital); break;
    case kSourceChosen:
      text = IsWebSource(SourceType) ? T("PressButtonXX", {T("ImportFromWeb")}, toCapital)
                                     : T("ChooseSourceFile", toCapital);
      break;
    case kImported: text = T("HorizonImportSuccess", toCapital); break;
    default: break;
  }
  const std::string sep = "\r\n\n";
  switch (SourceType) {
    case shTarvik: text += sep + T("TarvikInternalFile", toCapital); break;
    case shMeteonorm: text += sep + T("MeteonormSoftware", toCapital) + " (*.hor)"; break;
    case shMeteonormAPI: text = T("MeteonormHorizonAPI", toCapital) + sep + text; break;
    case shPVGIS: text = T("PVGISDirectImport", toCapital) + sep + text; break;
    case shCSV: text += sep + T("StandardHorizonFile", toCapital) + " (*.csv, *.txt, *.hor)"; break;
    default: break;
  }
  if (!fBufError.empty()) text += sep + fBufError;
  return text;
}

void THorizonImportSession::SetResult(const tErrorRec& aRec) {
  // A fatal error whose code is 0 or less becomes 1, so a failure cannot pass for kImported.
  fState = aRec.HasFatalError() || aRec.ErrCode != ecNone ? std::max(1, static_cast<int>(aRec.ErrCode)) : kImported;
  fBufError = fState == kImported ? std::string() : aRec.EMessage;
}

void THorizonImportSession::ReadFile(const std::string& aPath) {
  const std::filesystem::path path(aPath);
  // Set before any reader runs, so they name the chosen file even when every reader refuses it.
  fHorizon.CheminS = path.parent_path().string() + "/";
  fHorizon.NomF = path.filename().string();
  // Each reader works on a copy: only a success replaces the line.
  THorizon& h = fHorizon.Horizon;
  tErrorRec rec;
  if (SourceType == shMeteonorm) {
    rec = h.ReadMeteonorm(aPath);
    if (rec.HasFatalError()) rec = h.ReadCSVHorizon(aPath, false);
  } else {
    rec = h.ReadCSVHorizon(aPath, AzNorth, Trigonometric);
  }
  // Reached with the last refusal; this reader's record then replaces it.
  if (rec.HasFatalError()) rec = h.ReadLegacyHorFmt(aPath);
  SetResult(rec);
}

}  // namespace tarvik::ui
