#pragma once
// The titles by which meteo data name themselves on their plots, tables and report blocks: the general title
// (site and kind of data) and the title of the plane the data were measured on or are shown for.
#include <string>

namespace tarvik {

class TMeteo;

// "Meteo for <site> -  <typical year | dates>", "Measured data, <comment> at <site>"; empty for other kinds.
std::string MeteoTitreGen(const TMeteo& meteo);
// The plane of the data: the imported orientation (field kind, axis tilt and azimuth from 1 degree on, the
// tracker's tilt, its short title) or the plane's tilt, azimuth and albedo; empty for other kinds than meteo.
std::string MeteoTitrePlan(const TMeteo& meteo);

}  // namespace tarvik
