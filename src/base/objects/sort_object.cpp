/*
 * Fills a list element with the key values of one stored object, so that a list can sort and show
 * it. ReadFromFile opens the file and hands it to ReadFromStream, which checks the header line
 * against ObjPVType, lets SetTagList bind tag names to members, runs the tag reader and then
 * derives further keys from what was read. ObjPVType therefore has to be set before reading.
 * Values that need rework pass through fReadBuf1 and fReadBuf2, which SetTagList prepares and
 * ReadFromStream unpacks. Files without the tagged header go to a registered legacy reader.
 */
#include "base/objects/sort_object.h"

#include <atomic>
#include <memory>

#include "base/databases/database_list.h"
#include "base/objects/countries.h"
#include "util/core/log.h"
#include "util/files/file_utils.h"
#include "util/files/mem_str.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The position in this table is the numeric value of tModTechnol, so a label may not be moved or
// inserted without the enumeration following.
constexpr std::string_view kModTechnolLabels[] = {
    "None", "Si-mono", "Si-poly",   "Si-EFG", "a-Si:H single", "a-Si:H tandem",  "a-Si:H tripple", "uCSi-aSi:H",
    "CdTe", "CIS",     "CSG",       "HIT",    "GaAs",          "GaInP2/GaAs/Ge", "Organic",        "Not Specified"};

// Hooks registered from outside, empty until then. They are atomic because they are process-wide,
// and ReadFromStream loads each into a local first, so that the null test and the call use the
// same pointer even if another thread replaces it.
std::atomic<TSortObjectLegacyReader> gLegacyReader{nullptr};
std::atomic<TSortObjectSourceTypeParser> gSourceTypeParser{nullptr};

// Lines of a key file are short; a longer line is no key line of ours.
constexpr int kKeyLineLimit = 40000;
// The header line "PVObject_=pvXXX" of a tagged file is never longer.
constexpr size_t kHeaderMaxLength = 30;

// A nested block read through its own fixed tag list, owned by the element that declares it.
TTaggedObjectFixedTagList* AddBlock(TTagList& list, const std::string& tagName, const std::string& endTag,
                                    int options) {
  // The inner list gets its own indent, two deeper than the list around it, and its own end tag,
  // which tells the reader where the block closes and the outer tags go on.
  auto block = std::make_unique<TTaggedObjectFixedTagList>(list.NSPIndent + 2, options);
  block->SetTagList(options);
  block->TagList->EndTag = endTag;
  // Taken before release() gives the block away. The caller uses this pointer to add tags but must
  // not delete it, and it is valid only as long as the outer list keeps its element.
  TTaggedObjectFixedTagList* raw = block.get();
  list.AddNew<TTagExistingObject>(tagName, "", block.release(), list.NSPIndent, 3);
  return raw;
}

// Eight hexadecimal digits without the "$" of the hexadecimal texts.
std::string Hex8(uint32_t v) {
  std::string s = HexStrLW(v, 8);
  return s.starts_with("$") ? s.substr(1) : s;
}

// Replaces the country read from the file by the name the global country table gives for it.
// Without a table, with an empty text or for a country the table does not know, the text stays as
// it was read.
void ReplaceCountry(std::string& pays) {
  if (const TCountries* countries = GlobalCountries(); countries != nullptr && !pays.empty()) {
    std::string name = countries->GetCountryName(pays, true, lgNone);
    if (!name.empty()) pays = std::move(name);
  }
}

// Shared by site files, where these tags stand at the top level, and by weather files, where they
// stand inside the nested site block. The indent is therefore taken from the list passed in.
void AddSiteTags(TTagList& l, TSortObject& s) {
  const int ind = l.NSPIndent;
  l.AddNew<TTagEnum>("Region", &s.Region, ind, 0, "rn");
  l.AddNew<TTagInteger>("SourceId", &s.OldSourceId, ind);
  l.AddNew<TTagString>("SourceType", &s.fSourceTypeName, ind);
  l.AddNew<TTagReal>("Latitude", &s.LatitudeD, ind, 0, 4, 6);
  l.AddNew<TTagReal>("Longitude", &s.LongitudeD, ind, 0, 4, 6);
  l.AddNew<TTagReal>("TimeZone", &s.FusHoraire, ind, 0, 2, 4);
}

}  // namespace

