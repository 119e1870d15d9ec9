/*
 * Holds the settings of a batch: which parameters vary, which results are kept, and how files are
 * named and saved. The parameters in use exist twice, as the ordered fUsedParamsList and as
 * UsedInBatch flags in fParSimulList; FlagsFromUsedList carries the list to the flags, IsDefined
 * goes from the flags to the list. ReadBlock and WriteBlock exchange the settings with a text
 * block, with a fingerprint telling whether they changed in between. For a run, SetParameters
 * applies one table line to a working variant in three phases, and SaveResultsFile writes the
 * table under a name that ReserveResultsFile has claimed first.
 */
#include "project/batch/batch_simul.h"

#include <algorithm>
#include <filesystem>

#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "project/batch/batch_table.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_tags.h"
#include "util/core/system_folders.h"
#include "util/files/dos_str.h"
#include "util/files/file_ops.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_string.h"
#include "util/core/object_utils.h"
#include "util/core/runtime_env.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Pairs of parameters that describe one quantity two ways: using the first clears the others.
struct TExclusion {
  tParIdent Set;
  std::vector<tParIdent> Cleared;
};
// The rules are read one way only, from Set to Cleared, so two parameters that exclude each other
// need a rule on both sides, as piRWiringArray and piRWiringLoss have. The table is built once, at
// the first call.
const std::vector<TExclusion>& Exclusions() {
  static const std::vector<TExclusion> kRules = {
      {piShedTilt, {piShedTilt_AngLim}},
      {piShedPitch, {piShedAngLim_Tilt, piShedTilt_AngLim}},
      {piShedTilt_AngLim, {piShedTilt, piShedPitch}},
      {piShedAngLim_Tilt, {piShedPitch}},
      {piShed3DTilt_AngLim, {piFixedTilt, piSheds3DPitch, piShed3DAngLim_Tilt}},
      {piShed3DAngLim_Tilt, {piSheds3DPitch, piShed3DTilt_AngLim}},
      {piRWiringArray, {piRWiringLoss}},
      {piRWiringSub1, {piRWiringLoss}},
      {piRWiringSub2, {piRWiringLoss}},
      {piRWiringLoss, {piRWiringArray, piRWiringSub1, piRWiringSub2}},
      {piACWireLength, {piACWiringLoss}},
      {piACWiringLoss, {piACWireLength}},
  };
  return kRules;
}

// Parameters computed from others: the rows' limit angle and tilt, the AC loss from the wire. They are set last,
// once what they depend on has its value.
constexpr tParIdent kLastPhase[] = {piShedTilt_AngLim, piShedAngLim_Tilt, piShed3DTilt_AngLim, piShed3DAngLim_Tilt,
                                    piACWiringLoss};
// The variant file, comment and site first: the others apply to the variant they select.
constexpr tParIdent kFirstPhase[] = {piNoVci, piComment, piSiteDef};

}  // namespace

TBatchSimul::TBatchSimul() {
  fParSimulList.FillList();
  InitValues();
}

TBatchSimul::~TBatchSimul() = default;

// Fills the parameter list but skips InitValues, so the save mode and the save-as choice start at
// 0 here and not at 1.
TBatchSimul::TBatchSimul(TBare) : fSaveMode(0), fSaveAs(0) { fParSimulList.FillList(); }

std::unique_ptr<TBatchSimul> TBatchSimul::CreateForTests() { return std::unique_ptr<TBatchSimul>(new TBatchSimul(TBare{})); }

// Each name is followed by a semicolon, the last one too; TakeResultVarsPrefText reads this form
// back.
std::string TBatchSimul::ResultVarsPrefText() const {
  std::string text;
  for (const TVarIdent v : fVarResultList) text += VarIdentToStr(v) + ";";
  return text;
}

void TBatchSimul::GetVariablesFromInitVar() {
  if (InitVar) TakeResultVarsPrefText(InitVar->BatchTabVal);
}

