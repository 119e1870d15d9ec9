#include "ui/report/report_options_rules.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

#include "base/objects/contact.h"
#include "project/project/print_settings.h"
#include "project/project/project.h"
#include "report/document/print.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "simvars/month_table.h"
#include "simvars/var_ident.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

std::array<TVarIdent*, 4> TableColumnsOf(TVCalcul& v) { return {&v.TableCol_7, &v.TableCol_8, &v.TableCol_9, &v.TableCol_10}; }

// Whether a monthly table's column can show the variable: the variant's results hold it (any while it has none).
bool HeldForColumns(const TVCalcul& v, TVarIdent aId) {
  return aId != viNone && (!v.VarList || v.VarList->Count() == 0 || v.VarList->Contains(aId));
}

std::vector<TReportPlotEntry> PlotsOf(TVCalcul& v) {
  std::vector<TReportPlotEntry> out;
  TSimulPlotSet set;
  if (v.SimulPlots.Lines.empty()) return out;
  ReadSimulPlotsBlock(v.SimulPlots, set, &v);
  for (const auto& p : set.Plots) {
    const tPlotDefault k = p->PlotDefault;
    out.push_back({p->Comment, p->ShowOnReport,
                   k == tPlotDefault::pdLossDiagr || k == tPlotDefault::pdNormProd || k == tPlotDefault::pdPR});
  }
  return out;
}

// The plots of the variant in the order and with the flags of aPlots (matched by title; a plot the list does not
// name keeps its place at the end). The block is written back at the indentation it was read at.
void WritePlots(TVCalcul& v, const std::vector<TReportPlotEntry>& aPlots) {
  TSimulPlotSet set;
  if (!ReadSimulPlotsBlock(v.SimulPlots, set, &v).HasNoFatalError() || set.Plots.empty()) return;
  std::vector<std::unique_ptr<TSimulPlot>> ordered;
  for (const TReportPlotEntry& e : aPlots) {
    const auto at = std::find_if(set.Plots.begin(), set.Plots.end(), [&](const auto& p) { return p && p->Comment == e.Title; });
    if (at == set.Plots.end()) continue;
    (*at)->ShowOnReport = e.ShowOnReport;
    ordered.push_back(std::move(*at));
  }
  for (auto& p : set.Plots)
    if (p) ordered.push_back(std::move(p));
  set.Plots = std::move(ordered);
  WriteSimulPlotsBlockInPlace(set, v.SimulPlots);
}

}  // namespace

std::string DefaultKindText(const TVCalcul& aVariant) { return TVCalcul::SystemKindLibStr(aVariant.GetSystemKind()); }

void SetCoverNameDefaults(TReportOptionsState& bState, const std::string& aProjectName,
                          const std::string& aProjectComment, const std::string& aVariantComment) {
  TPrintSettings& s = bState.Settings;
  if (!s.CoverPageCustomPJName) s.CoverPagePJNameText = aProjectName + ":  " + aProjectComment;
  if (!bState.CoverVariantCustom) bState.CoverVariantName = T("Variant", toCapital) + ":  " + aVariantComment;
}

void SetCoverDesignationDefaults(TPrintSettings& bSettings) {
  // Capitalised as the cover's own column titles are: a designation is printed as its column's title.
  if (bSettings.UserDesignation.empty()) bSettings.UserDesignation = T("Author", toCapital);
  if (bSettings.ClientDesignation.empty()) bSettings.ClientDesignation = T("Client", toCapital);
}

std::string HeaderTextFor(int aDisplay, const std::string& aText, const TClient& aUser) {
  switch (aDisplay) {
    case 0: return aUser.Comment;
    case 1: return aUser.Person;
    case 2: return aText;
    default: return {};
  }
}

std::string NotesText(const std::vector<std::string>& aLines) { return JoinLines(aLines); }

