/*
 * Converts an ageing study between its in-memory form and its tagged text, through two adapter
 * objects whose tags point at their own fields. Reading fills an adapter from a stream and moves
 * its content into the study; writing copies the study into a fresh adapter and streams that out.
 * The same pair of conversions serves both the text block a variant keeps and the standalone
 * object. On top of them sit the refresh of older variants' yearly results and the reader of
 * yearly PR losses for the economic evaluation.
 */
#include "tools/ageing/aging_file.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "base/objects/obj_pv.h"
#include "base/objects/tag_pv_object.h"
#include "project/array/main_array.h"
#include "project/economics/eco_variant_source.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_object_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"

namespace tarvik {

namespace {

// One run in its stored form: its tags bound to a run of the study.
class TAgingFileRun : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TSimulSpec"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TAgingFileRun>(); }

  // The tags hold addresses inside Simul, so they are good only as long as this run object lives.
  // The indent is taken when the list is built.
  void SetTagList(int aOptions) override {
    TTaggedObject::SetTagList(aOptions);
    TTagList& l = *TagList;
    const int32_t ind = l.NSPIndent;
    TSimulSpec& s = Simul;
    l.AddNew<TTagLongWord>("SimID", &s.fSimID, ind);
    // The series and the year of a run: the study's results are walked series by series and year by year up to
    // the last, so a damaged file's number of four thousand million would walk for hours; no study compares a
    // thousand meteo series or looks a thousand years ahead.
    l.AddNew<TTagLongWord>("SerieID", &s.fSerieID, ind)->SetRange(0, 1000);
    l.AddNew<TTagInteger>("YearSim", &s.fYearSim, ind)->SetRange(0, 1000);
    l.AddNew<TTagString>("Meteo", &s.fMeteoName, ind);
    l.AddNew<TTagDate>("DateDebF", &s.fDateBegF, ind);
    l.AddNew<TTagDate>("DateFinF", &s.fDateEndF, ind);
    l.AddNew<TTagBool>("IsMultYear", &s.fMultYear, ind);
    // The stored names are not always the field names: "EOutSys" holds EUseful. Renaming one here
    // would leave that value unread in files already written.
    const std::pair<const char*, double*> reals[] = {
        {"EOutSys", &s.EUseful},  {"E_Array", &s.E_Array},     {"E_Grid", &s.E_Grid},   {"E_Avail", &s.E_Avail},
        {"E_User", &s.E_User},    {"E_Solar", &s.E_Solar},     {"EUnused", &s.EUnused}, {"EOverLoad", &s.EOverLoad},
        {"GlobInc", &s.GlobInc},  {"GlobEff", &s.GlobEff},     {"SOWCycl", &s.SOWCycl}, {"SOWStat", &s.SOWStat},
        {"PR", &s.PR}};
    for (const auto& [name, v] : reals) l.AddNew<TTagReal>(name, v, ind, 0, 4, 5, 1.0);
    l.AddNew<TTagOpaqueBlock>("VarSimList", &s.fVarSimulList, ind + 2);
  }

  TSimulSpec Simul;
};

// The study in its stored form, bound to a study.
class TAgingFileTool : public TObjPV {
 public:
  TAgingFileTool() : TObjPV(pvAgingResult, nullptr) { VarName = "AgingResult"; }
  std::string_view ClassName() const override { return "TAgingTool"; }

  // NSPIndent and AgeingParent are used while the tags are built, which is why every caller sets
  // them before Read or Write.
  void SetTagList(int aOptions) override {
    TObjPV::SetTagList(aOptions);
    TTagList& l = *TagList;
    const int32_t ind = l.NSPIndent;
    l.AddNew<TTagLongWord>("SimCount", &SimCount, ind);
    l.AddNew<TTagInteger>("FirstYear", &FirstYear, ind);
    l.AddNew<TTagInteger>("NoYear", &NYears, ind);
    l.AddNew<TTagInteger>("GapYear", &Gap, ind);
    l.AddNew<TTagPVObject>("Ageing", &Ageing, ind, pvAgeing, kObjPVOptNoComment | kObjPVOptNoVersion, AgeingParent);
    l.AddNew<TTagTggdObjList<TAgingFileRun>>("SimList", &Runs, ind);
  }