void TBatchSimul::SetVariablesToInitVar() const {
  if (InitVar) InitVar->BatchTabVal = ResultVarsPrefText();
}

// Replaces the result list by the names in the text, in their order and without duplicates. An
// empty text leaves the present list as it is, while a text whose first name is unknown leaves an
// empty list.
void TBatchSimul::TakeResultVarsPrefText(const std::string& aText) {
  if (aText.empty()) return;
  fVarResultList.clear();
  size_t from = 0;
  while (from < aText.size()) {
    // Without a further semicolon find gives npos, which min turns into the text's length, so a
    // last name without its semicolon is still read.
    const size_t end = std::min(aText.find(';', from), aText.size());
    const std::string name = TrimSpaces(aText.substr(from, end - from));
    const TVarIdent v = name.empty() ? viNone : StrToVarIdent(name);
    // Converting the identifier back must give exactly the same name, otherwise reading stops and
    // the names after it are dropped too. With A, B and C known, "A;B;A;x;C" gives A and B: the
    // second A is a duplicate and the unknown x ends the loop.
    if (v == viNone || VarIdentToStr(v) != name) break;
    if (std::find(fVarResultList.begin(), fVarResultList.end(), v) == fVarResultList.end()) fVarResultList.push_back(v);
    from = end + 1;
  }
}

// The preferences' result variables are not taken here (GetVariablesFromInitVar): every settings object made
// would then hang on the preferences, and a variant read without batch block would report the last batch's
// choices as its own. The batch dialog proposes them when the variant has none.
void TBatchSimul::InitValues() {
  ParamsFileName.clear();
  fSaveMode = 1;
  fSaveAs = 1;
  SavePdfReport = false;
  fEnergyUnitsYear = uiNone;
  fIrradUnitsYear = uiNone;
}

// Binds each tag to the address of a member, so the same list serves for reading into this object
// and for writing from it. It has to be called again before each write, because the parameter
// names are a copy taken here.
void TBatchSimul::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  // The used list holds pairs of name and identifier, but the tag takes plain names. The copy is a
  // member since the tag still points to it after this method has returned; ReadBlock turns the
  // names read into pairs again.
  fTagParamNames.clear();
  for (const auto& entry : fUsedParamsList) fTagParamNames.push_back(entry.first);
  // Bit 0 of aOptions, set by ReadBlock, always includes the version tag. WriteBlock passes 0, and
  // then bit 15 of TagOptions leaves it out.
  if ((aOptions & 1) != 0 || (TagOptions & (1 << 15)) == 0) list.AddNew<TTagVersion>("Version", &fVersion, ind);
  list.AddNew<TTagString>("ParamsFileName", &ParamsFileName, ind);
  list.AddNew<TTagByte>("SaveMode", &fSaveMode, ind);
  list.AddNew<TTagByte>("SaveAs", &fSaveAs, ind);
  list.AddNew<TTagBool>("SavePDFReport", &SavePdfReport, ind);
  list.AddNew<TTagStringListCSV>("fParamIdents", &fTagParamNames, ind);
  list.AddNew<TTagVarIdentList>("fResultIdents", &fVarResultList, ind);
  list.AddNew<TTagChar>("fCSVCar", &fCSVCar, ind);
  list.AddNew<TTagEnum>("EnergyUnitsYear", &fEnergyUnitsYear, ind);
  list.AddNew<TTagEnum>("IrradUnitsYear", &fIrradUnitsYear, ind);
}

void TBatchSimul::CopyInst(const TBatchSimul& aSource) {
  TTaggedObject::CopyInst(aSource);
  ParamsFileName = aSource.ParamsFileName;
  fUsedParamsList = aSource.fUsedParamsList;
  // The flags live in this object's own parameter list, so they are set again from the copied used
  // list.
  FlagsFromUsedList();
  fVarResultList = aSource.fVarResultList;
  fCSVCar = aSource.fCSVCar;
  fEnergyUnitsYear = aSource.fEnergyUnitsYear;
  fIrradUnitsYear = aSource.fIrradUnitsYear;
  BatchActivated = aSource.BatchActivated;
  fSaveMode = aSource.fSaveMode;
  fSaveAs = aSource.fSaveAs;
  SavePdfReport = aSource.SavePdfReport;
  // Block and fingerprint go together: the copy, as long as it is not changed, writes the same
  // text as its source.
  fBlock = aSource.fBlock;
  fBlockFingerprint = aSource.fBlockFingerprint;
}

