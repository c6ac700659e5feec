/*
 * Checks that gridio::NetcdfFile closes a file still open when it leaves scope, so its ints read
 * back as floats, and that failed calls return the library status, with netcdf_error_text matching
 * nc_strerror.
 */
#include <gtest/gtest.h>
#include <netcdf.h>

#include <string>
#include <vector>

#include "gridio/netcdf_file.h"
#include "netcdf_read.h"
#include "support/temp_dir.h"

namespace {

TEST(NetcdfFile, DestructorClosesAFileStillOpenSoItsValuesStayReadable) {
    testing_support::TempDir dir;
    {
        gridio::NetcdfFile file;
        ASSERT_EQ(file.create("left_open.nc"), NC_NOERR);
        int dim = -1, var = -1;
        ASSERT_EQ(file.def_dim("time", 0, dim), NC_NOERR);
        ASSERT_EQ(file.def_float_var("v", {dim}, var), NC_NOERR);
        ASSERT_EQ(file.enddef(), NC_NOERR);
        const std::size_t start[] = {0};
        const std::size_t count[] = {3};
        const std::int32_t values[] = {1, 2, 3};
        ASSERT_EQ(file.put_ints(var, start, count, values), NC_NOERR);
    }
    // The file is opened only after the block ends, so this check rests on the destructor having
    // closed it.
    gridio_testing::NcReader nc("left_open.nc");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.floats("v"), (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST(NetcdfFile, FailedCallsReturnTheLibraryStatusAndItsMessage) {
    testing_support::TempDir dir;
    gridio::NetcdfFile file;
    // The folder does not exist in the temp dir, so create fails and the object stays unopened.
    const int status = file.create("no_such_folder/x.nc");
    EXPECT_NE(status, NC_NOERR);
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(gridio::netcdf_error_text(status), std::string(nc_strerror(status)));
    EXPECT_EQ(file.close(), NC_NOERR); // nothing open: nothing to do
    // Beyond matching nc_strerror, the message must be non-empty, short and free of a trailing
    // space.
    const std::string text = gridio::netcdf_error_text(NC_EBADID);
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size(), 80u);
    EXPECT_NE(text.back(), ' ');
}

} // namespace
