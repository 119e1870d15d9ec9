/*
 * Computes physical properties of water and glycol mixtures and the pressure loss of a pipe that
 * carries them. A fluid holds a type, temperature and concentration, and each property call
 * interpolates the constant tables afresh, so nothing has to be recalculated after a field
 * changes. A pipe takes its name, diameters and type from a numbered table of text definitions,
 * then asks the fluid for velocity, Reynolds number and density to get its loss. Both classes read
 * either a tagged block or one semicolon-separated line, and write the tagged form. Lengths and
 * diameters are in metres, flows in m3/h and temperatures in deg C.
 */
#include "util/math/fluids.h"

#include <cmath>
#include <numbers>
#include <span>

#include "util/files/dos_str.h"
#include "util/math/interpolation.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// ---- Pipe definitions: name; nominal size; outer mm; inner mm; type (blanks only align the columns) ----
constexpr std::array<std::string_view, kPipeDefCount> kInitialPipeDefs = {
    "Copper 6/8   ;        ;   8   ;   6   ; Copper",
    "Copper 8/10  ;        ;  10   ;   8   ; Copper",
    "Copper 10/12 ;        ;  12   ;  10   ; Copper",
    "Copper 11/13 ;        ;  13   ;  11   ; Copper",
    "Copper 12/14 ;        ;  14   ;  12   ; Copper",
    "Copper 14/16 ;        ;  16   ;  14   ; Copper",
    "Copper 16/18 ;        ;  18   ;  16   ; Copper",
    "Copper 18/20 ;        ;  20   ;  18   ; Copper",
    "Copper 20/22 ;        ;  22   ;  20   ; Copper",
    "Copper 22/24 ;        ;  24   ;  22   ; Copper",
    "Copper 24/26 ;        ;  26   ;  24   ; Copper",
    "Copper 26/28 ;        ;  28   ;  26   ; Copper",
    "Copper 30/32 ;        ;  32   ;  30   ; Copper",
    "DN10         ; 3/8\"   ;  17.2 ;  12.5 ; SteelMed",
    "DN15         ; 1/2\"   ;  21.3 ;  16.0 ; SteelMed",
    "DN20         ; 3/4\"   ;  26.9 ;  21.6 ; SteelMed",
    "DN25         ; 1\"     ;  33.7 ;  27.2 ; SteelMed",
    "DN32         ; 1\"1/4  ;  42.4 ;  35.9 ; SteelMed",
    "DN40         ; 1\"1/2  ;  48.3 ;  41.8 ; SteelMed",
    "DN50         ; 2\"     ;  60.3 ;  53.0 ; SteelMed",
    "DN65         ; 2\"1/2  ;  76.1 ;  68.8 ; SteelMed",
    "DN80         ; 3\"     ;  88.9 ;  80.8 ; SteelMed",
    "DN100        ; 4\"     ; 114.3 ; 105.3 ; SteelMed",
    "DN125        ; 5\"     ; 139.7 ; 130.0 ; SteelMed",
    "DN150        ; 6\"     ; 165.1 ; 155.4 ; SteelMed",
    "PE20         ; 3/4\"   ;  27.2 ;  22.2 ; PE",
    "PE25         ; 1\"     ;  34.9 ;  28.6 ; PE",
    "PE32         ; 1\"1/4  ;  42.7 ;  34.9 ; PE",
    "PE40         ; 1\"1/2  ;  50.5 ;  41.3 ; PE",
    "PE50         ; 2\"     ;  66.0 ;  54.0 ; PE",
    "Custom       ;        ; 100   ;  94   ; ",
    "Rect         ; Steel  ; 100   ; 100   ; ",
};

// ---- Water, 0 to 100 deg C by 5 K ----
// Mass specific heat stored as (c - 2) 1e4, c in kJ/(kg.K).
constexpr std::array<int32_t, 21> kWaterCp = {22177, 22022, 21922, 21858, 21819, 21796, 21785, 21782, 21786, 21795, 21807,
                                              21824, 21844, 21868, 21896, 21928, 21964, 22005, 22051, 22103, 22160};
// Dynamic viscosity in 1e-7 Pa.s.
constexpr std::array<int32_t, 21> kWaterVisc = {17870, 15190, 13070, 11390, 10020, 8904, 7975, 7194, 6529, 5960, 5468,
                                                5040,  4665,  4335,  4042,  3781,  3547, 3337, 3147, 2975, 2818};