// Clears every flag before setting those of the list, so that a parameter no longer listed does
// not stay in use.
void TBatchSimul::FlagsFromUsedList() {
  for (const auto& [ident, par] : fParSimulList.GetEnumerator()) par->UsedInBatch = false;
  for (const auto& entry : fUsedParamsList)
    if (TParSimul* p = fParSimulList.GetParSimul(entry.second)) p->UsedInBatch = true;
}

// Everything is reset first, so a block without content gives default settings and not those of
// the block read before. After a fatal error the settings are defaults again and no block is kept.
tErrorRec TBatchSimul::ReadBlock(const TOpaqueBlock& aBlock) {
  InitValues();
  fUsedParamsList.clear();
  fVarResultList.clear();
  fCSVCar = 0;
  FlagsFromUsedList();
  fBlock = TOpaqueBlock{};
  fBlockFingerprint.clear();
  // The first line is only the heading; a block without a line below it has no tags to read.
  if (aBlock.Lines.size() < 2) return {};
  const std::string& head = aBlock.Lines.front();
  const size_t indent = head.find_first_not_of(' ');
  std::string text;
  for (size_t i = 1; i < aBlock.Lines.size(); ++i) text += aBlock.Lines[i] + "\r\n";
  auto stream = TDOSStr::FromString(std::move(text));
  // The tags stand two columns deeper than the heading, as WriteBlock puts them: a heading
  // indented by 4 has its tags at 6.
  NSPIndent = static_cast<int32_t>(indent == std::string::npos ? 0 : indent) + 2;
  SetTagList(1);
  tErrorRec rec = TagList->ReadTagList(*stream);
  if (rec.HasFatalError()) {
    InitValues();
    fTagParamNames.clear();
    fVarResultList.clear();
    fCSVCar = 0;
  }
  // The used list from the stored names: each known name flags its parameter.
  fUsedParamsList.clear();
  for (const std::string& name : fTagParamNames) {
    // Names that give no known parameter are left out of the used list. They remain in the kept
    // block, and are written back with it as long as the settings do not change.
    const tParIdent p = StrToParIdent(TrimSpaces(name));
    if (p != piNone) fUsedParamsList.emplace_back(ParIdentToStr(p), p);
  }
  FlagsFromUsedList();
  // A stored 0 is read as 1. This comes before the fingerprint, so the correction alone does not
  // count as a change.
  if (fSaveAs == 0) fSaveAs = 1;
  if (!rec.HasFatalError()) {
    fBlock = aBlock;
    // Taken from the settings as finally read, since WriteBlock compares its own fingerprint with
    // this one.
    fBlockFingerprint = Fingerprint();
  }
  return rec;
}

