/*
 * Fills and searches three kinds of file list by working mostly on the sort keys of each element,
 * so that whole objects are seldom read. Elements are numbered from 1, and that number travels
 * with each displayed row, which is how a selected row leads back to its element. Number 0 stands
 * for a header row or for no element, depending on the method. Work that needs another layer goes
 * through three routines held in file-wide atomic pointers, shared by all lists; each use copes
 * with a routine that is not installed. The display methods clear the controls and add the rows
 * again from the keys.
 */
#include "site/meteo_lists.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <utility>

#include "base/databases/list_display.h"
#include "base/objects/obj_load.h"
#include "base/objects/obj_pv.h"
#include "base/objects/sort_object.h"
#include "site/site_lists.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/buf_str.h"
#include "util/files/file_utils.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

using namespace site_lists_detail;

namespace {

// Null means not installed. Users load a pointer once into a local, then test and call that local,
// so a change by another thread between test and call cannot make them call null.
std::atomic<TMeteoVerifier> gMeteoVerifier{nullptr};
std::atomic<TOldMeteoCommentReader> gOldCommentReader{nullptr};
std::atomic<TProjectSystemTypeReader> gProjectTypeReader{nullptr};

constexpr std::string_view kSandiaManufacturersFile = "SandiaManufacturers.csv";

}  // namespace

void SetMeteoVerifier(TMeteoVerifier aVerifier) { gMeteoVerifier.store(aVerifier); }
void SetOldMeteoCommentReader(TOldMeteoCommentReader aReader) { gOldCommentReader.store(aReader); }
void SetProjectSystemTypeReader(TProjectSystemTypeReader aReader) { gProjectTypeReader.store(aReader); }

// ---- Meteo files ----

TListeMeteo::TListeMeteo(void* AParent, int aNoObjet, tObjPVType aKind)
    : TListeObjetsPV(AParent, 100, aNoObjet, aKind) {
  // Reference widths of the five drawn columns, scaled once here. LayoutItem starts from them for
  // every item.
  const int w[5] = {120, 120, 120, 60, 50};
  for (size_t i = 0; i < 5; ++i) ColWidth[i] = ScaledWidth(w[i]);
}

TListeMeteo::~TListeMeteo() = default;

// The old copy goes first, so a null argument or an object that is not a TGeoSite leaves the list
// without a project site; distances are then -1 and the nearest search finds nothing. As the old
// copy is freed before the new one is made, aSite must not be SiteProj itself.
void TListeMeteo::SetSitePrj(const TObjPV* aSite) {
  SiteProj.reset();
  if (const auto* site = dynamic_cast<const TGeoSite*>(aSite)) {
    SiteProj = std::make_unique<TGeoSite>();
    SiteProj->CopyInst(*site);
  }
}

double TListeMeteo::DistanceSiteProj(int aNoObjet) const {
  const TSortObject* keys = aNoObjet >= 1 && aNoObjet <= NObjets ? SortObject(aNoObjet) : nullptr;
  if (!SiteProj || keys == nullptr) return -1;
  // The keys hold degrees while Distance is given radians, hence the factor. MiseAJourSortObjet
  // divides by the same constant when it stores a position, so the two must change together.
  return SiteProj->Distance(keys->LatitudeD * kSortKeyRadPerDeg, keys->LongitudeD * kSortKeyRadPerDeg);
}

// Cheap tests come first: failed keys reject the element without opening its file, and if the
// object's class is not registered the keys alone decide. Otherwise the object is read into a
// temporary that is freed on return.
bool TListeMeteo::IsValidMeteo(int aNoObj) {
  const TSortObject* keys = SortObject(aNoObj);
  if (keys == nullptr || keys->StatusBit(kSortReadFailed)) return false;
  if (!IsObjPVClassRegistered(ObjPVTypeL)) return true;
  std::unique_ptr<TObjPV> meteo;
  // Read, not loaded: the search runs without the user (the variant looks for the nearest file), so a candidate
  // that cannot be read is passed over rather than offered, one box after another, for setting aside.
  const tErrorRec read = ReadObjPV(*this, GetNomFByFileNo(aNoObj), meteo);
  if (!meteo || read.HasFatalError()) return false;
  // Findings below esSerious still leave the file usable. Without an installed check, a file that
  // could be read is enough.
  if (TMeteoVerifier verify = gMeteoVerifier.load()) return verify(*meteo).GetSeverity() < esSerious;
  return true;
}