// Density stored as (rho - 900) 100, rho in kg/m3.
constexpr std::array<int32_t, 21> kWaterDens = {9987, 9999, 9973, 9913, 9823, 9707, 9567, 9406, 9224, 9025, 8807,
                                                8573, 8324, 8059, 7781, 7489, 7183, 6865, 6534, 6192, 5838};
// Conductivity in mW/(m.K), by 6.33 K.
constexpr std::array<int32_t, 21> kWaterCond = {566, 575, 585, 595, 604, 614, 623, 630, 637, 644, 649,
                                                654, 659, 665, 668, 673, 675, 678, 684, 685, 685};
// The 21 conductivity points therefore run from 0 to 20 * 6.33 = 126.6 deg C, unlike the other
// water tables, which end at 100.
constexpr double kWaterCondStep = 6.33;

// ---- Volumetric heat capacity of the mixtures, kJ/(m3.K): one row per concentration 0..50 % by 10, seven
// temperatures by 20 K in each row ----
constexpr std::array<int32_t, 42> kCpvEthyl = {
    4218, 4174, 4146, 4113, 4078, 4039, 3994,  // 0 %
    4142, 4115, 4090, 4065, 4038, 4012, 3985,  // 10 %
    4058, 4033, 4022, 4003, 3990, 3978, 3971,  // 20 %
    3870, 3888, 3897, 3903, 3909, 3910, 3907,  // 30 %
    3718, 3748, 3768, 3792, 3806, 3813, 3812,  // 40 %
    3570, 3610, 3640, 3670, 3690, 3705, 3712,  // 50 %
};
// Same layout as the ethylene table and starting at 0 deg C, so the 0 % rows, plain water, are
// identical.
constexpr std::array<int32_t, 42> kCpvPropyl = {
    4218, 4174, 4146, 4113, 4078, 4039, 3994,  //
    4188, 4165, 4140, 4105, 4057, 4003, 3940,  //
    4115, 4115, 4100, 4068, 4016, 3965, 3905,  //
    4000, 4010, 4010, 3995, 3967, 3935, 3903,  //
    3870, 3900, 3915, 3912, 3910, 3905, 3897,  //
    3675, 3712, 3740, 3758, 3772, 3786, 3800,  //
};
// From -20 deg C.
constexpr std::array<int32_t, 42> kCpvPropylThommen = {
    4218, 4218, 4174, 4146, 4113, 4078, 4039,  //
    4122, 4132, 4135, 4126, 4104, 4070, 4032,  //
    4088, 4094, 4094, 4085, 4070, 4043, 4010,  //
    3933, 3955, 3973, 3980, 3980, 3970, 3954,  //
    3777, 3812, 3849, 3866, 3880, 3886, 3889,  //
    3602, 3643, 3681, 3713, 3734, 3753, 3763,  //
};