std::string TBatchSimul::DisplayStr(int aOptions) const {
  const std::string count = std::to_string(fVarResultList.size());
  // Bit 8 asks for the one-line form and overrides the other bits; bits 1, 2 and 3 each add a
  // section to the long form.
  if ((aOptions & 256) != 0)
    return "BatchSimul = " + PointerToStr(this) + ", VarResultList = " + PointerToStr(&fVarResultList) +
           ", Count = " + count;
  std::string out = "BatchSimul object\r\n";
  if ((aOptions & 2) != 0)
    out += "ParamsFileName = " + ParamsFileName + "\r\nBatchActivated = " + TrimSpaces(BoolStr(BatchActivated)) +
           "\r\nSavePdfReport  = " + TrimSpaces(BoolStr(SavePdfReport)) + "\r\nSaveMode = " + std::to_string(fSaveMode) + "\r\n";
  if ((aOptions & 4) != 0) {
    out += "UsedParamsList = " + PointerToStr(&fUsedParamsList) + "\r\nUsedParamsList: Count=" +
           std::to_string(fUsedParamsList.size()) + "\r\n";
    for (size_t i = 0; i < fUsedParamsList.size() && i < 10; ++i)
      out += std::to_string(i) + " " + fUsedParamsList[i].first.substr(0, 10) + "\r\n";
    out += "\r\n\n";
  }
  if ((aOptions & 8) != 0) {
    out += "VarResultList = " + PointerToStr(&fVarResultList) + "\r\nCount=" + count + "\r\nVarResultList (beg): \r\n";
    const auto line = [&](size_t i) {
      out += std::to_string(i) + " " + VarIdentToStr(fVarResultList[i]).substr(0, 10) + "\r\n";
    };
    const size_t n = fVarResultList.size();
    // Up to 20 entries are shown in full. Above that come the first 10 and the last 11, which
    // cannot overlap: with 21 entries these are 0 to 9 and 10 to 20.
    if (n <= 20) {
      for (size_t i = 0; i < n; ++i) line(i);
    } else {
      for (size_t i = 0; i < 10; ++i) line(i);
      out += "...\r\nVarResultList (end): \r\n";
      for (size_t i = n - 11; i < n; ++i) line(i);
    }
  }
  return out;
}

// Joins the stored settings into one text that WriteBlock compares. A new setting with a tag has
// to be added here too, or a change to it alone would write the old block again. The version is
// left out, so a newer program does not rewrite an unchanged block.
std::string TBatchSimul::Fingerprint() {
  std::string f = ParamsFileName + '\n' + std::to_string(fSaveMode) + '\n' + std::to_string(fSaveAs) + '\n' +
                  (SavePdfReport ? "1" : "0") + '\n';
  for (const auto& entry : fUsedParamsList) f += entry.first + ';';
  f += '\n';
  for (TVarIdent v : fVarResultList) f += std::to_string(static_cast<int>(v)) + ';';
  f += '\n' + std::to_string(static_cast<int>(fCSVCar)) + '\n' + std::to_string(static_cast<int>(fEnergyUnitsYear)) +
       '\n' + std::to_string(static_cast<int>(fIrradUnitsYear));
  return f;
}

// Gives back the block as it was read when nothing has changed, which keeps its exact text, and
// otherwise builds a new one. The block written last becomes the one kept for the next comparison.
void TBatchSimul::WriteBlock(TOpaqueBlock& bBlock, int aIndent) {
  const std::string now = Fingerprint();
  if (!fBlock.IsEmpty() && now == fBlockFingerprint) {
    bBlock = fBlock;
    return;
  }
  // The number of blank lines before the block is taken before bBlock is emptied; a new block gets
  // 1.
  const int32_t blank = bBlock.IsEmpty() ? 1 : bBlock.BlankBefore;
  bBlock = TOpaqueBlock{};
  // Without a parameter file, parameters and result variables there is no batch to store: the
  // block stays empty, even if the save mode or the units were changed.
  if (ParamsFileName.empty() && fUsedParamsList.empty() && fVarResultList.empty()) {
    fBlock = TOpaqueBlock{};
    fBlockFingerprint.clear();
    return;
  }
  auto out = TDOSStr::FromString({}, dosCreate);
  out->WriteLn(std::string(static_cast<size_t>(std::max(aIndent, 0)), ' ') + "BatchSimul=TBatchSimul");
  NSPIndent = aIndent + 2;
  fVersion = RuntimeVersion();
  SetTagList(0);
  // The list is written without its end tag because the line below adds one at the heading's
  // indent and not at that of the tags.
  TagList->WriteTagList(*out, kTagListNoEndTag);
  out->WriteLn(std::string(static_cast<size_t>(std::max(aIndent, 0)), ' ') + "EndTags");
  bBlock.Lines = SplitLines(out->Text());
  bBlock.BlankBefore = blank;
  fBlock = bBlock;
  fBlockFingerprint = now;
}

