// The ohmic losses page: DC wiring, AC line, external transformer.
#include "ui/losses/ohmic_page.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array/wire_sections.h"
#include "project/array_operation/ac_circuit.h"
#include "project/array_settings/array_ac_values.h"
#include "project/array_settings/ohmic_editor.h"
#include "project/vendor/array_parts.h"
#include "ui/array/wiring_resistance_form.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/losses/transformer_group.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/tags/units_display.h"

namespace tarvik::ui {

namespace {

// A help button of one group of the page: the group's topic.
QPushButton* GroupHelpButton(TFormAnc& aForm, QWidget* aParent, const char* aName, int aTopic) {
  auto* b = NewCaptioned<QPushButton>(aForm, aParent, aName, {"Help", toCapital});
  QObject::connect(b, &QPushButton::clicked, &aForm, [&aForm, aTopic] { aForm.WHelp(aTopic); });
  return b;
}

QString Num(double v, int dec) { return QString::number(v, 'f', dec); }

// The copy of one sub-array's AC line to another: the three answers are captioned by what they copy (the same
// length, the same loss fraction, nothing). Yes, No and Cancel stand for them; a test's message hook answers them
// without a box.
tUiAnswer AskACCopyVia(QWidget* aParent, const QString& aText) {
  TUiMessages& m = UiMessages();
  if (m.AnswerOrCancel || m.Answer) return m.AskOrCancel(aParent, aText, UiText("Info"));
  QMessageBox box(QMessageBox::Question, UiText("Info"), aText, QMessageBox::NoButton, aParent);
  QPushButton* byLength = box.addButton(UiText("LengthInverterToInj"), QMessageBox::YesRole);
  QPushButton* byFrac = box.addButton(UiText("LossFractionAtSTC"), QMessageBox::NoRole);
  box.setEscapeButton(box.addButton(UiText("ACLossesNoCopy"), QMessageBox::RejectRole));
  box.setDefaultButton(byLength);
  box.exec();
  const tUiAnswer a = box.clickedButton() == byLength ? tUiAnswer::Yes
                      : box.clickedButton() == byFrac ? tUiAnswer::No
                                                      : tUiAnswer::Cancel;
  WriteLogMsg(aText.toStdString() + (a == tUiAnswer::Yes ? " : length" : a == tUiAnswer::No ? " : fraction" : " : none"),
              "TDetailedLossesForm", "CopyToOtherSubArrays", ltNorm);
  return a;
}

}  // namespace

TOhmicPage::TOhmicPage(TFormAnc& aForm, TMainArray& bArray, QWidget* aParent)
    : QWidget(aParent), fForm(aForm), fArray(bArray) {
  setObjectName(QStringLiteral("OhmicTab"));
  auto* main = new QVBoxLayout(this);

  // ---- DC circuit of the sub-array ----
  fDCGroup = new QGroupBox(this);
  fDCGroup->setObjectName(QStringLiteral("DCGroupB"));
  fDCGroup->setStyleSheet(QStringLiteral("QGroupBox#DCGroupB { background: rgb(236, 255, 239); }"));
  // Its caption says whose circuit it is: the array's, or one sub-array's of several.
  aForm.SetCaption(fDCGroup, bArray.NSubArrays() > 1 ? "DCCircuit_Subfield" : "DCCircuit_TheArray");
  auto* dc = new QGridLayout(fDCGroup);
  auto* by = new QLabel(fDCGroup);
  aForm.SetCaption(by, "SpecifiedBy");
  dc->addWidget(by, 0, 0);
  fByRes = NewCaptioned<QRadioButton>(aForm, fDCGroup, "RSGlobalResRadioB", "GlobalWiringResistance");
  fByFrac = NewCaptioned<QRadioButton>(aForm, fDCGroup, "RSLossFracSTCRadioB", "LossFractionAtSTC");
  dc->addWidget(fByRes, 1, 0);
  dc->addWidget(fByFrac, 2, 0);
  // The radio button that chooses a row is its caption: the rows have none of their own.
  fRes = aForm.AddEditRow(dc, 1, {}, TRowUnit::Text(QStringLiteral("mOhm")), QStringLiteral("RSWiringResEdit"), 8);
  fFrac = aForm.AddEditRow(dc, 2, {}, TRowUnit::Text(QStringLiteral("%")), QStringLiteral("RSWiringPCSTCEdit"), 8);
  fUsesCalc = NewCaptioned<QCheckBox>(aForm, fDCGroup, "RSWiringUsesCalcCheckB", "Calculated_Fem");
  fDefault = NewCaptioned<QCheckBox>(aForm, fDCGroup, "RSWiringPCDefaultCheckB", {"Default", toCapital});
  dc->addWidget(fUsesCalc, 1, 3);
  dc->addWidget(fDefault, 2, 3);
  fDetailed = NewCaptioned<QPushButton>(aForm, fDCGroup, "DetailedWiringResCalcBtn", "DetailedComputation");
  dc->addWidget(fDetailed, 1, 4);
  fDiode = aForm.AddEditRow(dc, 3, "VoltageDropAcrossDiode", uiV, "VDiodeEdit", 8);
  fDiodeDefault = NewCaptioned<QCheckBox>(aForm, fDCGroup, "VDiodeCheckB", {"Default", toCapital});
  dc->addWidget(fDiodeDefault, 3, 3);
  dc->addWidget(GroupHelpButton(aForm, fDCGroup, "WiringLossHelpBtn", kOhmicHelpTopic), 0, 4);
  main->addWidget(fDCGroup);

  // ---- AC lines: from the inverters, the MV line, the HV line ----
  fACGroup = new QGroupBox(this);
  fACGroup->setObjectName(QStringLiteral("ACLossesGroupB"));
  fACGroup->setStyleSheet(QStringLiteral("QGroupBox#ACLossesGroupB { background: rgb(226, 226, 226); }"));
  aForm.SetCaption(fACGroup, "ACLossesAfterInv");
  auto* ac = new QVBoxLayout(fACGroup);
  auto* top = new QHBoxLayout;
  fACPresent = NewCaptioned<QCheckBox>(aForm, fACGroup, "ACCircuitPresentCheckB", "UsesACCircuitOhmic");
  top->addWidget(fACPresent);
  fACByInv = NewCaptioned<QRadioButton>(aForm, fACGroup, "ACByInverterRadioB", "PerInverter");
  fACWhole = NewCaptioned<QRadioButton>(aForm, fACGroup, "ACWholeSystemRadioB", "WholeSystem");
  top->addWidget(fACByInv);
  top->addWidget(fACWhole);
  top->addWidget(GroupHelpButton(aForm, fACGroup, "ACOhmLossHelpBtn", kOhmicACHelpTopic));
  top->addStretch(1);
  fUsesMV = NewCaptioned<QCheckBox>(aForm, fACGroup, "ACUsesMVTransfoCheckB", "UseMVTransformer");
  fUsesHV = NewCaptioned<QCheckBox>(aForm, fACGroup, "ACUsesHVTransfoCheckB", "UseHVTransfo");
  fTrfThisSub = NewCaptioned<QRadioButton>(aForm, fACGroup, "ACTrfThisSubArrayRadioB", "ThisSubArray");
  fTrfWhole = NewCaptioned<QRadioButton>(aForm, fACGroup, "ACTrfWholeSystemRadioB", "WholeSystem");
  // Its own pair: the LV line's two buttons are another choice.
  auto* trfChoice = new QButtonGroup(fACGroup);
  trfChoice->addButton(fTrfThisSub);
  trfChoice->addButton(fTrfWhole);
  top->addWidget(fUsesMV);
  top->addWidget(fTrfThisSub);
  top->addWidget(fTrfWhole);
  top->addWidget(fUsesHV);
  ac->addLayout(top);
  auto* lines = new QHBoxLayout;
  fLV = BuildLine(fACGroup, "AC", false);
  fMV = BuildLine(fACGroup, "ACMV", true);
  fHV = BuildLine(fACGroup, "ACHV", true);
  fLV.Group->setObjectName(QStringLiteral("ACLVLineGroupB"));
  fMV.Group->setObjectName(QStringLiteral("ACMVLineGroupB"));
  fHV.Group->setObjectName(QStringLiteral("ACHVLineGroupB"));
  // The MV line and the HV line share a place: the one shown is the one chosen (the HV line when its transformer
  // is just added).
  fLineTabs = new QTabWidget(fACGroup);
  fLineTabs->setObjectName(QStringLiteral("ACMVHVLineTabs"));
  fLineTabs->addTab(fMV.Group, QString());
  fLineTabs->addTab(fHV.Group, QString());
  aForm.SetTabCaption(fLineTabs, 0, "MediumVoltageLine");
  aForm.SetTabCaption(fLineTabs, 1, "HVLineFromHVTransfo");
  lines->addWidget(fLV.Group, 1);
  lines->addWidget(fLineTabs, 1);
  ac->addLayout(lines);
  fACWarning = new QLabel(fACGroup);
  fACWarning->setObjectName(QStringLiteral("OhmWarningLabel"));
  fACWarning->setWordWrap(true);
  fACWarning->hide();
  ac->addWidget(fACWarning);
  main->addWidget(fACGroup);

  // ---- External transformer ----
  fTrfGroup = NewCaptioned<QGroupBox>(aForm, this, "ACExtTransfoGroupB", "ExternalTransformer");
  auto* tl = new QVBoxLayout(fTrfGroup);
  fTransformer = new TTransformerGroup(aForm, bArray, fTrfGroup);
  tl->addWidget(fTransformer);
  main->addWidget(fTrfGroup);
  main->addStretch(1);

  connect(fDetailed, &QPushButton::clicked, this, [this] { OnClickDetailedWiring(); });
  OpenDetailedWiring = [this](TSubArray& bSub, TWiringResistance& bWiring) {
    TWiringResistanceForm dlg(&fForm, bSub, bWiring);
    return dlg.Execute() == mrOk;
  };
}

void TOhmicPage::Bind(TSubArray& bSub) {
  TSubArray* s = &bSub;
  Bind([s] { return s; });
}

void TOhmicPage::Bind(std::function<TSubArray*()> aSubArray) {
  fSubOf = std::move(aSubArray);
  TSubArray* first = Sub();
  if (first != nullptr) first->RSCablageUpdate();
  TTransferController& c = fForm.TransferController();
  // The resistance's decimals follow the size of the sub-array shown at opening: a large one has a resistance of
  // a few mOhm.
  const double pNom = first != nullptr ? first->PNomPV(0, 0) : 0.0;
  const int dec = pNom > 10000 ? 4 : pNom > 1000 ? 3 : pNom > 100 ? 2 : 1;
  const auto real = [this](double TSubArray::*aField) {
    return std::pair{TGetter<double>([this, aField] { return Sub() != nullptr ? Sub()->*aField : 0.0; }),
                     TSetter<double>([this, aField](double v) {
                       if (TSubArray* s = Sub()) s->*aField = v;
                     })};
  };
  const auto [fracGet, fracSet] = real(&TSubArray::RSCablagePC);
  const auto [resGet, resSet] = real(&TSubArray::RSCablageCh);
  const auto [diodeGet, diodeSet] = real(&TSubArray::VDiodeSerie);
  c.AddRecReal(kOhmicFractionId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 100}, fracGet, fracSet, fFrac);
  c.AddRecReal(kOhmicResistanceId, {.NCar = 6, .NDec = dec, .Min = 0, .Max = 5000}, resGet, resSet, fRes);
  TTransferControl* diode =
      c.AddRecReal(kOhmicDiodeId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 5}, diodeGet, diodeSet, fDiode);
  // The loss dialog's default diode drop: none, unless the hidden parameter gives one.
  c.SetDefault(diode, fDiodeDefault, GlobalParams().GetVal(pi_DiodeVoltage, 0));
  // The way the loss is given: one bit shown by two buttons.
  const TGetter<long long> byFrac = [this] { return Sub() != nullptr && Sub()->isWiringLossPC() ? 1LL : 0LL; };
  const TSetter<long long> setByFrac = [this](long long v) {
    if (TSubArray* s = Sub()) s->SetCalculBit(sa_bits::kWiringLossPC, v == 1);
  };
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(kOhmicByResistanceId, fByRes, 0, byFrac, setByFrac));
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(kOhmicByFractionId, fByFrac, 1, byFrac, setByFrac));
  const auto bit = [this](int aID, QCheckBox* aBox, int aBit) {
    fForm.TransferController().AddTransferControl(std::make_unique<TTransferControlCheckBox>(
        aID, aBox, [this, aBit] { return Sub() != nullptr && Sub()->CalculBit(aBit); },
        [this, aBit](bool aOn) {
          if (TSubArray* s = Sub()) s->SetCalculBit(aBit, aOn);
        }));
  };
  bit(kOhmicDefaultId, fDefault, sa_bits::kWiringLDefault);
  bit(kOhmicUsesCalcId, fUsesCalc, sa_bits::kUsesWiringLExpCalc);

  AddRecBitCheckBox(c, kOhmicACPresentId, fArray.Calcul, ma_bits::kResACDefined, fACPresent);
  // The MV transformer: the whole system's, or each sub-array's own (as the first one has it at opening).
  const TSubArray* s1 = fArray.SubArray(1);
  fTrfWholeSyst = !(s1 != nullptr && s1->IsMVTransfoDefined() && !fArray.IsMVTransfoDefined());
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kOhmicUsesMVTrfId, fUsesMV,
      [this] {
        return fTrfWholeSyst ? fArray.IsMVTransfoDefined() : Sub() != nullptr && Sub()->IsMVTransfoDefined();
      },
      [this](bool aOn) {
        if (fTrfWholeSyst) fArray.SetCalculBit(ma_bits::kMVTransfoDefined, aOn);
        else if (TSubArray* s = Sub()) s->SetCalculBit(sa_bits::kMVTransfoDefined, aOn);
      }));
  const TGetter<long long> whole = [this] { return fTrfWholeSyst ? 1LL : 0LL; };
  const TSetter<long long> setWhole = [this](long long v) { fTrfWholeSyst = v == 1; };
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(kOhmicTrfThisSubId, fTrfThisSub, 0, whole, setWhole));
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(kOhmicTrfWholeId, fTrfWhole, 1, whole, setWhole));
  AddRecBitCheckBox(c, kOhmicUsesHVTrfId, fArray.Calcul, ma_bits::kHVTransfoDefined, fUsesHV);
  // The LV line per inverter or for the whole system: one bit shown by two buttons.
  const TGetter<long long> byInv = [this] { return fArray.IsResACByInverter() ? 1LL : 0LL; };
  const TSetter<long long> setByInv = [this](long long v) { fArray.SetResACByInverter(v == 1); };
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(kOhmicACByInverterId, fACByInv, 1, byInv, setByInv));
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(kOhmicACWholeSystemId, fACWhole, 0, byInv, setByInv));
  c.AddRecReal(kOhmicMVVoltageId, {.NCar = 6, .NDec = 1, .Mult = 0.001}, fArray.VAC_Trf_MV, fMV.Voltage);
  c.AddRecReal(kOhmicHVVoltageId, {.NCar = 6, .NDec = 0, .Mult = 0.001, .Options = tcoNAValue}, fArray.VAC_Trf_HV,
               fHV.Voltage);
  BindLine(fLV, kOhmicACSectionId, &TMainArray::ACWireMetal);
  BindLine(fMV, kOhmicMVSectionId, &TMainArray::MVWireMetal);
  BindLine(fHV, kOhmicHVSectionId, &TMainArray::HVWireMetal);
  fTransformer->SubOf = [this] { return Sub(); };
  fTransformer->ShownChanged = [this] { Refresh(); };
  fTransformer->Bind();
  ACStep(nullptr);
  FillAllSections();
}

