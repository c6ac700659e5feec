/*
 * Puts header, frame and column records back to their defaults before a file's header is read. A
 * composite record resets its embedded parts through the part's own routine, so a change to
 * INITR2CPARAM or INITTB0PARAM reaches every grid or table kind built on it. Texts become
 * "Unknown", numbers zero, and the grid scaling factors 1.0. Fields not touched here keep what an
 * earlier read left.
 */
#include "toolkit/header_records.h"

namespace toolkit {

namespace {

constexpr const char* kUnknown = "Unknown";

} // namespace

void INITENSIMPARAM(EnSimParam& header) {
    // The attribute entries and the data format survive: a header that does not restate
    // them sees what the previous file left.
    header.attCount = 0;
    rt::assign(header.fileType, kUnknown);
    rt::assign(header.application, kUnknown);
    rt::assign(header.writtenBy, kUnknown);
    rt::assign(header.creationDate, kUnknown);
    rt::assign(header.dataType, kUnknown);
    rt::assign(header.version, kUnknown);
    rt::assign(header.name, kUnknown);
}

void INITCOORDSYSPARAM(CoordSysParam& coordsys) {
    rt::assign(coordsys.projection, "Cartesian");
    rt::assign(coordsys.ellipsoid, kUnknown);
    coordsys.zone = 0;
}

void INITATTRIBUTE(Attribute& attribute) {
    rt::assign(attribute.name, kUnknown);
    rt::assign(attribute.units, kUnknown);
    attribute.number = 0;
}

void INITR2CPARAM(R2CParam& header) {
    INITENSIMPARAM(header.ensim);
    INITCOORDSYSPARAM(header.coordsys);
    header.xCount = 0;
    header.yCount = 0;
    header.xDelta = 0.0f;
    header.yDelta = 0.0f;
    header.xOrigin = 0.0f;
    header.yOrigin = 0.0f;
    header.angle = 0.0f;
    // The grid factor starts at 1.0, unlike the table factor in INITTB0PARAM, which starts at 0.0.
    header.unitConversion = 1.0f;
    rt::assign(header.surveyDate, kUnknown);
    rt::assign(header.surveyTime, kUnknown);
}

void INITSHEDPARAM(ShedParam& header) {
    INITR2CPARAM(header.r2c);
    header.nominalGridSize_AL = 0.0f;
    header.contourInterval = 0.0f;
    // sourceFileName is not reset here and keeps the previous file's name.
    header.elevConversion = 1.0f;
    header.classCount = 0;
    header.numRiverClasses = 0;
    header.totalNumOfGrids = 0;
    header.numGridsInBasin = 0;
    header.debugGridNo = 0;
}

void INITRAINPARAM(RainParam& header) {
    // Only the shared grid part is reset; the rain grid's own name and attributeUnits keep their
    // previous values.
    INITR2CPARAM(header.r2c);
}
void INITTEMPPARAM(TempParam& header) {
    INITR2CPARAM(header.r2c);
}
void INITGSMPARAM(GSMParam& header) {
    INITR2CPARAM(header.r2c);
}

void INITSWEPARAM(SWEParam& header) {
    INITR2CPARAM(header.r2c);
    header.initHeatDeficit = 0.0f;
}

void INITTIMESTAMP(TimeStamp& stamp) {
    // Value-initialises all seven fields to zero.
    stamp = TimeStamp{};
}

void INITFRAMERECORD(FrameRecord& frame) {
    // frameNumber and stepNumber are left as they were; only the stamp is cleared.
    INITTIMESTAMP(frame.tStamp);
}

void INITTB0PARAM(TB0Param& header) {
    INITENSIMPARAM(header.ensim);
    INITCOORDSYSPARAM(header.coordsys);
    // Unlike a grid, a table without ":unitconversion" reports 0.0.
    header.unitConversion = 0.0f;
    // The table's own name is not reset.
    header.deltaT = 0;
}

void INITFLOWPARAM(FlowParam& header) {
    INITTB0PARAM(header.tb0);
    header.routingDeltaT = 0;
    rt::assign(header.fillFlag, "n");
}

void INITTEMP2PARAM(Temp2Param& header) {
    INITTB0PARAM(header.tb0);
}
void INITCOURSEPARAM(CourseParam& header) {
    INITTB0PARAM(header.tb0);
}
void INITRAGPARAM(RagParam& header) {
    INITTB0PARAM(header.tb0);
}
void INITRESVPARAM(ResvParam& header) {
    INITTB0PARAM(header.tb0);
}
void INITLVLPARAM(LvlParam& header) {
    INITTB0PARAM(header.tb0);
}
void INITDIVPARAM(DivParam& header) {
    INITTB0PARAM(header.tb0);
}
void INITRESVINPARAM(ResvInParam& header) {
    INITTB0PARAM(header.tb0);
}

void INITTB0COLUMNMETADATA(TB0ColumnMetaData& columns) {
    // Only the count is cleared. Every column array keeps its contents and length until a column
    // line refills it, and so do the extra coefficient and value arrays of the derived column
    // kinds.
    columns.columnCount = 0;
}

void INITFLOWCOLUMNMETADATA(FlowColumnMetaData& columns) {
    INITTB0COLUMNMETADATA(columns.columns);
}
void INITRAGCOLUMNMETADATA(RagColumnMetaData& columns) {
    INITTB0COLUMNMETADATA(columns.columns);
}
void INITRESVCOLUMNMETADATA(ResvColumnMetaData& columns) {
    INITTB0COLUMNMETADATA(columns.columns);
}
void INITLVLCOLUMNMETADATA(LvlColumnMetaData& columns) {
    INITTB0COLUMNMETADATA(columns.columns);
}
void INITDIVCOLUMNMETADATA(DivColumnMetaData& columns) {
    INITTB0COLUMNMETADATA(columns.columns);
}
void INITRESVINCOLUMNMETADATA(ResvInColumnMetaData& columns) {
    INITTB0COLUMNMETADATA(columns.columns);
}
void INITCOURSECOLUMNMETADATA(CourseColumnMetaData& columns) {
    INITTB0COLUMNMETADATA(columns.columns);
}

} // namespace toolkit