// Changes the flags only; fUsedParamsList follows when IsDefined is called. Setting piShedPitch,
// for example, clears piShedAngLim_Tilt and piShedTilt_AngLim, whereas clearing a parameter leaves
// its counterparts as they are.
void TBatchSimul::UsedForBatch(tParIdent aParIdent, bool aValue) {
  TParSimul* p = fParSimulList.GetParSimul(aParIdent);
  if (p == nullptr) return;
  p->UsedInBatch = aValue;
  if (!aValue) return;
  for (const TExclusion& rule : Exclusions()) {
    if (rule.Set != aParIdent) continue;
    for (tParIdent c : rule.Cleared)
      if (TParSimul* q = fParSimulList.GetParSimul(c)) q->UsedInBatch = false;
  }
}

bool TBatchSimul::IsUsedForBatch(tParIdent aParIdent) const {
  const TParSimul* p = fParSimulList.GetParSimul(aParIdent);
  return p != nullptr && p->UsedInBatch;
}

void TBatchSimul::RazUsedInBatch() {
  for (const auto& [ident, par] : fParSimulList.GetEnumerator()) par->UsedInBatch = false;
}

// Not a pure query: it has fUsedParamsList filled from the flags before counting. One parameter
// alone does not make a batch, at least two are needed.
bool TBatchSimul::IsDefined() {
  (void)fParSimulList.GetUsedInBatch(&fUsedParamsList);
  return fUsedParamsList.size() > 1;
}

std::vector<tParIdent> TBatchSimul::GetUsedParams() const {
  std::vector<tParIdent> out;
  out.reserve(fUsedParamsList.size());
  for (const auto& entry : fUsedParamsList) out.push_back(entry.second);
  return out;
}

// Takes the parameters in the given order without the markers piNone and piLast, then sets the
// flags to match. The exclusion rules are not applied here, only in UsedForBatch.
void TBatchSimul::SetUsedParams(const std::vector<tParIdent>& aParams) {
  fUsedParamsList.clear();
  for (tParIdent p : aParams)
    if (p != piNone && p != piLast) fUsedParamsList.emplace_back(ParIdentToStr(p), p);
  FlagsFromUsedList();
}

// The callers give the whole path: the batch dialog's file manager and the command line read parameter files of
// any folder, not only of the UserBatch folder.
tErrorRec TBatchSimul::ReadParametersFromFile(const std::string& aPath) {
  tErrorRec rec;
  TDOSStr f(aPath, dosRead);
  if (f.IOError != 0) {
    rec.SetError(f.IOError == 2 ? ebIOF_FileNotExists : f.IOError == 5 ? efIOF_FileAccessDenied : efIOF_ErrorReadingFile,
                 {}, aPath);
    // The missing file's message has no place for its name: it follows.
    if (rec.EMessage.find(aPath) == std::string::npos) rec.EMessage += ": " + aPath;
    rec.EFileName = aPath;
    return rec;
  }
  std::string line;
  bool found = false;
  // Lines above the titles are skipped until one begins with IDENT in any case; the line right
  // after it holds the second part of each title.
  while (f.ReadLine(line))
    if (UpperCaseStr(line.substr(0, 5)) == "IDENT") {
      found = true;
      break;
    }
  std::string second;
  if (!found || !f.ReadLine(second)) {
    rec.ErrCode = ewBTM_EmptyParameterFile;
    return rec;
  }
  // The separator is detected in the first title line and used for both, so the two lines have to
  // be split by the same character.
  const char separ = DetectSeparator(line, 0);
  const std::vector<std::string> titles1 = SplitFields(line, separ), titles2 = SplitFields(second, separ);
  std::vector<tParIdent> used;
  // The longer line sets the number of columns, and a title missing in the other counts as empty.
  // The first column with both titles empty ends the table, so columns to its right are not read.
  for (size_t k = 0; k < std::max(titles1.size(), titles2.size()); ++k) {
    const std::string t1 = k < titles1.size() ? TrimSpaces(titles1[k]) : std::string();
    const std::string t2 = k < titles2.size() ? TrimSpaces(titles2[k]) : std::string();
    if (t1.empty() && t2.empty()) break;
    const TParSimul* par = fParSimulList.ParSimulByTitlesCol(t1, t2);
    // A doubled column is listed once: the used list names each parameter once, as its flag does.
    if (par != nullptr && par->ParIdent != piNone && std::find(used.begin(), used.end(), par->ParIdent) == used.end())
      used.push_back(par->ParIdent);
  }
  SetUsedParams(used);
  // A column for either way of saving the variant gives save mode 2. If both are present, fSaveAs
  // ends as 2, the later assignment; if neither is, it keeps its value.
  const bool saveAs = IsUsedForBatch(piSaveasVCi), save = IsUsedForBatch(piSaveVCi);
  fSaveMode = saveAs || save ? 2 : 1;
  if (saveAs) fSaveAs = 1;
  if (save) fSaveAs = 2;
  return rec;
}