TACLineControls TOhmicPage::BuildLine(QWidget* aParent, const char* aName, bool aWithVoltage) {
  TACLineControls l;
  const QString name = QString::fromLatin1(aName);
  l.Group = new QGroupBox(aParent);
  auto* g = new QGridLayout(l.Group);
  int row = 0;
  if (aWithVoltage)
    l.Voltage = fForm.AddEditRow(g, row++, name == QLatin1String("ACMV") ? "MVLineVoltage" : "HVlineEQGridVoltage",
                                 uikV,
                                 name == QLatin1String("ACMV") ? QStringLiteral("ACMVLineVoltageEdit")
                                                               : QStringLiteral("ACHVLineVoltage2Edit"),
                                 7);
  const char* lengthKey = name == QLatin1String("AC")     ? "LengthInverterToInj"
                          : name == QLatin1String("ACMV") ? "LengthMVTransfoToInjection"
                                                          : "LengthHVTransfoToInjection";
  l.Length = fForm.AddEditRow(g, row++, lengthKey, uim,
                              name == QLatin1String("AC")     ? QStringLiteral("ACLengthEdit")
                              : name == QLatin1String("ACMV") ? QStringLiteral("ACTrfToInjectionEdit")
                                                              : QStringLiteral("ACHVTrfToInjectionEdit"),
                              7);
  l.LossFrac = fForm.AddEditRow(g, row++, "LossFractionAtSTC", TRowUnit::Text(QStringLiteral("%")),
                                name == QLatin1String("AC") ? QStringLiteral("ACLossFractionEdit")
                                                            : name + QStringLiteral("LineLossFractionEdit"),
                                7);
  l.Section = fForm.AddRow(g, row, "WireSection_Short", new QComboBox(l.Group), {},
                           name + QStringLiteral("WireSectionComboB"));
  const QByteArray helpName = (name + QStringLiteral("WireSectionsHelpBtn")).toLatin1();
  g->addWidget(GroupHelpButton(fForm, l.Group, helpName.constData(), kOhmicSectionsHelpTopic), row++, 3);
  auto* metal = new QWidget(l.Group);
  auto* ml = new QHBoxLayout(metal);
  ml->setContentsMargins(0, 0, 0, 0);
  l.Copper = NewCaptioned<QRadioButton>(fForm, metal, name + QStringLiteral("CopperRadioB"), {"Copper", toCapital});
  l.Alu = NewCaptioned<QRadioButton>(fForm, metal, name + QStringLiteral("AluRadioB"), {"Aluminium_Short", toCapital});
  ml->addWidget(l.Copper);
  ml->addWidget(l.Alu);
  ml->addStretch(1);
  g->addWidget(metal, row++, 1, 1, 2);
  l.Current = new QLabel(l.Group);
  l.Current->setObjectName(name + QStringLiteral("VoltageCurrentLabel"));
  l.Current->setWordWrap(true);
  g->addWidget(l.Current, row++, 0, 1, 3);
  auto* dropCaption = new QLabel(l.Group);
  fForm.SetCaption(dropCaption, "VoltageDropAtSTC");
  l.DropCaption = dropCaption;
  l.Drop = new QLabel(l.Group);
  l.Drop->setObjectName(name + QStringLiteral("VoltageDropVLabel"));
  g->addWidget(dropCaption, row, 0);
  g->addWidget(l.Drop, row, 1, 1, 2);
  g->setRowStretch(row + 1, 1);
  return l;
}

