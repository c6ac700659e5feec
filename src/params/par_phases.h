// The phases of READ_PAR_PARSER after the file is loaded, one routine each, in the order the
// reader runs them: the thirteen sections, then the phases that work on what they read.
#pragma once

#include <span>
#include <string_view>

#include "params/par_reader.h"
#include "params/section_engine.h"

namespace params {

// ---- the thirteen sections ----
void global_parameters(ParReader& rd);            // global_section.cpp
void routing_parameters(ParReader& rd);           // routing_section.cpp
void land_cover_parameters(ParReader& rd);        // land_cover_section.cpp
void snow_parameters(ParReader& rd);              // snow_section.cpp
void interception_capacity(ParReader& rd);        // interception_section.cpp
void monthly_evaporation(ParReader& rd);          // interception_section.cpp
void optimization_switches(ParReader& rd);        // optimization_section.cpp
void api_limits(ParReader& rd);                   // optimization_section.cpp
void land_cover_parameter_limits(ParReader& rd);  // land_cover_limits_section.cpp
void global_snow_parameter_limits(ParReader& rd); // snow_limits_section.cpp
void snow_parameter_limits(ParReader& rd);        // snow_limits_section.cpp
void routing_parameter_limits(ParReader& rd);     // routing_limits_section.cpp
void global_parameter_limits(ParReader& rd);      // global_limits_section.cpp

// ---- the keyword table of each section ----
std::span<const KeywordRow> global_keywords();            // global_section.cpp
std::span<const KeywordRow> routing_keywords();           // routing_section.cpp
std::span<const KeywordRow> land_cover_keywords();        // land_cover_section.cpp
std::span<const KeywordRow> snow_keywords();              // snow_section.cpp
std::span<const KeywordRow> interception_keywords();      // interception_section.cpp
std::span<const KeywordRow> evaporation_keywords();       // interception_section.cpp
std::span<const KeywordRow> optimization_keywords();      // optimization_section.cpp
std::span<const KeywordRow> api_limit_keywords();         // optimization_section.cpp
std::span<const KeywordRow> land_cover_limit_keywords();  // land_cover_limits_section.cpp
std::span<const KeywordRow> global_snow_limit_keywords(); // snow_limits_section.cpp
std::span<const KeywordRow> snow_limit_keywords();        // snow_limits_section.cpp
std::span<const KeywordRow> routing_limit_keywords();     // routing_limits_section.cpp
std::span<const KeywordRow> global_limit_keywords();      // global_limits_section.cpp

// ---- after the sections ----
void close_and_copy_routing_to_cells(ParReader& rd); // routing_copy.cpp
void check_parameter_ranges(ParReader& rd);          // range_checks.cpp
void apply_class_conventions(ParReader& rd);         // class_conventions.cpp
void derive_tables_and_late_checks(ParReader& rd);   // late_checks.cpp
void apply_optimisation_overrides(ParReader& rd);    // optimisation_overrides.cpp
void compute_latitude_tables(ParReader& rd);         // latitude_tables.cpp

// Prints a progress line on the console when the echo level is exactly 2.
void trace_when_iopt_2(ParReader& rd, std::string_view line); // range_checks.cpp

} // namespace params
