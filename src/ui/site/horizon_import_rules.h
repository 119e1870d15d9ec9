#pragma once
// What the horizon import dialog computes, without any window: the source chosen, the state of the import (no
// source yet, a source chosen, success, or the last reader's error code with its text), the information text and
// its colour, which controls show and which are enabled, and the readers run on a file (each refused file tried
// with the next reader: the outside generator's file as CSV, then as the discontinued format; a CSV file as the
// discontinued format; only the last reader's result counts). The horizon is the dialog's temporary one: a failed
// read leaves it as it was.
#include <string>

#include "meteo/meteo_sources.h"
#include "util/core/error_rec.h"

namespace tarvik {
class TStoredHorizon;
}

namespace tarvik::ui {

class THorizonImportSession {
 public:
  static constexpr int kNoSource = -2, kSourceChosen = -1, kImported = 0;

  explicit THorizonImportSession(TStoredHorizon& aHorizon) : fHorizon(aHorizon) {}

  TStoredHorizon& Horizon() { return fHorizon; }
  tSourceTypeHor SourceType = shNone;
  tPVGISDBVer PVGISverDB = vNone;
  // The azimuth convention of a CSV file: the azimuth of the north (degrees) and the direction of rotation.
  double AzNorth = 180;
  bool Trigonometric = false;
  int ImportState() const { return fState; }
  const std::string& BufError() const { return fBufError; }

  // The state after a change of source: a source chosen turns "no source" into "source chosen" and keeps an error.
  void Refresh();
  static bool IsWebSource(tSourceTypeHor aSource) { return aSource == shMeteonormAPI || aSource == shPVGIS; }
  // The outside generator's web service is not part of this platform: its choice stays disabled, saying why.
  static bool SourceAvailable(tSourceTypeHor aSource) { return aSource != shMeteonormAPI; }
  static std::string UnavailableReason(tSourceTypeHor aSource);

  // The information text (keys of the texts, "\r\n\n" between its parts) and whether it says success (green) or
  // not (red).
  std::string InfoText() const;
  bool InfoSuccess() const { return fState == kImported; }

  // Which controls show or are enabled.
  bool FileParamsVisible() const { return SourceType == shCSV; }
  bool WebControlsVisible() const { return IsWebSource(SourceType); }
  bool ChooseEnabled() const { return SourceType != shNone; }
  bool VersionEnabled() const { return SourceType == shPVGIS; }
  bool OkEnabled() const { return fState == kImported; }

  // Reads the chosen file into the horizon with the chain of readers of the source; the folder and the name go to
  // the horizon's CheminS and NomF. The state takes the last reader's result.
  void ReadFile(const std::string& aPath);
  // A web import's result (the dialog runs it on a worker thread and gives its record here).
  void SetResult(const tErrorRec& aRec);
  // A horizon of the program's own files was taken whole.
  void SetImported() { SetResult({}); }

 private:
  TStoredHorizon& fHorizon;
  int fState = kNoSource;
  std::string fBufError;
};

}  // namespace tarvik::ui
