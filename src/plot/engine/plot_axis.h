#pragma once
// One axis of a plot: its kind, data range and rounded bounds, divisions, place on the page, the conversions
// between data values (Suj), page millimetres (Obj) and canvas pixels (Pix), and its drawing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "plot/engine/plot_styles.h"
#include "util/core/error_rec.h"
#include "util/text/date_type.h"

namespace tarvik {

class TPlot;
class TPlotCourbe;

enum class tAxeType : uint8_t { atUndef, atHoriz, atVert, atLogHor, atLogVert, atHours, atDays, atMonths, atRadial,
                                atPhi, atYears };
enum class tAxeDraw : uint8_t { adAuto, adNone, adLeft, adRight, adBottom, adTop };
enum class tGradSide : uint8_t { gsAuto, gsNone, gsLeft, gsRight, gsBottom, gsTop };
enum class tLabelSide : uint8_t { lsAuto, lsNone, lsLeft, lsRight, lsBottom, lsTop };

// Flags of the values the scale computes itself; a clear flag keeps what the plot class set.
enum TSetAxeFlag : uint8_t {
  saMinVal = 1 << 0, saMaxVal = 1 << 1, saValLow = 1 << 2, saValUp = 1 << 3, saValDiv = 1 << 4, saSubDiv = 1 << 5
};
inline constexpr uint8_t kSetAxeAll = 0x3F;

bool AxeIsVertical(tAxeType t);
bool AxeIsLog(tAxeType t);
bool AxeIsTime(tAxeType t);
bool AxeIsPolar(tAxeType t);
// Display name of a kind ("Undefined", "Horiz", ...).
std::string AxeTypeName(tAxeType t);

// The step d rounded down onto the list: with m the mantissa of |d| in [1, 10) and p its power of ten, p times the
// first of v4, v3, v2, v1 that is not 0 and not above m, else p.
double NiceStepFromList(double d, int v1, int v2, int v3, int v4);

class TPlotAxe {
 public:
  TPlotAxe(TPlot* aParent, tAxeType aAxeType);

  tAxeType AxeType() const { return fAxeType; }
  void SetAxeType(tAxeType value);

  TPlot* Parent = nullptr;
  TPlotAxe* AxeP = nullptr;  // partner axis
  uint8_t SetAxe = kSetAxeAll;
  std::array<tAxeDraw, 3> AxeDraw{};    // index 1 left/bottom, 2 right/top
  std::array<tGradSide, 3> GradSide{};
  std::array<tLabelSide, 3> LabelSide{};
  std::array<double, 3> ObjPos{};
  std::string Title;
  TStyleText TitleStyle, GradStyle;
  int PixOrigin = 0;
  int PixPage = 0;
  int PixPageRad = 0;
  double DimPix = 0.2646;
  int PixLow = 0, PixUp = 0;
  double Scale = 1;
  double ObjLow = 0, ObjUp = 0;
  double ValMin = 0, ValMax = 0;
  double ValExtMin = 0, ValExtMax = 0;
  double ValLow = 0, ValUp = 0;
  double ValLowMin = std::numeric_limits<double>::quiet_NaN();
  TDate DateOrig = kDefaultDate, DateLow = kDefaultDate, DateUp = kDefaultDate;
  bool DateHShort = false;
  double OrigPolar = 0;
  double RadPolar = 100;
  double MainDiv = 1;
  int NSubDiv = 5;
  int NDivMin = 4;
  int NDivMax = 20;
  std::array<int, 13> ValDiv{};  // index 1..12
  double Thickness = 0.5;
  double GradThick = 0.2;
  double LDiv = 2, LSubDiv = 1;
  double LGrad = 1;
  double LTitre = 3;
  TLineFmt GridStyle = TLineFmt::lfNone;

  // What the last Draw of a side (index 1 left/bottom, 2 right/top) wrote beside the axis line, in page mm: how
  // far its labels reach outwards from the line and beyond the axis's two ends, and the title's band. The frame
  // reads it to give the texts their room and to put the scale buttons beside them.
  struct TDrawnExtent {
    bool Drawn = false;
    double LabelDepth = 0;               // outwards from the axis line
    double BeforeLow = 0, AfterUp = 0;   // beyond ObjLow and ObjUp along the axis
    bool HasTitle = false;
    double TitleNear = 0, TitleFar = 0;  // outwards from the axis line
    double TitleLow = 0, TitleUp = 0;    // along the axis, page mm
    // The outermost reach of labels and title.
    double Far() const { return HasTitle ? std::max(LabelDepth, TitleFar) : LabelDepth; }
  };
  std::array<TDrawnExtent, 3> Drawn{};

  // The whole scale: frame, data range, extension, division, bounds, sub-divisions and scale; the error of the
  // data range.
  tErrorRec SetAxeValues();
  tErrorRec SetAxeTime(tAxeType aAxeType, const TDate& dateDeb, const TDate& dateFin, bool adjust);
  void SetCadre();
  tErrorRec SetValMinMax(int aCanal, bool forceSet);
  void SetValExt();
  void SetValDiv();
  void SetValLow();
  void SetValUp();
  void SetValSubDiv();
  void SetValScale();

  double ValObj(double v) const;
  double ValSuj(double o) const;
  int ValPixO(double o, bool limits) const;
  int ValPixS(double v, bool limits) const { return ValPixO(ValObj(v), limits); }
  double ValObjP(int p) const;
  double ValSujP(int p) const { return ValSuj(ValObjP(p)); }
  double DiffObj(double d) const { return d / Scale; }
  double DiffSuj(double d) const { return d * Scale; }
  int DiffPixO(double d) const { return RoundEven(d / DimPix); }
  int DiffPixS(double d) const { return DiffPixO(DiffObj(d)); }
  double DimPixSuj() const { return DimPix * Scale; }
  double ValSujDate(const TDate& date, int resolution) const;
  double ValObjPolar(double phi, double rad) const;
  int ValPixPolar(double phi, double rad) const;

  void PushValues();
  void PopValues();
  std::string DisplayStr(int aOption) const;

  // Drawing of the axis on a side of the frame, of the polar grid, and of the grid lines at the main divisions.
  void Draw(tAxeDraw aAxeDraw, tGradSide aGradSide, tLabelSide aLabelSide, bool aTitle);
  void DrawPolar(tAxeDraw aAxeDraw, tGradSide aGradSide, tLabelSide aLabelSide, bool aTitle);
  void DrawGrid();

 private:
  bool IsHorizontalKind() const;
  tAxeType fAxeType = tAxeType::atUndef;
  struct TSaved {
    int PixOrigin, PixPage, PixPageRad, PixLow, PixUp;
    double DimPix, Scale, ObjLow, ObjUp, ValMin, ValMax, ValExtMin, ValExtMax, ValLow, ValUp;
  } fMem{};
};

}  // namespace tarvik