void TOhmicPage::BindLine(TACLineControls& bLine, int aFirstId, TWireMaterial TMainArray::*aMetal) {
  TTransferController& c = fForm.TransferController();
  c.AddRecInt(aFirstId, bLine.NoSectDlg, bLine.Section, tcoUseItemPointer);
  c.AddRecReal(aFirstId + 1, {.NCar = 6, .NDec = &bLine == &fLV ? 1 : 0, .Options = tcoElimRounded}, bLine.LengthDlg,
               bLine.Length);
  c.AddRecReal(aFirstId + 2, {.NCar = 6, .NDec = 2, .Mult = 100, .Options = tcoElimRounded}, bLine.LossFracDlg,
               bLine.LossFrac);
  const TGetter<long long> metal = [this, aMetal] { return fArray.*aMetal == wmAluminium ? 1LL : 0LL; };
  const TSetter<long long> setMetal = [this, aMetal](long long v) { fArray.*aMetal = v == 1 ? wmAluminium : wmCopper; };
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(aFirstId + 3, bLine.Copper, 0, metal, setMetal));
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(aFirstId + 4, bLine.Alu, 1, metal, setMetal));
}

// Kind 0: the LV line, 1: the MV line, 2: the HV line. The sections from two under the smallest admissible one,
// those too small on a light red.
void TOhmicPage::FillSections(TACLineControls& bLine, int aKind) {
  const int32_t smin = std::max<int32_t>(ACLineSMin(fArray, Sub(), static_cast<tACLine>(aKind)), 1);
  const QSignalBlocker block(bLine.Section);
  bLine.Section->clear();
  for (int32_t n = std::max<int32_t>(smin - 2, 1); n <= 33; ++n) {
    bLine.Section->addItem(Num(WireSection(n), n <= 2 ? 1 : 0) + QStringLiteral(" mm²"), n);
    if (n < smin) bLine.Section->setItemData(bLine.Section->count() - 1, QColor(255, 176, 176), Qt::BackgroundRole);
  }
  // A section outside the list (none yet, the line off) stays what it is: an empty item stands for it.
  if (bLine.Section->findData(bLine.NoSectDlg) < 0) bLine.Section->insertItem(0, QString(), bLine.NoSectDlg);
}

