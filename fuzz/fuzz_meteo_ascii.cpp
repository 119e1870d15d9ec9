// The outside ASCII meteo files and their ".MEF" format: the format's object file, then the data file's lines
// read through it as the import and the format check do (field check, date of each line, each column's field).
// The two parts of an input are separated by the line "#DATA#"; without it the whole input is the format.
#include <memory>
#include <string>
#include <vector>

#include "harness_common.h"
#include "meteo/meteo_format.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = fuzz::SplitInput(fuzz::AsText(data, size), "\n#DATA#\n");
  TMeteoFormat format;
  auto in = TDOSStr::FromBytes(std::string(parts[0]));
  if (format.Read(*in).HasFatalError()) return 0;
  if (parts.size() < 2) return 0;
  TDisplayFile view;
  {
    auto lines = TDOSStr::FromBytes(std::string(parts[1]));
    std::string line;
    while (view.Lignes.size() < 2000 && lines->ReadLine(line)) view.Lignes.push_back(line);
  }
  format.DisplayFile = &view;
  format.VerifFields(0);
  format.CheckAllFields();
  TDate date;
  for (size_t i = format.NLigDeb; i < view.Lignes.size(); ++i) {
    format.GetDateFromLine(view.Lignes[i], date, 1990);
    for (int v = 1; v <= format.NVarAscii(); ++v) format.GetField(v, view.Lignes[i]);
  }
  format.DisplayFile = nullptr;
  return 0;
}
