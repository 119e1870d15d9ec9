// The variant file: its tag list with the conditions under which each tag is written, the flag derivation before
// writing, reading (with or without results), the variant number, the next free file name and loading by name.
#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <system_error>

#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "base/objects/tag_pv_object.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/needs/user_needs.h"
#include "project/project/p50_p90.h"
#include "project/project/project.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul_mes.h"
#include "project/scene_link/variant_scene.h"
#include "simvars/var_simul_list.h"
#include "simvars/var_tags.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/core/system_folders.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/tags/tag_list.h"
#include "util/tags/tag_unknown_sink.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/string_utils.h"

namespace fs = std::filesystem;

namespace tarvik {

namespace {

constexpr int32_t kBlankBefore = 1 << 12;
constexpr int32_t kBlankAfter = 1 << 13;
constexpr std::string_view kDigits36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int Base36Digit(char c) {
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t p = kDigits36.find(u);
  return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

std::string UpperAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool Significant(const tErrorRec& rec) { return (rec.EState & (1u << 1)) == 0; }

// Counts the stored objects of a list block ("<name>=Start" ... "EndTags"): its "PVObject_" lines one level deeper.
int ListBlockCount(const TOpaqueBlock& b) {
  if (b.Lines.size() < 2) return 0;
  const size_t d = b.Lines.front().find_first_not_of(' ');
  int n = 0;
  for (size_t i = 1; i < b.Lines.size(); ++i) {
    const std::string& l = b.Lines[i];
    const size_t p = l.find_first_not_of(' ');
    if (p != std::string::npos && p == d + 2 && l.compare(p, 9, "PVObject_") == 0) ++n;
  }
  return n;
}

}  // namespace

int32_t TVCalcul::VariantNumberFromName(const std::string& aNomF) {
  if (aNomF.size() < 2) return 0;
  const int c = std::max(0, Base36Digit(aNomF.back()));
  const char d = static_cast<char>(std::toupper(static_cast<unsigned char>(aNomF[aNomF.size() - 2])));
  return 36 * (d - 'C') + c;
}

void TVCalcul::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& list = *TagList;
  const bool reading = (aOptions & 1) != 0;
  const int32_t ind = list.NSPIndent;
  const bool writing = !reading;
  if (writing && !HasValidResults()) SetBit(kVCBitSimulDone, false);

  // Unknown tags written back after the tag they followed: after the common tags, then after each own tag.
  auto flushAfter = [&](const std::string& name) {
    if (!writing) return;
    for (const TUnknownTag& t : UnknownTags)
      if (SameTextAscii(t.After, name)) {
        auto* e = list.AddNew<TTagOpaqueBlock>(t.Block.TagName(), const_cast<TOpaqueBlock*>(&t.Block), ind);
        (void)e;
      }
  };
  for (const char* common : {"Comment", "Version", "ParObj1", "ParObj2", "Flags"}) flushAfter(common);

  auto add = [&](std::unique_ptr<TTagElem> e) {
    const std::string name = TTagList::GetTagName(*e);
    list.Add(std::move(e));
    flushAfter(name);
    AddOwnTagsAfter(name, list, reading);
  };
  auto opaque = [&](const std::string& name, TOpaqueBlock* b) {
    auto e = std::make_unique<TTagOpaqueBlock>(name, b, ind);
    e->BlankSource = &TagUnknownSink().SkippedBlankLines;
    add(std::move(e));
  };

