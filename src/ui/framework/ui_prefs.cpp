/*
 * Keeps dialog settings in memory as a map of sections, each a map of text keys to text values,
 * and moves them to and from an INI-style file. Load replaces the whole map and Save writes it
 * out; the getters and setters between them touch only memory, so a change reaches the disk only
 * at the next Save. Numbers are stored as text and parsed at each read, which is where a damaged
 * value is noticed. The placement arithmetic stands apart: it works on the rectangles passed in
 * and uses no stored section.
 */
#include "ui/framework/ui_prefs.h"

#include <algorithm>
#include <iterator>

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace tarvik::ui {

namespace {

// A local static is built on the first call, so the path can be set or read even while other
// globals are still being initialised.
QString& UIPrefsPathRef() {
  static QString path;
  return path;
}

}  // namespace

void SetUIPrefsPath(const QString& aPath) { UIPrefsPathRef() = aPath; }
const QString& UIPrefsPath() { return UIPrefsPathRef(); }

bool TUIPrefs::Load(const QString& aPath) {
  // Cleared before the file is opened, so each failing return below leaves no sections from an
  // earlier load.
  fSections.clear();
  QFile f(aPath);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  // A preferences file is a few kilobytes: anything far larger is not one.
  if (f.size() > (4 << 20)) return false;
  const QByteArray raw = f.readAll();
  QString text;
  if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF && static_cast<unsigned char>(raw[1]) == 0xFE) {
    // Counts whole 16-bit units after the two mark bytes; an odd last byte is dropped.
    const auto n = (raw.size() - 2) / 2;
    text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData() + 2), n);
  } else {
    text = QString::fromUtf8(raw);
  }
  QString section;
  for (QString line : text.split(QLatin1Char('\n'))) {
    // Trimming also takes the "\r" that splitting at "\n" leaves on each line.
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      section = line.mid(1, line.size() - 2).trimmed();
      continue;
    }
    const auto eq = line.indexOf(QLatin1Char('='));
    // Skips a line without "=", one with nothing before it, and a key that comes before the first
    // section. The first "=" divides, so "a=b=c" gives key "a" and value "b=c"; a repeated key
    // keeps its last value.
    if (eq <= 0 || section.isEmpty()) continue;
    fSections[section][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
  }
  return true;
}

bool TUIPrefs::Save(const QString& aPath) const {
  QString text;
  for (const auto& [section, keys] : fSections) {
    text += QLatin1Char('[') + section + QStringLiteral("]\r\n");
    // The placement first, in the order a reader of the file expects it; then the dialog's own items, by name: each
    // is read back by its key alone, so the order a dialog wrote them in carries nothing worth keeping.
    static const QString kPlacementKeys[] = {QStringLiteral("Maximized"), QStringLiteral("Left"), QStringLiteral("Top"),
                                             QStringLiteral("Width"), QStringLiteral("Height")};
    for (const QString& key : kPlacementKeys)
      if (const auto k = keys.find(key); k != keys.end()) text += key + QLatin1Char('=') + k->second + QStringLiteral("\r\n");
    // The placement keys were written above, so they are passed over here, or each would appear
    // twice.
    for (const auto& [key, value] : keys)
      if (std::find(std::begin(kPlacementKeys), std::end(kPlacementKeys), key) == std::end(kPlacementKeys))
        text += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n");
  }
  QByteArray raw("\xFF\xFE", 2);
  // Each unit goes out low byte first to match the FF FE mark, whatever the byte order of the
  // machine.
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    raw.append(static_cast<char>(u & 0xFF));
    raw.append(static_cast<char>(u >> 8));
  }
  // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed write
  // leaves the previous file as it was.
  QSaveFile f(aPath);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(raw) != raw.size()) return false;
  return f.commit();
}

std::optional<TWindowPlacement> TUIPrefs::Placement(const QString& aDialog) const {
  const auto it = fSections.find(aDialog);
  if (it == fSections.end()) return std::nullopt;
  const auto& keys = it->second;
  auto num = [&keys](const char* aKey, bool& bOk) {
    const auto k = keys.find(QString::fromLatin1(aKey));
    bool ok = false;
    const int v = k == keys.end() ? 0 : k->second.toInt(&ok);
    // One failed number keeps the flag false, so the order in which the QRect arguments are
    // evaluated does not matter.
    bOk = bOk && ok;
    return v;
  };
  bool ok = true;
  TWindowPlacement p;
  p.Geometry = QRect(num("Left", ok), num("Top", ok), num("Width", ok), num("Height", ok));
  // Has its own flag, which is not checked: a missing or unreadable "Maximized" counts as 0 and
  // does not discard a good rectangle.
  bool maxOk = true;
  p.Maximized = num("Maximized", maxOk) != 0;
  if (!ok || p.Geometry.width() <= 0 || p.Geometry.height() <= 0) return std::nullopt;
  return p;
}