// ---- Curve families of the glycols: one curve per temperature -20, 0, ..., 100 deg C, points at the
// concentrations (%) ----
// Viscosity stored as 1000 ln(mu in 1e-5 Pa.s).
constexpr std::array<int32_t, 7> kViscEthylX = {0, 20, 34, 44, 60, 80, 100};
// Each row is one temperature and its columns follow kViscEthylX. The concentrations are unevenly
// spaced, which is why they have an array of their own; its length must match the points per curve
// passed to InterpolCourbesParam.
constexpr std::array<int32_t, 49> kViscEthyl = {
    5858, 6551, 7377, 7741, 8434, 9434, 10597,  // -20
    5187, 5799, 6363, 6685, 7170, 8102, 9048,   // 0
    4605, 5193, 5598, 5913, 6310, 7170, 7937,   // 20
    4174, 4745, 5011, 5323, 5670, 6380, 7170,   // 40
    3850, 4344, 4605, 4867, 5193, 5830, 6477,   // 60
    3555, 4078, 4291, 4500, 4867, 5394, 5966,   // 80
    3332, 3807, 4043, 4234, 4553, 5075, 5522,   // 100
};
constexpr std::array<int32_t, 8> kViscPropylX = {0, 16, 25, 38, 47, 57, 80, 100};
constexpr std::array<int32_t, 56> kViscPropyl = {
    5858, 6857, 7496, 8412, 8825, 9393, 10710, 12070,  //
    5187, 5992, 6414, 7090, 7496, 7901, 9105,  10463,  //
    4605, 5193, 5561, 6064, 6397, 6745, 7741,  8923,   //
    4174, 4787, 5106, 5438, 5670, 5992, 6769,  7696,   //
    3850, 4291, 4522, 4867, 5075, 5438, 5992,  6890,   //
    3555, 4007, 4205, 4511, 4745, 4942, 5438,  6210,   //
    3332, 3761, 3951, 4249, 4407, 4654, 5136,  5670,   //
};
// Density stored as (rho - 900) 10.
constexpr std::array<int32_t, 8> kDensEthylX = {0, 20, 27, 34, 44, 60, 80, 100};
// Eight points per curve here against seven in the viscosity table of the same glycol: the two
// tables use different concentration arrays, which must not be exchanged.
constexpr std::array<int32_t, 56> kDensEthyl = {
    1000, 1420, 1600, 1720, 1920, 2170, 2470, 2660,  //
    998,  1380, 1540, 1660, 1840, 2080, 2360, 2550,  //
    982,  1330, 1470, 1575, 1750, 1970, 2230, 2430,  //
    922,  1250, 1380, 1480, 1640, 1860, 2100, 2280,  //
    832,  1160, 1280, 1375, 1530, 1730, 1960, 2150,  //
    718,  1050, 1170, 1250, 1400, 1580, 1820, 2010,  //
    584,  920,  1040, 1120, 1260, 1440, 1670, 1870,  //
};
constexpr std::array<int32_t, 6> kDensPropylX = {0, 16, 25, 38, 47, 100};
constexpr std::array<int32_t, 42> kDensPropyl = {
    1000, 1190, 1340, 1500, 1620, 1770,  //
    998,  1180, 1300, 1440, 1540, 1650,  //
    982,  1145, 1240, 1365, 1435, 1500,  //
    922,  1070, 1160, 1250, 1300, 1340,  //
    832,  950,  1030, 1100, 1150, 1180,  //
    718,  800,  860,  950,  980,  1020,  //
    584,  650,  700,  800,  840,  860,   //
};

// 900 pi: m3/h through a circle of diameter d (m) gives q / (d^2 900 pi) m/s.
constexpr double kFlowToVelocity = 2827.4333882308138;
// Diameters, flows and Reynolds numbers up to this size count as zero, which keeps them out of the
// divisions.
constexpr double kNull = 1e-9;

// Fields are numbered from 1, and trimming removes the blanks that align the table, so names and
// numbers compare and parse cleanly.
std::string DefField(const std::string& def, int n) { return TrimSpaces(NthField(def, n, ';')); }

// Case and surrounding blanks ignored.
bool ContainsRect(std::string_view text) { return UpperCaseStr(TrimSpacesView(text)).find("RECT") != std::string::npos; }

}  // namespace

// ---- Enumeration names ----

std::string FluidTypeStr(tFluidType value) { return EnumCodeStr(value); }
std::string PipeTypeStr(tPipeType value) { return EnumCodeStr(value); }
// Surrounding blanks are ignored, and a code that is not recognised gives ftNone rather than an
// error.
tFluidType StrToFluidType(std::string_view text) { return EnumFromCode(TrimSpacesView(text), "ft", ftNone); }
tPipeType StrToPipeType(std::string_view text) { return EnumFromCode(TrimSpacesView(text), "pt", tPipeType::ptNone); }

// ---- TPipeDefinitions ----

TPipeDefinitions::TPipeDefinitions() {
  // The definitions are copied into strings of the object, so SetCustom can replace an entry
  // without touching the constant table or other instances.
  for (int i = 0; i < kPipeDefCount; ++i) fDefs[static_cast<size_t>(i)] = std::string(kInitialPipeDefs[static_cast<size_t>(i)]);
}

// Numbers start at 1. Any other number returns a static empty string, so the reference handed back
// stays valid in that case too.
const std::string& TPipeDefinitions::Def(int no) const {
  static const std::string kEmpty;
  return no >= 1 && no <= kPipeDefCount ? fDefs[static_cast<size_t>(no - 1)] : kEmpty;
}

// The text must keep the five-field order of the initial table, because SetPipeParams later takes
// it apart by field position.
void TPipeDefinitions::SetCustom(std::string definition) { fDefs[kPipeDefCustom - 1] = std::move(definition); }