  // The simulation period as written: a date that cannot be read is refused, not run as the whole meteo year.
  add(std::make_unique<TTagDate>("DateDebS", &DateDebS, ind, kTagDateRequired));
  add(std::make_unique<TTagDate>("DateFinS", &DateFinS, ind, kTagDateRequired));
  add(std::make_unique<TTagByte>("NSimulValHor", &NSimulValHor, ind));
  add(std::make_unique<TTagDate>("DateCalcul", &DateCalcul, ind));
  add(std::make_unique<TTagVersion>("VersionSimul", &VersionSimul, ind, false));
  add(std::make_unique<TTagLongWord>("SimDuration", &SimDuration, ind));
  if (reading) add(std::make_unique<TTagLongWord>("ReportOptions", &ReportOptions, ind, kTagOptHex));
  add(std::make_unique<TTagBool>("SystemKindCustom", &SystemKindCustom, ind));
  add(std::make_unique<TTagString>("SystemKind", &SystemKindString, ind));
  if (reading || CoverPageCustomVCName)
    add(std::make_unique<TTagBool>("CoverCustomVariantName", &CoverPageCustomVCName, ind));
  if (reading || !CoverPageVCNameText.empty())
    add(std::make_unique<TTagString>("CoverPageVCNameText", &CoverPageVCNameText, ind));
  if (reading || !UserTextNotebook.empty())
    add(std::make_unique<TTagStringList>("UserNotebook", &UserTextNotebook, ind));
  if (reading || WriteNotesOnReport)
    add(std::make_unique<TTagBool>("WriteNotesOnReport", &WriteNotesOnReport, ind));
  add(std::make_unique<TTagBool>("PRCorrTemp", &PRCorrTemp, ind));
  add(std::make_unique<TTagEnum>("TableCol_7", &TableCol_7, ind));
  add(std::make_unique<TTagEnum>("TableCol_8", &TableCol_8, ind));
  add(std::make_unique<TTagEnum>("TableCol_9", &TableCol_9, ind));
  add(std::make_unique<TTagEnum>("TableCol_10", &TableCol_10, ind));
  add(std::make_unique<TTagPVObject>("SiteSimul", *SiteSimul, ind, kBlankBefore | kObjPVOptNoComment |
                                                                         kObjPVOptNoVersion, this));
  if (reading || ObjPVType == pvVCalcul) {
    MeteoSimul->ReadData = false;
    add(std::make_unique<TTagPVObject>("MeteoSimul", *MeteoSimul, ind,
                                       kBlankBefore | kObjPVOptNoComment | kObjPVOptNoVersion, this));
  }
  add(std::make_unique<TTagPVObject>("EnIncidente", *fLegacyEnIncidente, ind,
                                     kBlankBefore | kObjPVOptNoComment | kObjPVOptNoVersion, this));
  add(std::make_unique<TTagBool>("PerezUsedInSimul", &PerezUsedInSimul, ind));
  add(std::make_unique<TTagEnum>("TranspositionAlgorithm", &TranspositionAlgorithm, ind));
  add(std::make_unique<TTagEnum>("ACLossesRef", &ACLossesRef, ind));
  // A horizon line too low to count for the checks (no point above 2 degrees) is still the user's line: the file
  // keeps every horizon that has points, and drops only an empty one.
  if (reading || Significant(VEStatus[veHorizon]) || !Horizon->Horizon.HorizonLine().empty())
    add(std::make_unique<TTagPVObject>("Horizon", *Horizon, ind, kBlankBefore | kObjPVOptNoVersion, this));
  add(std::make_unique<TTagPVObject>("PVMainArray", *fMainArray, ind,
                                     kBlankBefore | kObjPVOptNoComment | kObjPVOptNoVersion, this));
  add(std::make_unique<TTagPVObject>("System", *Systeme, ind,
                                     kBlankBefore | kObjPVOptNoComment | kObjPVOptNoVersion, this));
  // The scene is declared only when its class is registered: otherwise its block is kept as an unknown tag and
  // written back at its place. A scene is written when its check counts (significant, or its first or indicator
  // bit set) or when it holds objects; an empty scene whose check does not count leaves the file without one.
  const auto sceneCounts = [this] {
    const tErrorRec& rec = VEStatus[veShdScene];
    const TVariantScene* scene = Scene();
    return Significant(rec) || (rec.EState & ((1u << 0) | (1u << 2))) != 0 ||
           (scene != nullptr && scene->NObjects() > 0);
  };
  if ((reading && IsObjPVClassRegistered(pvShading)) || (!reading && ShdScene && sceneCounts())) {
    if (reading) ShdScene.reset();
    add(std::make_unique<TTagPVObject>("Ombrage", &ShdScene, ind, pvShading, kBlankBefore | kObjPVOptNoVersion,
                                       this));
  }
  // A layout is written once it holds tables or was read from the file; an empty new one leaves the file as
  // it was.
  if (reading || ModuleLayout->NMLTables() > 0 || ModuleLayout->ModLayoutGlobState > mlDefRect ||
      !ModuleLayout->IsNewObj())
    add(std::make_unique<TTagPVObject>("ModuleLayout", *ModuleLayout, ind, kBlankBefore | kObjPVOptNoVersion, this));
  if (reading || Significant(VEStatus[veUserNeeds]))
    add(std::make_unique<TTagPVObject>("UserNeeds", *UserNeeds, ind, kBlankBefore | kObjPVOptNoVersion, this));
  if (reading || usesGridStorage()) {
    if (reading) {
      fGridStorageRead.reset();
      add(std::make_unique<TTagPVObject>("GridStorage", &fGridStorageRead, ind, pvGridStorage,
                                         kBlankBefore | kObjPVOptNoComment | kObjPVOptNoVersion | kObjPVOptNoParObj,
                                         this));
    } else if (GridStorage) {
      add(std::make_unique<TTagPVObject>("GridStorage", *GridStorage, ind,
                                         kBlankBefore | kObjPVOptNoComment | kObjPVOptNoVersion | kObjPVOptNoParObj,
                                         this));
    }
  }
  if (reading || GetBit(kVCBitEcoEval)) opaque("EconomicEval", &EcoEvaluation);
  if (reading || GetBit(kVCBitBatchDefined)) opaque("BatchSimul", &BatchSimul);
  if (reading || GetBit(kVCBitP50P90))
    add(std::make_unique<TTagExistingObject>("P50_P90", "TP50_P90", P50_P90.get(), ind, kBlankBefore));
  if (reading || GetBit(kVCBitCarbonBalance)) opaque("PVObject_CarbonBalance", &CarbonBalance);
  if (reading || GetBit(kVCBitOptimScans)) opaque("OptimizationScans", &OptimizationScans);
  if (reading || GetBit(kVCBitAgingTool)) opaque("PVObject_AgingResult", &AgingTool);
  opaque("PVObject_SimulFich", &SimulFich);
  opaque("SimulPlots", &SimulPlots);
  // The project's albedo the results are those of, with them.
  if (reading || HasValidResults())
    add(std::make_unique<TTagRealArray>("AlbedoSimul", &AlbedoSimul[1], ind, 0, 12, 3));
  if (reading || HasValidResults())
    add(std::make_unique<TTagVarSimulList>("VarList", &VarList, ind, kBlankBefore | kBlankAfter,
                                           static_cast<const TVarOwnerContext*>(this)));
  if (reading || (HasValidResults() && !ErrorList.Empty()))
    add(std::make_unique<TTagErrorList>("ErrorList", &ErrorList, ind, kBlankBefore));
}

namespace {

// The predefined daily plots of the array's output energy become those of the system's output.
void DailyArrayPlotsToSystem(TOpaqueBlock& bPlots) {
  for (size_t i = 1; i < bPlots.Lines.size(); ++i) {
    std::string& l = bPlots.Lines[i];
    const size_t eq = l.find('=');
    if (eq == std::string::npos) continue;
    if (SameTextAscii(TrimSpaces(l.substr(0, eq)), "PlotDefault") && SameTextAscii(TrimSpaces(l.substr(eq + 1)), "EArrayDay"))
      l = l.substr(0, eq + 1) + "ESystDay";
  }
}

}  // namespace

tErrorRec TVCalcul::ReadBody(TDOSStr& S) {
  TGlobalVars& gv = ThreadGlobalVars();
  SetTagList(1);
  TTagList& list = *TagList;
  if (!DoFullRead) {
    list.LastTagToRead = "Flags";
    return list.ReadTagList(S);
  }
  // Preparation: the period within the meteo data, an empty variable list for it.
  if (Projet && Projet->MeteoPrj && ObjPVType != pvVCalculMes) Projet->MeteoPrj->SetLimDates(DateDebS, DateFinS);
  if (VarList) {
    VarList->Clear();
    VarList->SetSystemParams();
  }
  if (GetBit(kVCBitBatchDefined)) SetBit(kVCBitBatchUsed, false);
  UnknownTags.clear();
  TTagUnknownSink sink(&UnknownTags, &list);
  TTagUnknownSinkScope scope(&list, &sink);
  if (!gv.ReadVariantWithResults) list.LastTagToRead = "PVObject_System";
  tErrorRec rec = list.ReadTagList(S);
  if (fGridStorageRead) {
    auto* gs = dynamic_cast<TGridStorage*>(fGridStorageRead.get());
    if (gs != nullptr) {
      fGridStorageRead.release();
      GridStorage.reset(gs);
      GridStorage->SetParentObj(this);
    }
    fGridStorageRead.reset();
  }
  // The scene turns its azimuths by the sign of the variant's site latitude.
  if (TVariantScene* scene = Scene()) scene->SetSgnLat(SgnLat());
  // Older grid variants plotted the array's daily output where the system's is meant.
  if (gv.ReadVariantWithResults && GetVersion().IsOlderThan(6, 6, 4) && Systeme && Systeme->SystemType == stGrid)
    DailyArrayPlotsToSystem(SimulPlots);
  // Objects after the system belong to the results: without them, their flags say they are absent.
  if (!gv.ReadVariantWithResults) {
    SetBit(kVCBitSimulDone, false);
    ErrorList.Clear();
  }
  return rec;
}

tErrorRec TVCalcul::Read(TDOSStr& S) {
  const TBusyCursor busy;
  const uint64_t startTick = TickCount64();
  SetReferenceTick(startTick);  // what the checks after the reading log their times from
  RAZVEStatus();
  if (!S.NomFich.empty() && NomF.empty()) {
    NomF = NomFichSansChemin(S.NomFich);
    CheminS = CheminFich(false, S.NomFich);
  }
  tErrorRec rec;
  ReadPosErr = 0;
  ReadPosErrAt = S.Position();
  try {
    rec = TObjPV::Read(S);
    if (!NomF.empty()) NoVCalcul = VariantNumberFromName(NomF);
    if (DoFullRead) {
      RepairsAfterRead(rec);
      // The layout can only be compared with the scene and the array once the whole variant is read. Its
      // warnings join the reading result; a layout that cannot be used stays at the state it was brought back to
      // and is logged, but does not make the whole variant unreadable.
      if (ModuleLayout) {
        const std::unique_ptr<TMLSceneLink> link = MakeMLSceneLink(ShdScene.get());
        const tErrorRec layout = ModuleLayout->Read_Finalize(link.get());
        if (layout.HasNoFatalError())
          rec.KeepFirstError(layout);
        else
          WriteLogMsg("ModuleLayout.Read_Finalize: " + layout.EMessage, "TVCalcul", "Read", ltWarn);
      }
      if (rec.HasNoFatalError()) {
        SetObjectLoaded();
        ToolBlocksSaved();
      }
    }
  } catch (const std::exception& e) {
    // Reading reports its failures as records; what is thrown all the same is a fault of the program on this file.
    // It is told where the reading stood, the stream answers it as an unexpected reading error, and the project
    // is not opened again by itself at the next start.
    const std::string message = e.what();
    WriteLogMsg(message + "\r\nLast PosErr = " + std::to_string(ReadPosErr) + " at Position=" +
                    std::to_string(ReadPosErrAt) + "\r\nS.ErrorBuf = " + S.ErrorBuf,
                "TVcalcul", "Read", ltErr);
    S.ErrorBuf += message + " in TVCalcul.Read, PosErr=" + std::to_string(ReadPosErr);
    (void)ShowWarning(message + "\r\nPosErr = " + std::to_string(ReadPosErr), "TVCalcul.Read");
    S.IOError = UpperAscii(message).find("VIOLATION") != std::string::npos ? 200 : 201;
    if (InitVar) InitVar->NomFProjet.clear();
    throw;
  }
  if (rec.NotEmpty())
    WriteLogMsg("OUT TVCalcul.read, IOError = " + std::to_string(S.IOError) + "\r\nErrorRec = " + rec.DisplayStr(0),
                "TVCalcul", "Read", ltErr);
  // Reading a variant with long results can take a while: the log tells how long.
  WriteLogMsg(ElapsedSecStr(startTick, 3) + " TVCalcul.Read duration", "TVCalcul", "Read", ltDev);
  return rec;
}

void TVCalcul::ReadTObjPV(TDOSStr& S) {
  DoFullRead = false;
  (void)Read(S);
  DoFullRead = true;
}

int TVCalcul::Write(TDOSStr& S) {
  UsesTags = true;
  if (HasValidResults())
    SetBit(kVCBitSimulDone, true);
  else
    RAZSimul();
  // The batch settings are kept here as their block (their object belongs to the tools, above this layer): the
  // batch dialog writes the block only for settings it defined.
  SetBit(kVCBitBatchDefined, !BatchSimul.IsEmpty());
  SetBit(kVCBitBatchUsed, false);
  SetBit(kVCBitP50P90, P50_P90 && P50_P90->IsDefined());
  SetBit(kVCBitCarbonBalance, !CarbonBalance.IsEmpty());
  SetBit(kVCBitOptimScans, ListBlockCount(OptimizationScans) > 0);
  NotesNeedsSaving = false;
  // The transformer fractions are stored referred to the STC output.
  StoreTrfFractionsAtSTC();
  const int n = TObjPV::Write(S);
  if (S.IOError == 0) ToolBlocksSaved();
  return n;
}

std::string TVCalcul::GetNextVCName() const {
  std::string name = NomF;
  if (name.size() < 2) return name;
  // The second folder searched: the user's "Projects" when the variant lies in the data folder of the read-only
  // data, else the read-only "Projects".
  const std::string roProjects = ObjPVTypeDir(pvVCalcul, true);
  const std::string userProjects = ObjPVTypeDir(pvVCalcul, false);
  const std::string roData = AddChemin(RuntimeEnv().DataROPath, std::string(kWorkspaceDataFolderName));
  auto inside = [](const std::string& folder, const std::string& root) {
    return !root.empty() && UpperAscii(folder).rfind(UpperAscii(root), 0) == 0;
  };
  std::vector<std::string> folders{CheminS, inside(CheminS, roData) ? userProjects : roProjects};
  std::vector<std::string> names;
  bool listed = false;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) continue;
    listed = true;
    for (const auto& entry : it) names.push_back(UpperAscii(entry.path().filename().string()));
  }
  if (!listed) return name;
  for (int guard = 0; guard < 36 * 26; ++guard) {
    const std::string upper = UpperAscii(name);
    const std::string stem = upper.substr(0, upper.size() - 1);
    std::vector<bool> used(36, false);
    bool any = false;
    for (const std::string& n : names)
      if (n.size() == upper.size() && n.compare(0, stem.size(), stem) == 0) {
        const int d = Base36Digit(n.back());
        if (d >= 0) {
          used[static_cast<size_t>(d)] = true;
          any = true;
        }
      }
    if (!any) return name;
    for (int d = 0; d < 36; ++d)
      if (!used[static_cast<size_t>(d)]) {
        name.back() = kDigits36[static_cast<size_t>(d)];
        return name;
      }
    // All 36 taken: next letter before the digit.
    char& letter = name[name.size() - 2];
    if (std::toupper(static_cast<unsigned char>(letter)) >= 'Z') return NomF;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)) + 1);
    name.back() = '0';
  }
  return name;
}

