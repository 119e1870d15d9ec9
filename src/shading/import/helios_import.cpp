/*
 * Turns the text of a plant exchange file into shading objects, one block after another.
 * ReadHelios3D splits the text into lines, checks the first one and lets THeliosReader walk the
 * rest: a TABLE only fills a template, each INSERT stamps a placed copy of it, and DGM and
 * ShadowObject build faceted objects from vertex lines. The objects wait in Made and reach the
 * scene together once the walk has ended; an abort or a refused coordinate empties the scene
 * instead. MergeHeliosScene then moves the result into another scene, so it belongs after a
 * successful read.
 */
#include "shading/import/helios_import.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/objects/obj_pv.h"
#include "shading/faceted/generic_object.h"
#include "shading/fields/tracker_field.h"
#include "shading/ground/ground_object.h"
#include "shading/objects/face.h"
#include "shading/scene/shd_scene.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/files/read_limits.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

namespace {

// Pi/180 cut to eight decimals: 180 degrees give 3.1415922, a little less than M_PI, so limits
// compared with these angles need some slack.
constexpr double kHeliosDeg = 0.01745329;
constexpr int kHeliosMaxGround = 500000;
// Bit of the scene's Calcul set by a MODE of 1; ReadHelios3D and MergeHeliosScene must use the
// same one.
constexpr uint32_t kHeliosMode1Bit = 25;
// Coordinates beyond a million kilometres are no plant: a point there is refused, as the other 3D readers do.
constexpr double kHeliosMaxCoordinate = 1e9;

// Strips the end of a line first (blanks, the CR of a Windows line end, "/" and ";"), then cuts a
// "#" comment, so "TABLE;\r" becomes "TABLE". Leading blanks stay. A comment line gives an empty
// text rather than being skipped, which keeps the line count true.
std::string HeliosClean(std::string s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    if (c <= 32 || c == '/' || c == ';') {
      s.pop_back();
    } else if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\xC2\xA0") == 0) {
      // The no-break space is two bytes in UTF-8; both must go at once, or half a character would
      // be left.
      s.resize(s.size() - 2);
    } else {
      break;
    }
  }
  if (!s.empty() && s.front() == '#') return {};
  const size_t hash = s.find('#');
  if (hash != std::string::npos) s.resize(hash);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.pop_back();
  return s;
}

// Compares the whole line, not its beginning, without regard to case and with outer spaces
// ignored: " start " matches "START", "STARTED" does not.
bool HeliosKeyword(const std::string& line, const char* word) {
  size_t a = 0, b = line.size();
  while (a < b && line[a] == ' ') ++a;
  while (b > a && line[b - 1] == ' ') --b;
  const std::string_view w(word);
  if (b - a != w.size()) return false;
  for (size_t i = 0; i < w.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[a + i])) != std::toupper(static_cast<unsigned char>(w[i])))
      return false;
  return true;
}

// The lines that open a new block. The cursor cannot step back, so a block reader that has already
// taken one leaves it in Line and clears ReadLine.
bool HeliosBlockEnd(const std::string& line) {
  return line == "ShadowObject" || line == "TABLE" || line == "INSERT" || line == "DGM";
}

// Looks at the first character only, enough to tell a vertex line from a keyword; whether the
// coordinates are numbers is checked later by Position.
bool HeliosNumeric(const std::string& line) {
  return !line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-' || line[0] == '.');
}

// A number as the tool writes it: "." decimal, quotes and spaces ignored; 0 for anything else.
double HeliosVal(std::string_view s) {
  std::string t;
  for (char c : s)
    if (c != '"' && c != ' ') t.push_back(c);
  return ParseImportReal(t).value_or(0.0);
}