// ReadFromStream reads these kinds, and pvGenerator besides, through a full tag list. For the
// other kinds it takes no more than the description from the line after the header.
const tObjPVTypeSet& SortedListKinds() {
  static const tObjPVTypeSet kinds{pvSite,     pvMeteo,       pvProject,  pvModule, pvSandiaModule,
                                   pvGInverter, pvDCConverter, pvBattery,  pvRegulator, pvPump,
                                   pvRegulPumping, pvAddress,  pvClient};
  return kinds;
}

// A value beyond the table gives an empty label instead of reading past its end.
std::string_view ModTechnolLabel(tModTechnol technol) {
  const auto i = static_cast<size_t>(technol);
  return i < std::size(kModTechnolLabels) ? kModTechnolLabels[i] : std::string_view();
}

void SetSortObjectLegacyReader(TSortObjectLegacyReader reader) { gLegacyReader.store(reader); }
void SetSortObjectSourceTypeParser(TSortObjectSourceTypeParser parser) { gSourceTypeParser.store(parser); }

// The monthly values start at -99, so a month that no file has filled can be told from one read as
// 0.
TSortObject::TSortObject(TListeObjetsPV* aParent) : ParentList(aParent) {
  GlobHM.fill(-99);
  DiffuseHM.fill(-99);
  TAmbM.fill(-99);
}

TSortObject::~TSortObject() = default;

// Works on an unsigned copy, so that bit 31 can be set without shifting into the sign of Status.
// Setting bit 3 on Status 5 gives 13, clearing it gives 5 again. Bits from 32 up are ignored,
// since such a shift is undefined.
void TSortObject::SetStatusBit(uint8_t bit, bool on) {
  if (bit >= 32) return;
  const uint32_t mask = 1u << bit;
  uint32_t s = static_cast<uint32_t>(Status);
  s = on ? (s | mask) : (s & ~mask);
  Status = static_cast<int32_t>(s);
}

// Copies the sort keys and shown texts member by member, so a new key has to be added here by
// hand. Members not listed keep the destination's values, among them ParentList, NomF, the
// version, the read buffers and the monthly arrays. A null source changes nothing.
void TSortObject::CopyInst(const TSortObject* a) {
  if (a == nullptr) return;
  ObjPVType = a->ObjPVType;
  Status = a->Status;
  BattTechnol = a->BattTechnol;
  Category = a->Category;
  NCellSerie = a->NCellSerie;
  NCellParall = a->NCellParall;
  NBlockSerie = a->NBlockSerie;
  NBlockParall = a->NBlockParall;
  CapaNom = a->CapaNom;
  fCalcul = a->fCalcul;
  YearBeg = a->YearBeg;
  YearEnd = a->YearEnd;
  PNom = a->PNom;
  VNom = a->VNom;
  Vmin = a->Vmin;
  Vmax = a->Vmax;
  IMax = a->IMax;
  Technol = a->Technol;
  NCellS = a->NCellS;
  NCellP = a->NCellP;
  ModeOper = a->ModeOper;
  Transfo = a->Transfo;
  OptimizType = a->OptimizType;
  RegTechnol = a->RegTechnol;
  IMaxOut = a->IMaxOut;
  ControlsLABattery = a->ControlsLABattery;
  ControlsLIBattery = a->ControlsLIBattery;
  HeadMin = a->HeadMin;
  HeadMed = a->HeadMed;
  HeadMax = a->HeadMax;
  PumpType = a->PumpType;
  MotorType = a->MotorType;
  PumpLayout = a->PumpLayout;
  TypeRegulPmp = a->TypeRegulPmp;
  SystemType = a->SystemType;
  Region = a->Region;
  LatitudeD = a->LatitudeD;
  LongitudeD = a->LongitudeD;
  DateBeg = a->DateBeg;
  DateEnd = a->DateEnd;
  UnitAff = a->UnitAff;
  Comment = a->Comment;
  Manuf = a->Manuf;
  Model = a->Model;
  Source = a->Source;
  SandiaMod = a->SandiaMod;
  FreqStr = a->FreqStr;
  Site = a->Site;
  Pays = a->Pays;
  Remark = a->Remark;
}