// Every list is filled, that of a line not used too: each shows its bound section (an empty item stands for one
// outside the list).
void TOhmicPage::FillAllSections() {
  FillSections(fLV, 0);
  FillSections(fMV, 1);
  FillSections(fHV, 2);
}

bool TOhmicPage::SenderOf(const TACLineControls& aLine, const QWidget* aSender) const {
  return aSender != nullptr &&
         (aSender == aLine.Voltage || aSender == aLine.Length || aSender == aLine.LossFrac ||
          aSender == aLine.Section || aSender == aLine.Copper || aSender == aLine.Alu);
}

// What the user typed in a line's edits goes to the line's owner: the array, or the sub-array shown for a line of
// its own (its inverters' LV line, its own transformer's MV line).
void TOhmicPage::ACWireFromDialog(const QWidget* aSender) {
  TSubArray* sub = Sub();
  if (!fArray.IsResACDefined()) return;
  if (aSender == fLV.Length || aSender == fLV.Section) {
    const bool perInv = fArray.IsResACByInverter() && sub != nullptr;
    (perInv ? sub->ACWireNoSect : fArray.ACWireNoSect) = fLV.NoSectDlg;
    (perInv ? sub->ACWireLength : fArray.ACWireLength) = fLV.LengthDlg;
  }
  if (aSender == fMV.Length || aSender == fMV.Section) {
    fArray.MVWireNoSect = fMV.NoSectDlg;
    const bool own = !fArray.IsMVTransfoDefined() && sub != nullptr && sub->IsMVTransfoDefined();
    (own ? sub->MVWireLength : fArray.MVWireLength) = fMV.LengthDlg;
  }
  if (aSender == fHV.Length || aSender == fHV.Section) {
    fArray.HVWireNoSect = fHV.NoSectDlg;
    fArray.HVWireLength = fHV.LengthDlg;
  }
  if (aSender == fLV.LossFrac) SetACLineLossFrac(fArray, sub, tACLine::LV, fLV.LossFracDlg);
  if (aSender == fMV.LossFrac) SetACLineLossFrac(fArray, sub, tACLine::MV, fMV.LossFracDlg);
  if (aSender == fHV.LossFrac) SetACLineLossFrac(fArray, sub, tACLine::HV, fHV.LossFracDlg);
}

