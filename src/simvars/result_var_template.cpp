/*
 * Both directions describe the file by a tag list with one string-list tag bound to a vector of
 * names, so writing and reading share the same layout. Reading by path only opens the file, then
 * hands it to the overload that parses.
 */
#include "simvars/result_var_template.h"

#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_string.h"

namespace tarvik {

namespace {
constexpr const char* kTemplateTag = "ResultVars";
}  // namespace

tErrorRec WriteResultVarTemplate(const std::string& aPath, const TVarIdentSet& aVars) {
  std::vector<std::string> names;
  for (TVarIdent v : aVars) names.push_back(VarIdentToStr(v));
  tErrorRec r;
  TDOSStr file(aPath, dosCreate);
  if (file.IOError == 0) {
    TTagList list(nullptr, 2);
    list.AddNew<TTagStringListCSV>(kTemplateTag, &names, 2);
    list.WriteTagList(file, kTagListNoEndTag);
    file.Close();
  }
  // Tested after the block, so a failed creation and an error recorded during writing or closing
  // are reported alike.
  if (file.IOError != 0) r.SetError(efIOF_ErrorWritingFile, {}, aPath);
  return r;
}

tErrorRec ReadResultVarTemplate(const std::string& aPath, std::vector<std::string>& bNames) {
  bNames.clear();
  TDOSStr file(aPath, dosRead, false, 1000000);
  if (file.IOError != 0) {
    tErrorRec r;
    r.SetError(efIOF_ErrorReadingFile, {}, aPath);
    return r;
  }
  return ReadResultVarTemplate(file, aPath, bNames);
}

tErrorRec ReadResultVarTemplate(TDOSStr& bFile, const std::string& aPath, std::vector<std::string>& bNames) {
  tErrorRec r;
  bNames.clear();
  TTagList list(nullptr, 2);
  list.AddNew<TTagStringListCSV>(kTemplateTag, &bNames, 2);
  const tErrorRec read = list.ReadTagList(bFile);
  // Even a warning rejects the file; its code is kept, but the error names aPath.
  if (read.HasErrorOrWarning()) {
    r.SetError(read.ErrCode, {}, aPath);
    // Drops names already read before the failure.
    bNames.clear();
    return r;
  }
  // A file of another kind reads without complaint but holds no choice: taking it would untick everything.
  if (bNames.empty() && bFile.Text().find(kTemplateTag) == std::string::npos) r.SetError(efIOF_ErrorReadingFile, {}, aPath);
  // A file with the tag but no names passes as an empty choice.
  return r;
}

}  // namespace tarvik