// Takes metres and writes millimetres, outer diameter first, with the nominal size left empty. The
// name must not contain a semicolon, which would shift the fields after it.
void TPipeDefinitions::SetCustom(std::string_view name, double diamExt, double diamInt, tPipeType type) {
  std::string def(name);
  def += ";;";
  // Tenths of a millimetre are kept (whole millimetres write no decimals): the custom entry is read back into
  // the pipe when it is written, so rounding to whole millimetres would change a pipe of 44.5 mm.
  def += ReStrCompact(diamExt * 1000.0, 1);
  def += ';';
  def += ReStrCompact(diamInt * 1000.0, 1);
  def += ';';
  def += PipeTypeStr(type);
  SetCustom(std::move(def));
}

// One shared table with the initial definitions, built on the first call. It is const, so a custom
// entry has to be set on another instance.
const TPipeDefinitions& PipeDefinitions() {
  static const TPipeDefinitions kTable;
  return kTable;
}

// ---- TFluide ----

TFluide::TFluide(tFluidType aFluidType) : FluidType(aFluidType) {}

std::unique_ptr<TTaggedObject> TFluide::NewInstance() const { return std::make_unique<TFluide>(); }

// Binds each tag to the address of a field, so one list serves both directions: Read fills the
// fields through it and Write takes their values from it.
void TFluide::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagEnum>("FluidType", &FluidType, ind, 0, std::string("ft"));
  // A temperature of 0 deg C must be written: a fresh fluid starts at 20.
  TagList->AddNew<TTagReal>("Temper", &Temper, ind, kTagOptWriteZero, 1, 4, 1.0);
  TagList->AddNew<TTagReal>("Concentr", &Concentr, ind, 0, 3, 4, 1.0);
  TagList->EndTag = "End of TFluide";
}

tErrorRec TFluide::Read(TDOSStr& stream) {
  // A positive indent selects the tagged block; otherwise one line holds type, temperature and
  // concentration. If that line cannot be read, the fields keep their values and the error is
  // returned.
  if (NSPIndent > 0) {
    SetTagList(1);
    return TagList->ReadTagList(stream);
  }
  tErrorRec rec;
  std::string line;
  if (!stream.ReadLine(line, 0, kStripSpaces)) {
    rec.SetError(efIOF_ErrorReadingFile);
    return rec;
  }
  FluidType = StrToFluidType(NthField(line, 1, ';'));
  Temper = ValR(TrimSpacesView(NthField(line, 2, ';')));
  Concentr = ValR(TrimSpacesView(NthField(line, 3, ';')));
  return rec;
}

int TFluide::Write(TDOSStr& stream) {
  SetTagList(0);
  return TagList->WriteTagList(stream, 0);
}

void TFluide::CopyInst(const TFluide* source) {
  if (source == nullptr) return;
  FluidType = source->FluidType;
  Concentr = source->Concentr;
  Temper = source->Temper;
}

// A bit mask in which 0 means equal: bit 0 type, bit 1 temperature, bit 2 concentration.
// Differences within 0.1 deg C or 0.001 in concentration are ignored; a null reference returns
// 255.
uint32_t TFluide::IsEqual(const TFluide* ref) const {
  if (ref == nullptr) return 255;
  uint32_t result = 0;
  if (FluidType != ref->FluidType) result |= 1u;
  if (std::fabs(Temper - ref->Temper) > 0.1) result |= 2u;
  if (std::fabs(Concentr - ref->Concentr) > 0.001) result |= 4u;
  return result;
}

// Per volume, in MJ/(m3.K), for the three glycol types; other fluids, water included, give 0.
// Ethylene glycol at 30 % and 40 deg C reads 3897 and returns 3.897. The third table starts at -20
// deg C, so its origin must be moved or each reading would be one column off.
double TFluide::ChalSpecifiqueV() const {
  std::span<const int32_t> table;
  double x0 = 0.0;
  switch (FluidType) {
    case ftEthylGlycol: table = kCpvEthyl; break;
    case ftPropylGlycol: table = kCpvPropyl; break;
    case ftPropylGlyThommen:
      table = kCpvPropylThommen;
      x0 = -20.0;
      break;
    default: return 0.0;
  }
  return Interpol2Dim(table, Temper, Concentr, x0, 0.0, 20.0, 10.0, 7, 6, false, false, "Chaleur spécifique") * 0.001;
}

