/*
 * Tests the decoders that turn integer flag words into printing options: title layout, grid
 * effects, page numbering, and the single settings word QuickPrintSettings expands into those
 * words. Each test is a table of flag values and expected fields. Lone bits show what each bit
 * means; combinations show which bit wins when several conflict.
 */
#include <gtest/gtest.h>

#include "printing/PrintOptions.h"

namespace {

using P = TitlePlacement;
using J = TitleJustification;

TEST(TitleOptions, DecodesEveryBit) {
    const struct {
        int flags;
        P placement;
        J justification;
        bool bold;
        bool underline;
        bool headings;
        bool captions;
    } cases[] = {
        {648, P::AllPages, J::Centre, false, false, true, false},     // the callers' value
        {3141, P::FirstPageOnly, J::Left, true, true, false, false},  // the default
        {0, P::None, J::Left, false, false, false, false},
        {4, P::FirstPageOnly, J::Left, false, false, false, false},
        {8, P::AllPages, J::Left, false, false, false, false},
        {32, P::FirstRowOfSheets, J::Left, false, false, false, false},
        {16, P::EachRowOfSheets, J::Left, false, false, false, false},
        {4 + 8, P::AllPages, J::Left, false, false, false, false},
        {8 + 32, P::FirstRowOfSheets, J::Left, false, false, false, false},
        {4 + 8 + 16 + 32, P::EachRowOfSheets, J::Left, false, false, false, false},
        {128, P::None, J::Centre, false, false, false, false},
        {256, P::None, J::Right, false, false, false, false},
        {128 + 256, P::None, J::Right, false, false, false, false},
        {1024, P::None, J::Left, true, false, false, false},
        {2048, P::None, J::Left, false, true, false, false},
        {4096, P::None, J::Left, false, false, false, true},
        {512 + 4096, P::None, J::Left, false, false, true, true},
    };
    // Placement bits rank 16 over 32 over 8 over 4, so 4 + 8 is AllPages and all four together are
    // EachRowOfSheets. Right (256) beats centre (128). The default 3141 is 2048 + 1024 + 64 + 4 +
    // 1, so it is underlined, bold and first page only, and bits 64 and 1 change none of these
    // fields.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const TitleOptions o = TitleOptions::decode(c.flags);
        EXPECT_EQ(o.placement, c.placement);
        EXPECT_EQ(o.justification, c.justification);
        EXPECT_EQ(o.bold, c.bold);
        EXPECT_EQ(o.underline, c.underline);
        EXPECT_EQ(o.repeatColumnHeadings, c.headings);
        EXPECT_EQ(o.repeatRowCaptions, c.captions);
    }
}

TEST(EffectOptions, DecodesEveryBit) {
    const struct {
        int flags;
        bool lines, lineColours, textColours, backgrounds, shade, fonts;
    } cases[] = {
        {99, true, false, false, false, true, true},  // plain
        {50, true, false, false, true, true, false},  // colour
        {2, true, false, false, false, false, false},
        {4, false, true, false, false, false, false},
        {8, false, false, true, false, false, false},
        {16, false, false, false, true, false, false},
        {32, false, false, false, false, true, false},
        {64, false, false, false, false, false, true},
        {1, false, false, false, false, false, false},
    };
    // Each field has its own bit, and bit 1 sets none of them. 99 is 64 + 32 + 2 + 1, and the
    // colour value 50 is 32 + 16 + 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const EffectOptions o = EffectOptions::decode(c.flags);
        EXPECT_EQ(o.gridLines, c.lines);
        EXPECT_EQ(o.gridLineColours, c.lineColours);
        EXPECT_EQ(o.gridTextColours, c.textColours);
        EXPECT_EQ(o.gridBackgrounds, c.backgrounds);
        EXPECT_EQ(o.shadeHeadings, c.shade);
        EXPECT_EQ(o.cellFonts, c.fonts);
    }
}

