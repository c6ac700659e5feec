// The run's shared state: the file table, the time base, the grid geometry, the per-cell and
// per-gauge arrays, the grids of the current step, the run control, the interpolation
// settings, the event flags and the r2c header values. One instance per run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rt/array.h"
#include "rt/text.h"

namespace toolkit {

using rt::Array1;
using rt::Array2;
using rt::Array3;

// A one-character flag or a fixed-length text that nothing has assigned: NUL characters,
// so it equals neither "y" nor "n" nor blanks.
inline std::string flag() {
    return rt::unassigned(1);
}
inline std::string text(std::size_t n) {
    return rt::unassigned(n);
}

constexpr int kFileSlots = 999;
constexpr std::size_t kFileNameLength = 256;

struct AreaTalveros {
    // ---- grid geometry and watershed counts ----
    std::int32_t xcount = 0, ycount = 0;
    float xorigin = 0.0f, yorigin = 0.0f;
    float xdelta = 0.0f, ydelta = 0.0f;
    std::string COORDSYS1 = text(10);
    std::string datum1 = text(10);
    std::int32_t zone1 = 0;
    std::string llflg = flag();
    float al = 0.0f;
    float grdn = 0.0f, grde = 0.0f;
    std::int32_t iymin = 0, iymax = 0, jxmin = 0, jxmax = 0;
    std::int32_t iymin_pdl = 0, jxmin_pdl = 0;
    std::int32_t na = 0, naa = 0, nrvr = 0, classcount = 0;

    // ---- per-cell and per-class arrays ----
    Array2<std::int16_t> S;
    Array1<std::int32_t> XXX, YYY;
    Array1<float> ELEV;
    Array1<std::int32_t> IBN;
    Array1<float> WIDEP, THETA, KCOND, RLAKE, R2N, R1N, POOL, AA2, AA3, AA4, MNDR, PWR, FLZ;
    Array1<float> POT, POTFS;
    Array1<std::int32_t> IDUMP, NSDC;
    Array1<float> SNOCAP;

    // ---- gauge arrays ----
    Array2<float> RRAIN;
    Array1<float> XSTA, YSTA;
    rt::TextArray<1> GNAME{12};
    Array1<float> STA_ELV;

    // ---- grids of the current data step ----
    Array2<float> P; // the gauge weights W live compactly in interp::WeightState
    Array2<float> OUTARRAY;
    Array3<float> INARRAY3;

    // ---- file table ----
    rt::TextArray<1> FLN{kFileNameLength};
    rt::Fixed1<std::string, kFileSlots> FLTYPE{text(3)};
    rt::TextArray<1> EVENT_FLN{kFileNameLength};
    std::string filetype = text(3);
    rt::Fixed1<char, kFileSlots> CHARS;
    std::int32_t filename_length = 0;

    // ---- time base ----
    std::int32_t year1 = 0, mo1 = 0, day1 = 0, hour1 = 0;
    std::int32_t first_event_month = 0;
    std::int32_t deltat = 0;
    std::int32_t year_now = 0, month_now = 0, day_now = 0, hour_now = 0;
    std::int32_t epoch_minutes = 0;
    std::string startdate = text(10), starttime = text(10);

    // ---- run control ----
    std::int32_t iopt = 0;
    std::int32_t ni = 0;
    std::int32_t id = 0;
    std::int32_t numa = 0;
    std::int32_t ddsflg = 0;
    std::int32_t iall = 0;

    // ---- interpolation settings ----
    float radinfl = 0.0f;
    float smoothdist = 0.0f;
    float rlapse = 0.0f;
    float a12 = 0.0f;
    float disaggregate = 0.0f;
    std::int32_t weight_power = 0;

    // ---- event flags (module copies of the event record's flags) ----
    std::string snwflg = flag(), sedflg = flag(), vapflg = flag(), smrflg = flag(),
                resinflg = flag(), resumflg = flag(), tbcflg = flag(), contflg = flag(),
                routeflg = flag(), crseflg = flag(), ensimflg = flag(), picflg = flag(),
                wetflg = flag(), modelflg = flag(), shdflg = flag(), trcflg = flag(),
                frcflg = flag(), initflg = flag(), grdflg = flag(), ntrlflg = flag(),
                nudgeflg = flag(), divertflg = flag(), pafflg = flag(), fliflg = flag(),
                xmlflg = flag(), nbsflg = flag(), fewsflg = flag(), netcdfoutflg = flag(),
                flowresetflg = flag(), lakeflg = flag(), iceflg = flag(), icerivflg = flag(),
                icelakeflg = flag(), tb0flg = flag();

