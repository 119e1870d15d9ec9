#pragma once
// The interpolation profile: a sampled x-y curve held in increasing X, compiled once into one curve piece per
// point (a straight segment, or a local cubic through the point, its predecessor and its two successors) and
// then evaluated as often as needed, typically at every simulated hour.
//
//   TProfile p(3, 5);                 // cubic, 5 slots
//   p.AddPoint(0, 1); ...             // or fill p.Pts directly and set NPtsEff
//   if (!p.Compile(kPrfOptSortUnique)) ...;
//   double y = p.Interpole(x, 0);     // no allocation, binary search of the piece
//
// Points are numbered from 1 in every operation that takes a point number (Pts[0] is point 1); the few
// operations that take or give a slot index (from 0) say so. Nulls are absolute values of at most 1e-9, equal
// abscissas differ by less than 1e-8. A profile has no lock: one thread uses it at a time, and the math error
// state it touches lives in the calling thread's TGlobalVars.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

class TDOSStr;

// One point and the coefficients of the piece that starts at it: with d = x - X the piece is
// Y + A d^3 + B d^2 + C d (cubic mode) or Y + C d (linear mode). In cubic mode the first point's A holds the
// slope used below the first X (its own piece has no cubic term); the last point's C is the slope beyond the
// last X.
struct TProfilePoint {
  double X = 0, Y = 0, A = 0, B = 0, C = 0;
  bool operator==(const TProfilePoint&) const = default;
};
using TProfilePoints = std::vector<TProfilePoint>;

// Compilation options (bits of CompileE's aOpt).
inline constexpr int32_t kPrfOptElimDoubleX = 1;          // bit 0: of two equal X, the later point is removed
inline constexpr int32_t kPrfOptElimNullX = 2;            // bit 1: points with a null X are removed
inline constexpr int32_t kPrfOptElimNullXNotFirst = 4;    // bit 2: the same, except the first point
inline constexpr int32_t kPrfOptElimNullXY = 8;           // bit 3: points with null X and null Y are removed
inline constexpr int32_t kPrfOptKeepNPtsEff = 16;         // bit 4: NPtsEff is not first set to NPtsMax
inline constexpr int32_t kPrfOptDuplicateSingle = 32;     // bit 5: one point becomes a flat pair (copy at X = 10)
inline constexpr int32_t kPrfOptYNonIncreasing = 64;      // bit 6
inline constexpr int32_t kPrfOptSort = 128;               // bit 7
inline constexpr int32_t kPrfOptMonotonyGuard = 256;      // bit 8
inline constexpr int32_t kPrfOptRepairX = 512;            // bit 9
inline constexpr int32_t kPrfOptAllowNullY = 1024;        // bit 10
inline constexpr int32_t kPrfOptLinearAtNullX = 2048;     // bit 11
inline constexpr int32_t kPrfOptLinearPoint1 = 4096;      // bit 12
inline constexpr int32_t kPrfOptLinearPoint2 = 8192;      // bit 13
inline constexpr int32_t kPrfOptLinearPoint3 = 16384;     // bit 14
inline constexpr int32_t kPrfOptNoLog = 32768;            // bit 15
inline constexpr int32_t kPrfOptIVCheckStart = 131072;    // bit 17 (121)
inline constexpr int32_t kPrfOptIVCheckEndCur = 262144;   // bit 18 (122)
inline constexpr int32_t kPrfOptIVCheckEndSlope = 524288; // bit 19 (123)
inline constexpr int32_t kPrfOptCheckYDecr = 1048576;     // bit 20 (124)
// The usual sets: sorted and without doubled X (129), also without null X except the first (133), without
// null points (137), both (141); readers compile with 25 when a file gives no options.
inline constexpr int32_t kPrfOptSortUnique = 129;
inline constexpr int32_t kPrfOptReadDefault = 25;

// Process-wide diagnostic switches (read without locking): detailed compile lines, one line per profile line
// read.
extern bool DetailLogOn;
extern bool ReadLogOn;

class TProfile : public TTaggedObject {
 public:
  // Mode 1 linear, 2 parabolic (not implemented: compiling gives 120), 3 cubic; any other value is reported
  // and becomes 1. aNPts zeroed slots.
  explicit TProfile(int aMode = 3, int32_t aNPts = 0);
  ~TProfile() override;