// Builds the tags for the current ObjPVType, so a list made for one kind does not serve another.
// The tags are given the addresses of this element's members and write straight into them, which
// is why the element has to stay in place while its list is in use. Kinds without a case below,
// such as pvProject, get just the three common tags.
void TSortObject::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(0);
  TTagList& l = *TagList;
  const int ind = l.NSPIndent;
  l.EndTag = "End of PVObject " + std::string(ObjPVTypeValueName(ObjPVType));
  l.LastTagToRead.clear();

  // The pointer is kept because addresses and clients redirect this tag to another member further
  // down.
  TTagElem* comment = l.AddNew<TTagString>("Comment", &Comment, ind);
  l.AddNew<TTagVersion>("Version", &fVersion, ind);
  l.AddNew<TTagLongWord>("Flags", &fCalcul, ind, kTagOptHex | kTagOptWriteZero, 0xFFFFFFFFu);

  TTaggedObjectFixedTagList* commercial = nullptr;
  // Has to run before the second switch: the pvModule case there adds to the commercial block and
  // dereferences the pointer, which is set only for the kinds listed here.
  switch (ObjPVType) {
    case pvModule:
    case pvGInverter:
    case pvBattery:
    case pvRegulator:
    case pvGenerator:
    case pvPump:
    case pvRegulPumping: {
      commercial = AddBlock(l, "PVObject_Commercial", "End of PVObject pvCommercial", aOptions);
      TTagList& c = *commercial->TagList;
      const int ci = c.NSPIndent;
      c.AddNew<TTagString>("Manufacturer", &Manuf, ci);
      c.AddNew<TTagString>("Model", &Model, ci);
      c.AddNew<TTagString>("DataSource", &Source, ci);
      c.AddNew<TTagString>("YearBeg", &YearBegStr, ci);
      c.AddNew<TTagString>("YearEnd", &YearEndStr, ci);
      break;
    }
    default:
      break;
  }

  switch (ObjPVType) {
    case pvSite:
      l.AddNew<TTagString>("NomF", &NomF, ind);
      l.AddNew<TTagString>("Site", &Site, ind);
      // Site files name their site with "SiteName"; "Site" is kept for the files that wrote it.
      l.AddNew<TTagString>("SiteName", &Site, ind);
      l.AddNew<TTagString>("Country", &Pays, ind);
      AddSiteTags(l, *this);
      // "Region" was added by AddSiteTags ahead of "Source": the order of the declarations does not bind reading.
      l.AddNew<TTagString>("Source", &Source, ind);
      l.LastTagToRead = "TimeZone";
      break;
    case pvMeteo: {
      l.AddNew<TTagString>("NomF", &NomF, ind);
      l.AddNew<TTagString>("SiteM", &Site, ind);
      l.AddNew<TTagString>("SourceM", &SourceM, ind);
      l.AddNew<TTagString>("TypeM", &TypeM, ind);
      l.AddNew<TTagDate>("DateDebF", &DateBeg, ind);
      l.AddNew<TTagDate>("DateFinF", &DateEnd, ind);
      TTaggedObjectFixedTagList* site = AddBlock(l, "PVObject_SiteMet", "End of PVObject pvSite", aOptions);
      TTagList& s = *site->TagList;
      const int si = s.NSPIndent;
      s.AddNew<TTagString>("Country", &Pays, si);
      AddSiteTags(s, *this);
      s.AddNew<TTagEnum>("UnitsDisp", &UnitAff, si, 0, "ui");
      // Thirteen values go in from index 1 on, so index 0 stays unused and the array needs at
      // least 14 elements.
      s.AddNew<TTagRealArray>("GlobalH", &GlobHM[1], si, 0, 13, 2, 4, 1 / 3.6);
      s.AddNew<TTagRealArray>("DiffuseH", &DiffuseHM[1], si, 0, 13, 2, 4, 1 / 3.6);
      s.AddNew<TTagRealArray>("TAmb", &TAmbM[1], si, 0, 13, 2, 4);
      l.LastTagToRead = "PVObject_SiteMet";
      break;
    }
    case pvModule: {
      TTagList& c = *commercial->TagList;
      // Nested two levels deep, inside the commercial block and not beside it. Of all the remarks
      // only Str_5 is bound, and ReadFromStream later decides whether its text is kept.
      TTaggedObjectFixedTagList* remarks = AddBlock(c, "Remarks, Count", "End of Remarks", aOptions);
      remarks->TagList->AddNew<TTagString>("Str_5", &SandiaMod, remarks->TagList->NSPIndent);
      l.AddNew<TTagEnum>("Technol", &Technol, ind, kTagOptEnumWithPrefix);
      l.AddNew<TTagInteger>("NCelS", &NCellS, ind);
      l.AddNew<TTagInteger>("NCelP", &NCellP, ind);
      l.AddNew<TTagReal>("PNom", &PNom, ind);
      l.AddNew<TTagReal>("Vmp", &VNom, ind);
      // The maximum system voltages, further down the file, tell the modules for 1500 V systems.
      fReadBuf1[0] = fReadBuf1[1] = 0;
      // Both places were zeroed just before, so a file that states neither maximum cannot pass the
      // voltage test in ReadFromStream on leftovers of an earlier read.
      l.AddNew<TTagReal>("VMaxIEC", &fReadBuf1[0], ind);
      l.AddNew<TTagReal>("VMaxUL", &fReadBuf1[1], ind);
      l.LastTagToRead = "Absorb";
      break;
    }
    case pvGInverter: {
      TTaggedObjectFixedTagList* conv = AddBlock(l, "Converter", "End of TConverter", aOptions);
      TTagList& c = *conv->TagList;
      const int ci = c.NSPIndent;
      c.AddNew<TTagEnum>("ModeOper", &ModeOper, ci, 0, "cv");
      c.AddNew<TTagReal>("PNomConv", &PNom, ci);
      c.AddNew<TTagReal>("VMppMin", &Vmin, ci);
      c.AddNew<TTagReal>("VMppMax", &Vmax, ci);
      c.AddNew<TTagReal>("VMppNom", &VNom, ci);
      c.LastTagToRead = "ModeOper";
      l.AddNew<TTagEnum>("Transfo", &Transfo, ind, 0, "it");
      break;
    }
    case pvBattery:
      l.AddNew<TTagEnum>("BattTechnol", &BattTechnol, ind, 0, "bt");
      // NElem and NCellSerie share one member, as VNom and VNomCell do below, so a file may use
      // either name. Should both occur, the one read last stands.
      l.AddNew<TTagInteger>("NElem", &NCellSerie, ind);
      l.AddNew<TTagInteger>("NCellSerie", &NCellSerie, ind);
      l.AddNew<TTagInteger>("NCellParall", &NCellParall, ind);
      l.AddNew<TTagInteger>("NBlockSerie", &NBlockSerie, ind);
      l.AddNew<TTagInteger>("NBlockParall", &NBlockParall, ind);
      l.AddNew<TTagReal>("CapNomC10", &CapaNom, ind);
      l.AddNew<TTagReal>("VNom", &VNom, ind);
      l.AddNew<TTagReal>("VNomCell", &VNom, ind);
      l.LastTagToRead = "VNomCell";
      break;
    case pvRegulator: {
      TTaggedObjectFixedTagList* conv = AddBlock(l, "Converter", "End of TConverter", aOptions);
      conv->TagList->AddNew<TTagReal>("PNomConv", &PNom, conv->TagList->NSPIndent);
      // The buffer starts with the present values because ReadFromStream copies it back whether or
      // not the tag was found. Without this, a file lacking VNomBatt would take over whatever the
      // buffer held before.
      fReadBuf1 = {Vmin, Vmax, 0};
      l.AddNew<TTagRealArray>("VNomBatt", fReadBuf1.data(), ind, 0, 2);
      l.AddNew<TTagReal>("IMax_Charging", &IMax, ind);
      l.AddNew<TTagReal>("IMax_Discharging", &IMaxOut, ind);
      l.AddNew<TTagEnum>("RegTechnol", &RegTechnol, ind, 0, "rt");
      break;
    }
    case pvPump:
      l.AddNew<TTagEnum>("PumpType", &PumpType, ind, 0, "pt");
      l.AddNew<TTagEnum>("MotorType", &MotorType, ind, 0, "mt");
      l.AddNew<TTagEnum>("PumpLayout", &PumpLayout, ind, 0, "pl");
      // Both pump buffers are preloaded for the same reason as the regulator's. The three powers
      // borrow PNom, VNom and Vmin as storage until ReadFromStream has chosen one.
      fReadBuf1 = {HeadMin, HeadMed, HeadMax};
      l.AddNew<TTagRealArray>("Head_MinNomMax", fReadBuf1.data(), ind, 0, 3);
      fReadBuf2 = {PNom, VNom, Vmin};
      l.AddNew<TTagRealArray>("PNom_HMinHNomHMax", fReadBuf2.data(), ind, 0, 3);
      l.LastTagToRead = "PNom_HMinHNomHMax";
      break;
    case pvRegulPumping: {
      TTaggedObjectFixedTagList* conv = AddBlock(l, "Converter", "End of TConverter", aOptions);
      conv->TagList->AddNew<TTagReal>("PNomConv", &PNom, conv->TagList->NSPIndent);
      l.AddNew<TTagEnum>("TypeRegulPmp", &TypeRegulPmp, ind, 0, "rp");
      break;
    }
    case pvAddress:
      // Sends the "Comment" line to Manuf, leaving the member Comment untouched. Contacts thus
      // fill Manuf, Model and Source, the same three texts DisplayStr shows for components.
      // Clients below do likewise, with person and city in the other two.
      comment->VarAdr = &Manuf;
      l.AddNew<TTagString>("Country", &Model, ind);
      l.AddNew<TTagString>("Remark", &Source, ind);
      break;
    case pvClient:
      comment->VarAdr = &Manuf;
      l.AddNew<TTagString>("Person", &Model, ind);
      l.AddNew<TTagString>("City", &Source, ind);
      l.AddNew<TTagString>("Country", &Pays, ind);
      l.AddNew<TTagString>("Remark", &Remark, ind);
      break;
    default:
      break;
  }
}