// aDistMin serves as the running bound, so only an element closer than the best valid one so far
// has its file read. With valid files at 50, 80 and 30 km, the first and third are checked and the
// second is skipped; the result is 3 and aDistMin 30. At equal distance the earlier element stays.
int TListeMeteo::GetNearestMeteo(double& aDistMin) {
  if (!SiteProj) return -1;
  aDistMin = 20000;
  int result = -1;
  for (int n = 1; n <= NObjets; ++n) {
    const double d = DistanceSiteProj(n);
    // A negative distance means no position to compare. The negated test also drops a distance
    // that is not a number.
    if (d < 0 || !(d < aDistMin)) continue;
    // NoObjet names the candidate while it is being checked and is put back at once, so the search
    // leaves the current element as it was.
    const int saved = NoObjet;
    NoObjet = n;
    const bool valid = IsValidMeteo(n);
    NoObjet = saved;
    if (valid) {
      result = n;
      aDistMin = d;
    }
  }
  return result;
}

void TListeMeteo::MiseAJourSortObjet(int aNoObj, const std::string& aComment, const TGeoSite& aSiteMet,
                                     const TDate& aDateDeb, const TDate& aDateFin) {
  TSortObject* keys = aNoObj >= 1 && aNoObj <= Count() ? SortObject(aNoObj) : nullptr;
  if (keys == nullptr) return;
  keys->SetIsUserData(true);
  keys->Comment = aComment;
  keys->Site = aSiteMet.SiteName;
  keys->Pays = aSiteMet.Country;
  keys->Region = aSiteMet.Region;
  keys->Source = aSiteMet.SourceValM;
  keys->LatitudeD = aSiteMet.Latitude / kSortKeyRadPerDeg;
  keys->LongitudeD = aSiteMet.Longitude / kSortKeyRadPerDeg;
  keys->YearBeg = aDateDeb.Year;
  keys->YearEnd = aDateFin.Year;
}

// Keys come from two places: the position, site, source and years from the file's head, the
// comment from the object in memory. A missing or unreadable file leaves the former unchanged, but
// the comment and the user-data mark are still updated.
void TListeMeteo::MiseAJourSortObjet(int aNoObj, const TObjPV* aObjPV) {
  TSortObject* keys = aNoObj >= 1 && aNoObj <= Count() ? SortObject(aNoObj) : nullptr;
  if (keys == nullptr || aObjPV == nullptr) return;
  if (!aObjPV->NomF.empty()) {
    const std::string folder = aObjPV->CheminS.empty() ? Chemin : aObjPV->CheminS;
    const std::string path = AddChemin(folder, aObjPV->NomF);
    if (FichExiste(path)) {
      // Read into a temporary, so a read that fails halfway cannot leave the element with mixed
      // keys.
      TSortObject read(this);
      read.ObjPVType = ObjPVTypeL;
      if (read.ReadFromFile(path).HasNoFatalError()) {
        keys->Site = read.Site;
        keys->Pays = read.Pays;
        keys->Region = read.Region;
        keys->Source = read.Source;
        keys->LatitudeD = read.LatitudeD;
        keys->LongitudeD = read.LongitudeD;
        keys->YearBeg = read.YearBeg;
        keys->YearEnd = read.YearEnd;
      }
    }
  }
  keys->SetIsUserData(true);
  keys->Comment = aObjPV->Comment;
}

int TListeMeteo::AddToList(TObjPV* aObjPV) {
  const int k = TListeObjetsPV::AddToList(aObjPV);
  MiseAJourSortObjet(k, aObjPV);
  return k;
}

int TListeMeteo::AddFromNomFich(const std::string& aNomFich) {
  const int k = TListeObjetsPV::AddFromNomFich(aNomFich);
  TSortObject* keys = k >= 1 ? SortObject(k) : nullptr;
  // An element for which isReadCSV holds keeps its keys; for the others they are read from the
  // file itself. An index below 1 from the base is handed back untouched.
  if (keys != nullptr && !isReadCSV(k)) {
    const std::string path = AddChemin(GetCheminByFileName(aNomFich), aNomFich);
    keys->ObjPVType = ObjPVTypeL;
    keys->ReadFromFile(path);
    keys->SetIsUserData(true);
  }
  return k;
}

