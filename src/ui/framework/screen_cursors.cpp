/*
 * Keeps one table of optional cursors for the whole process, filled by loading and read by number.
 * Loading turns each picture into a cursor with its hot spot; a lookup that finds no entry, before
 * any load too, answers the arrow.
 */
#include "ui/framework/screen_cursors.h"

#include <array>
#include <optional>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "util/core/runtime_env.h"

namespace tarvik::ui {

namespace {

// A cursor's number less this one is its index in the file names and in the table alike: 105 gives
// 5, "cross_rect_minus.png". The names must therefore stay in the order of the enum.
constexpr int kFirstScreenCursor = crPointer;
// PNG files with the hot spot in their text keys: Qt loads no Windows cursor (.cur) file on its other platforms.
constexpr std::array<const char*, crRotate - crPointer + 1> kScreenCursorFiles = {
    "pointer.png",    "rotate_camera.png",   "cross.png",        "cross_rect.png",       "cross_rect_plus.png",
    "cross_rect_minus.png", "cross_poly.png", "cross_poly_plus.png", "cross_poly_minus.png", "cross_zoom.png",
    "pan_camera.png", "move.png",            "rotate.png"};

std::array<std::optional<QCursor>, kScreenCursorFiles.size()>& ScreenCursorTable() {
  static std::array<std::optional<QCursor>, kScreenCursorFiles.size()> table;
  return table;
}

bool ScreenCursorInRange(int aNumber) {
  return aNumber >= kFirstScreenCursor && aNumber < kFirstScreenCursor + static_cast<int>(kScreenCursorFiles.size());
}

// Text that is absent, not a number or outside the picture gives the middle: for a size of 32, 0
// to 31 are kept, while "32" gives 16.
int ScreenCursorHotSpot(const QImage& aImage, const char* aKey, int aSize) {
  bool ok = false;
  const int v = aImage.text(QString::fromLatin1(aKey)).toInt(&ok);
  return ok && v >= 0 && v < aSize ? v : aSize / 2;
}

}  // namespace

QString ScreenCursorFile(int aNumber) {
  return ScreenCursorInRange(aNumber) ? QString::fromLatin1(kScreenCursorFiles[aNumber - kFirstScreenCursor])
                                      : QString();
}

void LoadScreenCursors(const QString& aFolder) {
  auto& table = ScreenCursorTable();
  const QDir dir(aFolder);
  for (size_t i = 0; i < table.size(); ++i) {
    // Emptied first, so that a picture missing from this folder leaves no cursor of an earlier
    // load.
    table[i].reset();
    // An empty path would make QDir read the current folder.
    if (aFolder.isEmpty()) continue;
    QImage image;
    if (!image.load(dir.filePath(QString::fromLatin1(kScreenCursorFiles[i]))) || image.isNull()) continue;
    table[i] = QCursor(QPixmap::fromImage(image), ScreenCursorHotSpot(image, "HotSpotX", image.width()),
                       ScreenCursorHotSpot(image, "HotSpotY", image.height()));
  }
}

void LoadScreenCursors() {
  // Without a data folder the empty name passed on still clears the table.
  const std::string& dataRO = RuntimeEnv().DataROPath;
  LoadScreenCursors(dataRO.empty() ? QString()
                                   : QDir(QString::fromStdString(dataRO)).filePath(QStringLiteral("Images/cursors")));
}

// The range is tested before the table is indexed, as operator[] checks no bounds.
QCursor ScreenCursor(int aNumber) {
  if (ScreenCursorInRange(aNumber))
    if (const auto& c = ScreenCursorTable()[aNumber - kFirstScreenCursor]) return *c;
  return QCursor(Qt::ArrowCursor);
}

bool ScreenCursorLoaded(int aNumber) {
  return ScreenCursorInRange(aNumber) && ScreenCursorTable()[aNumber - kFirstScreenCursor].has_value();
}

}  // namespace tarvik::ui