// A failed opening needs no test here, since ReadFromStream looks at the stream's IOError before
// anything else.
tErrorRec TSortObject::ReadFromFile(const std::string& aFileName) {
  TDOSMemStr stream(aFileName, dosRead, false, kKeyLineLimit, false, 0, 1);
  return ReadFromStream(stream, aFileName);
}

tErrorRec TSortObject::ReadFromStream(TDOSStr& stream, const std::string& aFileName) {
  tErrorRec result;
  const bool readTags = SortedListKinds().Contains(ObjPVType) || ObjPVType == pvGenerator;
  // Set before the stream is examined: the bit says that the kind is read by tags, not that the
  // reading succeeded.
  if (readTags) SetStatusBit(kSortTagsRead);
  bool tagsRead = false;

  // Called once the first line has been taken from the stream, so it covers an empty line, the
  // legacy reader and the tag reader. An I/O error or an empty file is only returned, not logged.
  auto logIfError = [&]() {
    if (!result.HasErrorOrWarning()) return;
    result.EContext = "Reading file \"" + NomFichSansChemin(aFileName) + "\"";
    WriteLogMsg(result.EContext + "\r\n" + result.EMessage, "TSortObject", "ReadFromFile", ltErr);
  };

  if (stream.IOError != 0) {
    result.SetError(efIOF_Generic_IOError, {}, std::to_string(stream.IOError));
  } else if (stream.Size() == 0) {
    result.SetError(efIOF_EmptyFile);
  } else {
    std::string first = TrimSpaces(stream.ReadLn());
    if (first.empty()) {
      result.SetError(efIOF_EmptyLine);
    } else if (first.compare(0, 8, "PVObject") != 0) {
      if (TSortObjectLegacyReader reader = gLegacyReader.load(); reader != nullptr) {
        result = reader(*this, stream, first, aFileName);
      } else {
        SetStatusBit(kSortReadFailed);
        result.SetError(efGEN_FormatNoLongerSupp);
      }
    } else {
      // From "PVObject_=pvModule" the part after "=" is "pvModule", and without its first two
      // letters "Module", which StrToObjPVType turns back into a kind. A header without "=" leaves
      // an empty name, which gives pvNone and so does not match an element of a real kind.
      const size_t eq = first.find('=');
      std::string stored = eq == std::string::npos ? std::string() : TrimSpaces(first.substr(eq + 1));
      stored = stored.size() > 2 ? stored.substr(2) : std::string();
      if (first.size() > kHeaderMaxLength) {
        result.SetError(efIOF_InvalidSeparator);
      } else if (StrToObjPVType(stored) != ObjPVType) {
        result.SetError(efIOE_UnexpectedPVObject, {}, ObjPVTypeToStr(ObjPVType), stored);
      } else if (StatusBit(kSortTagsRead)) {
        // Rebuilt at every read, which also resets the buffers that the lines below unpack.
        SetTagList(1);
        result = TagList->ReadTagList(stream);
        tagsRead = true;
        // The years are read as text and converted only now, when the commercial block is
        // complete. Weather files get theirs from the two dates further down, which replace these
        // results.
        YearBeg = YearBegFromStr(YearBegStr);
        YearEnd = YearEndFromStr(YearEndStr);
        if (ObjPVType == pvSite || ObjPVType == pvMeteo) {
          const TSortObjectSourceTypeParser parse = gSourceTypeParser.load();
          // Zero stands both for a file without a source type and for a parser that has not been
          // registered.
          fSourceType = parse != nullptr && !fSourceTypeName.empty() ? parse(fSourceTypeName) : 0;
        }
        if (ObjPVType == pvMeteo) {
          YearBeg = DateBeg.Year;
          YearEnd = DateEnd.Year;
          ReplaceCountry(Pays);
        } else if (ObjPVType == pvSite) {
          ReplaceCountry(Pays);
        } else if (ObjPVType == pvPump) {
          HeadMin = fReadBuf1[0];
          HeadMed = fReadBuf1[1];
          HeadMax = fReadBuf1[2];
          PNom = fReadBuf2[0];
          VNom = fReadBuf2[1];
          Vmin = fReadBuf2[2];
        } else if (ObjPVType == pvRegulator) {
          Vmin = fReadBuf1[0];
          Vmax = fReadBuf1[1];
          // Files up to version 6.6.7 are taken as controlling lead-acid only, whatever their
          // flags say. Later ones tell it by bits 13 and 14: flags 0x4000 give lithium alone,
          // 0x6000 give both.
          if (fVersion.IsOlderThanOrEqualTo(6, 6, 7)) {
            ControlsLABattery = true;
            ControlsLIBattery = false;
          } else {
            ControlsLABattery = ((fCalcul >> 13) & 1u) != 0;
            ControlsLIBattery = ((fCalcul >> 14) & 1u) != 0;
          }
        }
        // Str_5 can hold any remark, so its text is kept only when it matches "Sandia". Kinds
        // other than modules bind no tag to this member.
        if (!SandiaMod.empty() && !SameStrOpt("Sandia", SandiaMod, 15)) SandiaMod.clear();
      } else {
        // Only the line right after the header is looked at. "Comment=Roof A" yields "Roof A", and
        // any other line leaves the description empty, since it was cleared first.
        const std::string line = stream.ReadLn();
        Comment.clear();
        if (SameStrOpt("Comment", line, 15)) {
          const size_t p = line.find('=');
          Comment = p == std::string::npos ? std::string() : line.substr(p + 1);
        }
      }
      logIfError();
    }
  }
  // Derived keys, once a header was read (a file that cannot be read, is empty or begins with an empty line has
  // nothing to derive them from: it is no project without a system kind, nor a battery of zero volts).
  const int code = result.ErrCode;
  if (code == efIOF_Generic_IOError || code == efIOF_EmptyFile || code == efIOF_EmptyLine) return result;
  switch (ObjPVType) {
    case pvProject: {
      for (char& c : Comment)
        if (c == ';') c = ',';
      // The mask covers bits 4 to 7, the four system kinds tested below. The lowest set bit wins,
      // so 0x30 counts as stGrid. With none set the parent list, if there is one, is told and the
      // kind becomes stNone.
      if ((fCalcul & 0xF0u) == 0 && ParentList != nullptr) ParentList->NotifyProjectWithoutSystemType();
      if (fCalcul & (1u << 4))
        SystemType = stGrid;
      else if (fCalcul & (1u << 5))
        SystemType = stDCGrid;
      else if (fCalcul & (1u << 6))
        SystemType = stBattery;
      else if (fCalcul & (1u << 7))
        SystemType = stPumping;
      else
        SystemType = stNone;
      break;
    }
    case pvModule:
      if (fCalcul & (1u << 23)) SetStatusBit(kSortModuleFlag23);
      // As for a database line: a module for 1500 V systems when either maximum exceeds 1400 V.
      if (tagsRead && (fReadBuf1[0] > 1400 || fReadBuf1[1] > 1400)) SetStatusBit(kSortHighVoltage);
      if (fCalcul & (1u << 25)) SetStatusBit(kSortOptimizerMod);
      break;
    case pvGInverter: {
      // Bits 5 and 6 are independent, and with both clear FreqStr keeps the value it had.
      const bool f50 = (fCalcul & (1u << 5)) != 0;
      const bool f60 = (fCalcul & (1u << 6)) != 0;
      if (f50 && f60)
        FreqStr = "50/60Hz";
      else if (f50)
        FreqStr = "50 Hz";
      else if (f60)
        FreqStr = "60 Hz";
      break;
    }
    case pvBattery:
      // Turns the values of one cell into those of the whole battery: 6 cells of 2 V in 2 blocks
      // in series give 24 V, and 100 Ah with 1 cell and 3 blocks in parallel give 300 Ah. The
      // results replace their inputs, so a second pass without fresh values would multiply again.
      VNom = NCellSerie * VNom * NBlockSerie;
      CapaNom = NCellParall * CapaNom * NBlockParall;
      break;
    case pvPump:
      // Keeps the power at the highest head, which was parked in Vmin: powers of 500, 700 and 900
      // leave PNom at 900. The two borrowed voltages are then cleared so that they are not taken
      // for real ones. Without a tag read nothing was parked there, hence the test.
      if (tagsRead) {
        PNom = Vmin;
        Vmin = 0;
        VNom = 0;
      }
      break;
    default:
      break;
  }
  return result;
}