    // ---- header values for the r2c writer ----
    std::string written_by = text(40);
    std::string header_name = text(40);
    std::string source_file_name = text(30);
    std::string COORDSYS_TEMP = text(10);
    std::string datum_temp = text(10);
    std::int32_t zone_temp = 0;
    float xorigin_temp = 0.0f, yorigin_temp = 0.0f;
    float xdelta_temp = 0.0f, ydelta_temp = 0.0f;
    std::int32_t xcount_temp = 0, ycount_temp = 0;
    float unit_conversion = 0.0f;
    std::int32_t hdrcomment_count = 0;
    rt::TextArray<1> HDRCOMMENT{40};
    Array1<float> HDRCOMMENT_VALUE;

    // ---- run configuration's own values ----
    std::int32_t nch = 0;
    std::int32_t deltat_report = 0;
    float precipScaleFactor = 0.0f, eventSnowScaleFactor = 0.0f, snowScaleFactor = 0.0f,
          eventTempScaleFactor = 0.0f;
    float saved_precip_scale = 0.0f, saved_snow_scale = 0.0f, saved_temp_offset = 0.0f;

    // ==== watershed description: cell arrays, model arrays and debug cell ====
    // Filled by the watershed readers (src/shed); apart from the arrays above, no other
    // subsystem reads them.
    std::int32_t nnprint = 0; // debug cell number from the watershed header

    // Line list of the watershed readers (100 lines of 80 characters); allocated once per run.
    rt::TextArray<1> shed_lines{80};

    Array1<float> DA, BNKFLL, SLOPE, RL, SL1, SL2;
    Array1<std::int32_t> IROUGH, ICHNL, NEXT, IREACH;
    Array1<float> FRAC, GRID_AREA;
    Array2<float> ACLASS; // (cell, class) land-cover fractions
    Array2<float> FETCH;  // (cell, direction) fetch lengths, directions NE, E, SE, S, SW, W, NW, N
    // Cell arrays that no routine writes or reads; allocated for the model that shares the file.
    rt::TextArray<1> cell_flag_spare{1};
    std::array<Array1<float>, 3> cell_spares_after_rlake;
    Array1<float> cell_spare_after_grid_area;

    // Model arrays: allocated by the watershed readers for the model, not read by this
    // program. The unnamed ones are kept in pools sized by the allocation tables
    // (src/shed/model_arrays.cpp), in allocation order.
    Array1<float> r1, r2;
    std::array<Array1<float>, 42> model_cell_vectors; // before STORE_ERROR_FLAG
    Array1<std::int32_t> STORE_ERROR_FLAG;
    std::array<Array1<float>, 56> model_block_vectors; // per cell or per class
    std::array<Array2<float>, 17> model_block_tables;  // (cell, class), same block
    Array1<float> qqlow;
    std::array<Array2<float>, 7> model_class_tables; // (cell, class), after qqlow
    // ==== end of watershed description ====

    // ==== station input ====
    // Filled by the station table and legacy gauge readers (src/gauges).
    Array1<std::int32_t> SNG, EWG; // per gauge: north and east coordinates as whole numbers

    // ==== end of station input ====

    // ==== precipitation grid and interpolation ====
    // Filled by the precipitation-grid description reader and the weighting (src/interp).
    // Values of an old-format (fixed-column) description; 0 after a new-format one.
    std::int32_t gridkm_pdl = 0; // grid size in km; 0 or below for a lat-long grid
    std::int32_t iymax_pdl = 0, jxmax_pdl = 0;
    float grdn_pdl = 0.0f, grde_pdl = 0.0f; // spacings for the half-cell offset of gauges
    // True once the description read was the old fixed-column form: its limits and spacings
    // (iymin_pdl, jxmin_pdl, grdn, grde, llflg) then place the gauges of the legacy forms.
    bool pdl_old_format = false;
    // Legacy station arrays that the gauge lists of the description fill, with SNG and EWG.
    Array1<std::int32_t> SNGMIN, EWGMIN; // minutes of the lat-long coordinates as read
    Array1<float> SMCRAG;                // allocated with the station arrays, never filled

    // ==== end of precipitation grid and interpolation ====

    // ==== gridded file output ====
    // Values of the r2c and netCDF writers (src/gridio).
    float init_heat_deficit = 0.0f; // ":InitHeatDeficit" of snow water equivalent grids

    // ==== end of gridded file output ====

    // ==== parameter file ====
    // Filled by the parameter file reader (src/params). Besides these, the reader sets iopt,
    // numa, ddsflg, rlapse, radinfl, smoothdist and a12 above, and fills the driver's IDUMP,
    // NSDC and SNOCAP, the watershed readers' POT and POTFS and the routing cell arrays.

    // Header comments: the "#" lines before ":GlobalParameters".
    rt::Fixed1<std::string, 100> PARFILECOMMENT{std::string(72, ' ')};
    std::int32_t parcomment_count = 0;

