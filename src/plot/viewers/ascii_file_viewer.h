#pragma once
// The viewer of an outside text file while a user ASCII meteo format is defined: the first lines in a fixed-pitch
// font, header and comment lines highlighted, field boundaries numbered above the lines with the name of the
// variable or date field of each field, and, for fixed-width files, boundaries created, moved and removed with the
// mouse (which changes the format's field widths).
#include <functional>
#include <memory>
#include <string>

#include "meteo/meteo_format.h"
#include "plot/engine/plot_base.h"

namespace tarvik {

class TDOSStr;

// The sample file's lines are what the format checks read, and the format sits in the meteo layer below the
// plots: the lines stay in TDisplayFile there, and this viewer adds the drawing and its read stream.
class TDisplayFileView : public TPlot, public TDisplayFile {
 public:
  // Reads from the file (lines limited to 800 characters); format may be null until the dialog attaches it.
  TDisplayFileView(const std::string& fileName, TMeteoFormat* format);
  // Reads from text in memory (tests and pasted samples).
  static std::unique_ptr<TDisplayFileView> FromText(const std::string& text, TMeteoFormat* format);
  ~TDisplayFileView() override;

  // Reads lines until ligMax are held or the file ends; sets the vertical scroll range. Returns the lines held.
  int ReadLignes(int ligMax);
  void Paint() override;
  void InitChamps(int aNCarNom);
  std::string SetDebLigne(const std::string& line) const;
  // The line as shown: fields right-aligned in their widths (which grow to fit data lines).
  std::string SetTabLigne(const std::string& line, int noLigData);
  void OnButtonDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnButtonUp(int x, int y);
  int CheckFichLoad();

  int NoActiveTab = 0;
  int NLigAff = 40;
  int NoLigDeb = 1;
  int NoCarDeb = 1;
  int Interligne = 13;
  bool ModifChamps = false;
  char CarComm = '\0';
  bool AffNoLigne = true;
  int XL = 0;
  int NoChClick = 0;
  int XChClick = 0;
  int FontLarg = 7;
  TMeteoFormat* MeteoFormat = nullptr;
  std::string FileName;
  // Vertical scroll range set by ReadLignes (the dialog's bar); ScrollMax 0: not set.
  int ScrollMin = 0, ScrollMax = 0, ScrollLargeChange = 0;
  // Told after every ReadLignes, the range just set: the dialog gives it to its bar (reads while painting or
  // scrolling move the estimate of the file's length).
  std::function<void()> ScrollRangeSet;
  bool FileFullyRead = false;

 private:
  explicit TDisplayFileView(std::unique_ptr<TDOSStr> stream, TMeteoFormat* format);
  void DrawLines();
  std::unique_ptr<TDOSStr> BufStr;  // the file, read-only and buffered
  int mrRep = 6;                     // the last answer to the long-line question (Yes: ask again)
  bool Changing = false;             // a drag step is being processed
  size_t fLongest = 0;
};

}  // namespace tarvik