  uint32_t SimCount = 0;
  int32_t FirstYear = 0, NYears = 0, Gap = 0;
  std::unique_ptr<TObjPV> Ageing;
  TOwnedObjList<TAgingFileRun> Runs;
  TObjPV* AgeingParent = nullptr;
};

// The stored form and the study, both ways.
void StoredToTool(TAgingFileTool& aStored, TAgingTool& bTool) {
  // Starts from an empty study so that nothing of the previous one survives. The runs and the
  // degradation parameters are moved, not copied, so aStored can be converted only once.
  bTool = TAgingTool();
  bTool.fSimCount = aStored.SimCount;
  // The study's flags have no tag of their own here: they travel in Calcul, a member of the common
  // part.
  bTool.Flags = aStored.Calcul;
  bTool.fFirstYear = aStored.FirstYear;
  bTool.fNYearsSimul = aStored.NYears;
  bTool.fGapYearSimul = aStored.Gap;
  for (const std::unique_ptr<TAgingFileRun>& r : aStored.Runs) bTool.fSimulSpecList.push_back(std::move(r->Simul));
  bTool.SetAging(std::move(aStored.Ageing));
  // The degradation parameters stored with the study were defined; the variables its results can show.
  bTool.fInitialized = bTool.Aging() != nullptr;
  (void)bTool.SetAvailVarList();
}

// Expects a fresh bStored, since the runs are appended to whatever its list already holds.
void ToolToStored(const TAgingTool& aTool, TAgingFileTool& bStored) {
  bStored.SimCount = aTool.fSimCount;
  bStored.Calcul = aTool.Flags;
  bStored.FirstYear = aTool.fFirstYear;
  bStored.NYears = aTool.fNYearsSimul;
  bStored.Gap = aTool.fGapYearSimul;
  // The adapter owns its parameters while aTool is const and keeps its own, hence a copy rather
  // than a move.
  bStored.Ageing = CopyAgeingModel(aTool.Aging());
  for (const TSimulSpec& s : aTool.fSimulSpecList) {
    auto r = std::make_unique<TAgingFileRun>();
    r->Simul = s;
    bStored.Runs.push_back(std::move(r));
  }
}

}  // namespace

tErrorRec ReadAgingToolBlock(const TOpaqueBlock& aBlock, TAgingTool& bTool, TObjPV* aAgeingParent) {
  bTool = TAgingTool();
  if (aBlock.IsEmpty()) return {};
  std::string text;
  // The block holds its lines without their ends, so each gets one back before the text is parsed
  // as a stream.
  for (const std::string& line : aBlock.Lines) text += line + "\r\n";
  auto stream = TDOSStr::FromString(std::move(text));
  TAgingFileTool stored;
  stored.AgeingParent = aAgeingParent;
  // The nesting is recovered from the first line: a header with 4 leading blanks gives 4, a line
  // of blanks alone gives 0.
  const size_t indent = aBlock.Lines.front().find_first_not_of(' ');
  stored.NSPIndent = static_cast<int32_t>(indent == std::string::npos ? 0 : indent);
  tErrorRec rec = stored.Read(*stream);
  // bTool was emptied on entry, so a fatal error leaves an empty study, while lesser errors are
  // returned along with the study read.
  if (rec.HasFatalError()) return rec;
  StoredToTool(stored, bTool);
  return rec;
}

TOpaqueBlock WriteAgingToolBlock(const TAgingTool& aTool, int aIndent) {
  TAgingFileTool stored;
  stored.NSPIndent = aIndent;
  ToolToStored(aTool, stored);
  auto stream = TDOSStr::FromString({}, dosCreate);
  stored.Write(*stream);
  TOpaqueBlock block;
  const std::string& out = stream->Text();
  // Cuts the text at each line feed and drops the carriage return: "A\r\nB" gives "A", then "B". A
  // last line without an end runs to the end of the text, and start then passes the size, which
  // stops the loop.
  for (size_t start = 0; start < out.size();) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    block.Lines.push_back(std::move(line));
    start = end + 1;
  }
  while (!block.Lines.empty() && block.Lines.back().empty()) block.Lines.pop_back();
  return block;
}

TAgingResultObj::TAgingResultObj() : TObjPV(pvAgingResult, nullptr) { VarName = "AgingResult"; }

tErrorRec TAgingResultObj::Read(TDOSStr& stream) {
  TAgingFileTool stored;
  stored.AgeingParent = AgeingParent;
  stored.NSPIndent = NSPIndent;
  tErrorRec rec = stored.Read(stream);
  // The parent is noted before the common part is copied over and set back afterwards, so the
  // object stays attached where it was.
  TObjPV* const parent = GetParentObj();
  TObjPV::CopyInst(stored);
  SetParentObj(parent);
  // The common part has been taken over by now even after a fatal error; Tool changes only when
  // the reading succeeded.
  if (rec.HasNoFatalError()) StoredToTool(stored, Tool);
  return rec;
}