  std::string_view ClassName() const override { return "TProfile"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // ---- Slots and compilation ----
  // Copies Mode, NPtsMax, NPtsEff, LastCompile and every slot (not Comment); null empties the profile.
  void CopyInst(const TProfile* source);
  // Grows the capacity to nPts when smaller, then clears the table.
  void SetCapacity(int32_t nPts);
  // Every slot zeroed, NPtsEff = 0; grows the capacity first when aNptsMax exceeds it.
  // Inline with a bulk clear: the hourly loop clears each inverter input's characteristic every hour.
  void RAZTableC(int32_t aNptsMax) {
    if (aNptsMax > NPtsMax || Pts.size() < static_cast<size_t>(std::max<int32_t>(NPtsMax, 0))) {
      GrowForClear(aNptsMax);
    }
    if (NPtsMax > 0) std::fill_n(Pts.begin(), NPtsMax, TProfilePoint{});
    NPtsEff = 0;
    fDeferred = false;
  }
  static void RAZPoint(TProfilePoint& p) { p = TProfilePoint{}; }
  static TProfilePoint CopyPoint(const TProfilePoint& p) { return p; }
  // Removes point noP (1..NPtsMax): the later slots move down over all NPtsMax slots, the last is zeroed.
  void ElimPoint(int32_t noP);
  // Cleans, checks and computes the coefficients under the option bits; LastCompile = aOpt. aCaller names
  // the profile in the messages.
  tErrorRec CompileE(int32_t aOpt, const std::string& aCaller = {});
  // CompileE for a curve that is read by the InterpoleInv forms and MaximumProduit only, and then compiled again
  // before any other use (a scratch copy, or a curve rescaled right after): the points are cleaned and checked in
  // full, but of the cubic pieces only the two ends are computed, the rest when one of those reads them (the piece
  // it reads, or all of them once a search steps off its piece). Each piece depends on the points alone, so every
  // answer is the one CompileE would give, to the last bit. Profiles whose pieces depend on each other (linear, or
  // with straight points) are compiled in full.
  tErrorRec CompileDeferred(int32_t aOpt, const std::string& aCaller = {});
  // The pieces CompileDeferred left, computed: the curve is then as CompileE leaves it (nothing when it is).
  void CompleteDeferred();
  // True when CompileE left no code at all (warnings included); logs a failure unless bit 15.
  bool Compile(int32_t aOpt);
  // Recomputes the piece of point noP (1..NPtsEff-1): mode 1 straight, 4 Hermite with end slopes p1 and p2,
  // 5 straight neighbours and a Hermite piece joining their slopes. Always false.
  bool CompilePoint(int32_t noP, int mode, double p1 = 0, double p2 = 0);

  // ---- Evaluation ----
  // y at aXV; bit 0 of aOptions extrapolates (else the end values). 0 with fewer than two points.
  double Interpole(double aXV, int32_t aOptions = 0) const;
  // The two halves of Interpole on a table of compiled points (aN of them, aN >= 2) in the given mode, for callers
  // that evaluate many profiles sharing their X at one x: the piece of x (the count of points with X <= x), then
  // the value on that piece, extrapolated beyond the ends; Interpole computes through them.
  static int32_t PieceOfPoints(const TProfilePoint* aPts, int32_t aN, double aXV);
  static double ValueInPiece(const TProfilePoint* aPts, int aMode, int32_t k, double aXV) {
    if (aMode == 1) {
      if (k == 0) k = 1;
      const TProfilePoint& p = aPts[k - 1];
      return p.Y + p.C * (aXV - p.X);
    }
    if (aMode == 2 || aMode == 3) {
      if (k == 0) return aPts[0].Y + aPts[0].A * (aXV - aPts[0].X);
      const TProfilePoint& p = aPts[k - 1];
      const double d = aXV - p.X;
      if (k == 1) return p.Y + (p.B * d + p.C) * d;
      return p.Y + ((p.A * d + p.B) * d + p.C) * d;
    }
    return 0;
  }
  // x of the bNoInter-th intersection with y = aYV (counted from the first point); bNInter receives the
  // number of intersections, bNoInter moves to the next one. 0 when the wanted one does not exist.
  double InterpoleInv(double aYV, double aEpsi, int32_t& bNoInter, int32_t& bNInter);
  double InterpoleInv(double aYV, double aEpsi);
  double InterpoleInvLast(double aYV, double aEpsi);
  // The order of the Y of the points in use, to the last bit: 1 never falling, -1 never rising (a flat curve
  // too), 0 both or a NaN among them.
  int32_t YOrderExact() const;
  // InterpoleInv(aYV, aEpsi) to the last bit, for a curve whose YOrderExact the caller took and whose points it
  // has not changed since: the leading points that cannot meet aYV are passed over by bisection, so a search
  // costs about log2 of the points (the series sum asks hundreds of them of every curve). aYOrder 0 scans.
  double InterpoleInvOrdered(double aYV, double aEpsi, int32_t aYOrder);

  // ---- Editing (the caller recompiles unless said otherwise) ----
  void AddPoint(double aX, double aY);
  // Inserts in X order (null X slots count as empty); returns the slot index (from 0).
  int32_t InsertPoint(double aX, double aY);
  void ElimPointAligne(int32_t noP, double roundX, double roundY);
  int32_t ElimBegUntilX(double aX, int32_t aOptions);
  int32_t ElimEndFromX(double aX, int32_t aOptions);
  // Multiplies X and Y of the points in use and recompiles (aCompileOpt 0: LastCompile).
  tErrorRec MultTableC(double aMultX, double aMultY, int32_t aCompileOpt);
  // Shifts the slots aNoPDeb..aNoPEnd (from 0) and recompiles.
  void AddTableC(int32_t aNoPDeb, int32_t aNoPEnd, double aAddX, double aAddY, int32_t aCompileOpt);
  void AddTableC(double aAddX, double aAddY, int32_t aCompileOpt);
  void SetProduit(int32_t aCompileOpt);
  // SetProduit's products without the compile.
  void MultiplyYByX();
  void CancelProduit(int32_t aCompileOpt);
  int32_t ForceLastYNull();
  int32_t LimitsToLowY(double aYMin);
  double DevPoint(int32_t aNoP) const;
  int32_t ReduceNptsEff(int32_t aNoPDeb, int32_t aNPtsEff, const std::string& aCaller = {});
  int32_t NoPointInf(double aXV) const;
  double Ajuste(const std::vector<double>& x, const std::vector<double>& y, int32_t nVal, int32_t nIter, double epsi);

  // ---- Analysis ----
  double PointXMin(int32_t aNoPDeb = 1) const;
  double PointYMin(int32_t aNoPDeb = 1) const;
  double PointXMax(int32_t aNoPDeb = 1) const;
  double PointYMax(int32_t aNoPDeb = 1) const;
  double PointXYMax(int32_t aNoPDeb = 1) const;
  int32_t NoPointYMax() const;
  int32_t NoPointX(double aXValue, double aInterv) const;
  int16_t NoPointC(double xP, double yP, double distanceMin) const;
  int32_t NPtsNotNull(int32_t aOption) const;
  int32_t FirstPointConstPower(double aEpsi) const;
  int32_t LastPointConstPower(double aEpsi) const;
  bool IsXMonotonous() const;
  int32_t IsYMonotonous() const;
  int32_t IsMonotonous(int32_t aOption) const;
  bool IsValid(int32_t aOptions) const;
  bool Equal(const TProfile& profil) const;
  double Compare(TProfile& aProfilExt, int32_t aOpt, int32_t aNPts, double aXBeg, double aXEnd);
  double Integral(double aXBeg, double aXEnd, int32_t aNPas) const;
  // 0 none, 1 interior maximum, 2 at the first point, 3 at the last point.
  uint8_t Maximum(double& bXMax, double& bYMax, int32_t aMode);
  uint8_t Minimum(double& bXMin, double& bYMin, int32_t aMode);
  uint8_t Minimum_old(double& xMin, double& yMin, int32_t aMode);
  uint8_t MaxInRange(double aXBeg, double aXEnd, double& bXMax, double& bYMax, int32_t aMode);
  double MaximumProduit(double epsi, double& bXMax, double& bYMax, int32_t aMode, double aDiffMin, double aDiffAbs);

  // ---- Persistence and display ----
  void SetTagList(int options) override;
  // Text form when NSPIndent > 0, else the binary record.
  int Write(TDOSStr& s) override;
  tErrorRec Read(TDOSStr& s) override;
  tErrorRec Read(TDOSStr& s, const TVersion& aVersion);
  // The database form: NPtsMax pairs of fields, each followed by the list separator.
  std::string SetToString(int32_t aNDecX, int32_t aNDecY, double aMultX, double aMultY) const;
  // Reads NPtsMax pairs from strSource at posC (1-based, advanced), then compiles with aOpt.
  void GetFromString(std::string_view strSource, int& posC, char csvCar, uint16_t aOpt);
  uint32_t IsEqual(const TProfile& aProfil, int32_t aOptions, int32_t aNDecX, int32_t aNDecY, int32_t aNDecP,
                   double aEpsiX, double aEpsiY) const;
  std::string DisplayStr(int32_t aOption, int32_t aNoPDeb, int32_t aNDec, double aMultX, double aMultY,
                         int32_t aNPDeb = 0, int32_t aNPEnd = 0);
  std::string DisplayPoint(int32_t noP, int32_t nDec) const;

  // Point access by number (1..NPtsMax).
  TProfilePoint& P(int32_t noP) { return Pts[static_cast<size_t>(noP - 1)]; }
  const TProfilePoint& P(int32_t noP) const { return Pts[static_cast<size_t>(noP - 1)]; }

  std::string Comment;
  int32_t Mode = 1;
  int32_t NPtsMax = 0;
  int32_t NPtsEff = 0;
  int32_t LastCompile = 0;
  TProfilePoints Pts;

 private:
  double SlopeZeroOnPiece(int32_t k, bool below) const;
  // The intersections' walk behind the InterpoleInv forms: aYOrder as YOrderExact gives it (0: every point
  // looked at); aFirstOnly stops at the first intersection (bNInter is then not the whole count).
  double InterpoleInvSearch(double aYV, double aEpsi, int32_t& bNoInter, int32_t& bNInter, int32_t aYOrder,
                            bool aFirstOnly);
  // Number of points with X <= x among the first n (the piece that holds x; 0 below the first point).
  int32_t PieceOf(double x) const;
  // Interpole's value at aXV on piece k as PieceOf gives it (extrapolated), and the same for an aXV that may lie on
  // piece aPiece (checked first, else looked for).
  double ValueOnPiece(double aXV, int32_t k) const;
  double ValueNear(double aXV, int32_t aPiece) const;
  // CompileE's phases: the points cleaned and checked (false: no coefficients, rec tells why), the coefficients of
  // points aFirst..aLast, the end checks. ComputeCoefficients gives false when a piece's monotony guard had to read
  // another piece; CoefficientsOf runs it with the singular-system report off.
  bool PrepareCompile(int32_t aOpt, const std::string& aCaller, tErrorRec& rec);
  bool ComputeCoefficients(int32_t aOpt, tErrorRec& rec, int32_t aFirst, int32_t aLast);
  bool CoefficientsOf(int32_t aOpt, tErrorRec& rec, int32_t aFirst, int32_t aLast);
  void CheckCompiled(int32_t aOpt, const std::string& aCaller, tErrorRec& rec);
  // The piece CompileDeferred left at aPiece computed alone (when it can be, else all of them).
  void CompleteDeferredPiece(int32_t aPiece);
  // Interpole(aXV, 1) on a curve whose pieces may still be deferred: the piece read is computed first, unless it is
  // among the bDone[0..bNDone) already computed (a few: then every piece is, and bNDone is set past them).
  double InterpoleCompleting(double aXV, int32_t (&bDone)[8], int& bNDone);
  void ResizeSlots(int32_t n);
  // The capacity and slots RAZTableC needs before clearing (kept out of line: it allocates).
  void GrowForClear(int32_t aNptsMax);
  int WriteText(TDOSStr& s);
  int WriteBinary(TDOSStr& s);
  tErrorRec ReadText(TDOSStr& s);
  tErrorRec ReadBinary(TDOSStr& s, const TVersion& aVersion);

  // Set by CompileDeferred while pieces other than the ends are still to be computed.
  bool fDeferred = false;
};

}  // namespace tarvik
