/*
 * Routes one header keyword of an r2c grid file to the record field it sets. Each grid kind first
 * searches its own keyword table, then hands the keyword to PARSER2CPARAM on its embedded r2c
 * record. That searches the shared grid table, then the common header keywords, then the
 * coordinate-system keywords. The first link that recognizes the keyword decides with its 1 or -1,
 * and 0 means no link knew it. Earlier tables shadow later ones, so a keyword listed in a grid's
 * own table is never seen by the shared links.
 */
#include "toolkit/grid_keywords.h"

#include <span>

#include "toolkit/common_keywords.h"
#include "toolkit/keyword_fields.h"

namespace toolkit {

namespace {

// Because this table runs ahead of PARSEENSIMPARAM, a keyword listed here is never passed on to
// the common header.
const KeywordField<R2CParam> kGridKeywords[] = {
    {":xcount", &R2CParam::xCount},         {":ycount", &R2CParam::yCount},
    {":xdelta", &R2CParam::xDelta},         {":ydelta", &R2CParam::yDelta},
    {":xorigin", &R2CParam::xOrigin},       {":yorigin", &R2CParam::yOrigin},
    {":angle", &R2CParam::angle},           {":unitconversion", &R2CParam::unitConversion},
    {":surveydate", &R2CParam::surveyDate}, {":surveytime", &R2CParam::surveyTime},
};

// Only the source file name keeps slashes inside its value; every other entry takes the default,
// where a slash ends the value word.
const KeywordField<ShedParam> kShedKeywords[] = {
    {":sourcefilename", &ShedParam::sourceFileName, SlashInValue::PartOfIt},
    {":nominalgridsize_al", &ShedParam::nominalGridSize_AL},
    {":contourinterval", &ShedParam::contourInterval},
    {":classcount", &ShedParam::classCount},
    {":elevconversion", &ShedParam::elevConversion},
    {":numriverclasses", &ShedParam::numRiverClasses},
    {":totalnumofgrids", &ShedParam::totalNumOfGrids},
    {":numgridsinbasin", &ShedParam::numGridsInBasin},
    {":debuggridno", &ShedParam::debugGridNo},
};

// A rain grid keeps ":name" for itself, ahead of the common header's ":name".
const KeywordField<RainParam> kRainKeywords[] = {
    {":name", &RainParam::name},
    {":attributeunits", &RainParam::attributeUnits},
};

const KeywordField<SWEParam> kSweKeywords[] = {
    {":initheatdeficit", &SWEParam::initHeatDeficit},
};

// A grid record's own keywords first, then the keywords of every grid.
template <class Grid>
std::int32_t parse_grid_record(rt::Io& io, Grid& header, std::span<const KeywordField<Grid>> own,
                               std::string_view keyword, std::int32_t keyLen, std::string& line) {
    // The optional is tested for presence, not for value. A refused value (-1) from the grid's own
    // table also ends the chain, and the keyword is not retried as a shared one.
    if (const auto taken = parse_keyword_field(io, header, own, keyword, keyLen, line))
        return *taken;
    return PARSER2CPARAM(io, header.r2c, keyword, keyLen, line);
}

} // namespace

std::int32_t PARSER2CPARAM(rt::Io& io, R2CParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line) {
    if (const auto taken = parse_keyword_field(io, header, kGridKeywords, keyword, keyLen, line))
        return *taken;
    // A nonzero result, including -1 for a refused value, is returned as is; only 0 hands the
    // keyword to the coordinate-system parser, whose 0 means unknown to the whole chain.
    const std::int32_t common = PARSEENSIMPARAM(io, header, keyword, keyLen, line);
    if (common != 0)
        return common;
    return PARSECOORDSYSPARAM(io, header, keyword, keyLen, line);
}

std::int32_t PARSESHEDPARAM(rt::Io& io, ShedParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line) {
    return parse_grid_record<ShedParam>(io, header, kShedKeywords, keyword, keyLen, line);
}

std::int32_t PARSERAINPARAM(rt::Io& io, RainParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line) {
    return parse_grid_record<RainParam>(io, header, kRainKeywords, keyword, keyLen, line);
}

std::int32_t PARSETEMPPARAM(rt::Io& io, TempParam& header, std::string_view keyword,
                            std::int32_t keyLen, std::string& line) {
    // Temperature and GSM grids have no keywords of their own: the empty table always misses, so
    // every keyword goes straight to the shared chain.
    return parse_grid_record<TempParam>(io, header, {}, keyword, keyLen, line);
}

std::int32_t PARSEGSMPARAM(rt::Io& io, GSMParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line) {
    return parse_grid_record<GSMParam>(io, header, {}, keyword, keyLen, line);
}

std::int32_t PARSESWEPARAM(rt::Io& io, SWEParam& header, std::string_view keyword,
                           std::int32_t keyLen, std::string& line) {
    return parse_grid_record<SWEParam>(io, header, kSweKeywords, keyword, keyLen, line);
}

} // namespace toolkit
