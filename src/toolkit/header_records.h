// Header records of the keyword-header files (r2c grids and tb0 tables), the per-column metadata
// of tables, the frame record of r2c frames, and one reset routine per record type.
//
// A record is built of parts: every grid record holds an R2CParam as `r2c`, every table record a
// TB0Param as `tb0`, every column record a TB0ColumnMetaData as `columns`; R2CParam and TB0Param
// both hold the common header as `ensim` and the coordinate system as `coordsys`. A record that
// was never reset holds 0 in every number and NUL characters in every text.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "rt/array.h"
#include "rt/text.h"

namespace toolkit {

// ---- common header ----

struct Attribute {
    std::string name = rt::unassigned(64);
    std::string units = rt::unassigned(16);
    std::int32_t number = 0;
    rt::Array1<float> VAL; // one value per grid cell, row after row
};

// The attribute list of a header: exactly kSize entries, indexed from 1. Kept on the heap so
// that the many records carrying one stay cheap to hold and move.
class AttributeList {
  public:
    static constexpr std::int32_t kSize = 1000;
    AttributeList() : entries_(kSize) {}
    Attribute& operator()(std::int64_t i) {
        assert(i >= 1 && i <= kSize);
        return entries_[static_cast<std::size_t>(i - 1)];
    }
    const Attribute& operator()(std::int64_t i) const {
        assert(i >= 1 && i <= kSize);
        return entries_[static_cast<std::size_t>(i - 1)];
    }
    static constexpr std::int32_t size() { return kSize; }

