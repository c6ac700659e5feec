// The rule both gauge readers hold a file's unit conversion factor to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/io.h"
#include "toolkit/area_talveros.h"

namespace gauges {

// A gauge value that means no data at its step.
constexpr float kMissingValue = -1.0f;

// The console line that names a refused factor and its file: "UnitConversion = -1 in rag.tb0".
std::string factor_line(std::string_view file_name, float factor);

// Stops the run when the factor is below 0: it would turn every missing value (-1) into rain and
// every measured amount into a missing value. The console lines name the file and the factor.
void refuse_negative_factor(rt::Io& io, std::string_view file_name, float factor,
                            std::string_view stop_text);

// Stops the run when the factor is 0 or below, with the lines of a negative factor: a factor of
// 0 turns every value, a missing one too, into a measured 0.0, so the event would pass as dry.
void refuse_factor_of_zero_or_below(rt::Io& io, std::string_view file_name, float factor,
                                    std::string_view stop_text);

// Stops the run when the factor is not a finite number (a fixed-column field of "NaN" or "Inf"),
// with the lines of a factor of 0: it would make every value missing, and the event dry.
void refuse_factor_not_finite(rt::Io& io, std::string_view file_name, float factor,
                              std::string_view stop_text);

// Multiplies the values of gauges 1..ng in RRAIN once by the factor, at the data steps' hours
// (deltat, 2 deltat, ... up to nhours) alone: the hours between hold nothing that is read, and
// left untouched they cost no memory, however many the steps span. A value beyond the largest
// real once multiplied becomes missing (-1.0). Returns how many did.
std::size_t convert_step_values(toolkit::AreaTalveros& at, std::int32_t ng, std::int32_t nhours,
                                float factor);

// Values beyond the largest real once multiplied by the factor are taken as missing; this says
// how many on the console, so that none is lost without a word.
void warn_of_values_beyond_range(rt::Io& io, std::string_view file_name, std::size_t count,
                                 float factor);

} // namespace gauges