void TOhmicPage::LineStep(TACLineControls& bLine, int aKind, const QWidget* aSender) {
  const tACLine kind = static_cast<tACLine>(aKind);
  TSubArray* sub = Sub();
  const TACLineFigures f = ACLineStep(fArray, sub, kind);
  // The dialog shows the owner's values, the fraction as the line now gives it (unless it is the one typed).
  switch (kind) {
    case tACLine::LV: {
      const bool perInv = fArray.IsResACByInverter() && sub != nullptr;
      bLine.NoSectDlg = perInv ? sub->ACWireNoSect : fArray.ACWireNoSect;
      bLine.LengthDlg = perInv ? sub->ACWireLength : fArray.ACWireLength;
      break;
    }
    case tACLine::MV: {
      const bool own = !fArray.IsMVTransfoDefined() && sub != nullptr && sub->IsMVTransfoDefined();
      bLine.NoSectDlg = fArray.MVWireNoSect;
      bLine.LengthDlg = own ? sub->MVWireLength : fArray.MVWireLength;
      break;
    }
    case tACLine::HV:
      bLine.NoSectDlg = fArray.HVWireNoSect;
      bLine.LengthDlg = fArray.HVWireLength;
      break;
  }
  if (aSender != bLine.LossFrac) bLine.LossFracDlg = f.LossFrac;
  bLine.Warning = f.Warning;
  // The LV line's hint says why the section is too small; the MV and HV lines' are those of their warning.
  bLine.Section->setToolTip(f.Warning == 483 ? UiText(kind == tACLine::LV ? "UndersizedSection" : "WireSectionUndersized")
                            : f.Warning == 484 ? UiText("WireSectionOversized")
                                               : QString());
  const char* phase = f.Phase == coMono ? "Mono" : f.Phase == coBi ? "Bi" : "Tri";
  const bool kv = kind != tACLine::LV;
  const QString volts = kv ? Num(f.V / 1000, kind == tACLine::MV ? 1 : 0) + QStringLiteral(" kV")
                           : Num(f.V, 0) + QStringLiteral(" V");
  // The figures are at the project's reference power of the AC losses: the STC output or the inverters' nominal one.
  const bool atPNom = ArrayACValues(fArray).ACLossesRef == lrPNom;
  fForm.SetCaption(fForm.RowCaption(bLine.LossFrac), atPNom ? "LossFractionAtPNom" : "LossFractionAtSTC");
  fForm.SetCaption(bLine.DropCaption, atPNom ? "VoltageDropAtPNom" : "VoltageDropAtSTC");
  // The power and the current take the decimals their size asks, with their units' display names.
  const auto bySize = [](double aValue, tUnitIdent aUnit) {
    return QString::fromStdString(ValueStrByThresholds(aValue, aUnit, 20, 200, 2000, true));
  };
  bLine.Current->setText(QStringLiteral("%1: %2 = %3,  %4 = %5 %6,  %7 = %8")
                             .arg(UiText(atPNom ? "PNom" : "STC"), UiText("Pac"), bySize(f.P, uikW), UiText("Vac"),
                                  volts, UiText(phase), UiText("I_SHort"), bySize(f.I, uiA)));
  bLine.Drop->setText(QStringLiteral("%1 V   (%2 %)")
                          .arg(Num(f.Drop, kind == tACLine::HV ? 0 : 1),
                               Num(f.Drop * 100 / std::max(f.V, 1.0), 2)));
}