void TListeMeteo::SetListeTriee(int aTriOpt, int /*SpecParam*/) {
  if (Count() <= 2) {
    // A list of two elements at most may be a head element alone: it is filled again, once, not appended to.
    TListControl* cb = ComboBox;
    TListControl* lb = ListBox;
    TListColBox* clb = fListColBox;
    // The controls are detached during the refill, so SetListe finds none to fill through these
    // members. They must be put back before the display below, which picks its target from them.
    ComboBox = nullptr;
    ListBox = nullptr;
    fListColBox = nullptr;
    if (Count() > 0) FreeAll();
    SetMask();
    SetListe();
    ComboBox = cb;
    ListBox = lb;
    fListColBox = clb;
  }
  if (ListBox) ListBox->Clear();
  if (ComboBox) ComboBox->Clear();
  TListControl* target = ComboBox ? ComboBox : ListBox;
  if (target == nullptr) return;
  // The element number k goes in as the row's object, since row order and list order differ once
  // sorted. Elements whose keys could not be read get no row.
  for (int k = 1; k <= NObjets; ++k) {
    const TSortObject* keys = SortObject(k);
    if (keys == nullptr || keys->StatusBit(kSortReadFailed)) continue;
    if (aTriOpt & 1)
      InsertSorted(target->Items, GetNomFByFileNo(k) + ";" + keys->Comment, k);
    else
      target->AddObject(LabelItem(GetNomFByFileNo(k), keys->Comment), k);
  }
}

// Splits the text, moves the distance to the last column, then decides how the middle columns are
// drawn. "A.MET;Note;12 km" has its distance in the third field: it moves to the fifth, which
// leaves columns 3 and 4 empty, so the note is either split by the old-comment reader or drawn
// across columns 2 to 4.
TMeteoItemLayout TListeMeteo::LayoutItem(std::string_view aItemText, bool aSelected) const {
  TMeteoItemLayout out;
  out.Selected = aSelected;
  const std::vector<std::string> f = SplitFields(aItemText, ';');
  if (f.size() >= 6 && !f[5].empty() && f[5][0] == '$') {
    out.HasColor = true;
    out.Color = static_cast<uint32_t>(ValHex(f[5]));
  }
  for (size_t i = 0; i < 5; ++i) out.Texts[i] = i < f.size() ? TrimSpaces(f[i]) : std::string();
  auto& t = out.Texts;
  // The distance may stand in field 3 or 4, depending on how many fields precede it. This must run
  // before the test for empty columns below, or a distance there would pass for a source or type.
  if (t[4].empty()) {
    if (t[2].find(" km") != std::string::npos) {
      t[4] = std::move(t[2]);
      // A moved-from string has no guaranteed content, so it is cleared explicitly; the test for
      // empty columns relies on it.
      t[2].clear();
    }
    if (t[3].find(" km") != std::string::npos) {
      t[4] = std::move(t[3]);
      t[3].clear();
    }
  }
  out.Widths = ColWidth;
  if (t[2].empty() && t[3].empty()) {
    std::string siteM, sourceM, typeM;
    TOldMeteoCommentReader reader = gOldCommentReader.load();
    if (reader && reader(t[1], siteM, sourceM, typeM) && !siteM.empty()) {
      t[1] = std::move(siteM);
      t[2] = std::move(sourceM);
      t[3] = std::move(typeM);
    } else {
      // The comment takes the room of the two columns no longer drawn: with unscaled widths 120,
      // 120 and 60 it gets 302 pixels.
      out.Widths[1] = ColWidth[1] + ColWidth[2] + ColWidth[3] + 2;
      out.Widths[2] = -1;
      out.Widths[3] = -1;
    }
  }
  return out;
}

// ---- Projects ----

TListeProjets::TListeProjets(void* AParent, int ALimit, int ANoObjet)
    : TListeObjetsPV(AParent, ALimit, ANoObjet, pvProject) {}

TListeProjets::~TListeProjets() = default;

