#pragma once
// Per-thread settings: what the plain routines need besides their arguments (number and date conventions,
// conversion error codes, message switches, canvas save stacks, random-draw and minimiser state).
// Every thread reads and changes only its own object, so an option can be changed for one computation
// (save, change, compute, restore) without any lock.
#include <array>
#include <cstdint>
#include <functional>

#include "util/core/error_rec.h"
#include "util/text/date_type.h"

namespace tarvik {

using TColor = uint32_t;  // colour value $00BBGGRR
using TFctObjet2Var = std::function<double(double, double)>;

class TGlobalVars {
 public:
  uint16_t NBJourAn = 365;
  int32_t NbJourMoisA = 0;
  int32_t NbJourAnA = 0;
  // Undefined value -9999: bit 0 written as blanks, bit 1 as the "N_A" text, bit 3 a real zero as blanks;
  // bit 4 an empty text reads as -9999 in the real readers, bit 5 in the integer readers.
  uint8_t NA_Val_Use = 0;

  // Canvas save stacks, indexed 1..5 (index 0 unused).
  std::array<TColor, 6> SetPenColorA{};
  std::array<uint8_t, 6> SetPenStyleA{};
  std::array<int32_t, 6> SetPenWidthA{0, 1, 1, 1, 1, 1};
  uint8_t SetPenNoColorA = 0, SetPenNoStyleA = 0, SetPenNoWidthA = 0;
  std::array<uint32_t, 6> SetBrushStyleA{};
  std::array<TColor, 6> SetBrushColorA{};
  uint8_t SetBrushNoStyleA = 0, SetBrushNoColorA = 0;
  TColor SetColorColorAF = 0, SetColorColorAB = 0, SetColorColorAP = 0;

  // Normal-distribution draws: two values per pair of uniform draws.
  bool NewDraw = true;
  double Z1 = 0, Z2 = 0, SqrtLnZ1 = 0;
  double TotalI = 0;

  uint32_t MathErrMessage = 0xFFFF;
  uint32_t MathErrInd = 0;
  uint32_t GeomErrMessage = 0;
  int32_t ValErrMessage = 1;
  int32_t WMHelpSection = -1;
  bool DecCarTR = false;  // number reading takes a comma as the decimal point
  // Set by the worker tasks of the parallel computations (shading factor tables, the scene's object lists, ageing
  // and optimisation runs, backtracking) while they run (TThreadRunningScope). The text lookup gives them their
  // texts all the same: its table is read-only once loaded.
  bool ThreadRunning = false;
  int16_t ErrStr = 0;   // number conversions OR their error code into it
  int16_t IOError = 0;  // last file deletion, move or renaming
  uint8_t ErrMath = 0;
  TDate DateMax = kLatestDate;
  // Month lengths of the current year, indexed 1..12; index 13 is the year length (index 0 unused).
  std::array<int16_t, 14> NbJourMois{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 365};
  bool DecCarW = false;  // written reals use DecCar as decimal character
  tErrorRec MathErrorRec;
  int32_t NIterAff = 0;  // iteration count of the last bracket solver (1000: no zero between the limits)
  double XGlob = 0, YGlob = 0;
  TFctObjet2Var FctXYGlob;
  // Averaging channels, indexed 1..5 (index 0 unused).
  std::array<double, 6> SXMoy{}, SX2Moy{}, SWMoy{};
  std::array<int32_t, 6> SNMoy{};
  bool ReadComponents = true;
  bool ReadVariantWithResults = true;
  char DecCar = '.';
  char ThousandCar = '\0';
  char CSVCar = ';';
  bool IsDateUS = false;
  // Transposition errors met by the thread's run, counted from its start.
  int32_t ErrTranspos = 0;
  int32_t NTagsSkipped = 0;
  bool MNNetSynthGenWarningDisplayed = false;
  bool MNNetDataImportWarningDisplayed = false;
  // The plot errors met since the thread's last plot was made, and which plot messages may still be shown.
  int32_t NPlotErrors = 0;
  uint16_t PlotErrMessage = 0xFFFF;

  // Copies every field (stacks with their counts, random-draw state, averaging sums, error codes, a full copy
  // of MathErrorRec); nothing is shared afterwards.
  void CopyInst(const TGlobalVars& other) {
    if (this != &other) *this = other;
  }
};

// The calling thread's settings. Never null: a thread that was not prepared (a task of a pool, a thread of a
// library) gets fresh defaults on first use, so that a number it formats or reads never goes through a null
// reference.
TGlobalVars& ThreadGlobalVars();
// The main thread's settings, the source of every worker's copy.
TGlobalVars& MainGlobalVars();
// Marks the calling thread as the main thread (its settings become MainGlobalVars). Called once at start-up.
void SetMainThreadGlobalVars();
// Gives the calling (worker) thread a copy of the main thread's settings. The main thread keeps writing its own
// object (every number read sets ErrStr), so a thread started by the main thread is best given a copy taken on
// the main thread when it is created: ThreadGlobalVars().CopyInst(copyTakenAtCreation) in the worker.
void InitThreadGlobalVarsFromMain();
// Returns the calling thread's settings to their initial values (a pooled thread at the end of its task).
void ResetThreadGlobalVars();

// Marks the calling thread's settings as running a task of a parallel computation (ThreadRunning) for the scope's
// time; the flag it had is put back on leaving. A pool thread opens it after taking its copy of the settings.
class TThreadRunningScope {
 public:
  TThreadRunningScope() : fSaved(ThreadGlobalVars().ThreadRunning) { ThreadGlobalVars().ThreadRunning = true; }
  ~TThreadRunningScope() { ThreadGlobalVars().ThreadRunning = fSaved; }
  TThreadRunningScope(const TThreadRunningScope&) = delete;
  TThreadRunningScope& operator=(const TThreadRunningScope&) = delete;

 private:
  const bool fSaved;
};

}  // namespace tarvik