// The option bits add up: 1 gives the kind and its texts, 2 the version, flags and years, 16 the
// electrical values of modules and batteries, so 19 gives all three. Other kinds add nothing for
// 16.
std::string TSortObject::DisplayStr(int aOptions) const {
  std::string s;
  if (aOptions & 1) {
    s += FixLengthLeft(ObjPVTypeToStr(ObjPVType), 12) + "  " + FixLengthLeft(Manuf, 20) + "  " +
         FixLengthLeft(Model, 20) + "  " + Source;
  }
  if (aOptions & 2) {
    s += "\r\nVersion = " + fVersion.ToString() + ", Status = " + Hex8(static_cast<uint32_t>(Status)) +
         ", Calcul = " + Hex8(fCalcul) + ", YearBeg = " + std::to_string(YearBeg) +
         ", YearEnd = " + std::to_string(YearEnd) + "\r\n";
  }
  if (aOptions & 16) {
    if (ObjPVType == pvModule) {
      const std::string label(ModTechnolLabel(Technol));
      s += "\r\nTechnol = " + label + ", PNom = " + ReStr(PNom, 0, 0) + ", Vnom = " + ReStr(VNom, 0, 0) +
           ", NCellS=" + std::to_string(NCellS) + ", NCellP=" + std::to_string(NCellP) + ", Technol = " + label;
    } else if (ObjPVType == pvBattery) {
      s += "\r\nVNom = " + ReStr(VNom, 0, 3) + ", CapCNom = " + ReStr(CapaNom, 0, 3);
    }
  }
  return s;
}

}  // namespace tarvik
