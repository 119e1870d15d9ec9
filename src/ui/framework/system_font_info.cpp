#include "ui/framework/system_font_info.h"

#include <string>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "util/core/log.h"

namespace tarvik::ui {

namespace {

void FontInfoLine(const char* aLabel, const std::string& aValue) {
  WriteLogMsg(std::string(aLabel) + aValue, "Util.VarD", "GetSystemFontInfo", ltNorm);
}

void FontInfoLine(const char* aLabel, int aValue) { FontInfoLine(aLabel, std::to_string(aValue)); }

}  // namespace

void GetSystemFontInfo(const QWidget* aForm) {
  // The toolkit's fonts carry no character set, output or clip precision of their own (it finds each glyph in
  // whatever font holds it): those lines give 0. The quality and the smoothing are the font's antialiasing
  // strategy (0 as the desktop chooses, 3 none, 4 antialiased), the pitch 1 for a fixed and 2 for a variable one.
  const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  const QFontInfo info(font);
  const QFontMetrics metrics(font);
  const int quality = (font.styleStrategy() & QFont::NoAntialias) != 0       ? 3
                      : (font.styleStrategy() & QFont::PreferAntialias) != 0 ? 4
                                                                             : 0;
  FontInfoLine("System font height: ", info.pixelSize());
  FontInfoLine("System font width: ", metrics.averageCharWidth());
  FontInfoLine("System font escapement: ", 0);
  FontInfoLine("System font orientation: ", 0);
  FontInfoLine("System font weight: ", info.weight());
  FontInfoLine("System font italic: ", info.italic() ? 1 : 0);
  FontInfoLine("System font underline: ", info.underline() ? 1 : 0);
  FontInfoLine("System font strikeout: ", info.strikeOut() ? 1 : 0);
  FontInfoLine("System font charSet: ", 0);
  FontInfoLine("System font outprecision: ", 0);
  FontInfoLine("System font clipprecision: ", 0);
  FontInfoLine("System font quality: ", quality);
  FontInfoLine("System font pitch: ", info.fixedPitch() ? 1 : 2);
  FontInfoLine("System font facename: ", info.family().toStdString());
  FontInfoLine("System font smoothtype: ", quality);
  int dpiX = 96, dpiY = 96;
  if (aForm != nullptr) {
    dpiX = aForm->logicalDpiX();
    dpiY = aForm->logicalDpiY();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    dpiX = static_cast<int>(screen->logicalDotsPerInchX());
    dpiY = static_cast<int>(screen->logicalDotsPerInchY());
  }
  FontInfoLine("System font Xpixelsinch: ", dpiX);
  FontInfoLine("System font Ypixelsinch: ", dpiY);
}

std::string FontOrArial(std::string_view aFontName) {
  const QString name = QString::fromUtf8(aFontName.data(), static_cast<qsizetype>(aFontName.size()));
  if (!name.isEmpty() && QFontDatabase::families().contains(name, Qt::CaseInsensitive)) return std::string(aFontName);
  return "Arial";
}

}  // namespace tarvik::ui