void TOhmicPage::ACStep(const QWidget* aSender) {
  TSubArray* sub = Sub();
  fACError = {};
  if (fArray.SystemType() == stGrid) {
    // Without the AC loss no line and no transformer stays: a line switched off must not come back with stale
    // lengths when the loss is switched on again.
    if (!fArray.IsResACDefined()) {
      for (int b : {ma_bits::kMVTransfoDefined, ma_bits::kHVTransfoDefined, ma_bits::kMVTrfFromDataSheets})
        fArray.SetCalculBit(b, false);
      fArray.ResetACWires();
      if (sub != nullptr) {
        sub->SetMVTransfoDefined(false);
        sub->ACWireNoSect = 0;
        sub->ACWireLength = 0;
      }
      fLV.Current->clear();
    }
    // Without an MV transformer there is neither an HV one nor an MV line, nor data sheets to take them from.
    if (fArray.HasMVTransfoGlob() == 0) {
      fArray.SetHVTransfoDefined(false);
      fArray.SetCalculBit(ma_bits::kMVTrfFromDataSheets, false);
      fArray.MVWireNoSect = 0;
      fArray.MVWireLength = 0;
    }
  }
  // Without the inverters' output voltage no current, no loss: the AC loss is switched off and the panel says why
  // (AC lines are a grid-connected system's only).
  if (fArray.SystemType() == stGrid && ACInverterOutputVoltage(sub) < 1) {
    fACError.SetError(efTRF_VOutInvNotDef);
    fArray.SetCalculBit(ma_bits::kResACDefined, false);
  }
  const bool on = fArray.IsResACDefined();
  // Per inverter or for the whole system: a choice only with several sub-arrays or inverters.
  fACByInv->setVisible(fArray.NSubArrays() > 1 || (sub != nullptr && sub->NInverterTot() > 1.5));
  fACWhole->setVisible(fACByInv->isVisible());
  // An HV transformer comes after an MV one (the system's or the sub-arrays' own).
  const bool anyMV = fArray.HasMVTransfoGlob() > 0;
  if (!anyMV) fArray.SetHVTransfoDefined(false);
  const bool mv = on && anyMV;
  fTrfThisSub->setVisible(fArray.NSubArrays() > 1 && anyMV);
  fTrfWhole->setVisible(fTrfThisSub->isVisible());
  for (QWidget* w : {static_cast<QWidget*>(fTrfThisSub), static_cast<QWidget*>(fTrfWhole)}) w->setEnabled(on);
  const bool hv = mv && fArray.IsHVTransfoDefined();
  for (QWidget* w : {static_cast<QWidget*>(fLV.Group), static_cast<QWidget*>(fUsesMV),
                     static_cast<QWidget*>(fACByInv), static_cast<QWidget*>(fACWhole)})
    w->setEnabled(on);
  fUsesHV->setEnabled(mv);
  // One line at a time, the one of the transformer the list shows: the HV line with the HV transformer chosen, or
  // just added.
  const bool hvShown = hv && (fTransformer->Shown() == tTrfShown::HV || aSender == fUsesHV);
  fLineTabs->setVisible(mv);
  fLineTabs->setTabVisible(0, mv && !hvShown);
  fLineTabs->setTabVisible(1, hvShown);
  fLineTabs->setCurrentIndex(hvShown ? 1 : 0);
  fTrfGroup->setVisible(mv);
  if (!on) {
    fLV.Current->clear();
    fLV.Drop->clear();
    return;
  }
  LineStep(fLV, 0, aSender);
  // The row's caption follows the circuit, at F9 too.
  fForm.SetCaption(fForm.RowCaption(fLV.Length), mv ? "LengthInverterToTransfo" : "LengthInverterToInj");
  fLV.Group->setTitle(UiText(mv ? "ACWireInvToTransfo" : "ACCircuitInverterToInj") + QStringLiteral("  (") +
                      UiText(fArray.IsResACByInverter() ? "PerInverter" : "WholeSystem") + QStringLiteral(")"));
  if (mv) {
    LineStep(fMV, 1, aSender);
    // The MV line's length is the one line of the system, the mean of the sub-arrays' lines, or the line of the
    // shown sub-array's own transformer; the line's values are per transformer when there are several.
    const bool own = !fArray.IsMVTransfoDefined() && sub != nullptr && sub->IsMVTransfoDefined();
    fForm.SetCaption(fForm.RowCaption(fMV.Length), own                       ? "MVLinesLengthThisTransfo"
                                                   : fArray.NSubArrays() > 1 ? "AverageMVLinesLength"
                                                                             : "LengthMVTransfoToInjection");
    fForm.SetTabCaption(fLineTabs, 0, "MediumVoltageLine");
    if (fArray.MVNbTransfos > 1)
      fLineTabs->setTabText(0, fLineTabs->tabText(0) + QStringLiteral(" ") + UiText("EachTransfo"));
    fForm.SetCaption(fTrfGroup, hv ? "MedHighVoltageExtTrf" : "MediumVoltageExtTrf");
  }
  if (hv) LineStep(fHV, 2, aSender);
  // The first section warning, with the line it is about.
  const std::pair<const TACLineControls*, const char*> named[] = {{&fLV, nullptr}, {&fMV, "MVcircuit"}, {&fHV, "HVcircuit"}};
  for (const auto& [line, circuit] : named) {
    const bool used = line == &fLV || (line == &fMV ? mv : hv);
    if (!used || line->Warning == 0) continue;
    fACError.SetError(line->Warning == 483 ? ewTRF_UndersizedSection : ewTRF_OversizedSection, {},
                      circuit != nullptr ? T(circuit) : std::string());
    break;
  }
}