// Scans Chemin for one mask and appends what it finds; elements up to the old count are left
// alone. Mask, MessagesDir and TriOpt stay changed afterwards, so callers set the mask again.
// Chemin must already be the folder of this kind, because the keys are read from there.
void TListeProjets::AddFilesOfMask(const std::string& aMask, tObjPVType aKind) {
  const int before = Count();
  Mask = aMask;
  MessagesDir = 0;
  TriOpt = kTriScan;
  AddDir(false, false, false);
  // Files set aside after a read error are never listed.
  for (int i = Count(); i > before; --i)
    if (NomFich(i).starts_with("$")) ElimFich(i);
  // Only new elements without keys are read. The kind is set before the read, so that it is known
  // while the head is read.
  for (int i = before + 1; i <= Count(); ++i) {
    TFichDir* e = FichDir(i);
    if (e == nullptr || e->SortObj) continue;
    auto keys = std::make_unique<TSortObject>(this);
    keys->ObjPVType = aKind;
    keys->SetIsUserData(true);
    keys->ReadFromFile(AddChemin(Chemin, e->NomF));
    e->SortObj = std::move(keys);
  }
  // Display and search loops run to NObjets, so the added files would stay out of them without
  // this.
  NObjets = Count();
}

void TListeProjets::SetListeVCalcul() {
  if (Chemin.empty()) SetMask();
  AddFilesOfMask("*.V??", pvVCalcul);
  AddFilesOfMask("*.CM?", pvCompareMes);
  SetMask();
  IncludesVCalcul = true;
}

// SetMask works for the kind in ObjPVTypeL, so the kind is switched before each scan and set back
// to pvProject at the end; otherwise the list would go on as a pre-sizing list.
void TListeProjets::SetListePreSizing() {
  for (tObjPVType kind : {pvDimensGrid, pvDimensIsole, pvDimensPump}) {
    ObjPVTypeL = kind;
    SetMask();
    AddFilesOfMask(Mask, kind);
  }
  ObjPVTypeL = pvProject;
  SetMask();
  IncludesPresizing = true;
}

void TListeProjets::SetProject_Type() {
  TProjectSystemTypeReader reader = gProjectTypeReader.load();
  if (reader == nullptr) return;
  for (int k = 1; k <= NObjets; ++k) {
    TSortObject* keys = SortObject(k);
    // Only undefined kinds are asked for. A file for which the reader again answers stNone is
    // therefore read again at the next call.
    if (keys == nullptr || keys->SystemType != stNone || GetNomFByFileNo(k).empty()) continue;
    keys->SystemType = reader(AddChemin(GetCheminByFileName(GetNomFByFileNo(k)), GetNomFByFileNo(k)));
  }
}

// Sorts the elements into one row group per system kind, puts a header on each, and shows the
// chosen group, followed by the undefined one if it has projects. An out-of-range SpecParam counts
// as stNone.
void TListeProjets::SetListeTriee(int aTriOpt, int SpecParam) {
  TListeObjetsPV::SetListeTriee(aTriOpt, SpecParam);
  if (ComboBox) ComboBox->Clear();
  if (ListBox) ListBox->Clear();
  if (fListColBox) fListColBox->Clear();
  const bool columns = fListColBox != nullptr;
  if (columns) {
    fListColBox->NColDef = 2;
    // A first width of 0 means the columns were never sized; widths already set are kept when the
    // list is filled again.
    if (fListColBox->ColWidths[1] == 0) {
      fListColBox->ColWidths[1] = ScaledWidth(200);
      fListColBox->ColWidths[2] = ScaledWidth(250);
    }
    fListColBox->SetTitres(2, T("FileName") + ";" + T("ProjectName") + ";");
  }
  const int chosen = SpecParam >= stNone && SpecParam <= stPumping ? SpecParam : static_cast<int>(stNone);

  std::array<std::vector<TListItem>, 5> lists;
  for (int k = 1; k <= NObjets; ++k) {
    const TSortObject* keys = SortObject(k);
    if (keys == nullptr || keys->StatusBit(kSortReadFailed)) continue;
    // The kind indexes the five groups, so it is held within 0 to 4.
    const int type = std::clamp(static_cast<int>(keys->SystemType), 0, 4);
    std::string line;
    if (columns) {
      line = GetNomFByFileNo(k) + ";" + keys->Comment;
      if (type == chosen) line += ";" + ListLineColorField(0xB0FFB0);
    } else {
      line = FitTextToWidth(GetNomFByFileNo(k), ScaledWidth(200)) + keys->Comment;
    }
    InsertSorted(lists[static_cast<size_t>(type)], std::move(line), k);
  }
  if (aTriOpt == 2) {
    // By the projects' names (the second column) instead of their file names: the project chooser sorts on
    // the column the user clicks, and passes it here as the sort option.
    for (std::vector<TListItem>& rows : lists)
      std::stable_sort(rows.begin(), rows.end(), [this](const TListItem& a, const TListItem& b) {
        // Both keys exist, since only elements with keys got a row. Headers carry object 0 and
        // must be inserted after this sort. Being stable, it keeps the previous order among
        // projects of equal name.
        return UpperCaseStr(SortObject(a.Object)->Comment) < UpperCaseStr(SortObject(b.Object)->Comment);
      });
  }
  static constexpr std::string_view kHeaders[5] = {"UndefinedSystemProjects", "GridConnectedProjects",
                                                   "DCGridProjects", "StandAloneProjects", "PumpingProjects"};
  for (size_t t = 0; t < 5; ++t) {
    std::string header = "***  " + T(kHeaders[t]);
    if (columns) header += ";;" + ListLineColorField(static_cast<int>(t) == chosen ? 0x84C0FF : 0xB0B0FF);
    lists[t].insert(lists[t].begin(), TListItem{std::move(header), 0, false});
  }

  auto receive = [&](const std::vector<TListItem>& rows) {
    for (const TListItem& r : rows) {
      // The column box may wrap the same combo or list box. A row goes to such a control only
      // through the column box, or it would appear twice.
      if (ComboBox && !(columns && fListColBox->ComboBox == ComboBox)) ComboBox->AddObject(r.Text, r.Object);
      if (ListBox && !(columns && fListColBox->ListBox == ListBox)) ListBox->AddObject(r.Text, r.Object);
      if (columns) fListColBox->AddObject(r.Text, r.Object);
    }
  };
  receive(lists[static_cast<size_t>(chosen)]);
  // Each group holds at least its header, so a size above 1 means it has projects.
  if (chosen != stNone && lists[0].size() > 1) receive(lists[0]);
}

