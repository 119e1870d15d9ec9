#include "ui/gridsystem/single_line_diagram_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "plot/qt/qpainter_canvas.h"
#include "report/document/print.h"
#include "report/document/print_options.h"
#include "ui/framework/screen_cursors.h"
#include "ui/gridsystem/circuit_form_rules.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik::ui {

TSingleLineDiagramView::TSingleLineDiagramView(QWidget* aParent) : QWidget(aParent) {
  setObjectName(QStringLiteral("SingleLineDiagramSceneViewer"));
  setMinimumSize(300, 240);
  setFocusPolicy(Qt::StrongFocus);
}

TSingleLineDiagramView::~TSingleLineDiagramView() = default;

void TSingleLineDiagramView::Rebuild(const TCircuitBuilder* aBuilder, const std::string& aTitle,
                                     const TDiagramDisplay& aDisplay) {
  fDiagram.reset();
  if (aBuilder != nullptr && aBuilder->GetBaseNode() != nullptr) {
    fDiagram = std::make_unique<TCircuitDiagram>(*aBuilder, aDisplay);
    fDiagram->Title = aTitle;
    // The view's title block: the variant's project, variant and date, the author's and the logo's places named
    // until printing fills them.
    TCircuitTitleBlock& tb = fDiagram->TitleBlock;
    SetCircuitTitleTexts(tb, *aBuilder, GetTDateNow());
    tb.Author = T("Author", toCapital);
    tb.LogoPlaceholder = T("ClientLogo", toCapital);
  }
  update();
}

void TSingleLineDiagramView::SetCamera(double aX, double aY, int aZoom) {
  fCameraX = aX, fCameraY = aY, fZoom = aZoom;
  update();
}

double TSingleLineDiagramView::PixelsPerMm() const {
  if (!fDiagram) return 1;
  return DiagramPixelsPerMm(fZoom, width(), height(), fDiagram->SheetWidth(), fDiagram->SheetHeight());
}

void TSingleLineDiagramView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(128, 128, 128));
  if (!fDiagram) return;
  painter.setRenderHint(QPainter::Antialiasing);
  const double ppm = PixelsPerMm();
  // The camera point of the sheet (Y up from its lower edge) at the view's centre.
  const int ox = static_cast<int>(std::lround(width() / 2.0 - fCameraX * ppm));
  const int oy = static_cast<int>(std::lround(height() / 2.0 - (fDiagram->SheetHeight() - fCameraY) * ppm));
  painter.fillRect(QRectF(ox, oy, fDiagram->SheetWidth() * ppm, fDiagram->SheetHeight() * ppm), Qt::white);
  TQPainterCanvas canvas(painter, width(), height());
  canvas.FontDpi = static_cast<int>(std::lround(ppm * 25.4));
  fDiagram->Draw(canvas, ppm, ox, oy);
}

void TSingleLineDiagramView::mousePressEvent(QMouseEvent* aEvent) {
  fMouse = aEvent->position().toPoint();
  fDragging = true;
  setCursor(ScreenCursor(crMove));
}

void TSingleLineDiagramView::mouseMoveEvent(QMouseEvent* aEvent) {
  if (!fDragging || !(aEvent->buttons() & Qt::LeftButton)) return;
  const QPoint p = aEvent->position().toPoint();
  const QPoint d = fMouse - p;
  fMouse = p;
  if (OnDrag) OnDrag(d.x(), d.y());
}

void TSingleLineDiagramView::mouseReleaseEvent(QMouseEvent*) {
  fDragging = false;
  fMouse = {};
  unsetCursor();
}

void TSingleLineDiagramView::wheelEvent(QWheelEvent* aEvent) {
  if (OnWheel) OnWheel(aEvent->angleDelta().y());
  aEvent->accept();
}

QImage SingleLineDiagramImage(const TCircuitDiagram& aDiagram) {
  const TTextSize size{static_cast<int>(aDiagram.SheetWidth() * 160 / 25.4),
                       static_cast<int>(aDiagram.SheetHeight() * 160 / 25.4)};
  QImage image(size.Width, size.Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  TQPainterCanvas canvas(painter, size.Width, size.Height);
  canvas.FontDpi = 160;
  aDiagram.Draw(canvas, 160 / 25.4);
  return image;
}

namespace {
class TSingleLineDiagramPrint final : public IPrintable {
 public:
  explicit TSingleLineDiagramPrint(const TCircuitDiagram& aDiagram) : fDiagram(aDiagram) {}
  // The printed title block: the report settings' author (none without one) and, when the header shows it, the
  // user's logo in place of the view's placeholder.
  static void PrintedTitleBlock(TCircuitTitleBlock& b, TPrint& aPrint) {
    b.Author = aPrint.Settings.FirstCommentText;
    b.Date = DateStr(GetTDateNow(), "dd/mm/yy", FormatHasMonthFirst(GetLocaleShortDateFormat()));
    b.LogoPlaceholder.clear();
    b.Logo = aPrint.Settings.HeaderShowLogo ? aPrint.Picture(aPrint.HeaderLogoFile) : nullptr;
  }
  TPrintOptions GetPrintOptions() const override { return {TPrintOption::proVCCircuitDiagram}; }
  // The preview's tree of printed objects names the object by this title (a blank line without one).
  std::string GetPrintTitle() const override { return fDiagram.Title; }
  void Print(TPrint& aPrint, const TPrintOptions&, TPrintBlock*) override {
    aPrint.GeneralTitle = fDiagram.Title;
    TCircuitDiagram printed = fDiagram;  // the page is drawn at once
    PrintedTitleBlock(printed.TitleBlock, aPrint);
    // Drawing on the page's canvas raises nothing, so the page always carries the diagram (no error page).
    const TCircuitDiagram& d = printed;
    aPrint.AddImagePage(
        [&d](TPlotCanvas& aCanvas) {
          const double ppm = std::min(aCanvas.Width() / d.SheetWidth(), aCanvas.Height() / d.SheetHeight());
          d.Draw(aCanvas, ppm);
        },
        "VCCircuitDiagram", d.SheetWidth(), d.SheetHeight(), false);
    // The page has taken its outline's title: the pages after it are not the diagram's.
    aPrint.GeneralTitle.clear();
  }

 private:
  const TCircuitDiagram& fDiagram;
};
}  // namespace

std::unique_ptr<IPrintable> SingleLineDiagramPrintable(const TCircuitDiagram& aDiagram) {
  return std::make_unique<TSingleLineDiagramPrint>(aDiagram);
}

}  // namespace tarvik::ui