  private:
    std::vector<Attribute> entries_;
};

struct EnSimParam {
    AttributeList ATTLIST;
    std::int32_t attCount = 0;   // entries of ATTLIST that belong to the header
    std::int32_t dataFormat = 0; // 0 ascii, 1 binary
    std::string fileType = rt::unassigned(8);
    std::string application = rt::unassigned(32);
    std::string writtenBy = rt::unassigned(32);
    std::string creationDate = rt::unassigned(32);
    std::string dataType = rt::unassigned(32);
    std::string version = rt::unassigned(16);
    std::string name = rt::unassigned(64);
};

struct CoordSysParam {
    std::string projection = rt::unassigned(12);
    std::string ellipsoid = rt::unassigned(12);
    std::int32_t zone = 0;
};

// ---- grid (r2c) family ----

struct R2CParam {
    EnSimParam ensim;
    CoordSysParam coordsys;
    std::int32_t xCount = 0;
    std::int32_t yCount = 0;
    float xDelta = 0.0f;
    float yDelta = 0.0f;
    float xOrigin = 0.0f;
    float yOrigin = 0.0f;
    float angle = 0.0f;
    float unitConversion = 0.0f;
    std::string surveyDate = rt::unassigned(32);
    std::string surveyTime = rt::unassigned(32);
};

struct ShedParam {
    R2CParam r2c;
    float nominalGridSize_AL = 0.0f;
    float contourInterval = 0.0f;
    float elevConversion = 0.0f;
    std::int32_t classCount = 0;
    std::int32_t numRiverClasses = 0;
    std::int32_t totalNumOfGrids = 0;
    std::int32_t numGridsInBasin = 0;
    std::int32_t debugGridNo = 0;
    std::string sourceFileName = rt::unassigned(128);
};

struct RainParam {
    R2CParam r2c;
    std::string name = rt::unassigned(64);
    std::string attributeUnits = rt::unassigned(32);
};

struct TempParam {
    R2CParam r2c;
};

struct GSMParam {
    R2CParam r2c;
};

struct SWEParam {
    R2CParam r2c;
    float initHeatDeficit = 0.0f;
};

// ---- table (tb0) family ----

struct TB0Param {
    EnSimParam ensim;
    CoordSysParam coordsys;
    float unitConversion = 0.0f;
    std::int32_t deltaT = 0; // hours between data lines
    std::string name = rt::unassigned(30);
};

struct FlowParam {
    TB0Param tb0;
    std::int32_t routingDeltaT = 0;
    std::string fillFlag = rt::unassigned(2);
};

struct Temp2Param {
    TB0Param tb0;
};
struct CourseParam {
    TB0Param tb0;
};
struct RagParam {
    TB0Param tb0;
};
struct ResvParam {
    TB0Param tb0;
};
struct LvlParam {
    TB0Param tb0;
};
struct DivParam {
    TB0Param tb0;
};
struct ResvInParam {
    TB0Param tb0;
};

// ---- table column metadata ----

// One entry per data column; each array is absent until a column line fills it, and the line
// that fills it last sets its length.
struct TB0ColumnMetaData {
    std::int32_t columnCount = 0;
    rt::TextArray<1> COLNAME{64};
    rt::TextArray<1> COLUNITS{16};
    rt::TextArray<1> COLTYPE{8};
    rt::Array1<float> COLLOCX;
    rt::Array1<float> COLLOCY;
    rt::Array1<float> COLLOCX1;
    rt::Array1<float> COLLOCY1;
    rt::Array1<float> ELEVATION;
};

struct FlowColumnMetaData {
    TB0ColumnMetaData columns;
    rt::Array1<float> COLCOEFF1, COLCOEFF2, COLCOEFF3, COLCOEFF4;
    rt::Array1<float> COLVALUE1;
};

struct ResvColumnMetaData {
    TB0ColumnMetaData columns;
    rt::Array1<double> COLCOEFF1, COLCOEFF2, COLCOEFF3, COLCOEFF4, COLCOEFF5;
    rt::Array1<float> COLCOEFF6, COLCOEFF7;
};

struct DivColumnMetaData {
    TB0ColumnMetaData columns;
    rt::Array1<float> COLVALUE1;
};

struct ResvInColumnMetaData {
    TB0ColumnMetaData columns;
    rt::Array1<float> COLVALUE1;
};

struct RagColumnMetaData {
    TB0ColumnMetaData columns;
};
struct LvlColumnMetaData {
    TB0ColumnMetaData columns;
};
struct CourseColumnMetaData {
    TB0ColumnMetaData columns;
};

// ---- frames of r2c files ----

struct TimeStamp {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
};

struct FrameRecord {
    TimeStamp tStamp;
    std::int32_t frameNumber = 0;
    std::int32_t stepNumber = 0;
};

// ---- resets: texts "Unknown" (projection "Cartesian"), numbers 0, the grid header's
// unitConversion 1.0; attribute entries, dataFormat, names of tables and rain grids, the
// watershed source file name, frame and step numbers and all column arrays are kept ----

void INITENSIMPARAM(EnSimParam& header);
void INITCOORDSYSPARAM(CoordSysParam& coordsys);
void INITATTRIBUTE(Attribute& attribute);

void INITR2CPARAM(R2CParam& header);
void INITSHEDPARAM(ShedParam& header);
void INITRAINPARAM(RainParam& header);
void INITTEMPPARAM(TempParam& header);
void INITGSMPARAM(GSMParam& header);
void INITSWEPARAM(SWEParam& header);

void INITTIMESTAMP(TimeStamp& stamp);
void INITFRAMERECORD(FrameRecord& frame);

void INITTB0PARAM(TB0Param& header);
void INITFLOWPARAM(FlowParam& header);
void INITTEMP2PARAM(Temp2Param& header);
void INITCOURSEPARAM(CourseParam& header);
void INITRAGPARAM(RagParam& header);
void INITRESVPARAM(ResvParam& header);
void INITLVLPARAM(LvlParam& header);
void INITDIVPARAM(DivParam& header);
void INITRESVINPARAM(ResvInParam& header);

void INITTB0COLUMNMETADATA(TB0ColumnMetaData& columns);
void INITFLOWCOLUMNMETADATA(FlowColumnMetaData& columns);
void INITRAGCOLUMNMETADATA(RagColumnMetaData& columns);
void INITRESVCOLUMNMETADATA(ResvColumnMetaData& columns);
void INITLVLCOLUMNMETADATA(LvlColumnMetaData& columns);
void INITDIVCOLUMNMETADATA(DivColumnMetaData& columns);
void INITRESVINCOLUMNMETADATA(ResvInColumnMetaData& columns);
void INITCOURSECOLUMNMETADATA(CourseColumnMetaData& columns);

} // namespace toolkit