double TFluide::ChalSpecifiqueM() const {
  if (FluidType != ftWater) return 0.0;
  // Undoes the storage offset after interpolating: at 20 deg C, (21819 + 20000) * 0.0001 = 4.1819
  // kJ/(kg.K).
  return (InterpolPar(kWaterCp, Temper, 0.0, 5.0, 21, false, "Chaleur spécifique massique") + 20000.0) * 0.0001;
}

double TFluide::Conductivite() const {
  if (FluidType != ftWater) return 0.0;
  return InterpolPar(kWaterCond, Temper, 0.0, kWaterCondStep, 21, false, "Conductivité") / 1000.0;
}

double TFluide::ChaleurLatente(uint8_t opt) const {
  if (FluidType != ftWater) return 0.0;
  if (opt == 1) return 332.0;
  if (opt == 2) return 2254.0;
  return 0.0;
}

double TFluide::Viscosite() const {
  switch (FluidType) {
    // Two divisions turn the stored 1e-7 units into Pa.s: 10020 at 20 deg C becomes 0.001002.
    case ftWater: return InterpolPar(kWaterVisc, Temper, 0.0, 5.0, 21, false, "Viscosité") / 100.0 / 100000.0;
    case ftEthylGlycol:
      // The interpolation runs on logarithms, because viscosity varies over orders of magnitude,
      // and exp comes last. At 20 deg C and 0 %, 4605 gives exp(4.605) = 100, hence 0.001 Pa.s.
      return std::exp(InterpolCourbesParam(kViscEthyl, kViscEthylX, Temper, -20.0, 20.0, Concentr, 7, 7, false, false,
                                           "Viscosité") /
                      1000.0) /
             100000.0;
    case ftPropylGlycol:
      return std::exp(InterpolCourbesParam(kViscPropyl, kViscPropylX, Temper, -20.0, 20.0, Concentr, 7, 8, false,
                                           false, "Viscosité") /
                      1000.0) /
             100000.0;
    // No viscosity data, which covers ftPropylGlyThommen as well. Reynolds and Grashof test for
    // this 0 before dividing by it.
    default: return 0.0;
  }
}

double TFluide::Densite() const {
  switch (FluidType) {
    case ftWater: return (InterpolPar(kWaterDens, Temper, 0.0, 5.0, 21, false, "Densité") + 90000.0) / 100.0;
    case ftEthylGlycol:
      // At 20 deg C and 60 % the table gives 1970, so the density is (1970 + 9000) / 10 = 1097
      // kg/m3.
      return (InterpolCourbesParam(kDensEthyl, kDensEthylX, Temper, -20.0, 20.0, Concentr, 7, 8, false, false,
                                   "Densité") +
              9000.0) /
             10.0;
    case ftPropylGlycol:
      return (InterpolCourbesParam(kDensPropyl, kDensPropylX, Temper, -20.0, 20.0, Concentr, 7, 6, false, false,
                                   "Densité") +
              9000.0) /
             10.0;
    // A neutral 1 rather than 0, since Expansion divides by the density; with a constant density
    // it then returns 0.
    default: return 1.0;
  }
}

double TFluide::Expansion() const {
  // Evaluated on a copy at T - 0.5, T + 0.5 and T: the fluid itself is not changed.
  TFluide probe(FluidType);
  probe.Concentr = Concentr;
  probe.Temper = Temper - 0.5;
  const double d1 = probe.Densite();
  probe.Temper = Temper + 0.5;
  const double d2 = probe.Densite();
  probe.Temper = Temper;
  const double d3 = probe.Densite();
  // Relative change of density over 1 K, so the result is negative for a fluid that gets lighter
  // as it warms. Grashof takes the absolute value of its product, which makes the sign irrelevant
  // there.
  return (d2 - d1) / d3;
}

// A flow of 1 m3/h in a 0.02 m bore gives 1 / (0.0004 * 2827.43) = 0.884 m/s. A zero or negative
// diameter gives 0.
double TFluide::Vitesse(double aDiam, double aDebit) const {
  if (aDiam <= kNull) return 0.0;
  return aDebit / (aDiam * aDiam * kFlowToVelocity);
}

