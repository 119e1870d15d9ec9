#pragma once
// The beam shading loss of one orientation and one kind of computation on a grid of sun positions (azimuth from
// -180 to 180 degrees by height from the bottom row up), read back by bilinear interpolation, and integrated over
// the sky and over the ground in front of the plane into its diffuse and albedo losses.
//
// Cells: 0 to 1 the loss, -10 not computed, 1.0001 the sun behind the plane below the first such cell of a column.
// The bottom row stands for 0 degrees and holds the loss computed at 2 degrees.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "shading/objects/shd_enums.h"
#include "site/orient_params.h"
#include "util/core/version_number.h"
#include "util/math/table2d.h"

namespace tarvik {

inline constexpr double kShdTableNotComputed = -10.0;
inline constexpr double kShdTableBehindPlane = 1.0001;

class TShdFactorTable;
class TSunGeom;

// What a table asks of the scene that holds it (its parent), which builds on the tables: the linear
// table of an orientation, whose sky and ground integrals the module and thin-object tables of that orientation
// take as theirs; the collector plane's orientation record for a table's orientation number (false when the scene
// has none); the sun the scene stands at and the sign of its site's latitude, which turn a tracking plane.
class TShdFactorTableHost {
 public:
  virtual ~TShdFactorTableHost() = default;
  virtual const TShdFactorTable* HostLinearTable(int aNoOrient) const = 0;
  virtual bool HostTableOrient(int aNoOrient, const TShdFactorTable& aTable, TOrientParams& bOrient) const = 0;
  virtual void HostSun(double& bHSol, double& bAzSol, int& bSgnLat) const = 0;
};

class TShdFactorTable : public TObjPV {
 public:
  explicit TShdFactorTable(TObjPV* parent = nullptr);
  std::string_view ClassName() const override { return "TShdFactorTable"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdFactorTable>(); }

  // The kind, orientation, plane (tilt and azimuth, radians) and precision 0 to 3; every cell -10.
  void InitInstance(tFOCalcul kind, int noOrient, int precision, double inclP, double azimP);
  void ReInitTable();
  // Height (never below 2 degrees) and azimuth of a grid point, radians.
  double GetSunHeight(int noH) const;
  double GetSunAzimuth(int noAz) const;
  int Cell(int noAz, int noH) const { return (noH - 1) * NBinAz + noAz - 1; }
  double Element(int noAz, int noH) const;
  void SetFOElement(int noAz, int noH, double value);
  // Clamps a cell, or marks it behind the plane: the first such cell of a column, from the top down, is
  // extrapolated from the two above it. Rows must be checked from the top row down.
  void CheckFOElement(int noAz, int noH);
  // The sun of the grid point lies behind the table's plane (never for a table of trackers).
  bool IsBehindPlane(int noAz, int noH) const;
  // What a cell shows to the user: behind the plane (its sun behind the table's plane, or the mark above 1 that the
  // checks leave there), or its factor. The first cell behind the plane in a column holds a value carried on from
  // the cells above for the interpolation near the limit: it is no factor of a beam that reaches the plane.
  bool ShowsBehind(int noAz, int noH) const { return IsBehindPlane(noAz, noH) || Element(noAz, noH) > 1.0; }
  bool IsFullyDefined() const;
  // A new table, parented like this one, that copies this one with every cell plus, or less, the same cell of
  // another table; null when the grids differ (the caller owns the table). A cell not computed in either stays
  // not computed (-10 plus a loss is no loss), and the grids must agree in their bins too, not only in their
  // counts: equal counts on other bins would add the losses of other suns.
  std::unique_ptr<TShdFactorTable> Add(const TShdFactorTable& b) const;
  std::unique_ptr<TShdFactorTable> Subtract(const TShdFactorTable& b) const;
  // The same on this table's own cells; false, nothing changed, when the grids differ.
  bool AddCells(const TShdFactorTable& aOther);
  bool SubtractCells(const TShdFactorTable& aOther);
  bool IsFullyNull() const;
  // 1 minus the interpolated loss at a sun position (radians); 1 above the top row. Allocates nothing.
  double FactOmbrageTab(double hSolR, double azSolR) const;
  // Losses of the isotropic diffuse (over the sky the plane sees) and of the albedo (over the ground in front),
  // 0 to 1 (not clamped in debug mode). A linear table integrates its own cells on its plane (InclPTable,
  // AzimPTable) with the orientation record given by SetOrient, else its scene's; a tracking table stored flat
  // (tilt 0) takes the plane of that record at the sun of its site (SetSite, else its scene's); the scene's record,
  // once taken, is kept as the table's own (UsesOrient). Module and
  // thin-object tables answer the figures of their scene's linear table of the same orientation: the diffuse light
  // is not split into module strings. 0 without an orientation, or for another kind.
  double CalculFODiffus() const;
  double CalculFOAlbedo() const;
  // The orientation record the integrals use instead of the scene's.
  void SetOrient(const TOrientParams& aOrient);
  // The site whose sun turns a flat tracking table (borrowed; none: the scene's sun).
  void SetSite(const TSunGeom* aSite) { fSite = aSite; }
  const TOrientParams& Orient() const { return fOrient; }
  bool UsesOrient() const { return fUseOrient; }
  // The table as text for the log: its kind, orientation and plane, the azimuths of the columns, then one line per
  // row from the top row down (the bottom row labelled with its computed 2 degrees); with an orientation, last
  // its diffuse and albedo losses when an orientation was given to it (UsesOrient).
  std::string DisplayStr() const;