// Empty pieces are kept, so positions stay meaningful: "1,,3" gives "1", "" and "3", and an empty
// text gives one empty piece. The views point into s, whose text must outlive them.
std::vector<std::string_view> HeliosSplit(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t i = 0;
  for (;;) {
    const size_t j = s.find(sep, i);
    out.push_back(s.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  return out;
}

// An object of the same kind as the source, copied from it; null for a kind without class.
std::unique_ptr<TShdObject> CopyOfKind(const TShdObject& aSource) {
  std::unique_ptr<TObjPV> made;
  if (!CreateObjPVOfType(aSource.ObjPVType, made).HasNoFatalError() || !made) return nullptr;
  auto* shd = dynamic_cast<TShdObject*>(made.get());
  if (!shd) return nullptr;
  // Ownership changes hands only after the cast has succeeded; before that, made still deletes the
  // object on an early return.
  made.release();
  std::unique_ptr<TShdObject> copy(shd);
  copy->CopyInst(aSource);
  return copy;
}

// The state of one reading: the lines with their cursor, the two table templates and the objects
// made so far. It refers to the caller's scene, callback and report, which must outlive it.
struct THeliosReader {
  std::vector<std::string> Lines;
  // Index of the line Get returns next. It advances together with LineNo, which therefore is the
  // number, from 1, of the line last taken.
  size_t Next = 0;
  int LineNo = 0;
  std::string Line;
  // False tells the main loop to keep Line as it stands instead of fetching another.
  bool ReadLine = true;
  // -1 for the southern hemisphere, else 1; Position, Azimuth and the turning of trackers all
  // depend on it.
  int Sgn = 1;
  TShdScene& Scene;
  const TImportProgress& Progress;
  THeliosReport& Report;
  bool Aborted = false;
  // TABLE writes sizes into one of these two templates, INSERT writes the place and copies it; the
  // templates themselves never enter the scene.
  TShdTableField TableTemplate;
  TShdTrackerField TrackerTemplate;
  // Null until the first TABLE, then the address of one of the two templates above, so the reader
  // must stay where it is while in use.
  TShdTableField* Active = nullptr;
  // The objects made, in file order, taken into the scene's list at the end in one pass (a table put before the
  // obstacles read so far would move them all); the creation number of the last one: the scene starts empty, and
  // its objects are numbered in turn.
  std::vector<std::unique_ptr<TShdObject>> Made;
  int32_t LastCreated = 0;
  bool TablesMade = false;
  // A value refused: the file gives nothing, the message names the value and the line.
  std::string Fault;
  int FaultLine = 0;

  THeliosReader(TShdScene& s, const TImportProgress& p, THeliosReport& r) : Scene(s), Progress(p), Report(r) {}

  bool Eof() const { return Next >= Lines.size(); }
  // Past the end it returns an empty text, the same as for a blank line: callers that loop must
  // ask Eof.
  std::string Get() {
    if (Eof()) return {};
    ++LineNo;
    return HeliosClean(Lines[Next++]);
  }
  bool Stopped() const { return Aborted || !Fault.empty(); }
  // "Reading file ... (42%)": the share of the lines read so far.
  std::string ReadingText() const {
    const double share = 100.0 * double(LineNo) / double(std::max<size_t>(Lines.size(), 1));
    return T("ReadingFile") + " ... (" + PercentStr(share, 0, 0) + ")";
  }
  bool Tick() {
    if (!Aborted && (LineNo & 0x3FF) == 0 && Progress &&
        Progress(0.8 * double(LineNo) / double(std::max<size_t>(Lines.size(), 1)), ReadingText()))
      Aborted = true;
    return Stopped();
  }
  // A point "x,y,z" of the line just read, in metres; a missing or empty coordinate is 0. False (the fault set) for
  // a coordinate that is no number or lies beyond kHeliosMaxCoordinate: what names the point in the message.
  bool Position(std::string_view text, const char* what, TPoint3D& p) {
    const auto f = HeliosSplit(text, ',');
    double c[3] = {0.0, 0.0, 0.0};
    for (size_t i = 0; i < 3 && i < f.size(); ++i) {
      std::string t;
      for (char ch : f[i])
        if (ch != '"' && ch != ' ') t.push_back(ch);
      if (t.empty()) continue;
      const std::optional<double> v = ParseImportReal(t);
      // The parser has already refused infinities, so only finite values reach the limit; exactly
      // 1e9 passes.
      if (!v || std::fabs(*v) > kHeliosMaxCoordinate) {
        Fault = std::string("the ") + what + "'s " + "XYZ"[i] + " '" + QuoteInput(t, 40) + "' is not a number in " +
                RangeText(-kHeliosMaxCoordinate, kHeliosMaxCoordinate) + " m";
        FaultLine = LineNo;
        return false;
      }
      c[i] = *v;
    }
    // Mirroring both X and Y is a half turn about the vertical, so faces keep their orientation:
    // "10,20,3" becomes (-10, -20, 3) in the north and stays as written in the south.
    p = Sgn < 0 ? TPoint3D(c[0], c[1], c[2]) : TPoint3D(-c[0], -c[1], c[2]);
    return true;
  }
  // Reverses the sense of the angle, and in the south adds the half turn that Position leaves out
  // there: 30 degrees give -0.5236 in the north and 3.6652 in the south, which ReadInsert brings
  // back to -2.6180.
  double Azimuth(double deg) const {
    const double a = -deg * kHeliosDeg;
    return Sgn < 0 ? M_PI - a : a;
  }
  // Angles under a hundredth of a degree become exactly zero.
  static double Small(double a) { return std::fabs(a) < 0.0001745329 ? 0.0 : a; }

  // Makes no object: it chooses the template, fills its sizes and leaves Active on it for the
  // INSERTs that follow. The search for the "10" line ends only there or at the end of the lines.
  void ReadTable() {
    std::string l;
    for (;;) {
      if (Eof()) {
        Report.Err = 4;
        Active = &TableTemplate;
        return;
      }
      l = Get();
      if (l == "10") break;
    }
    const std::string values = Get();
    const auto f = HeliosSplit(values, ',');
    double v[6] = {0, 0, 0, 0, 0, 0};
    // Millimetres to metres; values absent from the line stay 0 and those after the sixth are
    // ignored.
    for (size_t i = 0; i < 6 && i < f.size(); ++i) v[i] = HeliosVal(f[i]) / 1000.0;
    Active = &TableTemplate;
    while (!Eof()) {
      l = Get();
      if (l == "40") {
        // The kind is known only here, after the sizes were read, which is why they wait in v
        // until the template is chosen.
        if (Get() == "1") Active = &TrackerTemplate;
        break;
      }
      if (HeliosBlockEnd(l)) {
        Line = l;
        ReadLine = false;
        break;
      }
    }
    Active->LongShed = v[0];
    Active->LargShed = v[1];
    // With "4000,2000,10,20,30,40" the table is 4 by 2 m and the frame becomes 0.01, 0.03, 0.04,
    // 0.02.
    Active->Cadre = {v[2], v[4], v[5], v[3]};  // left, bottom, right, up from left, up, bottom, right
    if (Active == &TrackerTemplate && TrackerTemplate.MutableTrackingPlane())
      TrackerTemplate.MutableTrackingPlane()->LargCapt = v[0];
  }

  // Reads pairs of lines, a code and its value, five for a tracker and four for a table, in
  // whatever order they come. The local values start at 0 on each call, so an omitted code does
  // not inherit the angle of the previous table.
  void ReadInsert() {
    if (!Active) return;
    const bool tracker = Active == &TrackerTemplate;
    TPoint3D origin;
    double azim = 0, slope = 0, tilt = 0, azMin = 0, azMax = 0;
    for (int k = 0; k < (tracker ? 5 : 4) && !Eof(); ++k) {
      const std::string code = Get();
      const std::string value = Get();
      if (code == (tracker ? "110" : "10")) {
        if (!Position(value, "insertion point", origin)) return;
      } else if (code == (tracker ? "150" : "50")) {
        azim = Azimuth(HeliosVal(value));
      } else if (!tracker && code == "55") {
        // Brought into [-pi/2, pi/2] by whole half turns (in one step: a huge value must not loop for ever).
        slope = std::remainder(HeliosVal(value) * kHeliosDeg, M_PI);
        // A slope of 170 degrees, for instance, has become about -10 degrees (-0.1745 rad) by the
        // half turn taken off.
        slope = Small(std::isfinite(slope) ? slope : 0.0);
      } else if (code == (tracker ? "156" : "56")) {
        tilt = Small(HeliosVal(value) * kHeliosDeg);
      } else if (tracker && code == "180") {
        azMin = HeliosVal(value) * kHeliosDeg;
      } else if (tracker && code == "181") {
        azMax = HeliosVal(value) * kHeliosDeg;
      } else {
        // Noted but not fatal: the pair is used up, the object is still made, and ReadHelios3D
        // returns true with this code in the report.
        Report.Err = 6;
      }
    }
    // Within [-pi, pi] a single half turn is enough to bring a tracker into [-pi/2, pi/2] below.
    azim = std::remainder(azim, 2 * M_PI);
    if (!std::isfinite(azim)) azim = 0.0;
    if (tracker) {
      // A tracker facing away from the equator is the same row turned by pi from its other end.
      auto turn = [&](double by) {
        azim += by;
        const double len = std::max(Active->LongShed, Active->LargShed);
        const double b = azim * Sgn;
        // Moves the origin to the row's other end, using the azimuth already turned but the tilt
        // not yet negated. A level row of 40 m at the origin, turned to azimuth 0, starts at (0,
        // 40, 0), and limits of -45 and 60 degrees become -60 and 45.
        origin = TPoint3D(origin.X + len * std::cos(tilt) * std::sin(b), origin.Y + len * std::cos(tilt) * std::cos(b),
                          origin.Z + len * std::sin(tilt));
        std::swap(azMin, azMax);
        azMin = -azMin;
        azMax = -azMax;
        tilt = -tilt;
      };
      // The 1e-9 margin leaves a row at pi/2 itself unturned. After this turn the azimuth lies
      // between about -pi/2 and 0, so the next test does not turn it back.
      if (azim > 1.57079633 + 1e-9) turn(-M_PI);
      if (azim < -1.57079633 - 1e-9) turn(M_PI);
      TPlanCapteurs* plane = TrackerTemplate.MutableTrackingPlane();
      if (plane) {
        plane->AzimMin = azMin;
        plane->AzimMax = azMax;
        plane->AzimAxe = 0;
        plane->InclAxe = tilt;
      }
    } else {
      Active->BaseSlope = slope;
    }
    Active->DOrigine = origin;
    Active->DAzimut = azim;
    Active->DInclin = tilt;
    // The template is complete by now, as the copy takes its values from it. A kind that cannot be
    // copied is left out and uses up no creation number.
    if (std::unique_ptr<TShdObject> copy = CopyOfKind(*Active)) {
      copy->NoObjCreated = ++LastCreated;
      copy->SetParentObj(&Scene);
      copy->ConstruitObjet3D();
      Made.push_back(std::move(copy));
      TablesMade = true;
    }
  }

  // Each numeric line is one triangle, "x,y,z;x,y,z;x,y,z"; the first other line ends the terrain.
  // The object joins Made only at the very end, so leaving early on a fault or an abort discards
  // it.
  void ReadGround() {
    auto g = std::make_unique<TShdGroundObject>(&Scene);
    g->Comment = "Ground object #1";
    g->Source = tObjectSource::osHeliosH2P;
    g->RAZNewObj();
    // Counted for the log message only: the objects made so far that are no table fields.
    int obstacles = 0;
    for (const auto& o : Made)
      if (dynamic_cast<const TShdField*>(o.get()) == nullptr) ++obstacles;
    WriteLogMsg("Creation et add ObjetGround, NObstacles = " + std::to_string(obstacles), "ReadDGM_ObjetGround",
                "NoLig=" + std::to_string(LineNo), ltNorm);
    // Vertex index by the text of its coordinates, so that a corner shared by several triangles is
    // parsed and added once. The key is the spelling: "1,2,3" and "1.0,2,3" are looked up
    // separately.
    std::unordered_map<std::string, int32_t> known;
    std::string l;
    while (!Eof() && !Tick()) {
      l = Get();
      if (!HeliosNumeric(l)) break;
      const auto v = HeliosSplit(l, ';');
      std::vector<int32_t> idx;
      for (size_t i = 0; i < 3; ++i) {
        const std::string key(i < v.size() ? v[i] : std::string_view());
        auto it = known.find(key);
        if (it == known.end()) {
          TPoint3D p;
          if (!Position(key, "ground vertex", p)) return;
          it = known.emplace(key, g->AddVertex(p.X, p.Y, p.Z, true)).first;
        }
        idx.push_back(it->second);
      }
      // A triangle with two corners on the same vertex has no area and is dropped; its vertices
      // stay.
      if (idx[0] != idx[1] && idx[1] != idx[2] && idx[0] != idx[2])
        g->AddFace(NewFaceOfKind(TFaceKind::fkGround, g.get(), idx), -1, -1, false);
      // Should the loop end at its condition, no triangle line is left to be tested as a block's
      // beginning below.
      l.clear();
    }
    if (Stopped()) return;
    if (g->NVertices() > 0) {
      if (g->NVertices() > kHeliosMaxGround) {
        // Beyond this no view or shading calculation stays workable: the ground is reduced without asking, and
        // the caller tells the user so.
        if (Progress && Progress(0.85, ImportStageText("SimplifyingGeometry"))) {
          Aborted = true;
          return;
        }
        g->Simplify(kHeliosMaxGround);
        // This is the limit asked for, not a count taken from the reduced ground.
        Report.GroundSimplifiedTo = kHeliosMaxGround;
      }
      g->NoObjCreated = ++LastCreated;
      g->ConstruitObjet3D();
      Made.push_back(std::move(g));
    }
    if (HeliosBlockEnd(l)) Line = l, ReadLine = false;
  }

  void ReadShadowObject() {
    auto o = std::make_unique<TShdGenericObject>(&Scene);
    // The line after the keyword is the name, taken before the numeric test so that a name
    // beginning with a digit is not read as a polygon.
    o->Comment = Get();
    o->Source = tObjectSource::osHeliosH2P;
    o->RAZNewObj();
    std::string l = Get();
    while (HeliosNumeric(l) && !Tick()) {
      TFace face = NewFace(o.get(), {});
      for (std::string_view part : HeliosSplit(l, ';')) {
        const auto f = HeliosSplit(part, ',');
        if (f.size() < 3) continue;  // a vertex of fewer than three numbers is left out
        TPoint3D p;
        if (!Position(part, "shadow object's vertex", p)) return;
        face.AddIndex(o->AddVertex(p.X, p.Y, p.Z));
      }
      // Checked on what was really added, since short vertices were skipped above.
      if (face.Indices.size() >= 3) o->AddFace(face, -1, -1, true);
      if (Eof()) {
        l.clear();
        break;
      }
      l = Get();
    }
    if (Stopped()) return;
    if (o->NVertices() > 0 && o->NFaces() > 0) {
      std::vector<std::unique_ptr<TShdObject>> recognised;
      // When the solid is recognised, the objects found take its place, each with its own number,
      // and the generic one is deleted on return.
      if (o->Identify(recognised)) {
        for (auto& r : recognised) {
          r->NoObjCreated = ++LastCreated;
          Made.push_back(std::move(r));
        }
      } else {
        TVector3f mn = o->Vertices().front();
        for (const TVector3f& v : o->Vertices())
          mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
        // The lowest corner becomes the object's origin and the vertices are stored relative to
        // it; both steps belong together or the solid would move. With a corner at (-10, -20, 0),
        // the vertex (-8, -20, 3) is stored as (2, 0, 3).
        o->VerticesTranslate({-mn.x, -mn.y, -mn.z});
        o->DOrigine.SetP(mn);
        o->NoObjCreated = ++LastCreated;
        o->ConstruitObjet3D();
        Made.push_back(std::move(o));
      }
    }
    if (HeliosBlockEnd(l)) Line = l, ReadLine = false;
  }
};

}  // namespace

bool ReadHelios3D(const std::string& path, int aLatitudeSign, TShdScene& scene, const TImportProgress& progress,
                  THeliosReport& report, TImportError& error) {
  report = {};
  scene.ClearOmbrages();
  WriteLogMsg("**** Read  \"" + path + "\"", "TShdScene", "ReadHelios3D", ltNorm);
  std::string text;
  if (!ReadImportFile(path, text, error)) return false;
  const size_t slash = path.find_last_of("/\\");
  scene.NomF = slash == std::string::npos ? path : path.substr(slash + 1);
  THeliosReader r(scene, progress, report);
  // A latitude sign of 0 counts as north.
  r.Sgn = aLatitudeSign < 0 ? -1 : 1;
  for (size_t pos = 0; pos < text.size();) {
    // A last line without a line end is kept as well, and a final line end adds no empty line. The
    // CR of Windows files stays here and is removed by HeliosClean.
    const size_t eol = std::min(text.find('\n', pos), text.size());
    r.Lines.push_back(text.substr(pos, eol - pos));
    pos = eol + 1;
  }
  text.clear();
  // The lines hold a second copy of the whole file; clear alone would keep the first one's memory.
  text.shrink_to_fit();
  r.TableTemplate.SetParentObj(&scene);
  r.TableTemplate.TypeOrigine = 1;
  r.TableTemplate.Source = tObjectSource::osHeliosH2P;
  r.TableTemplate.RAZNewObj();
  r.TrackerTemplate.SetParentObj(&scene);
  r.TrackerTemplate.Source = tObjectSource::osHeliosH2P;
  if (TPlanCapteurs* plane = r.TrackerTemplate.MutableTrackingPlane()) {
    plane->FieldType = ftTrackTiltedAxis;
    plane->Pitch = 0;
  }
  r.TrackerTemplate.PitchNS = 0;
  r.TrackerTemplate.PitchEW = 0;
  r.TrackerTemplate.NTablesInArray = 1;
  r.TrackerTemplate.RAZNewObj();
  r.Line = r.Get();
  if (!HeliosKeyword(r.Line, "START")) {
    report.Err = 1;
    report.ErrText = "This file is not a valid Helios 3D file.\r\nIt doesn't begin with \"START\"";
    WriteLogMsg(report.ErrText, "TShdScene", "ReadHelios3D", ltErr);  // the caller tells the user
    error = {path, 1, "It doesn't begin with \"START\""};
    scene.ClearOmbrages();
    return false;
  }
  while (r.Line != "END" && !r.Eof() && !r.Tick()) {
    if (r.ReadLine) r.Line = r.Get();
    r.ReadLine = true;
    if (HeliosKeyword(r.Line, "MODE")) {
      // The value stands on the line after the keyword; values other than 1 leave the bit as it
      // is.
      if (HeliosVal(r.Get()) == 1.0) scene.Calcul |= 1u << kHeliosMode1Bit;
    }
    if (HeliosKeyword(r.Line, "TABLE")) r.ReadTable();
    if (HeliosKeyword(r.Line, "INSERT")) r.ReadInsert();
    if (HeliosKeyword(r.Line, "DGM")) r.ReadGround();
    if (HeliosKeyword(r.Line, "ShadowObject")) r.ReadShadowObject();
  }
  // Tested before the fault: if both happened, the abort wins and no error is filled in.
  if (r.Aborted) {
    report.Aborted = true;
    scene.ClearOmbrages();
    return false;
  }
  if (!r.Fault.empty()) {
    report.Err = 7;
    report.ErrText = "This file is not a valid Helios 3D file.\r\n" + r.Fault;
    WriteLogMsg(report.ErrText, "TShdScene", "ReadHelios3D", ltErr);  // the caller tells the user
    error = {path, r.FaultLine, r.Fault};
    scene.ClearOmbrages();
    return false;
  }
  // The answer is ignored on purpose: from here on the import is carried through.
  if (progress) (void)progress(0.9, ImportStageText("CheckingScene"));
  scene.ObjectsList.AddAll(std::move(r.Made));
  // A table copied into the list changes the simulation parameters of its scene.
  if (r.TablesMade) scene.SetSimulParEdited();
  for (const auto& o : scene.Objects())
    if (auto* shed = dynamic_cast<TShdShedField*>(o.get());
        shed && (o->ObjPVType == pvShdArrayShed || o->ObjPVType == pvShdArrayDome))
      shed->CheckPitchsEW();
  scene.ObjectsList.SetLastCreated();
  // Faults 1 and 7 have returned already; only those that let the import succeed get their text
  // here.
  if (report.Err == 4) report.ErrText = "Table definition: Read error";
  if (report.Err == 6) report.ErrText = "Error #" + std::to_string(report.Err) + " not registrated";
  if (report.Err > 0) {
    report.ErrText = "This file is not a valid Helios 3D file.\r\n" + report.ErrText;
    WriteLogMsg(report.ErrText, "TShdScene", "ReadHelios3D", ltErr);  // the caller tells the user
  }
  return true;
}

void MergeHeliosScene(TShdScene& aTarget, TShdScene& aRead, bool aCleanScene) {
  if (aCleanScene) aTarget.ClearOmbrages();
  std::vector<std::unique_ptr<TShdObject>> read = aRead.ObjectsList.ReleaseAll();
  // The numbers count from 1 within the scene that was read and mean nothing in the target, so
  // they are cleared before the objects join it.
  for (auto& o : read) o->NoObjCreated = 0;
  aTarget.AddObjects(std::move(read));
  // The bit is only ever added here: a file without MODE 1 does not clear it in the target.
  if ((aRead.Calcul >> kHeliosMode1Bit) & 1u) aTarget.Calcul |= 1u << kHeliosMode1Bit;
}

}  // namespace tarvik