// A result of 0 is taken as a header row: the selection moves one row down and is asked for again.
// A header on the last row cannot move.
int TListeProjets::NoObjetListeSelect() {
  int r = TListeObjetsPV::NoObjetListeSelect();
  if (r != 0) return r;
  // The same control can be reached through several members; remembering those moved keeps it from
  // going down two rows.
  std::set<TListControl*> moved;
  auto moveDown = [&](TListControl* c) {
    if (c == nullptr || moved.count(c) != 0) return;
    moved.insert(c);
    if (c->ItemIndex >= 0 && c->ItemIndex < c->Count() - 1) ++c->ItemIndex;
  };
  if (fListColBox) {
    moveDown(fListColBox->ListBox);
    if (!fListColBox->ListBox) moveDown(fListColBox->ComboBox);
  }
  moveDown(ListBox);
  moveDown(ComboBox);
  return TListeObjetsPV::NoObjetListeSelect();
}

// ---- Sandia modules ----

TListeSandiaMod::TListeSandiaMod(void* AParent) : TListeObjetsPV(AParent, 600, 0, pvSandiaModule) {
  GetListeManufacturers();
}

TListeSandiaMod::~TListeSandiaMod() = default;

// A file that cannot be opened, or has fewer than five lines, leaves the table empty without an
// error: GetManuf then gives "" and GetModel drops one word. An exception is reported and passed
// on, which also ends the construction of the list.
int TListeSandiaMod::GetListeManufacturers() {
  ManufacturerList.clear();
  const std::string path = AddChemin(RuntimeEnv().DataROPath, kSandiaManufacturersFile);
  try {
    TBufStr stream(path, dosRead, 4096, 800, false, true, 0, 1);
    if (stream.IOError != 0) return 0;
    std::string line;
    for (int i = 0; i < 5; ++i)
      if (!stream.Readln(line)) return 0;
    while (stream.Readln(line))
      if (!line.empty()) ManufacturerList.push_back(line);
  } catch (const std::exception& e) {
    ReportError("Read Sandia manufacturers: " + std::string(kSandiaManufacturersFile) + "\r\n" + e.what(),
                "TListeSandiaMod", "GetListeManufacturers");
    throw;
  }
  return 0;
}

// Table order matters: with "ABC" listed before "ABC Power", a name holding "ABC Power" gets the
// manufacturer of "ABC". A matching line with no manufacturer is passed over.
std::string TListeSandiaMod::GetManuf(const std::string& aSandiaMod) const {
  for (const std::string& line : ManufacturerList) {
    const std::string key = TrimSpaces(NthField(line, 1));
    std::string manuf = TrimSpaces(NthField(line, 2));
    if (!manuf.empty() && SameStrOpt(key, aSandiaMod, 15)) return manuf;
  }
  return {};
}