  void CopyInst(const TObjPV& source) override;
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  // The older form inside an older scene file: from 6.1.3 a line of the kind, orientation and plane angles
  // (degrees), then the grid's binary record. Before 6.1.3 the plane is unknown: tilt and azimuth are NaN.
  tErrorRec ReadOlderForm(TDOSStr& S, const TVersion& version);
  // That form written: the line of the kind, orientation and angles (degrees, 2 decimals, each followed by ";"),
  // then the grid's binary record; the count written. Write itself always writes the tags: a scene read from the
  // older form writes its tables while it is still flagged so, and it writes only the tagged form.
  int WriteOlderForm(TDOSStr& S);
  // The grid fields taken from the stored grid (after the table was read through its owner's tags); a grid whose
  // values do not fill it is reset to cells not computed.
  void SyncGridFromTable();

  tFOCalcul FOCalcul = foNone;
  int32_t NoOrientPC = 0;
  double InclPTable = 0.0, AzimPTable = 0.0, PhiP = 0.0, ThetaP = 0.0;
  // Copied with the table; nothing else reads it.
  bool CalculON = false;
  int32_t Precision = 0;
  double AzDeb = -180.0, HBin = 0.0, AzBin = 0.0;
  int32_t NBinAz = 0, NBinH = 0;
  // The scene held trackers when the table was made or read (any, not only when every field is one): their plane
  // turns with the sun, so no cell is behind the plane. The scene drops its tables when its objects change.
  bool Tracking = false;
  // The program version that computed the cells: the running one for a table made here, the stored one for a
  // table read ("CalcVersion"), the file's for a table of a file without it.
  TVersion CalculatedInVersion;
  std::vector<int32_t> IArrPlan;
  // Never null: a table always has a grid, of one cell before InitInstance.
  std::unique_ptr<TInterpole2D> SFTable = std::make_unique<TInterpole2D>();

 private:
  // The scene holding the table, when its parent is one.
  const TShdFactorTableHost* Host() const;
  // The plane of the integrals: the orientation record with its instantaneous tilt and azimuth set; false
  // without a record (neither SetOrient nor a scene).
  bool IntegralOrient(TOrientParams& bOrient, double& bSunH, double& bSunAz) const;
  double Integral(bool aAlbedo, bool aLog) const;
  bool CombineCells(const TShdFactorTable& aOther, double aSign);
  std::unique_ptr<TShdFactorTable> Combined(const TShdFactorTable& b, double aSign) const;

  // Filled by the first integral from the scene's plane when SetOrient gave none (the integrals are queries).
  mutable TOrientParams fOrient;
  mutable bool fUseOrient = false;
  // The sun of a flat tracking table is asked of the scene at each integral rather than kept: the scene's sun
  // moves with its editor's date.
  const TSunGeom* fSite = nullptr;
};

}  // namespace tarvik
