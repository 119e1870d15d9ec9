#pragma once
// The two-dimensional interpolation table: a function of two variables sampled on a regular grid of NBinX
// columns (along X) and NBinY rows (along Y), answered by bilinear interpolation, by inverse searches along one
// grid line (several solutions enumerated one after the other), by a refined maximum and by the iso-value
// curves of one value. Rows and columns are numbered from 1; the table is stored row after row, each row in
// increasing X.
//
//   TInterpole2D t(37, 10, 0, 10, 0, 10);   // 37 columns from 0 by 10, 10 rows from 0 by 10
//   t.Table[t.Indice(row, col) - 1] = v;
//   double z = t.Interpole(x, y);           // index arithmetic, no allocation
//
// Enumerating the solutions of an inverse search: call with noInter = 0 (the lowest solution, nInter the
// count), then with noInter = 2, 3, ... up to that count (each call moves noInter to the next one).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/core/error_rec.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

class TDOSStr;

// ExtX / ExtY bits.
inline constexpr uint8_t kI2DExtSolutions = 1;  // bit 0: searches count solutions beyond the grid ends
inline constexpr uint8_t kI2DClamp = 2;         // bit 1: Interpole clamps; a search without solution gives an end

// The computed iso-value curves (up to 4 channels of (x, y) points), what a curve plot draws.
using TIsoCurveChannels = std::array<std::vector<std::pair<double, double>>, 4>;

class TInterpole2D : public TTaggedObject {
 public:
  TInterpole2D(uint8_t nBinXA = 0, uint8_t nBinYA = 0, double xDebA = 0, double xBinA = 0, double yDebA = 0,
               double yBinA = 0);
  ~TInterpole2D() override;

  std::string_view ClassName() const override { return "TInterpole2D"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // Sets the grid (XFin and YFin follow), resets ExtX and ExtY, resizes the table keeping the values present.
  void InitInst(uint8_t nBinXA, uint8_t nBinYA, double xDebA, double xBinA, double yDebA, double yBinA);
  void CopyInst(const TInterpole2D* source);
  int32_t NValDefTable() const { return static_cast<int32_t>(Table.size()); }
  // Position from 1 of the value of row noLig, column noCol.
  int32_t Indice(int32_t noLig, int32_t noCol) const { return (noLig - 1) * NBinX + noCol; }
  // The value of row noLig, column noCol (0 outside the table).
  double Element(int32_t noLig, int32_t noCol) const;

  // Bilinear value at (x, y); linear extrapolation from the edge cell unless ExtX / ExtY bit 1 clamps. A non
  // empty nomMess names the table in the warning given for arguments outside the grid.
  double Interpole(double x, double y, std::string_view nomMess = {}) const;
  // A Y (along the column at x) where the value reaches z; an X (along the row at y).
  double InterpoleInvY(double x, double z, int32_t& noInter, int32_t& nInter, std::string_view nomMess = {}) const;
  double InterpoleInvX(double y, double z, int32_t& noInter, int32_t& nInter, std::string_view nomMess = {}) const;
  // Largest value refined between grid points; xMax, yMax its position.
  double ValeurMax(double& xMax, double& yMax) const;
  // The iso-value curves of aValueCurve (Y against X) for X from aXBeg by aXStep to aXEnd, each pair of channels
  // closed into a loop; returns the number of channels used. The curves go into plain point lists, not into a
  // curve plot's channels: this table is of the lowest layer, which may not use the plot layer; the plot that
  // shows them copies each list into its channel.
  int32_t IsoValuesCurve(double aXStep, double aXBeg, double aXEnd, double aValueCurve,
                         TIsoCurveChannels& channels) const;
  std::string DisplayStr() const;

  void SetTagList(int options) override;
  // Text form when NSPIndent > 0 (tags, then one "Line_<row>=" line per row from the last row down).
  int Write(TDOSStr& s) override;
  tErrorRec Read(TDOSStr& s) override;

  uint8_t NBinX = 0;
  uint8_t NBinY = 0;
  double XDeb = 0, XBin = 0, XFin = 0;
  double YDeb = 0, YBin = 0, YFin = 0;
  uint8_t ExtX = 0;
  uint8_t ExtY = 0;
  std::vector<double> Table;

 private:
  double V(int32_t row, int32_t col) const { return Table[static_cast<size_t>((row - 1) * NBinX + col - 1)]; }
  double InvSearch(bool alongY, double fixed, double z, int32_t& noInter, int32_t& nInter,
                   std::string_view nomMess) const;
  // Tag variables: the grid counts, options and axes as the array tags hold them.
  uint8_t fBins[2] = {0, 0};
  uint8_t fExt[2] = {0, 0};
  double fXAxis[3] = {0, 0, 0};
  double fYAxis[3] = {0, 0, 0};
};

}  // namespace tarvik