tErrorRec TVCalcul::LoadVariant(const std::string& aVariantName, std::shared_ptr<TProjet> aProject,
                                std::unique_ptr<TVCalcul>& aVariant) {
  tErrorRec rec;
  if (!aProject) {
    rec.SetError(efCMDMissingVariant, {}, aVariantName);
    return rec;
  }
  std::string ext = TrimSpaces(aVariantName);
  const size_t dot = ext.rfind('.');
  if (dot != std::string::npos) ext = ext.substr(dot + 1);
  const std::string stem = fs::path(aProject->NomF).stem().string();
  const std::string fileName = stem + "." + ext;
  // The project's own folder first: a project opened from outside the workspace (a copied tree, a mail's
  // attachment) keeps its variant files beside it; the workspace's folder serves a project read from nowhere.
  std::string folder = aProject->CheminS.empty() ? ObjPVTypeDir(pvVCalcul) : aProject->CheminS;
  if (folder.empty()) return rec;
  const std::string path = (fs::path(folder) / fileName).string();
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    rec.SetError(efCMDMissingVariant, {}, path);
    return rec;
  }
  // A ".CM?" file holds a measured-data variant: read as a plain variant it would drop its measured data's
  // name and comparisons, and a later save would lose them.
  if (StartsTextAscii(ext, "CM"))
    aVariant = std::make_unique<TVCalculMes>(aProject);
  else
    aVariant = std::make_unique<TVCalcul>(aProject);
  TDOSStr S(path, dosRead, false, 40000);
  if (S.IOError != 0) {
    rec.SetError(efIOF_ErrorReadingFile, {}, path, FileErrorText(S.IOError));
    rec.EFileName = path;
    return rec;
  }
  aVariant->CheminS = CheminFich(false, path);
  aVariant->NomF = fileName;
  // The whole file's checks of an object file apply: a variant cut short or with a cut line is not simulated.
  return aVariant->CheckWholeFileRead(S, aVariant->Read(S), path);
}

}  // namespace tarvik
