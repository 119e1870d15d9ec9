#pragma once
// Three database lists besides the sites:
// - TListeMeteo, the hourly meteo files (kind pvMeteo; a second instance of kind pvDataMeas lists measured data):
//   it knows the project's site, finds the valid meteo file nearest to it, gives the distance of each file, and
//   lays out its list items in five columns with the distance in km.
// - TListeProjets, the project files, optionally with variants, measured-data comparisons and pre-sizing files,
//   shown grouped by system kind under header lines.
// - TListeSandiaMod, the modules of the Sandia model database "SandiaModuleDB_300712.csv": manufacturer and model
//   are derived from the Sandia module name through the table "SandiaManufacturers.csv" (read-only data folder:
//   5 header lines, then "text found in the Sandia name;manufacturer;number of words of the manufacturer part").
//
// The meteo and project objects themselves are built in other layers: these lists work on the sort keys read
// from the heads of the files, and take what needs the whole object through small installable routines.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/databases/database_list.h"
#include "site/geo_site.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"

namespace tarvik {

// ---- Meteo files ----

// The quality check of a loaded meteo object (the meteo layer's VerifMeteo), installed by that layer. The check
// keeps its findings in the object, which is the list's own temporary copy.
using TMeteoVerifier = tErrorRec (*)(TObjPV& aMeteo);
void SetMeteoVerifier(TMeteoVerifier aVerifier);

// The reading of an old-style meteo comment into site name, source and type (false when it is not one),
// installed by the meteo layer.
using TOldMeteoCommentReader = bool (*)(const std::string& aComment, std::string& aSiteM, std::string& aSourceM,
                                        std::string& aTypeM);
void SetOldMeteoCommentReader(TOldMeteoCommentReader aReader);

// How one item of the meteo list is drawn: five columns left to right from the item's left edge.
struct TMeteoItemLayout {
  std::array<std::string, 5> Texts;  // columns 1..5 (index 0..4)
  std::array<int, 5> Widths{};       // pixel width of each column; below 0: not drawn
  bool HasColor = false;             // the item's sixth field was a "$" colour
  uint32_t Color = 0;
  bool Selected = false;             // drawn on the selection colour in white
};

class TListeMeteo : public TListeObjetsPV {
 public:
  TListeMeteo(void* AParent, int aNoObjet, tObjPVType aKind = pvMeteo);
  ~TListeMeteo() override;

  int AddToList(TObjPV* aObjPV) override;
  int AddFromNomFich(const std::string& aNomFich) override;
  // Fills the combo box (else the list box) with the element labels; aTriOpt bit 0: "file name;comment" labels
  // sorted (letter case ignored), else LabelItem in list order.
  void SetListeTriee(int aTriOpt, int SpecParam) override;

  // Keeps a copy of the project's site (none frees it).
  void SetSitePrj(const TObjPV* aSite);
  // The nearest element whose meteo passes the quality check, its distance in aDistMin (km; 20000 when none);
  // -1 without project site (aDistMin then unchanged) or without valid element.
  int GetNearestMeteo(double& aDistMin);
  // Distance in km from the project site to the element's position; -1 when either is missing.
  double DistanceSiteProj(int aNoObjet) const;
  // Refreshes the keys of an element from a loaded meteo object: its comment, and from its site, its dates. Until
  // the meteo object can be read here, the other keys are read again from the head of the object's file.
  void MiseAJourSortObjet(int aNoObj, const TObjPV* aObjPV);
  // The same from the parts of a meteo object.
  void MiseAJourSortObjet(int aNoObj, const std::string& aComment, const TGeoSite& aSiteMet, const TDate& aDateDeb,
                          const TDate& aDateFin);
  // The columns of an item text (";"-separated: fields 1 to 5 and an optional "$" colour in field 6): what the
  // owner drawing of an item (OnDrawItem) draws. This layer draws nothing, so the drawing is the interface's item
  // delegate (TMeteoListItemDelegate), which paints the columns laid out here.
  TMeteoItemLayout LayoutItem(std::string_view aItemText, bool aSelected) const;

  // Whether element aNoObj holds a usable meteo file: its object read from the file passes the installed check;
  // when the meteo object cannot be created here, its keys must have been read without failure.
  virtual bool IsValidMeteo(int aNoObj);

  std::unique_ptr<TGeoSite> SiteProj;
  std::array<int, 5> ColWidth{};
};

// ---- Projects ----

// The system kind of a project file (full path), installed by the project layer; stNone when unknown.
using TProjectSystemTypeReader = tSystemType (*)(const std::string& aPath);
void SetProjectSystemTypeReader(TProjectSystemTypeReader aReader);

class TListeProjets : public TListeObjetsPV {
 public:
  TListeProjets(void* AParent, int ALimit, int ANoObjet);
  ~TListeProjets() override;

  // Adds the variant files ("*.V??") and the measured-data comparisons ("*.CM?") of the user folder.
  void SetListeVCalcul();
  // Adds the pre-sizing files of the three pre-sizing kinds.
  void SetListePreSizing();
  // Gives the elements of undefined system kind the kind found by the project layer.
  void SetProject_Type();
  // A project file whose flags name no system kind was read into the list: SetProject_Type has work to do.
  void NotifyProjectWithoutSystemType() override { SetProjectType = true; }
  // SpecParam is the chosen tSystemType: its projects (then those of undefined kind) under header lines.
  void SetListeTriee(int aTriOpt, int SpecParam) override;
  // A header line selected moves the selection one line down.
  int NoObjetListeSelect() override;

  bool IncludesVCalcul = false;
  bool IncludesPresizing = false;
  bool SetProjectType = false;

 private:
  void AddFilesOfMask(const std::string& aMask, tObjPVType aKind);
};

// ---- Sandia modules ----

class TListeSandiaMod : public TListeObjetsPV {
 public:
  explicit TListeSandiaMod(void* AParent);
  ~TListeSandiaMod() override;

  // Reads the manufacturer table; always 0.
  int GetListeManufacturers();
  // Field 2 of the first table line whose field 1 the name contains (case and spaces ignored); "" when none.
  std::string GetManuf(const std::string& aSandiaMod) const;
  // The name without its manufacturer words (the table's word count, at least one word).
  std::string GetModel(const std::string& aSandiaMod) const;
  // The module of that manufacturer nearest in power (difference below 1000 W); 0 when none.
  int NoObjByManuf(const std::string& aManuf, double aPNom) const;
  void SetListeTriee(int aTriOpt, int SpecParam) override;
  // The database line's keys, with manufacturer and model derived from the name.
  bool ReadCSVLine(TFichDir& aElem, TSortObject& aKeys, const std::vector<std::string_view>& aFields) override;

  std::vector<std::string> ManufacturerList;
};

// The columns of a meteo list's items drawn in a combo box aComboWidth pixels wide: columns 2 to 5 take aFixed
// (reference pixels) at the screen's scale aScale, rounded, and column 1 what they leave of the box (at least 0).
std::array<int, 5> MeteoComboColWidths(int aComboWidth, double aScale, const std::array<int, 4>& aFixed);
// The meteo file window's combo: file name, then site, source, kind and distance.
inline constexpr std::array<int, 4> kMeteoFileComboCols = {200, 350, 80, 20};

}  // namespace tarvik
