/*
 * Turns the print engine's three flag words, and the one-call print's settings word, into option
 * structs by testing single bits. Where several bits pick the same setting, the order of the tests
 * decides which one stands. QuickPrintSettings::decode goes the other way: it builds title and
 * effect words in the bit layout that the two option decoders read, so its output can be passed
 * through them.
 */
#include "printing/PrintOptions.h"

namespace {

// True when any bit of `bit` is set in `word`; each caller passes a single bit.
bool has(int word, int bit) {
    return (word & bit) != 0;
}

}  // namespace

TitleOptions TitleOptions::decode(int titlePages) {
    TitleOptions o;
    // Several placements may be set; they are read in this order and the last one read wins.
    if (has(titlePages, 4)) {
        o.placement = TitlePlacement::FirstPageOnly;
    }
    if (has(titlePages, 8)) {
        o.placement = TitlePlacement::AllPages;
    }
    if (has(titlePages, 32)) {
        o.placement = TitlePlacement::FirstRowOfSheets;
    }
    // For 40 (8 and 32) the placement ends as FirstRowOfSheets; for 48 (16 and 32) it is
    // EachRowOfSheets, since 16 is read last.
    if (has(titlePages, 16)) {
        o.placement = TitlePlacement::EachRowOfSheets;
    }
    // 256 beats 128; with neither set, the justification stays Left.
    if (has(titlePages, 256)) {
        o.justification = TitleJustification::Right;
    } else if (has(titlePages, 128)) {
        o.justification = TitleJustification::Centre;
    }
    o.repeatColumnHeadings = has(titlePages, 512);
    o.bold = has(titlePages, 1024);
    o.underline = has(titlePages, 2048);
    o.repeatRowCaptions = has(titlePages, 4096);
    return o;
}

EffectOptions EffectOptions::decode(int setEffects) {
    EffectOptions o;
    o.gridLines = has(setEffects, 2);
    o.gridLineColours = has(setEffects, 4);
    o.gridTextColours = has(setEffects, 8);
    o.gridBackgrounds = has(setEffects, 16);
    o.shadeHeadings = has(setEffects, 32);
    o.cellFonts = has(setEffects, 64);
    return o;
}

bool PageNumberOptions::atTop() const {
    return location == PageNumberLocation::TopRight || location == PageNumberLocation::TopLeft ||
           location == PageNumberLocation::TopCentre;
}

bool PageNumberOptions::numbers(int page) const {
    switch (sheets) {
        case PageNumberSheets::None:
            return false;
        case PageNumberSheets::AllButFirst:
            // Page 1 is left without a number; every later page gets one.
            return page > 1;
        case PageNumberSheets::All:
            return true;
    }
    return false;
}

PageNumberOptions PageNumberOptions::decode(int pageNumbering) {
    PageNumberOptions o;
    // 4 beats 2; with neither set, no page is numbered.
    if (has(pageNumbering, 4)) {
        o.sheets = PageNumberSheets::All;
    } else if (has(pageNumbering, 2)) {
        o.sheets = PageNumberSheets::AllButFirst;
    }
    o.withPageCount = has(pageNumbering, 256);
    // The first location found in this order wins.
    if (has(pageNumbering, 128)) {
        o.location = PageNumberLocation::BottomRight;
    } else if (has(pageNumbering, 64)) {
        o.location = PageNumberLocation::BottomCentre;
    } else if (has(pageNumbering, 32)) {
        o.location = PageNumberLocation::BottomLeft;
    } else if (has(pageNumbering, 8)) {
        o.location = PageNumberLocation::TopLeft;
    } else if (has(pageNumbering, 2048)) {
        o.location = PageNumberLocation::TopCentre;
    }
    return o;
}

QuickPrintSettings QuickPrintSettings::decode(int defSettings) {
    QuickPrintSettings s;
    s.allowDialogue = has(defSettings, 1);
    // 1024 and 2048 are always added, so the title is bold and underlined. 64 gives FirstPageOnly
    // and 128 gives AllPages, which wins when both are set.
    s.titlePages = (has(defSettings, 8) ? 1 : 0) + (has(defSettings, 64) ? 4 : 0) +
                   (has(defSettings, 128) ? 8 : 0) + (has(defSettings, 256) ? 512 : 0) + 3072;
    s.setEffects = (has(defSettings, 2) || has(defSettings, 4)) ? 33 : 32;
    // Shaded headings (32) are always on; for 528 (16 and 512) the word is 32 + 2 + 64 = 98, which
    // asks for grid lines and cell fonts.
    s.setEffects += (has(defSettings, 16) ? 2 : 0) + (has(defSettings, 512) ? 64 : 0);
    s.pageNumbering = PageNumberOptions::kDefault;
    return s;
}