// Takes the first matching line with a positive word count, which need not be the line GetManuf
// uses. With a count of 2, "Alpha Beta X100" loses "Alpha", then "Beta", and gives "X100". A name
// without a space stays whole.
std::string TListeSandiaMod::GetModel(const std::string& aSandiaMod) const {
  int n = 0;
  for (const std::string& line : ManufacturerList) {
    const int words = ValLongInt(TrimSpaces(NthField(line, 3)));
    if (words > 0 && SameStrOpt(TrimSpaces(NthField(line, 1)), aSandiaMod, 15)) {
      n = words;
      break;
    }
  }
  std::string model = aSandiaMod;
  for (int i = 0; i < std::max(n, 1); ++i) {
    const size_t p = model.find(' ');
    if (p == std::string::npos) break;
    model = TrimLeftSpaces(model.substr(p + 1));
  }
  return model;
}

int TListeSandiaMod::NoObjByManuf(const std::string& aManuf, double aPNom) const {
  int best = 0;
  double bestDiff = 1000;
  for (int k = 1; k <= NObjets; ++k) {
    const TSortObject* keys = SortObject(k);
    if (keys == nullptr) continue;
    // Tested both ways round, so either name may be the longer form of the other.
    if (!SameStrOpt(aManuf, keys->Manuf, 15) && !SameStrOpt(keys->Manuf, aManuf, 15)) continue;
    const double d = std::fabs(keys->PNom - aPNom);
    // For 170 W, modules of 150 W and 180 W differ by 20 and 10, so the second wins. On a tie the
    // earlier one stays.
    if (d < bestDiff) {
      bestDiff = d;
      best = k;
    }
  }
  return best;
}

bool TListeSandiaMod::ReadCSVLine(TFichDir& aElem, TSortObject& aKeys,
                                  const std::vector<std::string_view>& aFields) {
  if (!TListeObjetsPV::ReadCSVLine(aElem, aKeys, aFields)) return false;
  // Set after the base call, so the derived values replace anything it put in these two keys.
  aKeys.Manuf = GetManuf(aElem.NomF);
  aKeys.Model = GetModel(aElem.NomF);
  return true;
}

void TListeSandiaMod::SetListeTriee(int aTriOpt, int SpecParam) {
  TListeObjetsPV::SetListeTriee(aTriOpt, SpecParam);
  if (fListColBox == nullptr) return;
  // Filled again from scratch: a second sorting must not list every module twice.
  if (fRAZListe) fListColBox->Clear();
  const int w[6] = {80, 90, 80, 60, 60, 60};
  // ColWidths counts columns from 1, the array from 0.
  for (int i = 0; i < 6; ++i) fListColBox->ColWidths[static_cast<size_t>(i) + 1] = ScaledWidth(w[i]);
  fListColBox->SetTitres(6, "Manufacturer; Model; Data from; Nb cells; Pmpp; Vmpp");
  for (int k = 1; k <= NObjets; ++k) {
    const TSortObject* keys = SortObject(k);
    if (keys == nullptr) continue;
    std::string line = keys->Manuf + ";" + keys->Model + ";" +
                       (keys->StatusBit(kSortTagsRead) ? "Norm. " : "Meas. ") + " " + std::to_string(keys->YearBeg) +
                       ";" + std::to_string(keys->NCellS) + " x " + std::to_string(keys->NCellP) + ";" +
                       ReStr(keys->PNom, 0, 1) + " Wc;" + ReStr(keys->VNom, 0, 1) + " V;";
    fListColBox->AddObject(std::move(line), k);
  }
}

// Each fixed column is rounded on its own and the first gets the exact remainder, so rounding
// leaves no gap. At scale 1.25, 200, 350, 80 and 20 become 250, 438, 100 and 25, in all 813; a box
// of 900 leaves 87 for the first column, a box of 800 leaves 0.
std::array<int, 5> MeteoComboColWidths(int aComboWidth, double aScale, const std::array<int, 4>& aFixed) {
  std::array<int, 5> w{};
  int fixed = 0;
  for (size_t i = 0; i < aFixed.size(); ++i) {
    w[i + 1] = static_cast<int>(std::lround(aFixed[i] * aScale));
    fixed += w[i + 1];
  }
  // Scaled columns are wider than at design: the first column gives them their room, so the five still fit.
  w[0] = std::max(aComboWidth - fixed, 0);
  return w;
}

}  // namespace tarvik