    // GlobalParameters scalars.
    std::int32_t itype = 0, itrace = 0;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, a4 = 0.0f, a5 = 0.0f, a6 = 0.0f, a7 = 0.0f, a8 = 0.0f,
          a9 = 0.0f, a10 = 0.0f, a11 = 0.0f;
    float fmadjust = 0.0f, fmalow = 0.0f, fmahigh = 0.0f, gladjust = 0.0f;
    float tlapse = 0.0f, elvref = 0.0f, rainsnowtemp = 0.0f, flgevp2 = 0.0f;
    float albe = 0.0f, tempa2 = 0.0f, tempa3 = 0.0f, tton = 0.0f, lat = 0.0f;

    // Per-river-class names.
    rt::TextArray<1> RIVTYPE{10};
    // Per-class tables; CHNL holds 5 values whatever the class count.
    Array1<float> DS, DSFS, CHNL, R3, R4, R3FS, REC, AK, AKFS, R3LOW, RECLOW, AKLOW, AKFSLOW,
        AK2FSLOW, R3HGH, RECHGH, AKHGH, AKFSHGH, AK2FSHGH, R3DLT, RECDLT, AKDLT, AKFSDLT, AK2FSDLT,
        RETN, AK2, RETNLOW, AK2LOW, RETNHGH, AK2HGH, RETNDLT, AK2DLT, AK2FS, FPET, FPETDLT, FPETLOW,
        FPETHGH, FTALL, FTALLDLT, FTALLLOW, FTALLHGH, FRATIO, FRATIODLT, FRATIOLOW, FRATIOHGH;
    Array2<float> H, FPETMO; // (month, class)
    rt::TextArray<1> NCLASS{10};
    Array1<float> FMDLT, FMLOW, FMHGH, BASDLT, BASLOW, BASHGH, SUBDLT, SUBLOW, SUBHGH;
    Array1<float> BASE, FM, FMN, WHCL, TIPM, UADJ, RHO;
    Array2<float> EVAP; // (class, month)
    Array1<float> SUBLIM_FACTOR, SUBLIM_RATE, FLINT, FFCAP, FCAP, SPORE, ALB;
    Array1<float> DIFF, HU, PRES; // per month
    // Per-river-class limits and routing values.
    Array1<float> R2NLOW, R2NHGH, R2NDLT, THETADLT, THETALOW, THETAHGH, KCONDDLT, KCONDLOW,
        KCONDHGH, FLZLOW, FLZHGH, FLZDLT, PWRLOW, PWRHGH, PWRDLT, RLAKELOW, RLAKEHGH, RLAKEDLT;
    Array1<float> FLZ_O, PWR_O, R1N_O, R2N_O, MNDR_O, AA2_O, AA3_O, AA4_O, THETA_O, WIDEP_O,
        KCOND_O, POOL_O, RLAKE_O;
    Array2<float> SDCD, SDCSCA; // (point, class)

    // -- routing, snow, switch and limit scalars --
    std::int32_t nrvr_par = 0;   // river classes the par file was written for
    std::int32_t sublimmode = 0; // 1 sublimation factors, 2 rates (converted per hour)
    std::int32_t nper = 0, kc = 0, maxn = 0, errflg = 0;
    float a5dlt = 0.0f, a5low = 0.0f, a5hgh = 0.0f;
    float fmadjustdlt = 0.0f, fmadjustlow = 0.0f, fmadjusthgh = 0.0f;
    float fmalowdlt = 0.0f, fmalowlow = 0.0f, fmalowhgh = 0.0f;
    float fmahighdlt = 0.0f, fmahighlow = 0.0f, fmahighhgh = 0.0f;
    float gladjustdlt = 0.0f, gladjustlow = 0.0f, gladjusthgh = 0.0f;
    float rlapsedlt = 0.0f, rlapselow = 0.0f, rlapsehgh = 0.0f;
    float tlapsedlt = 0.0f, tlapselow = 0.0f, tlapsehgh = 0.0f;
    float radinfldlt = 0.0f, radinfllow = 0.0f, radinflhgh = 0.0f;
    float smoothdisdlt = 0.0f, smoothdislow = 0.0f, smoothdishgh = 0.0f;

    // -- latitude tables --
    Array1<float> SINLAT, COSLAT, TANLAT; // per cell, for the evaporation methods

    // ==== end of parameter file ====

    // ==== distribution driver ====
    // Values the driver keeps in the shared state (src/driver).
    std::int32_t month_found = 0;   // month of the current frame date's month search
    std::int32_t jday = 0;          // day of the year of the event's netCDF time origin
    Array2<float> PSUM, PMIN;       // (row, column) event total and event maximum
    std::int32_t six_hour_slot = 0; // six-hour record that the current split hour adds to

    // ==== end of distribution driver ====
};

} // namespace toolkit
