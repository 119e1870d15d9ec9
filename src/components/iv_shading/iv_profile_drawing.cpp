// The shaded-module curves as plot content (a curve, the bypass diode's line, the maximum-power dot and label) and
// the description of the object's state for the simulation log.
#include <algorithm>
#include <cmath>

#include "components/iv_shading/pv_module_shd.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {
constexpr double kDrawNull = 1e-9;

void DrawAppendChannel(TCurveSetContent& aPlot, int32_t aChannel, TContentLine aLineFmt, uint32_t aColor,
                       std::vector<TContentPoint>&& aPoints) {
  TContentChannel& ch = aPlot.Channels.emplace_back();
  ch.Number = aChannel;
  ch.Kind = TContentCurveKind::ckCurve;
  ch.Line = aLineFmt;
  ch.PointStyle = 1;
  ch.Color = aColor;
  ch.Points = std::move(aPoints);
}
}  // namespace

void TPVModuleShd::DrawIVProfile(int32_t aOptions, TProfile* aIVProfile, TCurveSetContent* aPlot, int32_t aChannel,
                                 TContentLine aLineFmt, uint32_t aColor, double /*aPmppForced*/) {
  if (aIVProfile == nullptr || aPlot == nullptr) return;
  const bool power = (aOptions & 1) != 0;
  std::vector<TContentPoint> pts;
  const int32_t first = (aOptions & 2) != 0 ? 3 : 1;
  for (int32_t k = first; k <= aIVProfile->NPtsEff; ++k) {
    const TProfilePoint& p = aIVProfile->P(k);
    pts.push_back({p.X, power ? p.X * p.Y : p.Y});
  }
  DrawAppendChannel(*aPlot, aChannel, aLineFmt, aColor, std::move(pts));
  if ((aOptions & (16 | 32)) != 0) {
    double vMpp = 0, iMpp = 0;
    aIVProfile->MaximumProduit(1e-4, vMpp, iMpp, 3, 0.995, 0.98);
    DrawMPPLabel(aOptions, aPlot, vMpp, iMpp, 1.5, 1.0, {}, aColor);
  }
}

void TPVModuleShd::DrawDiode(int32_t /*aOptions*/, const TProfile* aIVProfile, TCurveSetContent* aPlot,
                             int32_t aChannel, TContentLine aLineFmt, uint32_t aColor) const {
  if (aPlot == nullptr) return;
  const double rd = ResDiodePrf(aIVProfile);
  if (rd <= kDrawNull) return;
  const TProfilePoint& knee = aIVProfile->P(2);
  const TProfilePoint& isc = aIVProfile->P(3);
  const double top = aPlot->AxisY.ValMax;
  DrawAppendChannel(*aPlot, aChannel, aLineFmt, aColor,
                    {{knee.X - (top - knee.Y) * rd, top}, {knee.X, knee.Y}, {isc.X, isc.Y}});
}

std::string TPVModuleShd::MPPLabelText(int32_t aOptions, double aPmpp) {
  std::string label = (aOptions & (1 << 9)) != 0 ? "Pmpp1 = " : (aOptions & (1 << 10)) != 0 ? "Pmpp2 = " : "Pmpp = ";
  const uint8_t decimals = (aOptions & (1 << 8)) != 0 ? 2 : (aOptions & (1 << 7)) != 0 ? 1 : 0;
  return label + ReStr(aPmpp, 0, decimals) + " W";
}

