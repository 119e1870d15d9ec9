#include "ui/framework/user_images.h"

#include <ios>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "report/document/print.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_errors.h"

namespace tarvik::ui {

namespace {


bool UserImagesKnownKind(const QString& aSuffix) {
  const QString s = aSuffix.toUpper();
  return s == QStringLiteral("PNG") || s == QStringLiteral("BMP") || s == QStringLiteral("JPG") || s == QStringLiteral("JPEG");
}

QString UserImagesMask() { return QStringLiteral("*.png *.jpg *.jpeg *.bmp *.PNG *.JPG *.JPEG *.BMP"); }

TImageImportAsk UserImagesDefaultAsk(QWidget* aParent) {
  TImageImportAsk ask;
  ask.ConfirmLarge = [aParent](const QString& aText) {
    return QMessageBox::warning(aParent, UiText("Warning"), aText, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  ask.ConfirmRename = [aParent](const QString& aText) {
    return QMessageBox::warning(aParent, UiText("WksExportFileExists"), aText,
                                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  };
  ask.AskNewName = [aParent](const QString& aFolder, const QString& aName, const QString& aMask) {
    TCustomSaveDialogVista save(aParent);
    save.Title = UiText("ShdGroundImageNewFilename");
    save.DefaultFolder = aFolder;
    save.FileName = QDir(aFolder).filePath(aName);
    save.FileTypes = aMask;
    return save.Execute() ? save.FileName : QString();
  };
  ask.Tell = [aParent](const QString& aText) { QMessageBox::warning(aParent, UiText("Error"), aText); };
  if (aParent != nullptr) {
    const std::string name = aParent->metaObject()->className();
    const size_t at = name.rfind("::");
    ask.LogClass = at == std::string::npos ? name : name.substr(at + 2);
  }
  return ask;
}

}  // namespace

tErrorRec ImageReaderError(const QImageReader& aReader, std::string_view aClass, std::string_view aMethod,
                           const QString& aFile) {
  const std::string why = aReader.errorString().toStdString();
  const std::string file = aFile.toStdString();
  switch (aReader.error()) {
    case QImageReader::FileNotFoundError:
      return ImageFileExceptionError(std::runtime_error(why), ifMissing, aClass, aMethod, file, true);
    case QImageReader::DeviceError:
      // The file could not be read: a stream failure, not the picture's.
      return ImageFileExceptionError(std::ios_base::failure(why), ifOther, aClass, aMethod, file, true);
    default:
      return ImageFileExceptionError(std::runtime_error(why), ifDecoding, aClass, aMethod, file, true);
  }
}

QString UserImagesFolder() {
  const std::string data = InitVar && !InitVar->DataPath.empty() ? InitVar->DataPath : ResolveSystemFolders().DataPath;
  const QString dir = QDir(QString::fromStdString(data)).filePath(QStringLiteral("UserImages"));
  QDir().mkpath(dir);
  return dir;
}

QString ImportUserImage(const QString& aChosen, const QString& aFolder, const TImageImportAsk& aAsk, QString* bLog) {
  const QFileInfo chosen(aChosen);
  QString name = chosen.fileName();
  QString target = QDir(aFolder).filePath(name);
  // A chosen file that is not there (the open dialog lets none through) is neither read nor copied: its place in
  // the folder is the answer.
  if (!chosen.isFile()) return target;
  if (!UserImagesKnownKind(chosen.suffix())) {
    const QString line = QStringLiteral("Image extension %1 can not be handled").arg(chosen.suffix());
    WriteLogMsg(line.toStdString(), aAsk.LogClass, "SelectImageFromFile", ltErr);
    if (bLog != nullptr) *bLog = line;
    if (aAsk.Tell) aAsk.Tell(UiText("ShdGroundImageInvalidImageFormat"));
    return {};
  }
  // The size comes from the file's header: a huge picture is not decoded just to ask about it, nor to be copied,
  // so a broken body behind a sound header is reported when the logo is loaded (LoadImageFromFile).
  QImageReader reader(aChosen);
  const QSize size = reader.size();
  if (!size.isValid()) {
    if (aAsk.Tell) aAsk.Tell(BoxPathLines(aChosen) + QStringLiteral("\n\n") + UiText("LogoImportError"));
    (void)ImageReaderError(reader, aAsk.LogClass, "SelectImageFromFile", aChosen);
    return {};
  }
  if (static_cast<long long>(size.width()) * size.height() > kLargeImagePixels &&
      !(aAsk.ConfirmLarge && aAsk.ConfirmLarge(UiText("ShdGroundImageSizeWarning"))))
    return {};
  // An image picked inside the folder is used where it is.
  if (QFileInfo(target).absoluteFilePath() == chosen.absoluteFilePath()) return target;
  if (!QFile::exists(target)) return QFile::copy(aChosen, target) ? target : QString();
  const std::string clash = name.toStdString();
  if (!(aAsk.ConfirmRename && aAsk.ConfirmRename(QString::fromStdString(T("ShdGroundImageFileExists", {clash})))))
    return {};
  const QString suffix = QStringLiteral(".") + chosen.suffix();
  const QString answer = aAsk.AskNewName ? aAsk.AskNewName(aFolder, name, UiText("FileTypeImage") + QStringLiteral(" (*") + suffix + QStringLiteral(")")) : QString();
  if (answer.isEmpty()) return {};
  // Only the name is taken: the copy goes into the user images folder, where the caller looks for it.
  name = QFileInfo(answer).fileName();
  if (name.isEmpty()) return {};
  if (QFileInfo(name).suffix().compare(chosen.suffix(), Qt::CaseInsensitive) != 0) name += suffix;
  target = QDir(aFolder).filePath(name);
  if (QFileInfo(target).absoluteFilePath() == chosen.absoluteFilePath()) return target;
  if (QFile::exists(target) && !QFile::remove(target)) return {};
  return QFile::copy(aChosen, target) ? target : QString();
}

// The lines end with "\n", not "\r\n": Qt's boxes break a text at "\n" and would show the "\r".
QString BoxPathLines(const QString& aPath) {
  return QString::fromStdString(WrapPathAtDelimiters(aPath.toStdString(), 60));
}

void LoadImageFromFile(QLabel* aImage, const QString& aFileName, bool aStretch, bool aUserImage) {
  if (aImage == nullptr || aFileName.isEmpty()) return;
  QString file = aFileName;
  if (aUserImage) {
    const std::string data = InitVar && !InitVar->DataPath.empty() ? InitVar->DataPath : ResolveSystemFolders().DataPath;
    // A full path elsewhere already names its file: put after the folder's it would name none.
    if (!file.contains(QString::fromStdString(data)) && QFileInfo(file).isRelative())
      file = QDir(UserImagesFolder()).filePath(file);
  } else if (QFileInfo(file).fileName() == file) {
    std::string folder;
    if (const TEnvManager* env = TEnvManager::Instance(); env != nullptr) folder = env->ImagesPath();
    if (folder.empty() && !RuntimeEnv().DataROPath.empty()) folder = RuntimeEnv().DataROPath + "Images/";
    file = QDir(QString::fromStdString(folder)).filePath(file);
  }
  if (!QFileInfo(file).isFile()) return;
  QImageReader reader(file);
  const QImage image = reader.read();
  if (image.isNull()) {
    const std::string text = (BoxPathLines(file) + QStringLiteral("\n\n") + UiText("ShdGroundImageInvalidImageFormat")).toStdString();
    MessageBoxSafe(text, UiText("Error").toStdString(), kMbIconWarning);
    std::string cls = "TImage";
    if (const QWidget* parent = aImage->parentWidget()) {
      cls = parent->metaObject()->className();
      if (const size_t at = cls.rfind("::"); at != std::string::npos) cls = cls.substr(at + 2);
    }
    // The reader answers with an error code, never an exception, so nothing is left to raise again.
    (void)ImageReaderError(reader, cls, "LoadImageFromFile", file);
    return;
  }
  const QPixmap pixmap = QPixmap::fromImage(image);
  if (aStretch) {
    const QSize room = aImage->contentsRect().size();
    aImage->setPixmap(pixmap.scaled(room.isEmpty() ? aImage->size() : room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  } else {
    aImage->setPixmap(pixmap);
    aImage->resize(aImage->sizeHint());
  }
}

QString SelectImageFromFile(QWidget* aParent, const QString& aFolder) {
  const QString images = UserImagesFolder();
  const QString start = !aFolder.isEmpty() && QDir(aFolder).exists() ? aFolder : images;
  QString title = UiText("FileTypeImage");
  if (!title.isEmpty()) title[0] = title[0].toUpper();
  TCustomOpenDialogVista open(aParent);
  open.Title = title;
  open.DefaultFolder = start;
  open.FileTypes = UiText("FileTypeImage") + QStringLiteral(" (") + UserImagesMask() + QStringLiteral(")");
  if (!open.Execute()) return {};
  return ImportUserImage(open.FileName, images, UserImagesDefaultAsk(aParent));
}

}  // namespace tarvik::ui