// One panel for the page: the AC step's finding, then the transformer's data sheet, then the variant's losses; a
// later one is shown only when it is a warning or an error more severe than the one before. Information is said in
// dark blue, the rest in the colour of its severity.
void TOhmicPage::ShowWarning() {
  constexpr uint32_t kInfoColour = 0xCD0000;
  tErrorSeverity severity = esNone;
  QString text;
  uint32_t colour = 0;
  const auto keep = [&](tErrorSeverity aSeverity, const QString& aText, uint32_t aColour) {
    if (aSeverity <= esWellDef || aSeverity <= severity) return;
    severity = aSeverity;
    text = aText;
    colour = aColour;
  };
  const auto keepRec = [&](const tErrorRec& aRec) {
    keep(aRec.GetSeverity(),
         QString::fromStdString(aRec.EMessage + (aRec.EContext.empty() ? "" : "\n" + aRec.EContext)),
         aRec.FColor(kInfoColour));
  };
  keepRec(fACError);
  // The data sheet's sizing remarks are warnings (the simulation runs), its missing values errors: coloured by that
  // severity, as the colour of their codes (480 to 482 are error codes) would show the remarks as errors.
  const TTrfCheck& trf = fTransformer->Check();
  if (fArray.IsResACDefined() && fArray.HasMVTransfoGlob() > 0 && !trf.Ok())
    keep(trf.Severity, TransformerCheckText(trf), trf.Severity == esWarning ? 0x0080FF : 0x0000FF);
  if (LossCheck) keepRec(LossCheck());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  fACWarning->setStyleSheet(QStringLiteral("QLabel { background: rgb(222, 232, 248); color: %1; padding: 3px; }")
                                .arg(QColorOfBgr(colour).name()));
  fACWarning->setText(text);
  fACWarning->setVisible(severity > esWellDef);
}

