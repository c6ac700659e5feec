// The rules applied to the per-class tables once the land-cover, snow and interception
// sections are read. The last two run again after the late checks, on the final values.
#pragma once

#include "params/par_reader.h"
#include "toolkit/area_talveros.h"

namespace params {

// Caps the monthly interception capacity of the water class at 1.0E-6.
void cap_water_class_interception(toolkit::AreaTalveros& at);
// With wetland rules on and the two classes below the water class named alike, makes the
// upper one (the wetland) a copy of the lower one, reporting each month of H that changes.
void copy_wetland_pair(ParReader& rd);
// Reports, with a pause, an FTALL of the water class outside 0.1 < x <= 1.5.
void report_water_class_ftall(ParReader& rd);
// Raises every monthly capacity to the floor a11 and derives the monthly pet factors FPETMO.
void derive_monthly_pet_factors(toolkit::AreaTalveros& at);
// Derives POT and POTFS from the positive AK and AKFS.
void derive_soil_potentials(toolkit::AreaTalveros& at);

} // namespace params