// Unlike Placement, one bad key does not lose the others, and sizes are not checked for being
// positive; a section with no window keys still gives a result, with its four numbers unset.
std::optional<TKeptWindow> TUIPrefs::Window(const QString& aDialog) const {
  const auto it = fSections.find(aDialog);
  if (it == fSections.end()) return std::nullopt;
  const auto& keys = it->second;
  auto num = [&keys](const char* aKey) -> std::optional<int> {
    const auto k = keys.find(QString::fromLatin1(aKey));
    if (k == keys.end()) return std::nullopt;
    bool ok = false;
    const int v = k->second.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
  };
  TKeptWindow w;
  w.Left = num("Left");
  w.Top = num("Top");
  w.Width = num("Width");
  w.Height = num("Height");
  w.Maximized = num("Maximized").value_or(0) != 0;
  return w;
}

int ClampIntoDesktop(int aEdge, int aSize, int aDeskFirst, int aDeskEnd) {
  // On a desktop from 0 to 1920, a 400 wide window at 1800 moves to 1520 and one at -50 moves to
  // 0. At 2500 wide the inner max turns -580 into 0, so the near edge wins.
  return std::max(aDeskFirst, std::min(aEdge, std::max(aDeskFirst, aDeskEnd - aSize)));
}

namespace {

// One edge by its code: aFirst and aSize the work area's along this axis, aParent the parent's edge, aOwn the
// dialog's size and aCurrent its edge now; aFarMargin what the far side keeps free (the task bar's room below).
int EdgeByCode(int aCode, int aCurrent, int aOwn, int aFirst, int aSize, int aParent, int aCaption, int aFarMargin) {
  switch (aCode) {
    case 0: return aCurrent;
    case -1: return aFirst + aSize - aOwn - aFarMargin;
    case -2: return aFirst + 1;
    case -3: return aParent + aCaption;
    case -4: return aParent;
    case -5: return aFirst + (aSize - aOwn) / 2;
    // Subtracting the negative code adds its size: -6 with a parent edge of 100 gives 106. A code
    // below -1000 is again a plain coordinate.
    default: return aCode <= -6 && aCode >= -1000 ? aParent - aCode : aCode;
  }
}

}  // namespace

QPoint PlaceByCodes(int aPosX, int aPosY, const QRect& aWindow, const QRect& aWorkArea, const QPoint& aParent,
                    int aCaptionHeight, const QRect& aDesktop) {
  int left = EdgeByCode(aPosX, aWindow.left(), aWindow.width(), aWorkArea.left(), aWorkArea.width(), aParent.x(),
                        aCaptionHeight, 0);
  int top = EdgeByCode(aPosY, aWindow.top(), aWindow.height(), aWorkArea.top(), aWorkArea.height(), aParent.y(),
                       aCaptionHeight, 28);
  // The end is left plus width because QRect::right() is one pixel less. Code 0 skips the clamp,
  // so that edge stays put even when it lies off the desktop.
  if (aPosX != 0) left = ClampIntoDesktop(left, aWindow.width(), aDesktop.left(), aDesktop.left() + aDesktop.width());
  if (aPosY != 0) top = ClampIntoDesktop(top, aWindow.height(), aDesktop.top(), aDesktop.top() + aDesktop.height());
  return {left, top};
}

void TUIPrefs::SetPlacement(const QString& aDialog, const TWindowPlacement& aPlacement) {
  // Creates the section when it is missing; in an existing one only these five keys are
  // overwritten and the dialog's other items stay.
  auto& keys = fSections[aDialog];
  keys[QStringLiteral("Left")] = QString::number(aPlacement.Geometry.left());
  keys[QStringLiteral("Top")] = QString::number(aPlacement.Geometry.top());
  keys[QStringLiteral("Width")] = QString::number(aPlacement.Geometry.width());
  keys[QStringLiteral("Height")] = QString::number(aPlacement.Geometry.height());
  keys[QStringLiteral("Maximized")] = aPlacement.Maximized ? QStringLiteral("1") : QStringLiteral("0");
}

int TUIPrefs::Integer(const QString& aDialog, const QString& aKey, int aDefault) const {
  const auto it = fSections.find(aDialog);
  if (it == fSections.end()) return aDefault;
  const auto k = it->second.find(aKey);
  if (k == it->second.end()) return aDefault;
  bool ok = false;
  const int v = k->second.toInt(&ok);
  return ok ? v : aDefault;
}

void TUIPrefs::SetInteger(const QString& aDialog, const QString& aKey, int aValue) {
  fSections[aDialog][aKey] = QString::number(aValue);
}

}  // namespace tarvik::ui
