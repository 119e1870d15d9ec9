// The project's checks before a simulation and in the project dialog, its comparison advice and the message about
// a meteo file that could not be loaded.
#include <cmath>

#include "meteo/meteo.h"
#include "project/project/project.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

tErrorRec TProjet::VerifProjet(int aOptions, int aMeteoCBoxItemsCount) const {
  tErrorRec rec;
  const tErrOptions opt = tErrOptions::FromBits(static_cast<uint32_t>(aOptions));
  if (SitePrj.isInitInst()) rec.SetError(ewPRJ_DefGeogrSite);
  if (rec.IsEmpty()) {
    const tErrorRec site = SitePrj.VerifSite(0x40500);
    if (site.HasFatalError()) {
      // The user is told why: the site check's own message follows.
      rec.SetError(efPRJ_InvalidSite, {}, SitePrj.NomF);
      if (!site.EMessage.empty()) rec.EMessage += "\r\n" + site.EMessage;
    }
  }
  if (rec.IsEmpty() && !TrimSpaces(NomFMeteo).empty() && !IsMeteoSelected) {
    if (MeteoError.HasNoErrorOrWarning()) {
      // The meteo already read from the file the name leads to stands for reading it again: the dialog checks the
      // project at each of its refreshes.
      double d = GetSitePrjNomFMeteoDist(MeteoPrj.get());
      // A meteo file read from beside the project (a copied project folder) that no file of the workspace stands
      // for: the data read give the distance, which would otherwise be unknown and never warned about.
      if (d < 0 && MeteoPrj && !MeteoPrj->IsNewObj())
        d = SitePrj.Distance(MeteoPrj->SiteMet.Latitude, MeteoPrj->SiteMet.Longitude);
      if (d > SiteMeteoMaxDistForList) {
        const bool sameInt = std::trunc(d) == std::trunc(SiteMeteoMaxDistForList);
        rec.SetError(ewPRJ_MeteoDistToSiteGTLim, opt, NomFMeteo, ReStrN(d, sameInt ? 1 : 0),
                     ReStrN(SiteMeteoMaxDistForList, 0), T("MeteoDatabase"));
      }
    } else {
      rec.SetError(aMeteoCBoxItemsCount == 0 ? ewPRJ_MeteoNotFoundNoChoice : efPRJ_MeteoPrjNotFoundWithinList, opt,
                   NomFMeteo, T("MeteoDatabase"));
    }
  }
  if (rec.IsEmpty() && (!MeteoPrj || MeteoPrj->IsNewObj())) {
    if (aMeteoCBoxItemsCount == 0)
      rec.SetError(ewPRJ_NoMeteoFilesAround, opt, ReStrN(SiteMeteoMaxDistForList, 0), T("MeteoDatabase"));
    else
      rec.SetError(ewPRJ_HasMeteoFilesAround, opt, std::to_string(aMeteoCBoxItemsCount));
  }
  if (rec.IsEmpty() && GetBit(kPrjBitMeasVariants) && (!MeteoPrj || MeteoPrj->IsNewObj()))
    rec.SetError(efPRJ_DefDataMesFile);
  // The meteo choice of this project itself, not of whichever project is open: the check then means the same for a
  // project checked in a batch run as for the one the dialog or the simulation works on.
  if (rec.IsEmpty() && IsMeteoSelected && MeteoPrj) {
    // The meteo data are checked now when they hold their hours (a project read without them keeps the
    // severity of their last check); the check's own message follows the code.
    tErrorRec meteo;
    tErrorSeverity severity = MeteoPrj->VerifMeteoSeverity;
    if (MeteoPrj->VarMeteo && MeteoPrj->VarMeteo->Count() > 0) {
      meteo = MeteoPrj->VerifMeteo(0, 0, false, 0);
      severity = meteo.GetSeverity();
    }
    if (severity >= esFatal) {
      rec.SetError(efPRJ_InvalidMeteo);
      if (!meteo.EMessage.empty()) rec.EMessage += "\r\n" + meteo.EMessage;
    } else if (IsNewObj())
      rec.SetError(ewPRJ_MeteoPrjSelectedAskforSave, opt, MeteoPrj->NomF);
    const int ft = static_cast<int>(MeteoPrj->ImportedOrient().fFieldType);
    if (ft >= 5 && ft <= 12 && GetPerezUse() != MeteoPrj->UsesPerez)
      rec.SetError(ewPRJ_NotEqualMetModel, opt, MeteoPrj->NomF);
  }
  return rec;
}

tErrorRec TProjet::VerifIsEqual(const TProjet& aProjet) const {
  tErrorRec rec;
  const uint32_t d = IsEqualProject(aProjet, 0xFFFFFFFFu);
  const std::pair<int, TErrorCode> order[] = {{0, ewPRJ_NotEqualNomF},   {1, ewPRJ_NotEqualCalcul},
                                              {2, ewPRJ_NotEqualDateproj}, {3, ewPRJ_NotEqualComment},
                                              {4, ewPRJ_NotEqualSitePrj}, {6, ewPRJ_NotEqualMeteo}};
  for (const auto& [bit, code] : order)
    if (rec.HasNoErrorOrWarning() && (d >> bit) & 1u) rec.SetError(code);
  if (rec.HasNoErrorOrWarning() && d != 0) rec.SetError(ewPRJ_NotEqualprojectPref);
  if (rec.HasErrorOrWarning()) {
    tErrorRec advice;
    advice.SetError(eiPRJ_SaveProject);
    rec.EAdvice = advice.EMessage;
  }
  return rec;
}

std::string TProjet::MeteoErrorStr() const {
  return T("Project_", toCapital) + "  \"" + Comment + "\"\r\n\n" + T("ErrorWhileReadingMeteo") + ": \"" + NomFMeteo +
         "\"  :" + MeteoError.EMessage;
}

}  // namespace tarvik