void TPVModuleShd::DrawMPPLabel(int32_t aOptions, TCurveSetContent* aPlot, double aVmpp, double aImpp, double aDX,
                                double aDY, const std::string& aLabel, uint32_t aColor) {
  if (aPlot == nullptr) return;
  const double pmpp = aVmpp * aImpp;
  const bool power = (aOptions & 1) != 0;
  const TContentPoint at{aVmpp, power ? pmpp : aImpp};
  if ((aOptions & 16) != 0) aPlot->Marks.push_back({at, 1, 1, 0.8, aColor});
  if ((aOptions & 32) == 0) return;
  TContentText label;
  label.MppLabelOptions = aOptions;
  label.Text = aLabel.empty() ? MPPLabelText(aOptions, pmpp) : aLabel;
  label.At = at;
  // The label names the dot: it stands at its own offset, never shifted off it to a free height.
  label.KeepsItsPlace = true;
  // Written in the plot's text style as reset (Arial 10), not at the content's 9 pt.
  label.SizePt = 10;
  if ((aOptions & 2) != 0) label.Color = aColor;
  if (power) {
    // Centred above the maximum of the power curve.
    label.OffsetYmm = 2.5;
    label.PosHor = 1;
  } else {
    // Beside and above the dot; a first label is registered so that a second one stays clear of it.
    label.OffsetXmm = aDX;
    label.OffsetYmm = aDY;
    label.PosHor = 0;
    const int32_t no = static_cast<int32_t>(aPlot->Texts.size());
    if ((aOptions & 4) != 0) PmppLabelNo = no;
    if ((aOptions & 8) != 0 && PmppLabelNo >= 0 && PmppLabelNo < no) label.KeepApartFrom = PmppLabelNo;
  }
  aPlot->Texts.push_back(std::move(label));
}

namespace {
// The test drawings' colours ($BBGGRR): black, maroon, red, orange, lime, blue.
constexpr uint32_t kTestBlack = 0x000000, kTestMaroon = 0x000080, kTestRed = 0x0000FF, kTestOrange = 0x0080FF,
                   kTestLime = 0x00FF00, kTestBlue = 0xFF0000;
}  // namespace

tErrorRec TPVModuleShd::PlotTest_ShdSubMod_IVProfiles(TShdCurvePainter* aPlotC,
                                                      const TShdInvCircuitView& aInvCircuit) {
  tErrorRec res;
  if (aPlotC == nullptr) return res;
  const TShdCircuitConditions c = aInvCircuit.ShdConditions();
  static constexpr uint32_t kColors[kNShdLevels] = {kTestBlack, kTestMaroon, kTestRed, kTestLime, kTestBlue};
  for (int32_t k = 0; k < kNShdLevels; ++k) {
    res.KeepFirstError(SetShdSubModule_IVProfile(c.GlobPlEff, c.DiffShaded, c.TempModEff, 1.0, NDiode, k));
    const TProfile* prf = ShdSubModuleProfile(k);
    if (prf == nullptr) continue;
    aPlotC->SetCurveTitle(k == 0 ? std::string("Submod. not shaded") : IntStr(NCellsShd(k)) + " cells shaded");
    aPlotC->PaintIVShaded(*prf, 0, kColors[k], c.ZoomTest);
  }
  aPlotC->SetCurveTitle({});
  return res;
}

tErrorRec TPVModuleShd::TestAddCaractShd(TShdCurvePainter* aPlotC, const TShdInvCircuitView* /*aInvCircuit*/) {
  tErrorRec res;
  if (aPlotC == nullptr) return res;
  EnsureProfile(ShdString_IVProfile);
  TProfile& str = *ShdString_IVProfile;
  static constexpr uint32_t kColors[kNShdLevels] = {kTestBlack, kTestMaroon, kTestRed, kTestOrange, kTestLime};
  str.RAZTableC(0);
  for (int32_t k = 0; k < kNShdLevels; ++k) {
    TProfile* prf = ShdSubModuleProfile(k);
    if (prf == nullptr) continue;
    res.KeepFirstError(AddSerie(prf, &str, 1, Npoints, 0));
    aPlotC->PaintIVShaded(str, 0, kColors[k], 1);
  }
  // The other order gives the same sum.
  str.RAZTableC(0);
  for (int32_t k = kNShdLevels - 1; k >= 0; --k) {
    TProfile* prf = ShdSubModuleProfile(k);
    if (prf != nullptr) res.KeepFirstError(AddSerie(prf, &str, 1, Npoints, 0));
  }
  aPlotC->PaintIVShaded(str, 0, kTestBlue, 1);
  return res;
}

