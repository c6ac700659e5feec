/*
 * Tests for the reset routines of the header records: grid, table, frame and column-metadata
 * records. Each reset writes the descriptive texts as padded "Unknown" or "Cartesian" and sets
 * counts and steps to zero. It leaves alone what a reader fills in or allocates, such as attribute
 * slots, data format, source file name, value arrays, and frame and step numbers. Grid resets give
 * a unit conversion of 1 and table resets give 0, while a record no reset has touched holds only
 * zero bytes and zeros.
 */
#include "toolkit/header_records.h"

#include <gtest/gtest.h>

#include "rt/text.h"

namespace toolkit {
namespace {

// Builds the fixed-width form that a reset stores, so an equality check covers the field's width
// as well as its text.
std::string padded(const char* s, std::size_t n) {
    return rt::fixed(s, n);
}

// Construction alone yields zero bytes in every text field checked and 0.0 conversions, not
// "Unknown" or 1. Attribute slot 1000 already exists, and slot 1 has no VAL array allocated.
TEST(HeaderRecords, NeverResetRecordHoldsZeroBytes) {
    ShedParam shed;
    EXPECT_EQ(shed.r2c.ensim.fileType, std::string(8, '\0'));
    EXPECT_EQ(shed.r2c.coordsys.projection, std::string(12, '\0'));
    EXPECT_EQ(shed.r2c.unitConversion, 0.0f);
    EXPECT_EQ(shed.elevConversion, 0.0f);
    EXPECT_EQ(shed.sourceFileName, std::string(128, '\0'));
    EXPECT_EQ(shed.r2c.ensim.ATTLIST(1000).name, std::string(64, '\0'));
    EXPECT_FALSE(shed.r2c.ensim.ATTLIST(1).VAL.allocated());
}

// Every field is given a nonzero value first, so the expected zeros show that INITSHEDPARAM
// overwrote them rather than that construction left them so.
TEST(HeaderRecords, ShedResetDefaults) {
    ShedParam shed;
    shed.r2c.xCount = 5;
    shed.r2c.xDelta = 2.5f;
    shed.r2c.angle = 3.0f;
    shed.classCount = 7;
    shed.debugGridNo = 9;
    shed.contourInterval = 4.0f;
    shed.r2c.coordsys.zone = 17;
    INITSHEDPARAM(shed);

    const R2CParam& g = shed.r2c;
    EXPECT_EQ(g.coordsys.projection, padded("Cartesian", 12));
    EXPECT_EQ(g.coordsys.ellipsoid, padded("Unknown", 12));
    EXPECT_EQ(g.coordsys.zone, 0);
    // Each descriptive text of the grid and its EnSim part trims to "Unknown". The size checks
    // that follow show the padding keeps each field's own width, 8 for fileType and 16 for
    // version.
    for (const std::string* t :
         {&g.ensim.fileType, &g.ensim.application, &g.ensim.writtenBy, &g.ensim.creationDate,
          &g.ensim.dataType, &g.ensim.version, &g.ensim.name, &g.surveyDate, &g.surveyTime}) {
        EXPECT_EQ(rt::trimmed(*t), "Unknown");
    }
    EXPECT_EQ(g.ensim.fileType.size(), 8u);
    EXPECT_EQ(g.ensim.version.size(), 16u);
    EXPECT_EQ(g.xCount, 0);
    EXPECT_EQ(g.yCount, 0);
    EXPECT_EQ(g.xDelta, 0.0f);
    EXPECT_EQ(g.angle, 0.0f);
    EXPECT_EQ(g.unitConversion, 1.0f);
    EXPECT_EQ(shed.elevConversion, 1.0f);
    EXPECT_EQ(shed.contourInterval, 0.0f);
    EXPECT_EQ(shed.classCount, 0);
    EXPECT_EQ(shed.debugGridNo, 0);
}

// The reset sets attCount to 0 but leaves slots 1 to 3 with their names, numbers and allocated VAL
// arrays. So entries beyond attCount can still hold data from before the reset, and dataFormat and
// sourceFileName survive as well.
TEST(HeaderRecords, ResetKeepsAttributesDataFormatAndSourceFile) {
    ShedParam shed;
    INITSHEDPARAM(shed);
    EnSimParam& e = shed.r2c.ensim;
    for (int i = 1; i <= 3; ++i) {
        rt::assign(e.ATTLIST(i).name, "att" + std::to_string(i));
        e.ATTLIST(i).number = 10 * i;
        ASSERT_TRUE(e.ATTLIST(i).VAL.allocate(4));
        e.ATTLIST(i).VAL(2) = 1.5f * static_cast<float>(i);
    }
    e.attCount = 3;
    e.dataFormat = 1;
    rt::assign(shed.sourceFileName, "bow.map");

    INITSHEDPARAM(shed);
    INITSHEDPARAM(shed); // a second reset changes nothing more
    EXPECT_EQ(e.attCount, 0);
    EXPECT_EQ(e.dataFormat, 1);
    EXPECT_EQ(rt::trimmed(shed.sourceFileName), "bow.map");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(rt::trimmed(e.ATTLIST(i).name), "att" + std::to_string(i));
        EXPECT_EQ(e.ATTLIST(i).number, 10 * i);
        ASSERT_TRUE(e.ATTLIST(i).VAL.allocated());
        EXPECT_EQ(e.ATTLIST(i).VAL(2), 1.5f * static_cast<float>(i));
    }
}

// INITATTRIBUTE pads name to 64 and units to 16 characters of "Unknown" and zeroes number. VAL
// keeps both its allocation and its contents, so VAL(1) still reads 8.0.
TEST(HeaderRecords, AttributeResetKeepsValues) {
    Attribute a;
    a.number = 4;
    ASSERT_TRUE(a.VAL.allocate(2));
    a.VAL(1) = 8.0f;
    INITATTRIBUTE(a);
    EXPECT_EQ(a.name, padded("Unknown", 64));
    EXPECT_EQ(a.units, padded("Unknown", 16));
    EXPECT_EQ(a.number, 0);
    EXPECT_EQ(a.VAL(1), 8.0f);
}

// The rain reset keeps its own name and attributeUnits but resets its grid part: yCount goes back
// to 0 and unitConversion to 1.
TEST(HeaderRecords, OtherGridResets) {
    RainParam rain;
    rt::assign(rain.name, "kept");
    rt::assign(rain.attributeUnits, "mm");
    rain.r2c.yCount = 4;
    INITRAINPARAM(rain);
    EXPECT_EQ(rt::trimmed(rain.name), "kept");
    EXPECT_EQ(rt::trimmed(rain.attributeUnits), "mm");
    EXPECT_EQ(rain.r2c.yCount, 0);
    EXPECT_EQ(rain.r2c.unitConversion, 1.0f);

    SWEParam swe;
    swe.initHeatDeficit = 3.0f;
    INITSWEPARAM(swe);
    EXPECT_EQ(swe.initHeatDeficit, 0.0f);
    EXPECT_EQ(swe.r2c.unitConversion, 1.0f);

    TempParam temp;
    GSMParam gsm;
    INITTEMPPARAM(temp);
    INITGSMPARAM(gsm);
    EXPECT_EQ(temp.r2c.unitConversion, 1.0f);
    EXPECT_EQ(rt::trimmed(gsm.r2c.coordsys.projection), "Cartesian");
}

// A table reset gives unitConversion 0, not the grid resets' 1, and deltaT 0. It keeps the
// 30-character name and ensim.dataFormat, yet resets ensim.name and the projection.
TEST(HeaderRecords, TableResetsGiveZeroConversionAndKeepName) {
    RagParam rag;
    rt::assign(rag.tb0.name, "CMC_glb");
    rag.tb0.unitConversion = 2.0f;
    rag.tb0.deltaT = 6;
    rag.tb0.ensim.dataFormat = 1;
    INITRAGPARAM(rag);
    EXPECT_EQ(rag.tb0.unitConversion, 0.0f);
    EXPECT_EQ(rag.tb0.deltaT, 0);
    EXPECT_EQ(rt::trimmed(rag.tb0.name), "CMC_glb");
    EXPECT_EQ(rag.tb0.name.size(), 30u);
    EXPECT_EQ(rag.tb0.ensim.dataFormat, 1);
    EXPECT_EQ(rt::trimmed(rag.tb0.ensim.name), "Unknown");
    EXPECT_EQ(rt::trimmed(rag.tb0.coordsys.projection), "Cartesian");

    FlowParam flow;
    flow.routingDeltaT = 3;
    INITFLOWPARAM(flow);
    EXPECT_EQ(flow.routingDeltaT, 0);
    // The flow reset stores the two-character text "n ", blank included, in fillFlag.
    EXPECT_EQ(flow.fillFlag, "n ");
    EXPECT_EQ(flow.tb0.unitConversion, 0.0f);

    Temp2Param t2;
    CourseParam course;
    ResvParam resv;
    LvlParam lvl;
    DivParam div;
    ResvInParam resvin;
    // Each deltaT starts at 1, so reading 0 afterwards shows that every one of the six table
    // resets cleared it.
    t2.tb0.deltaT = course.tb0.deltaT = resv.tb0.deltaT = 1;
    lvl.tb0.deltaT = div.tb0.deltaT = resvin.tb0.deltaT = 1;
    INITTEMP2PARAM(t2);
    INITCOURSEPARAM(course);
    INITRESVPARAM(resv);
    INITLVLPARAM(lvl);
    INITDIVPARAM(div);
    INITRESVINPARAM(resvin);
    for (const TB0Param* p : {&t2.tb0, &course.tb0, &resv.tb0, &lvl.tb0, &div.tb0, &resvin.tb0}) {
        EXPECT_EQ(p->deltaT, 0);
        EXPECT_EQ(rt::trimmed(p->ensim.fileType), "Unknown");
    }
}

// The reset zeroes the time stamp's parts, year, month and millisecond among those checked, but
// frameNumber 7 and stepNumber 3 survive.
TEST(HeaderRecords, FrameResetKeepsFrameAndStepNumbers) {
    FrameRecord f;
    f.tStamp = TimeStamp{2003, 5, 1, 6, 30, 15, 250};
    f.frameNumber = 7;
    f.stepNumber = 3;
    INITFRAMERECORD(f);
    EXPECT_EQ(f.tStamp.year, 0);
    EXPECT_EQ(f.tStamp.month, 0);
    EXPECT_EQ(f.tStamp.millisecond, 0);
    EXPECT_EQ(f.frameNumber, 7);
    EXPECT_EQ(f.stepNumber, 3);
}

// Column resets zero columnCount only. The COLNAME and COLCOEFF1 arrays keep their size and
// entries, and COLNAME(5) keeps its 64-character width.
TEST(HeaderRecords, ColumnResetsKeepArrays) {
    RagColumnMetaData rag;
    ASSERT_TRUE(rag.columns.COLNAME.allocate(5));
    rt::assign(rag.columns.COLNAME(5), "gauge5");
    rag.columns.columnCount = 5;
    INITRAGCOLUMNMETADATA(rag);
    EXPECT_EQ(rag.columns.columnCount, 0);
    ASSERT_EQ(rag.columns.COLNAME.size(), 5u);
    EXPECT_EQ(rt::trimmed(rag.columns.COLNAME(5)), "gauge5");
    EXPECT_EQ(rag.columns.COLNAME(5).size(), 64u);

    ResvColumnMetaData resv;
    ASSERT_TRUE(resv.COLCOEFF1.allocate(2));
    resv.COLCOEFF1(2) = 0.125;
    resv.columns.columnCount = 2;
    INITRESVCOLUMNMETADATA(resv);
    EXPECT_EQ(resv.columns.columnCount, 0);
    EXPECT_EQ(resv.COLCOEFF1(2), 0.125);

    FlowColumnMetaData flow;
    DivColumnMetaData div;
    ResvInColumnMetaData resvin;
    LvlColumnMetaData lvl;
    CourseColumnMetaData course;
    flow.columns.columnCount = div.columns.columnCount = resvin.columns.columnCount = 1;
    lvl.columns.columnCount = course.columns.columnCount = 1;
    INITFLOWCOLUMNMETADATA(flow);
    INITDIVCOLUMNMETADATA(div);
    INITRESVINCOLUMNMETADATA(resvin);
    INITLVLCOLUMNMETADATA(lvl);
    INITCOURSECOLUMNMETADATA(course);
    for (const TB0ColumnMetaData* c :
         {&flow.columns, &div.columns, &resvin.columns, &lvl.columns, &course.columns}) {
        EXPECT_EQ(c->columnCount, 0);
    }
}

} // namespace
} // namespace toolkit
