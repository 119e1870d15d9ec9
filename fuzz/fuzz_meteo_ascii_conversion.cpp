// The conversion of a user's ASCII meteo file through its ".MEF" format into a ".MET" file, as the conversion
// dialog runs it: the format's object file, then the data file (separated by the line "#DATA#"), then the further
// files of a chain (each after its own "#DATA#" line), which the dialog's answer to the "NextFile" notice hands on
// one after the other. The first date of the source is read first, as the dialog does to propose the year; the
// year's file is written into a scratch folder emptied after each input.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "harness_common.h"
#include "meteo/import/ascii_conversion.h"
#include "meteo/meteo_format.h"
#include "util/files/dos_str.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = fuzz::SplitInput(fuzz::AsText(data, size), "\n#DATA#\n");
  if (parts.size() < 2) return 0;
  auto format = std::make_unique<TMeteoFormat>();
  {
    auto in = TDOSStr::FromBytes(std::string(parts[0]));
    if (format->Read(*in).HasFatalError()) return 0;
  }
  TMeteo meteo;
  meteo.MeteoFormat = std::move(format);
  meteo.SiteMet.SiteName = "Asciiville";
  meteo.SiteMet.Latitude = 46.2 * 0.017453292519943295;
  meteo.SiteMet.Longitude = 6.15 * 0.017453292519943295;
  meteo.SiteMet.TimeZone = 1;
  const std::string out = fuzz::ScratchFolder() + "/ascii_out";
  std::error_code ec;
  std::filesystem::remove_all(out, ec);
  const std::string source = fuzz::WriteScratchFile("ascii_source.txt", parts[1]);
  {
    TCustomMeteo conv(source, &meteo);
    int year = 0;
    (void)conv.Conv_FirstDate(year);
  }
  std::vector<std::string> chain;
  for (size_t k = 2; k < parts.size() && k < 6; ++k)
    chain.push_back(fuzz::WriteScratchFile("ascii_next_" + std::to_string(k) + ".txt", parts[k]));
  {
    TCustomMeteo conv(source, &meteo);
    conv.OutDir = out;
    conv.NomF = "Ascii.MET";
    size_t next = 0;
    conv.SetProgressHandler([&](double, const std::string& text) {
      if (text.rfind("NextFile", 0) == 0 && next < chain.size()) {
        conv.NomFSourceR = chain[next++];
        conv.LastFile = false;
      }
      return true;
    });
    (void)conv.Conv_Write(nullptr);
  }
  std::filesystem::remove_all(out, ec);
  return 0;
}
