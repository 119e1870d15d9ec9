#pragma once
// The user's own images (logos of the reports' author, client and contacts) live in the folder "UserImages" of the
// user's data folder. An image picked anywhere is copied there (never over another image: a clash asks for a new
// name, and the copy under that name stays in the folder) and its path there is what the caller keeps.
#include <functional>
#include <string>
#include <string_view>

#include <QString>

#include "util/core/error_rec.h"

class QImageReader;
class QLabel;
class QWidget;

namespace tarvik::ui {

// The folder "UserImages" of the user's data folder (made when missing).
QString UserImagesFolder();

// The questions an import may ask; each has a box or a file dialog by default.
struct TImageImportAsk {
  // A very large picture: true to use it anyway.
  std::function<bool(const QString& aText)> ConfirmLarge;
  // An image of the same name is in the folder: true to give the new one another name.
  std::function<bool(const QString& aText)> ConfirmRename;
  // The new name (a file name or a path: only its name is used); empty when the user gave up. aMask: the
  // file type offered, its display name with the pattern.
  std::function<QString(const QString& aFolder, const QString& aName, const QString& aMask)> AskNewName;
  // Why the image was refused.
  std::function<void(const QString& aText)> Tell;
  // The class of the dialog that asked, named with the line logged for a refused kind of file.
  std::string LogClass = "TFormAnc";
};

// Copies the image aChosen into aFolder as above. Returns its path in aFolder, or empty when it was refused or the
// user gave up. A refused kind of file is logged as an error (bLog gets the line too).
QString ImportUserImage(const QString& aChosen, const QString& aFolder, const TImageImportAsk& aAsk,
                        QString* bLog = nullptr);

// The open dialog over PNG, JPEG and BMP images (starting in aFolder when it exists, else the user images folder),
// then the import; the path in the user images folder, or empty.
QString SelectImageFromFile(QWidget* aParent, const QString& aFolder);

// Shows the image file aFileName in aImage. aUserImage: a name outside the user's data folder is taken in the
// user images folder; otherwise a bare name is taken in the program's images folder. A missing file leaves what
// aImage shows. aStretch: the picture fills the control, in proportion; else the control takes the picture's
// size. A file that cannot be read is reported (its path in lines of at most 60 characters, then why) and
// logged under the class of aImage's parent.
void LoadImageFromFile(QLabel* aImage, const QString& aFileName, bool aStretch, bool aUserImage);

// A path cut after its folder separators into lines of at most 60 characters, for a message box.
QString BoxPathLines(const QString& aPath);

// The error record of an image file the reader could not read (ImageFileExceptionError with the reader's failure:
// a missing file, a device that failed, a picture it cannot decode), logged as "Error opening: ..." under the
// class and method names.
tErrorRec ImageReaderError(const QImageReader& aReader, std::string_view aClass, std::string_view aMethod,
                           const QString& aFile);

// The most pixels an image may have before its import asks.
inline constexpr long long kLargeImagePixels = 20000000;

}  // namespace tarvik::ui