// Finds the parameters that follow from the defined ones and are worth showing beside them, each
// once and in rule order. With piShedTilt_AngLim and piShedPitch defined, it gives piShedsAngLim
// and piShedsGCR; with both piSiteDef and piMeteoDef defined, neither is added.
std::vector<tParIdent> TBatchSimul::DetermineParamsShow(const std::vector<tParIdent>& aDefinedParameters) {
  static const std::pair<tParIdent, std::vector<tParIdent>> kRules[] = {
      {piShedTilt_AngLim, {piShedsAngLim, piShedPitch, piShedsGCR}},
      {piShedAngLim_Tilt, {piShedTilt, piShedPitch, piShedsGCR}},
      {piShed3DTilt_AngLim, {piShed3DAngLim, piSheds3DPitch, piShed3DGCR}},
      {piShed3DAngLim_Tilt, {piFixedTilt, piSheds3DPitch, piShed3DGCR}},
      {piSiteDef, {piMeteoDef}},
      {piMeteoDef, {piSiteDef}},
  };
  auto has = [](const std::vector<tParIdent>& v, tParIdent p) { return std::find(v.begin(), v.end(), p) != v.end(); };
  std::vector<tParIdent> shown;
  for (const auto& [trigger, list] : kRules) {
    if (!has(aDefinedParameters, trigger)) continue;
    for (tParIdent p : list)
      if (!has(aDefinedParameters, p) && !has(shown, p)) shown.push_back(p);
  }
  return shown;
}

// A stored 0 means no choice: the locale's list character is then asked at each call, with the
// semicolon as last resort.
char TBatchSimul::GetSeparator() const {
  if (fCSVCar != 0) return fCSVCar;
  const char c = GetLocaleListChar();
  return c != 0 ? c : ';';
}

// Given 0, stores the locale's character of this moment, so a later change of locale no longer has
// an effect unless that character was 0 itself.
void TBatchSimul::SetSeparator(char aCSVCar) {
  fCSVCar = aCSVCar != 0 ? aCSVCar : GetLocaleListChar();
}

