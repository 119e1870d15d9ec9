#include "plot/qt/picture_backend.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "util/files/dos_str.h"
#include "util/files/program_module.h"

// Programs that link the QPainter back end in (the picture tests and benchmarks) define the entry themselves; in
// the others the weak reference stays null and the module is loaded.
extern "C" tarvik::TPictureBackend* TarvikPictureBackend(int aVersion) __attribute__((weak));

namespace tarvik {

namespace {

// A picture with a file is drawn into a temporary file beside it, as every save of the program is, and renamed
// over the file only once complete (an image when written, an SVG or PDF file when ended): a picture killed or
// failed halfway leaves the earlier one whole, never a cut one under its name. The toolkit's module cannot reach
// the program's file functions: the temporary is made, held and renamed here, the module writes it by its name.
class TSavedPictureDevice final : public TPictureDevice {
 public:
  TSavedPictureDevice(std::unique_ptr<TPictureDevice> aDevice, std::FILE* aTemp, std::string aTempName,
                      std::string aTarget, bool aCompleteAtEnd)
      : fDevice(std::move(aDevice)),
        fTemp(aTemp),
        fTempName(std::move(aTempName)),
        fTarget(std::move(aTarget)),
        fCompleteAtEnd(aCompleteAtEnd) {}
  // A picture never completed: its temporary goes, the file stays as it was.
  ~TSavedPictureDevice() override {
    fDevice.reset();
    Abandon();
  }
  bool SetDevice(std::unique_ptr<TPictureDevice> aDevice) {
    fDevice = std::move(aDevice);
    return fDevice != nullptr;
  }
  TPlotCanvas& Canvas() override { return fDevice->Canvas(); }
  bool End() override {
    const bool ended = fDevice->End();
    return fCompleteAtEnd ? Commit(ended) : ended;
  }
  bool Write() override { return fCompleteAtEnd ? fCommitted : Commit(fDevice->Write()); }
  void Pixels(TPlotImage& out) const override { fDevice->Pixels(out); }
  void CropTo(const TPixRect& aRect) override { fDevice->CropTo(aRect); }

 private:
  bool Commit(bool aComplete) {
    if (fTemp == nullptr) return fCommitted;
    if (!aComplete) {
      Abandon();
      return false;
    }
    std::FILE* temp = std::exchange(fTemp, nullptr);
    fCommitted = CommitSaveTemporary(temp, fTempName, fTarget) == 0;
    return fCommitted;
  }
  void Abandon() {
    if (fTemp == nullptr) return;
    std::fclose(std::exchange(fTemp, nullptr));
    std::error_code ec;
    if (!fTempName.empty()) std::filesystem::remove(fTempName, ec);
  }

  std::unique_ptr<TPictureDevice> fDevice;
  std::FILE* fTemp;
  std::string fTempName;  // empty for a target written in place (a device or a pipe)
  std::string fTarget;
  bool fCompleteAtEnd;
  bool fCommitted = false;
};

class TSavingPictureBackend final : public TPictureBackend {
 public:
  explicit TSavingPictureBackend(TPictureBackend& aBackend) : fBackend(aBackend) {}
  std::unique_ptr<TPictureDevice> Open(const TPictureRequest& aRequest) override {
    if (aRequest.FileName.empty()) return fBackend.Open(aRequest);
    std::string tempName;
    std::FILE* temp = OpenSaveTemporary(aRequest.FileName, tempName);
    if (temp == nullptr) return nullptr;
    TPictureRequest request = aRequest;
    if (!tempName.empty()) request.FileName = tempName;
    const bool completeAtEnd = aRequest.Format == TPictureFormat::pfSvg || aRequest.Format == TPictureFormat::pfPdf;
    // Made before the device is opened, so that a device that cannot be made takes its temporary away with it.
    auto saved = std::make_unique<TSavedPictureDevice>(nullptr, temp, tempName, aRequest.FileName, completeAtEnd);
    if (!saved->SetDevice(fBackend.Open(request))) return nullptr;
    return saved;
  }

 private:
  TPictureBackend& fBackend;
};

TPictureBackend* ToolkitBackend(std::string& aWhy) {
  if (TarvikPictureBackend != nullptr) return TarvikPictureBackend(kPictureBackendVersion);
  return LoadedModuleObject<TPictureBackend>(kPictureModuleName, kPictureEntryName, "the picture module",
                                             kPictureBackendVersion, aWhy);
}

}  // namespace

TPictureBackend* PictureBackend(std::string& aWhy) {
  TPictureBackend* toolkit = ToolkitBackend(aWhy);
  if (toolkit == nullptr) return nullptr;
  // The toolkit's back end is one object for the program's life, linked in or loaded once.
  static TSavingPictureBackend saving(*toolkit);
  return &saving;
}

}  // namespace tarvik
