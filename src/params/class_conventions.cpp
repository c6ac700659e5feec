// The class conventions: normal forms of the class names, the glacier class and the tracer,
// the wetland label, the recharge values and the water class's conductivities.
#include <array>
#include <string_view>

#include "params/par_phases.h"
#include "rt/io.h"
#include "rt/text.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
using rt::kConsole;

// A name that begins with `form` becomes `normal` (empty: the name stays and the class is
// the glacier class). The order matters: the glacier class is found among names already
// brought to "glacier".
struct NormalForm {
    std::string_view form;
    std::string_view normal;
};

constexpr std::array<NormalForm, 19> kNormalForms{{
    {"GLACIER", "glacier"},  {"glacier", "glacier"},  {"Glacier", "glacier"},
    {" glacier", "glacier"}, {" GLACIER", "glacier"}, {" Glacier", "glacier"},
    {"glacier", ""},         {"WETLAND", "wetland"},  {"wetland", "wetland"},
    {"Wetland", "wetland"},  {" wetland", "wetland"}, {" WETLAND", "wetland"},
    {" Wetland", "wetland"}, {"WATER", "water"},      {"water", "water"},
    {"Water", "water"},      {" water", "water"},     {" WATER", "water"},
    {" Water", "water"},
}};

void normalise_class_names(ParReader& rd) {
    AT& at = rd.at;
    rd.glacierclass = 0;
    for (std::int32_t i = 1; i <= at.classcount; ++i) {
        std::string& name = at.NCLASS(i);
        for (const NormalForm& f : kNormalForms) {
            if (!name.starts_with(f.form))
                continue;
            if (f.normal.empty())
                rd.glacierclass = i;
            else
                rt::assign(name, f.normal);
        }
    }
}

// A tracer of glacier melt without a glacier class has nothing to trace: it is switched off.
void check_tracer(ParReader& rd) {
    AT& at = rd.at;
    if (!(rd.glacierclass == 0 && at.itrace == 1 && at.trcflg == "y"))
        return;
    rt::assign(at.trcflg, "n");
    rt::Io& io = rd.io;
    io.put(kConsole, "Tracer is set to track glacier melt");
    io.put(kConsole, "and the tracer flag (trcflg) is set to ", "\"y\"");
    io.put(kConsole, "but there is no glacier class");
    io.put(kConsole, "trcflg is set to ", "\"n\" ");
    io.put(kConsole);
    io.pause("Continue by hitting enter");
}

void check_wetland_label(ParReader& rd) {
    const AT& at = rd.at;
    if (at.wetflg != "y")
        return;
    const std::int32_t wetland = at.classcount - 2;
    if (at.NCLASS(wetland).starts_with("wetland"))
        return;
    rt::Io& io = rd.io;
    io.put(kConsole);
    io.put(kConsole, "Class no. ", wetland, " is expected to be");
    io.put(kConsole, "the wetland class and be labelled as such");
    io.put(kConsole, "Name found ***", at.NCLASS(wetland), "***");
    io.put(kConsole, "It should be ***wetland   ***");
    io.put(kConsole, "Please be sure that the order of the parameters");
    io.put(kConsole, "and the land cover data are in the same order");
    io.put(kConsole, "Also: no  /  allowed in par file");
    io.put(kConsole, "Please fix the parameter file and try again");
    io.put(kConsole);
    io.stop("Program aborted in read_par_parser at line ~217");
}

void check_recharge(ParReader& rd) {
    const AT& at = rd.at;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        if (at.REC(j) < 0.0f) {
            rt::Io& io = rd.io;
            io.put(kConsole, "the value for rec can not be less than 0.00");
            io.put(kConsole, "class=", j, " value=", at.REC(j));
            io.put(kConsole, "Please change the value in the par file");
            io.put(kConsole);
            io.stop("Program aborted in read_par_parser @ 1040");
        }
    }
}

// Negative conductivities are how the file marks the water class; a water class without
// them means the classes are out of order.
void check_water_class(ParReader& rd) {
    const AT& at = rd.at;
    const std::int32_t w = at.classcount - 1;
    if (!(at.AK(w) >= 0.0f || at.AKFS(w) >= 0.0f))
        return;
    rt::Io& io = rd.io;
    io.put(kConsole);
    io.put(kConsole, "Error:");
    io.put(kConsole, "Water class not specified");
    io.put(kConsole, "ak and akfs NOT given a -ve value");
    io.put(kConsole, "ak(", w, ") value found =", at.AK(w));
    io.put(kConsole, "akfs(", w, ") value found =", at.AKFS(w));
    io.put(kConsole, "Please correct the par file");
    io.put(kConsole, "No of classed expected =", at.classcount);
    io.put(kConsole);
    io.stop("Program aborted in read_par_parser @ 1514");
}

} // namespace

void apply_class_conventions(ParReader& rd) {
    normalise_class_names(rd);
    check_tracer(rd);
    check_wetland_label(rd);
    check_recharge(rd);
    check_water_class(rd);
}

} // namespace params