std::vector<std::string> NotesLines(const std::string& aText) {
  std::vector<std::string> out;
  if (aText.empty()) return out;
  size_t start = 0;
  while (true) {
    const size_t end = aText.find('\n', start);
    out.push_back(aText.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

std::array<std::string, 4> DefaultTableColumns(TVCalcul& aVariant) {
  // The kind's balance table reset to its defaults and copied into the free columns, as the variant takes them
  // back; its own columns are put back at once, for they change only on OK (Cancel leaves them). Emptied first, so
  // that a kind without balance table answers none.
  const auto cols = TableColumnsOf(aVariant);
  std::array<TVarIdent, 4> own{};
  for (size_t i = 0; i < cols.size(); ++i) {
    own[i] = *cols[i];
    *cols[i] = viNone;
  }
  aVariant.SetContextMonthTables(true);
  (void)aVariant.MTable_Default_To_Custom();
  std::array<std::string, 4> names;
  for (size_t i = 0; i < cols.size(); ++i) {
    names[i] = std::string(VarIdentName(HeldForColumns(aVariant, *cols[i]) ? *cols[i] : viNone));
    *cols[i] = own[i];
  }
  aVariant.SetContextMonthTables(false);
  return names;
}

std::vector<TVarIdent> OfferedTableColumns(TVCalcul& aVariant, const std::array<std::string, 4>& aColumns) {
  // The tables as the variant's kind and context show them (tables made for the report and the results only).
  aVariant.SetContextMonthTables(false);
  std::vector<TVarIdent> offered{viNone};
  const auto offer = [&](TVarIdent aId) {
    if (HeldForColumns(aVariant, aId) && std::find(offered.begin(), offered.end(), aId) == offered.end())
      offered.push_back(aId);
  };
  // Only the tables of the variant's own kind: a grid variant is offered no pumped water nor battery charge.
  const tSystemTypes kind = SystemTypeBit(aVariant.GetSystemType());
  for (const TMonthTable& t : aVariant.MonthTables)
    if ((t.Systems & kind) != 0)
      for (const TVarIdent id : t.VarMonth) offer(id);
  for (const std::string& name : aColumns) offer(VarIdentFromName(name));
  return offered;
}

TReportOptionsState ReportOptionsStateOf(const TReportOptionsTarget& t) {
  TReportOptionsState s;
  if (t.Settings != nullptr) s.Settings.CopyInst(*t.Settings);
  if (t.Client != nullptr) s.Client.CopyInst(*t.Client);
  if (t.User != nullptr) s.User.CopyInst(*t.User);
  if (TVCalcul* v = t.Variant) {
    s.KindText = v->SystemKindString;
    s.KindCustom = v->SystemKindCustom;
    s.CoverVariantName = v->CoverPageVCNameText;
    s.CoverVariantCustom = v->CoverPageCustomVCName;
    s.TableColumns = DefaultTableColumns(*v);
    // A column the variant leaves empty shows the kind's default one, which is what its tables print there.
    const auto cols = TableColumnsOf(*v);
    for (size_t i = 0; i < cols.size(); ++i)
      if (HeldForColumns(*v, *cols[i])) s.TableColumns[i] = std::string(VarIdentName(*cols[i]));
    s.CorrectedPRPlot = v->PRCorrTemp;
    s.Notes = NotesText(v->UserTextNotebook);
    s.Plots = PlotsOf(*v);
  }
  return s;
}

bool ApplyReportOptions(const TReportOptionsState& e, const TReportOptionsState& w, const TReportOptionsTarget& t) {
  bool changed = false;
  if (t.Settings != nullptr && !w.Settings.IsEqual(&e.Settings)) {
    t.Settings->CopyInst(w.Settings);
    changed = true;
  }
  if (t.Client != nullptr && w.Client.IsEqual(e.Client) != 0) {
    t.Client->CopyInst(w.Client);
    changed = changed || w.Settings.PrintClient;
  }
  TVCalcul* v = t.Variant;
  if (v == nullptr) return changed;
  // The kind text is written only when the user made it their own: the default one shown follows the kind.
  if (w.KindCustom != e.KindCustom || (w.KindCustom && w.KindText != e.KindText)) {
    v->SystemKindCustom = w.KindCustom;
    if (w.KindCustom) v->SystemKindString = w.KindText;
    changed = true;
  }
  if (w.CoverVariantName != e.CoverVariantName || w.CoverVariantCustom != e.CoverVariantCustom) {
    v->CoverPageVCNameText = w.CoverVariantName;
    v->CoverPageCustomVCName = w.CoverVariantCustom;
    changed = true;
  }
  // The four columns are written together: the tables fill their free columns from the first one set on, so a
  // column written alone after empty ones would print in the place of the first.
  // The variant then puts them in its balance table, drops the empty and repeated ones and records itself edited
  // when they are not its kind's defaults. Only when the user changed a column: a variant with columns of its own
  // would otherwise be recorded edited by every OK.
  if (w.TableColumns != e.TableColumns) {
    const auto cols = TableColumnsOf(*v);
    for (size_t i = 0; i < cols.size(); ++i) *cols[i] = VarIdentFromName(w.TableColumns[i]);
    // Its true answer is a change of the report, and so are columns put back to the defaults by hand (false).
    if (v->MTable_Custom_To_Default() || w.TableColumns != e.TableColumns) changed = true;
  }
  if (w.CorrectedPRPlot != e.CorrectedPRPlot) {
    v->PRCorrTemp = w.CorrectedPRPlot;
    changed = true;
  }
  if (w.Notes != e.Notes) {
    v->UserTextNotebook = NotesLines(w.Notes);
    changed = true;
  }
  if (w.Plots != e.Plots) {
    WritePlots(*v, w.Plots);
    changed = true;
  }
  return changed;
}

struct TVariantReportDocument::TParts {
  std::unique_ptr<TVCalcul> Variant;  // the run's own copy: the report's run changes nothing of the user's variant
  std::unique_ptr<TVarSimulList> RunResults;  // the report's run's own variables, when the user's are shown
  TVariantRunSource Source;
  TSimulPlotSet Plots;
  std::unique_ptr<TVariantRun> Run;
  std::unique_ptr<TVariantPrintInputs> Inputs;
  std::unique_ptr<TVariantPrint> Report;
  std::unique_ptr<TPrint> Print;
};

TVariantReportDocument::TVariantReportDocument() = default;
TVariantReportDocument::~TVariantReportDocument() = default;

TPrint* TVariantReportDocument::Print() const { return fParts ? fParts->Print.get() : nullptr; }
const TVCalcul* TVariantReportDocument::Variant() const { return fParts ? fParts->Variant.get() : nullptr; }

std::string TVariantReportDocument::Make(const TVCalcul& aVariant, const TProjet* aProject, const std::string& aProjectName,
                                         const std::string& aVariantName, const TPrintSettings* aSettings) {
  fParts.reset();
  auto parts = std::make_unique<TParts>();
  parts->Variant = std::make_unique<TVCalcul>(aVariant.Projet);
  parts->Variant->CopyInst(aVariant);
  TVCalcul& v = *parts->Variant;
  // The results the user's variant holds, its run's or those its file keeps to the last digit: the report shows
  // them rather than those of its own run, made on the inputs as the file gives them back.
  std::unique_ptr<TVarSimulList> held;
  if (aVariant.HasValidResults() && aVariant.VarList && aVariant.VarList->Count() > 0) {
    held = std::make_unique<TVarSimulList>(&v);
    held->CopyInst(aVariant.VarList.get());
  }
  // The variant's own plots go to the page of predefined graphs; one that cannot be read is left out.
  TVariantRunOptions options;
  options.Plots = &parts->Plots;
  TVariantRunOutcome run = SimulateVariant(v, parts->Source, options);
  if (run.End == tVariantRunEnd::NotPrepared) return "the variant cannot be simulated: " + run.Prepared.EMessage;
  parts->Run = std::move(run.Run);
  if (!run.Simulated()) return "the variant was not simulated";
  if (held) {
    parts->RunResults = std::move(v.VarList);
    v.VarList = std::move(held);
    v.VarList->SetSystemParams();
    parts->Source.Objects.VarList = v.VarList.get();
  }
  // The report's run only gives back the results of the user's run: its cover says when that run was made, and
  // with which version, not when the report was.
  if (!(aVariant.DateCalcul == kDefaultDate)) {
    v.DateCalcul = aVariant.DateCalcul;
    v.VersionSimul = aVariant.VersionSimul;
  }
  parts->Inputs = std::make_unique<TVariantPrintInputs>(
      VariantPrintInputsOf(v, parts->Source.Objects, *parts->Source.Objects.VarList, aProject, aProjectName));
  parts->Report = std::make_unique<TVariantPrint>(*parts->Inputs);
  parts->Print = std::make_unique<TPrint>(aVariantName + "-Report");
  parts->Print->ProjectName = aProjectName;
  parts->Print->VariantName = v.Comment.empty() ? aVariantName : v.Comment;
  InitVariantPrint(*parts->Print, *parts->Report, *parts->Inputs,
                   aSettings != nullptr ? aSettings : aProject ? &aProject->PrintSettings : nullptr);
  fParts = std::move(parts);
  return {};
}

TComparedVariant::TComparedVariant() = default;
TComparedVariant::TComparedVariant(TComparedVariant&&) noexcept = default;
TComparedVariant& TComparedVariant::operator=(TComparedVariant&&) noexcept = default;
TComparedVariant::~TComparedVariant() = default;

std::string ReadComparedVariant(const std::string& aVariantPath, TComparedVariant& bRead) {
  namespace fs = std::filesystem;
  bRead = {};
  const fs::path variant(aVariantPath);
  const fs::path project = variant.parent_path() / (variant.stem().string() + ".PRJ");
  std::error_code ec;
  if (!fs::is_regular_file(project, ec)) return "the project file " + project.string() + " does not exist";
  auto p = std::make_shared<TProjet>();
  if (p->ReadObjet(project.string()) != 0)
    return p->LastReadError.EMessage.empty() ? "the project file " + project.string() + " cannot be read"
                                             : p->LastReadError.EMessage;
  // The variant is looked for beside its own project, whatever the project file says of its folder.
  p->CheminS = project.parent_path().string();
  p->NomF = project.filename().string();
  std::unique_ptr<TVCalcul> v;
  const tErrorRec rec = TVCalcul::LoadVariant(variant.filename().string(), p, v);
  if (!v || !rec.HasNoFatalError()) return rec.EMessage.empty() ? "the variant " + aVariantPath + " cannot be read" : rec.EMessage;
  bRead.Project = std::move(p);
  bRead.Variant = std::move(v);
  return {};
}

}  // namespace tarvik::ui