double TFluide::Reynolds(double aDiam, double aDebit) const {
  const double mu = Viscosite();
  if (mu <= 0.0) return 0.0;  // no viscosity data: no defined flow regime
  return Densite() * Vitesse(aDiam, aDebit) * aDiam / mu;
}

// Properties are taken at the film temperature, halfway between surface and fluid: 60 and 20 deg C
// give 40. A separate object is used so this fluid keeps its own temperature. lCar is in
// millimetres and is converted to metres before being cubed.
double TFluide::Grashof(double tempSurf, double lCar) const {
  TFluide film(FluidType);
  film.Concentr = Concentr;
  film.Temper = (tempSurf + Temper) / 2.0;
  const double l = lCar * 0.001;
  const double rho = film.Densite();
  const double beta = film.Expansion();
  const double mu = film.Viscosite();
  if (mu <= 0.0) return 0.0;
  return std::fabs(rho * rho * 9.81 * beta * (tempSurf - Temper) * l * l * l / (mu * mu));
}

// ---- TPipe ----

TPipe::TPipe(double aLength, std::string_view aPipeName) : Length(aLength) {
  // An unknown name gives number 0, and SetPipeParams then leaves name, diameters and type empty
  // while Length is kept.
  NoPipeDef = GetNoPipeDef(aPipeName);
  SetPipeParams(NoPipeDef);
}

std::unique_ptr<TTaggedObject> TPipe::NewInstance() const { return std::make_unique<TPipe>(); }

void TPipe::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  const bool reading = (options & 1) != 0;
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagString>("PipeName", &PipeName, ind);
  TagList->AddNew<TTagEnum>("PipeType", &PipeType, ind, 0, std::string("pt"));
  TagList->AddNew<TTagInteger>("NoPipeDef", &NoPipeDef, ind);
  // When reading, both pairs of sizes are registered, since the pipe type is known only once the
  // block has been read. When writing, just the pair that fits the type is stored.
  if (reading || PipeType == tPipeType::ptRect) {
    TagList->AddNew<TTagReal>("Lar1", &Lar1, ind, 0, 4, 4, 1.0);
    TagList->AddNew<TTagReal>("Lar2", &Lar2, ind, 0, 4, 4, 1.0);
  }
  if (reading || PipeType != tPipeType::ptRect) {
    TagList->AddNew<TTagReal>("DiamInt", &DiamInt, ind, 0, 4, 4, 1.0);
    TagList->AddNew<TTagReal>("DiamExt", &DiamExt, ind, 0, 4, 4, 1.0);
  }
  TagList->AddNew<TTagReal>("Length", &Length, ind, 0, 3, 4, 1.0);
  TagList->AddNew<TTagInteger>("NElbows", &NElbows, ind);
  TagList->AddNew<TTagInteger>("NPartic1", &NPartic1, ind);
  TagList->AddNew<TTagInteger>("NPartic2", &NPartic2, ind);
  TagList->AddNew<TTagInteger>("NPartic3", &NPartic3, ind);
  TagList->AddNew<TTagReal>("SKFrott", &SKFrott, ind, 0, 4, 4, 1.0);
  TagList->AddNew<TTagReal>("Rugosity", &Rugosity, ind, 0, 4, 4, 1.0);
  TagList->EndTag = "End of TPipe";
}

tErrorRec TPipe::Read(TDOSStr& stream) {
  if (NSPIndent > 0) {
    SetTagList(1);
    return TagList->ReadTagList(stream);
  }
  tErrorRec rec;
  std::string line;
  if (!stream.ReadLine(line, 0, kStripSpaces)) {
    rec.SetError(efIOF_ErrorReadingFile);
    return rec;
  }
  const auto real = [&line](int n) { return ValR(TrimSpacesView(NthField(line, n, ';'))); };
  const auto integer = [&line](int n) { return ValLongInt(TrimSpacesView(NthField(line, n, ';'))); };
  const std::string first = NthField(line, 1, ';');
  // In the one-line form, fields 2 and 3 are widths for a rectangular duct and otherwise
  // diameters, inner before outer, the reverse of the definition table. They are stored without
  // conversion, unlike the table's millimetres.
  if (ContainsRect(first)) {
    Lar1 = real(2);
    Lar2 = real(3);
  } else {
    NoPipeDef = GetNoPipeDef(first);
    DiamInt = real(2);
    DiamExt = real(3);
  }
  Length = real(4);
  NElbows = integer(5);
  NPartic1 = integer(6);
  NPartic2 = integer(7);
  NPartic3 = integer(8);
  SKFrott = real(9);
  Rugosity = real(10);
  return rec;
}