void TOhmicPage::OnVariableChanged() {
  TSubArray* sub = Sub();
  if (sub == nullptr) return;
  const QWidget* s = fForm.TransferController().ActualSender();
  tOhmicDCSender dc = tOhmicDCSender::None;
  if (s == fUsesCalc) dc = tOhmicDCSender::UsesCalc;
  // The default box puts the default fraction back on every click, as the computation box takes the computed
  // resistance back: a value of one's own is left by typing it.
  if (s == fDefault) dc = tOhmicDCSender::Default;
  if (s == fRes) dc = tOhmicDCSender::Resistance;
  if (s == fFrac) dc = tOhmicDCSender::Fraction;
  // A switch between resistance and fraction shows the other one converted.
  if (s == fByRes || s == fByFrac) sub->RSCablageUpdate();
  OhmicDCStep(*sub, dc);
  ACWireFromDialog(s);
  // The LV line gathered into one for the whole system, or dispatched to the inverters, when the user confirms;
  // else the choice goes back.
  if (s == fACWhole && sub->ACWireLength > 1e-9) {
    if (fForm.Ask(UiText("GatherACLossesFromInv") + QStringLiteral("\n\n") + UiText("DoYouReallyWantToDoThat")))
      GatherACLines(fArray);
    else
      fArray.SetResACByInverter(true);
  }
  if (s == fACByInv && fArray.ACWireLength > 1e-9) {
    if (fForm.Ask(UiText("DispatchACLossesToInv") + QStringLiteral("\n\n") + UiText("DoYouReallyWantToDoThat")))
      DispatchACLines(fArray);
    else
      fArray.SetResACByInverter(false);
  }
  // The MV transformer moved between the whole system and the sub-arrays; then one per sub-array for all or none.
  if (s == fTrfThisSub) MVTransfoToSubArrays(fArray);
  if (s == fTrfWhole) MVTransfoToWholeSystem(fArray, *sub);
  MVTransfosAlike(fArray, *sub, fTrfWholeSyst);
  fTransformer->OnVariableChanged(s);
  ACStep(s);
}

void TOhmicPage::Refresh() {
  TSubArray* sub = Sub();
  if (sub == nullptr) return;
  const QWidget* s = fForm.TransferController().ActualSender();
  const TOhmicDCState st = OhmicDCStep(*sub, tOhmicDCSender::None);
  fRes->setEnabled(st.ResistanceEnabled);
  fFrac->setEnabled(st.FractionEnabled);
  fDefault->setEnabled(st.DefaultEnabled);
  fUsesCalc->setEnabled(st.UsesCalcEnabled);
  ACStep(s);
  FillAllSections();
  fTransformer->Refresh();
  ShowWarning();
  fForm.TransferController().StoreVariables();
}

void TOhmicPage::OnClickDetailedWiring() {
  TSubArray* sub = Sub();
  if (sub == nullptr || fForm.TransferController().RestoreVariables() != 0) return;
  TWiringResistance* w = SubArrayWiring(*sub);
  if (w == nullptr) {
    sub->WiringResistance = CreateArrayPart(apWiringResistance, sub);
    w = SubArrayWiring(*sub);
  }
  if (w == nullptr || !OpenDetailedWiring) return;
  if (OpenDetailedWiring(*sub, *w)) TakeDetailedWiring(*sub);
  fForm.TransferController().SetActualSender(fDetailed);
  Refresh();
}

void TOhmicPage::Snapshot() {
  fKept = {.ACSect = fArray.ACWireNoSect, .MVSect = fArray.MVWireNoSect, .HVSect = fArray.HVWireNoSect,
           .ACLength = fArray.ACWireLength, .MVLength = fArray.MVWireLength, .HVLength = fArray.HVWireLength,
           .IronFrac = fArray.MVTrfIronLossFrac, .ResFrac = fArray.MVTrfResLossFrac,
           .NomPower = fArray.MVTrfDSNomPower, .Iron = fArray.MVTrfDSIronLoss, .Copper = fArray.MVTrfDSCopperLoss,
           .Calcul = fArray.Calcul};
}

void TOhmicPage::Revert() {
  fArray.ACWireNoSect = fKept.ACSect;
  fArray.MVWireNoSect = fKept.MVSect;
  fArray.HVWireNoSect = fKept.HVSect;
  fArray.ACWireLength = fKept.ACLength;
  fArray.MVWireLength = fKept.MVLength;
  fArray.HVWireLength = fKept.HVLength;
  fArray.MVTrfIronLossFrac = fKept.IronFrac;
  fArray.MVTrfResLossFrac = fKept.ResFrac;
  fArray.MVTrfDSNomPower = fKept.NomPower;
  fArray.MVTrfDSIronLoss = fKept.Iron;
  fArray.MVTrfDSCopperLoss = fKept.Copper;
  fArray.Calcul = fKept.Calcul;
}

void TOhmicPage::CopyToOtherSubArrays() {
  TSubArray* sub = Sub();
  if (sub == nullptr || fForm.TransferController().RestoreVariables() != 0) return;
  CopyOhmicToOthers(fArray, *sub);
  // Lines per inverter: each other sub-array's taken by the same length, by the same loss fraction, or not at all.
  if (fArray.IsResACDefined() && fArray.IsResACByInverter())
    for (int32_t i = 1; i <= fArray.NSubArrays(); ++i) {
      TSubArray* t = fArray.SubArray(i);
      if (t == nullptr || t == sub) continue;
      const QString name = t->Comment.empty() ? UiText("SubArray") + QStringLiteral(" %1").arg(i)
                                              : QString::fromStdString(t->Comment);
      const tUiAnswer a = AskACCopyVia(&fForm, UiText("ACLossesCopyVia").replace(QStringLiteral("{1}"), name));
      if (a != tUiAnswer::Cancel) CopyACLineToSubArray(fArray, *sub, *t, a == tUiAnswer::No);
    }
  Refresh();
}

}  // namespace tarvik::ui