TEST(PageNumberOptions, DecodesSheetsCountAndLocation) {
    using S = PageNumberSheets;
    using L = PageNumberLocation;
    const struct {
        int flags;
        S sheets;
        bool count;
        L location;
        bool top;
    } cases[] = {
        {19, S::AllButFirst, false, L::TopRight, true},  // the default
        {0, S::None, false, L::TopRight, true},
        {2, S::AllButFirst, false, L::TopRight, true},
        {4, S::All, false, L::TopRight, true},
        {2 + 4, S::All, false, L::TopRight, true},
        {2 + 256, S::AllButFirst, true, L::TopRight, true},
        {2 + 8, S::AllButFirst, false, L::TopLeft, true},
        {2 + 2048, S::AllButFirst, false, L::TopCentre, true},
        {2 + 32, S::AllButFirst, false, L::BottomLeft, false},
        {2 + 64, S::AllButFirst, false, L::BottomCentre, false},
        {2 + 128, S::AllButFirst, false, L::BottomRight, false},
        {2 + 8 + 32 + 64 + 128 + 2048, S::AllButFirst, false, L::BottomRight, false},
        {2 + 8 + 32 + 64 + 2048, S::AllButFirst, false, L::BottomCentre, false},
        {2 + 8 + 32 + 2048, S::AllButFirst, false, L::BottomLeft, false},
        {2 + 8 + 2048, S::AllButFirst, false, L::TopLeft, true},
    };
    // Bit 4 (All) overrides bit 2 (AllButFirst), and bit 256 adds the page count. With no location
    // bit, the location is TopRight. Bottom locations win over top ones, BottomRight over
    // BottomCentre over BottomLeft, and TopLeft over TopCentre. The default 19 is 16 + 2 + 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const PageNumberOptions o = PageNumberOptions::decode(c.flags);
        EXPECT_EQ(o.sheets, c.sheets);
        EXPECT_EQ(o.withPageCount, c.count);
        EXPECT_EQ(o.location, c.location);
        EXPECT_EQ(o.atTop(), c.top);
    }
}

TEST(PageNumberOptions, NumbersTheSheetsItNames) {
    const struct {
        int flags;
        bool first;
        bool second;
    } cases[] = {{19, false, true}, {4, true, true}, {0, false, false}, {256, false, false}};
    // Page 9 must follow page 2, so the rule is only about the first sheet or not. Bit 256 alone
    // numbers nothing, because no sheets are named.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const PageNumberOptions o = PageNumberOptions::decode(c.flags);
        EXPECT_EQ(o.numbers(1), c.first);
        EXPECT_EQ(o.numbers(2), c.second);
        EXPECT_EQ(o.numbers(9), c.second);
    }
}

TEST(QuickPrintSettings, DerivesTheFlagWordsFromTheSettingsBits) {
    const struct {
        int settings;
        bool dialogue;
        int titlePages;
        int effects;
    } cases[] = {
        {0, false, 3072, 32},
        {1, true, 3072, 32},
        {2, false, 3072, 33},
        {4, false, 3072, 33},
        {2 + 4, false, 3072, 33},
        {8, false, 3073, 32},
        {16, false, 3072, 34},
        {64, false, 3076, 32},
        {128, false, 3080, 32},
        {256, false, 3584, 32},
        {512, false, 3072, 96},
        {1 + 2 + 8 + 16 + 64 + 128 + 256 + 512, true, 3072 + 1 + 4 + 8 + 512, 33 + 2 + 64},
    };
    // Settings bits are added to a base of 3072 (underline and bold) for titles and 32 (shaded
    // headings) for effects. Bit 1 allows the dialogue, 2 or 4 adds 1 to effects, 8 adds 1 to
    // titles, 16 adds 2 to effects, 64 adds 4 to titles, 128 adds 8, 256 adds 512, and 512 adds 64
    // to effects. Page numbering is always 19.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        const QuickPrintSettings s = QuickPrintSettings::decode(c.settings);
        EXPECT_EQ(s.allowDialogue, c.dialogue);
        EXPECT_EQ(s.titlePages, c.titlePages);
        EXPECT_EQ(s.setEffects, c.effects);
        EXPECT_EQ(s.pageNumbering, 19);
    }
}

}  // namespace