int TPipe::Write(TDOSStr& stream) {
  // Only a pipe taken from a definition is refreshed from it: a pipe of its own (a duct read from an old file,
  // a name not in the table) keeps its name, size and type rather than being written empty.
  if (NoPipeDef >= 1 && NoPipeDef <= kPipeDefCount) SetPipeParams(NoPipeDef);
  // Must follow the refresh above, because the list chooses between widths and diameters by
  // PipeType.
  SetTagList(0);
  return TagList->WriteTagList(stream, 0);
}

// Blanks around the name are ignored but case counts, and the first matching entry wins. Returns 0
// for an empty or unknown name.
int TPipe::GetNoPipeDef(std::string_view aPipeName) const {
  const std::string_view name = TrimSpacesView(aPipeName);
  if (name.empty()) return 0;
  const TPipeDefinitions& table = Table();
  for (int i = 1; i <= kPipeDefCount; ++i)
    if (DefField(table.Def(i), 1) == name) return i;
  return 0;
}

bool TPipe::SetPipeParams(int aNoPipe) {
  PipeName.clear();
  DiamInt = 0.0;
  DiamExt = 0.0;
  PipeType = tPipeType::ptNone;
  if (aNoPipe < 1 || aNoPipe > kPipeDefCount) return false;
  const std::string& def = Table().Def(aNoPipe);
  PipeName = DefField(def, 1);
  DiamExt = ValR(DefField(def, 3)) / 1000.0;
  DiamInt = ValR(DefField(def, 4)) / 1000.0;
  PipeType = StrToPipeType(DefField(def, 5));
  return true;
}

std::string TPipe::GetPipeFullName(int opt, int aNoPipe) const {
  const int no = aNoPipe == 0 ? NoPipeDef : aNoPipe;
  if (no <= 0 || no > kPipeDefCount) return {};
  const std::string& def = Table().Def(no);
  // The first 13 entries are the copper pipes, which have no nominal size, so their plain name is
  // returned whatever the option. Reordering the table would break this limit.
  if (no <= 13 || opt == 1) return DefField(def, 1);
  const std::string size = RemoveAllSpaces(NthField(def, 2, ';'));
  switch (opt) {
    case 2:
      if (PipeType == tPipeType::ptSteelMed) return "Steel " + size;
      if (PipeType == tPipeType::ptPE) return "PE " + size;
      return {};
    case 3: return DefField(def, 1) + " (" + size + ")";
    default: return {};
  }
}

double TPipe::SurfInt() const { return std::numbers::pi * DiamInt * DiamInt / 4.0; }

double TPipe::SurfWalls() const { return std::numbers::pi * DiamExt * DiamExt / 4.0 - SurfInt(); }

// Fanning friction factor: 16 / Re when laminar, the Blasius formula above 6000. Between 2100 and
// 6000 the two are blended linearly over the 3900 wide range, so there is no jump at either end.
// At 4050 each counts half: (0.0099 + 0.0040) / 2, about 0.0069.
double TPipe::FrictionFactor(double re) {
  if (re <= kNull) return 0.0;
  if (re < 2100.0) return 16.0 / re;
  const double turbulent = 0.079 * Power(re, -0.25, "TPipe.PerteCharge");
  if (re > 6000.0) return turbulent;
  return ((re - 2100.0) * turbulent + (6000.0 - re) * 16.0 / re) / 3900.0;
}

double TPipe::PerteCharge(const TFluide& aFluide, double aDebit, double aLength) {
  if (DiamInt <= kNull || aDebit <= kNull) return 0.0;
  const double re = aFluide.Reynolds(DiamInt, aDebit);
  const double v = aFluide.Vitesse(DiamInt, aDebit);
  if (re <= kNull) return 0.0;
  const double f = FrictionFactor(re);
  // A non-zero length is stored in the pipe and serves later calls that pass 0. The early returns
  // above leave the stored length as it was.
  if (aLength != 0.0) Length = aLength;
  // The factor 4 belongs to the Fanning definition; fittings count only through SKFrott. Water at
  // 20 deg C, 1 m3/h, 0.02 m bore, 10 m and SKFrott 0: Re is about 17600, f 0.00686, k 13.7 and
  // the loss 0.0535 bar, the last division turning Pa into bar.
  const double k = SKFrott + 4.0 * f * Length / DiamInt;
  return k * aFluide.Densite() * v * v / 2.0 / 100000.0;
}