void TPVModuleShd::PlotTest_AddSerie(TShdCurvePainter* aPlotC, const TShdInvCircuitView* /*aInvCircuit*/) {
  if (aPlotC == nullptr || !ShdString_IVProfile) return;
  ShdString_IVProfile->RAZTableC(0);
}

std::string TPVModuleShd::DisplayStr(int32_t aOption, const TShdInvCircuitView* aInvCircuit) {
  std::string s = TPVModule::DisplayStr(aOption);
  const TShdConfigLists* l = ConfigLists.get();
  auto bit = [aOption](int b) { return ((aOption >> b) & 1) != 0; };
  // Without the cache (outside the modes that use it) the count blocks read 0.
  static const TShdConfigLists kNoLists;
  const TShdConfigLists& cl = l != nullptr ? *l : kNoLists;
  if (bit(12)) {
    s += "Nb occur. of each config in this string: ShdModules_NInConfig.Count = " +
         IntStr(static_cast<int32_t>(cl.ShdModules_NInConfig.size())) + ":  ";
    for (int32_t c : cl.ShdModules_NInConfig) s += IntStr(c, 2);
    s += "\r\n";
  }
  if (bit(13) && aInvCircuit != nullptr) {
    s += "Nb of submodules shaded corners (0, 1, 2, 3, 4): ";
    for (int32_t k = 0; k < kNShdLevels; ++k) s += IntStr(aInvCircuit->NSubModShdInv(k), 4);
    s += "\r\n";
  }
  if (bit(14)) {
    s += "ShdModules_ConfigNSubModShd.Count = " + IntStr(static_cast<int32_t>(cl.ShdModules_ConfigNSubModShd.size())) +
         ":  ";
    for (const TNSubModShd& c : cl.ShdModules_ConfigNSubModShd) s += c.DisplayStr() + ", ";
    s += "\r\n";
  }
  if (bit(15)) {
    s += "List of configurations of shaded SubModules: NConfig = ShdModules_ConfigSubModShd.Count = " +
         IntStr(static_cast<int32_t>(cl.ShdModules_ConfigSubModShd.size())) + ":  \r\n";
    for (size_t i = 0; i < cl.ShdModules_ConfigSubModShd.size(); ++i) {
      s += "NoConfig = " + IntStr(static_cast<int32_t>(i + 1)) + ":  ";
      for (bool f : cl.ShdModules_ConfigSubModShd[i]) s += IntStr(f ? 1 : 0, 2);
      s += "\r\n";
    }
    s += "Old with Int64: ShdModules_ConfigShdBits.Count = " +
         IntStr(static_cast<int32_t>(cl.ShdModules_ConfigShdBits.size())) + ":  ";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (uint64_t b : cl.ShdModules_ConfigShdBits) {
      std::string h(16, '0');
      for (int d = 0; d < 16; ++d) h[static_cast<size_t>(15 - d)] = kHex[(b >> (4 * d)) & 0xFu];
      s += h + ", ";
    }
    s += "\r\n";
  }
  if (bit(16) && l != nullptr) {
    s += "Beginning of each curve : ShdModule_IVProfiles.Count = " +
         IntStr(static_cast<int32_t>(l->ShdModules_IVProfiles.size())) + "\r\n";
    for (size_t n = 0; n < l->ShdModules_IVProfiles.size(); ++n) {
      s += "Profile for Config #" + IntStr(static_cast<int32_t>(n)) + "\r\n";
      s += l->ShdModules_IVProfiles[n]->DisplayStr(0, 0, 3, 1, 1, 10, 0) + "\r\n";
    }
  }
  return s;
}

}  // namespace tarvik