// Moves one table cell into the variant. True means the cell was handled, which includes an empty
// cell; false means a missing variant or parameter, or a fatal error, which is reported in
// bExMess.
bool TBatchSimul::SetSingleParameter(tParIdent aParIdent, int aInputLine, TBatchParametersTable& aTable,
                                     TVCalcul* aVCalculWork, TErrorList& bExMess) {
  if (aVCalculWork == nullptr) return false;
  TParSimul* par = aTable.ParSimul(aParIdent);
  if (par == nullptr) return false;
  std::string cell = aTable.GetUserPar(aParIdent, aInputLine);
  if (TrimSpaces(cell).empty()) {
    // An empty cell keeps the variant's value, shown in the results.
    (void)aVCalculWork->GetParSimul(par);
    aTable.SetUserPar(aParIdent, aInputLine, par->ValueGlobStr());
    return true;
  }
  // When the line also selects a variant, a comment beginning with # is added to that variant's
  // own comment. With the comment "Base", the cell "#tilt 30" becomes "Base|tilt 30", and the
  // table shows the full text. Every # in the cell is replaced, not just the first.
  if (aParIdent == piComment && aTable.ContainsUserPar(piNoVci) && cell.starts_with('#')) {
    std::replace(cell.begin(), cell.end(), '#', '|');
    cell = aVCalculWork->Comment + cell;
    aTable.SetUserPar(aParIdent, aInputLine, cell);
  }
  tErrorRec rec = par->SetValueFromString(cell);
  // The variant is touched only if the text could be converted, so an unreadable cell leaves its
  // value unchanged.
  if (!rec.HasFatalError()) rec = aVCalculWork->SetParSimul(*par);
  const tErrorSeverity sev = rec.GetSeverity();
  if (sev == esInfo || sev == esWarning || sev == esSerious || sev == esFatal || sev == esBlocking)
    bExMess.Add(rec.ErrCode, rec.EMessage, {}, {});
  return !rec.HasFatalError();
}

// Applies one line of the table to the variant and returns the number of cells handled. A cell
// that fails does not stop the others.
int TBatchSimul::SetParameters(int aInputLine, TBatchParametersTable& aTable, TVCalcul* aVCalculWork,
                               TErrorList& bExMess) {
  if (aVCalculWork == nullptr) return 0;
  // The flags are made to match the columns of this table before a value is set; fUsedParamsList
  // is not changed.
  RazUsedInBatch();
  const std::vector<tParIdent> users = aTable.UserParams();
  for (tParIdent p : users)
    if (TParSimul* q = fParSimulList.GetParSimul(p)) q->UsedInBatch = true;
  int applied = 0;
  auto apply = [&](tParIdent p) {
    if (SetSingleParameter(p, aInputLine, aTable, aVCalculWork, bExMess)) ++applied;
  };
  // The order inside this phase matters as well: piNoVci comes before piComment, which may extend
  // the comment of the variant just selected.
  for (tParIdent p : kFirstPhase)
    if (aTable.ContainsUserPar(p)) apply(p);
  // The remaining parameters keep the order of the table's columns; those of the first and last
  // phases are passed over so that none is applied twice.
  for (tParIdent p : users) {
    const bool first = std::find(std::begin(kFirstPhase), std::end(kFirstPhase), p) != std::end(kFirstPhase);
    const bool last = std::find(std::begin(kLastPhase), std::end(kLastPhase), p) != std::end(kLastPhase);
    if (!first && !last) apply(p);
  }
  for (tParIdent p : kLastPhase)
    if (aTable.ContainsUserPar(p)) apply(p);
  // The shown values are read after all three phases, so they reflect the complete line and not a
  // state in between.
  for (tParIdent p : aTable.ShowParams()) {
    TParSimul* par = aTable.ParSimul(p);
    if (par == nullptr) continue;
    (void)aVCalculWork->GetParSimul(par);
    aTable.SetShowPar(p, aInputLine, par->ValueGlobStr());
  }
  // Empty cells count as applied, so this error appears only when no cell at all could be handled,
  // not when a line merely keeps the variant's values.
  if (applied == 0) bExMess.Add(efBTM_NoParameterChanged, "Batch parameter setting: No parameters were changed!", {}, {});
  return applied;
}

namespace {

// The parameter file's name with its first "Params" (any case) replaced by "Results".
std::string ResultsBaseName(const std::string& aParamsFileName) {
  std::string name = aParamsFileName;
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // The search runs on a copy in capitals of the same length, so the position found also fits the
  // original name: "Site_PARAMS_1.CSV" becomes "Site_Results_1.CSV".
  const size_t at = upper.find("PARAMS");
  if (at != std::string::npos) {
    name.replace(at, 6, "Results");
  } else {
    // A parameter file named otherwise: the results beside it under its name and "_Results", as a name without
    // "Params" left unchanged would make the results file the parameter file itself and overwrite it.
    const size_t dot = name.rfind('.');
    name.insert(dot == std::string::npos ? name.size() : dot, "_Results");
  }
  return name;
}

}  // namespace