void TPipe::CopyInst(const TPipe* source) {
  if (source == nullptr) return;
  TTaggedObject::CopyInst(*source);
  PipeName = source->PipeName;
  PipeType = source->PipeType;
  NoPipeDef = source->NoPipeDef;
  Length = source->Length;
  DiamInt = source->DiamInt;
  DiamExt = source->DiamExt;
  Lar1 = source->Lar1;
  Lar2 = source->Lar2;
  NElbows = source->NElbows;
  NPartic1 = source->NPartic1;
  NPartic2 = source->NPartic2;
  NPartic3 = source->NPartic3;
  SKFrott = source->SKFrott;
  Rugosity = source->Rugosity;
}

// Bit 0 name, type or definition number; bit 1 duct widths (rectangular duct); bit 2 diameters (other pipes);
// bit 3 length; bit 4 fittings, loss coefficients or roughness.
uint32_t TPipe::IsEqual(const TPipe* ref) const {
  if (ref == nullptr) return 0xFFFFFFFFu;
  uint32_t result = 0;
  if (PipeName != ref->PipeName || PipeType != ref->PipeType || NoPipeDef != ref->NoPipeDef) result |= 1u;
  // This pipe's type decides which sizes are compared; a reference of another type has already set
  // bit 0. The tolerance is 0.1 mm.
  if (PipeType == tPipeType::ptRect) {
    if (std::fabs(Lar1 - ref->Lar1) > 1e-4 || std::fabs(Lar2 - ref->Lar2) > 1e-4) result |= 2u;
  } else if (std::fabs(DiamInt - ref->DiamInt) > 1e-4 || std::fabs(DiamExt - ref->DiamExt) > 1e-4) {
    result |= 4u;
  }
  if (std::fabs(Length - ref->Length) > 0.001) result |= 8u;
  if (NElbows != ref->NElbows || NPartic1 != ref->NPartic1 || NPartic2 != ref->NPartic2 ||
      NPartic3 != ref->NPartic3 || std::fabs(SKFrott - ref->SKFrott) > 1e-4 ||
      std::fabs(Rugosity - ref->Rugosity) > 1e-4)
    result |= 16u;
  return result;
}

std::string TPipe::DisplayStr() const {
  static constexpr std::string_view kEol = "\r\n";
  std::string s;
  s.append("PipeName = ").append(PipeName).append(kEol);
  s.append("PipeType = ").append(PipeTypeStr(PipeType)).append(kEol);
  s.append("NoPipeDef = ").append(IntStr(NoPipeDef)).append(kEol);
  // The choice here goes by the name, whereas IsEqual and SetTagList go by PipeType.
  if (ContainsRect(PipeName))
    s.append("Larg1=").append(ReStr(Lar1 * 1000.0, 0, 1)).append(", Larg2=").append(ReStr(Lar2 * 1000.0, 0, 1));
  else
    s.append("DiamInt=").append(ReStr(DiamInt * 1000.0, 0, 1)).append(", DiamExt=").append(ReStr(DiamExt * 1000.0, 0, 1));
  s.append(" mm").append(kEol);
  s.append("Length = ").append(ReStr(Length, 0, 1)).append(" m, NElbows = ").append(IntStr(NElbows)).append(kEol);
  // Square metres become cm2 here and cubic metres litres below: 10 m of DN25 show 5.8 cm2 inside,
  // 3.11 cm2 of wall and 5.81 litres.
  s.append("SurfInt = ").append(ReStr(SurfInt() * 10000.0, 0, 1));
  s.append(", SurfWalls = ").append(ReStr(SurfWalls() * 10000.0, 0, 2)).append(" cm2").append(kEol);
  s.append("Length = ").append(ReStr(Length, 0, 2));
  s.append(" m, Contents = ").append(ReStr(Length * SurfInt() * 1000.0, 0, 2)).append(" litres");
  return s;
}

}  // namespace tarvik
