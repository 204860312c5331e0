/*
 * Tests the pure layout functions of Pagination. columnBands groups columns into bands that fit
 * across a sheet, rowBands groups rows into bands that fit down a sheet, and sheetOfPage maps a
 * page number to its row band and column band. The helper ranges reduces each Band to its first
 * and last index so that a whole result compares with one vector. PrintTo lets gtest show a
 * failing Range as [first..last].
 */
#include <gtest/gtest.h>

#include "printing/Pagination.h"

namespace {

struct Range {
    int first;
    int last;
    bool operator==(const Range&) const = default;
};

// Drops everything but the index range of each band, so that only the split points are compared.
std::vector<Range> ranges(const std::vector<Band>& bands) {
    std::vector<Range> result;
    for (const Band& b : bands) {
        result.push_back({b.first, b.last});
    }
    return result;
}

// gtest finds this overload by argument-dependent lookup in this namespace.
void PrintTo(const Range& r, std::ostream* os) {
    *os << "[" << r.first << ".." << r.last << "]";
}

TEST(Pagination, ColumnBands) {
    const struct {
        const char* what;
        std::vector<double> widths;
        double available;
        double captions;
        std::vector<Range> expected;
    } cases[] = {
        {"all fit", {1000, 1000, 1000}, 3000, 0, {{0, 2}}},
        {"exactly as wide as the remaining width stays",
         {2000, 1000, 500},
         3000,
         0,
         {{0, 1}, {2, 2}}},
        {"one twip more starts a band", {2000, 1001, 500}, 3000, 0, {{0, 0}, {1, 2}}},
        {"later bands start at the captions' width",
         {1000, 1500, 1500, 1500},
         3000,
         1000,
         {{0, 1}, {2, 2}, {3, 3}}},
        {"captions that make the grid too wide split it", {1000, 1000, 900}, 3000, 200, {{0, 2}}},
        {"hidden columns stay with their band", {2000, 0, 1000, 0, 500}, 3000, 0, {{0, 3}, {4, 4}}},
        {"a column wider than a band gets one of its own",
         {500, 4000, 500},
         3000,
         0,
         {{0, 0}, {1, 1}, {2, 2}}},
        {"no columns", {}, 3000, 0, {{0, -1}}},
    };
    // The "exactly as wide" case fits 2000 + 1000 = 3000 in one band. One more twip gives 3001,
    // which breaks the band after column 0. In the captions case, the second band starts at 1000:
    // 1000 + 1500 = 2500 fits, but adding another 1500 gives 4000, so the band splits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ranges(Pagination::columnBands(c.widths, c.available, c.captions)), c.expected);
    }
}

TEST(Pagination, BandSizesAddUpTheirMembers) {
    // Zero-width column 1 stays in the first band. Its size is 2000 + 0 + 1000 = 3000, and the
    // 700-wide column starts a second band.
    const auto bands = Pagination::columnBands({2000, 0, 1000, 700}, 3000, 0);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].size, 3000);
    EXPECT_EQ(bands[1].size, 700);
}

TEST(Pagination, RowBands) {
    const struct {
        const char* what;
        std::vector<double> heights;
        double firstRoom;
        double laterRoom;
        std::vector<Range> expected;
    } cases[] = {
        {"all fit", {400, 400, 400}, 1200, 1000, {{0, 2}}},
        {"later sheets have their own room",
         {400, 400, 400, 400, 400, 400},
         800,
         1200,
         {{0, 1}, {2, 4}, {5, 5}}},
        {"a row exactly filling the room stays", {400, 600, 300}, 1000, 1000, {{0, 1}, {2, 2}}},
        {"hidden rows take no room", {400, 0, 0, 600, 0, 300}, 1000, 1000, {{0, 4}, {5, 5}}},
        {"a row taller than the room is printed alone",
         {400, 1500, 400},
         1000,
         1000,
         {{0, 0}, {1, 1}, {2, 2}}},
        {"no room at all still advances", {400, 400}, -100, -100, {{0, 0}, {1, 1}}},
    };
    // With 800 twips on the first sheet, only two 400-twip rows fit there; the later room of 1200
    // then takes rows 2 to 4. Negative room still puts one row on each sheet, so the splitting
    // ends.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ranges(Pagination::rowBands(c.heights, c.firstRoom, c.laterRoom)), c.expected);
    }
}

TEST(Pagination, SheetsArePrintedAcrossFirst) {
    const struct {
        int page;
        int across;
        int rowBand;
        int colBand;
    } cases[] = {
        {1, 1, 1, 1}, {2, 1, 2, 1}, {7, 1, 7, 1}, {1, 2, 1, 1}, {2, 2, 1, 2},
        {3, 2, 2, 1}, {4, 2, 2, 2}, {5, 3, 2, 2}, {6, 3, 2, 3}, {7, 3, 3, 1},
    };
    // The expected values follow rowBand = (page - 1) / across + 1 and colBand = (page - 1) %
    // across + 1. For example, page 5 with 3 across gives 4 / 3 + 1 = 2 and 4 % 3 + 1 = 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " of " << c.across << " across");
        const Pagination::Sheet s = Pagination::sheetOfPage(c.page, c.across);
        EXPECT_EQ(s.rowBand, c.rowBand);
        EXPECT_EQ(s.colBand, c.colBand);
    }
}

}  // namespace