// Proposes a name without creating the file, so it may be taken by the time of writing;
// SaveResultsFile relies on ReserveResultsFile for that reason. With an empty folder no check is
// made and the plain name is returned.
std::string TBatchSimul::GetResultsFileName(const std::string& aFolder) const {
  std::string name = ResultsBaseName(ParamsFileName);
  std::error_code ec;
  if (!aFolder.empty() && std::filesystem::exists(std::filesystem::path(aFolder) / name, ec)) {
    const std::string free = GetNextFreeFileName(aFolder, name, 4, 1);
    if (!free.empty()) name = free;
  }
  return name;
}

namespace {
// Results files of one parameter file in one folder beyond which a run gives up (never met: a folder of a million
// files).
constexpr int kMaxResultsFileNumber = 1000000;
}  // namespace

std::string TBatchSimul::ReserveResultsFile(const std::string& aFolder) const {
  // The name chosen once is only a wish: another run may create it between a look and the write. Each candidate
  // is created new or passed over, so that two runs never share one and none replaces an earlier run's results.
  const std::string base = ResultsBaseName(ParamsFileName);
  const auto tryName = [&](const std::string& aName) -> int16_t {
    return CreateFileExclusive((std::filesystem::path(aFolder) / aName).string());
  };
  int16_t code = tryName(base);
  if (code == kIOErrNone) return base;
  // Only a name already taken leads to another try. Any other failure would meet the next names
  // too, so the search ends with an empty name.
  if (code != kIOErrFileExists) return {};
  const size_t dot = base.find('.') == std::string::npos ? base.size() : base.find('.');
  // First the character before the first dot is varied: "Site_Results_1.CSV" gives
  // "Site_Results_0.CSV", then "Site_Results_2.CSV", as the name equal to the base was already
  // tried. A name beginning with a dot has no such character, and the index would fall before its
  // start.
  if (dot > 0) {
    for (char c : std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
      std::string name = base;
      name[dot - 1] = c;
      if (name == base) continue;
      code = tryName(name);
      if (code == kIOErrNone) return name;
      if (code != kIOErrFileExists) return {};
    }
  }
  // After those, a number goes before the last dot, where the step above used the first. For
  // "A.Results.csv" the earlier candidates begin with "0.Results.csv", and these with
  // "A.Results_1.csv".
  const size_t ext = base.rfind('.');
  for (int n = 1; n <= kMaxResultsFileNumber; ++n) {
    std::string name = base;
    name.insert(ext == std::string::npos ? name.size() : ext, "_" + std::to_string(n));
    code = tryName(name);
    if (code == kIOErrNone) return name;
    if (code != kIOErrFileExists) return {};
  }
  return {};
}

// Reserves a name, then writes the table over the empty file created for it. Failures are reported
// through bMessages; an empty result means that no name could be reserved.
std::string TBatchSimul::SaveResultsFile(TBatchParametersTable& aTable, TErrorList& bMessages,
                                         const std::string& aFolder) const {
  const std::string name = ReserveResultsFile(aFolder);
  const std::string path = (std::filesystem::path(aFolder) / name).string();
  if (name.empty()) {
    // No name was obtained, so the message gives the path that was wanted first.
    bMessages.Add(efBTM_OpenSaveFileError, {}, (std::filesystem::path(aFolder) / GetResultsFileName({})).string());
    return name;
  }
  const tErrorRec rec = aTable.Write(path, ';');
  if (rec.HasErrorOrWarning()) {
    bMessages.Add(efBTM_OpenSaveFileError, {}, path);
    // With an error code passed, a removal that fails does not throw, and the message already
    // added stands.
    std::error_code ec;
    std::filesystem::remove(path, ec);  // the name reserved holds nothing
  }
  return name;
}

}  // namespace tarvik