int TAgingResultObj::Write(TDOSStr& stream) {
  TAgingFileTool stored;
  stored.TObjPV::CopyInst(*this);
  stored.NSPIndent = NSPIndent;
  ToolToStored(Tool, stored);
  const int written = stored.Write(stream);
  // Brings back whatever writing changed in the common part, since the adapter was written and not
  // this object.
  TObjPV::CopyInst(stored);
  return written;
}

bool RegisterAgingResultClass() {
  return RegisterObjPVClass(pvAgingResult,
                            []() -> std::unique_ptr<TObjPV> { return std::make_unique<TAgingResultObj>(); });
}

void ReadAgingToolOfVariant(TVCalcul& bVariant, bool aOlderThan732) {
  TAgingTool tool(&bVariant);
  // A block that cannot be read is left in the variant as it stands, and nothing is logged.
  if (ReadAgingToolBlock(bVariant.AgingTool, tool, bVariant.GetMainArray()).HasFatalError()) return;
  if (aOlderThan732) {
    // Files before 7.3.2 kept no yearly results with their runs: they are taken from the run's variables over
    // the whole simulated period.
    const tSystemType kind = bVariant.GetSystemType();
    const bool selfConsumption = bVariant.UsesSelfConsumption();
    const bool storage = bVariant.usesGridStorage();
    const double pNom = bVariant.PNomPV();
    for (TSimulSpec& s : tool.fSimulSpecList) {
      TVarSimulList kept(static_cast<const TVarOwnerContext*>(&bVariant));
      // A run without readable kept results keeps its stored yearly values; the other runs are
      // still refreshed.
      if (s.ReadKeptResults(kept).HasFatalError()) continue;
      // Gives 0 for a variable the run did not keep or whose yearly value is not finite, so no NaN
      // reaches the study.
      auto year = [&kept](TVarIdent aVar, tUnitIdent aUnit) {
        if (!kept.Contains(aVar)) return 0.0;
        const double v = kept.ValueN(aVar, 14, vaYear, aUnit, 1.0);
        return std::isfinite(v) ? v : 0.0;
      };
      s.E_Grid = year(viE_Grid, uikWh);
      s.E_Avail = year(viE_Avail, uikWh);
      s.E_Array = year(viEArray, uikWh);
      s.E_User = year(viE_User, uikWh);
      s.GlobInc = year(viGlobInc, uikWh_m2);
      s.GlobEff = year(viGlobEff, uikWh_m2);
      // Must follow the energies and irradiation above and precede PR, which uses them. With
      // EUseful 160000, GlobInc 2000 and pNom 100, PR is 160000 / 200000 = 0.8. A plain grid
      // system takes E_Grid and keeps its stored PR.
      s.EUseful = (kind == stGrid && !selfConsumption && !storage) ? s.E_Grid : s.E_Avail;
      // A run without irradiance or an array without power has no PR: the stored one is kept rather than
      // divided by zero.
      if ((selfConsumption || (storage && s.GlobInc > 100)) && s.GlobInc * pNom > 0)
        s.PR = s.EUseful / (s.GlobInc * pNom);
    }
    const size_t indent = bVariant.AgingTool.Lines.front().find_first_not_of(' ');
    // The rewritten block is a new one, so the indent and the blank count are read from the old
    // block before it is replaced.
    const int32_t blank = bVariant.AgingTool.BlankBefore;
    bVariant.AgingTool = WriteAgingToolBlock(tool, indent == std::string::npos ? 0 : static_cast<int>(indent));
    bVariant.AgingTool.BlankBefore = blank;
  }
  // The available variables are derived from the runs whenever asked (AvailableVariables), so there is no list
  // to rebuild here.
  WriteLogMsg(tool.DisplayStr(7, tool.fSimulSpecList), "TVCalcul", "Read AG2", ltDev);
}

void RegisterAgingToolReader() { SetAgingToolReader(&ReadAgingToolOfVariant); }

// No study, an unreadable block and a study without losses all give an empty list, so the caller
// cannot tell them apart.
std::vector<double> AgingPRYearlyLossesOfVariant(const TVCalcul& aVariant) {
  if (aVariant.AgingTool.IsEmpty()) return {};
  TAgingTool tool;
  if (ReadAgingToolBlock(aVariant.AgingTool, tool).HasFatalError()) return {};
  return tool.GetPRYearlyLosses();
}

void RegisterAgingLossesReader() { SetEcoAgingLossesReader(&AgingPRYearlyLossesOfVariant); }

}  // namespace tarvik
