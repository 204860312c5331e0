#pragma once

// The three flag words of the print engine, decoded. Each decoder takes the word as the
// report windows set it (already defaulted: a zero word means the engine's default) and gives
// the options the page drawing reads.

enum class TitlePlacement { None, FirstPageOnly, AllPages, FirstRowOfSheets, EachRowOfSheets };
enum class TitleJustification { Left, Centre, Right };

struct TitleOptions {
    TitlePlacement placement = TitlePlacement::None;
    TitleJustification justification = TitleJustification::Left;
    bool bold = false;
    bool underline = false;
    // Asked for; whether it happens also depends on the grid having fixed rows or columns.
    bool repeatColumnHeadings = false;
    bool repeatRowCaptions = false;

    static constexpr int kDefault = 3141;
    static TitleOptions decode(int titlePages);
};

struct EffectOptions {
    bool gridLines = false;
    bool gridLineColours = false;
    bool gridTextColours = false;
    bool gridBackgrounds = false;
    bool shadeHeadings = false;
    bool cellFonts = false;

    static constexpr int kDefault = 99;
    static EffectOptions decode(int setEffects);
};

enum class PageNumberSheets { None, AllButFirst, All };
enum class PageNumberLocation {
    TopRight,
    TopLeft,
    TopCentre,
    BottomLeft,
    BottomCentre,
    BottomRight
};

struct PageNumberOptions {
    PageNumberSheets sheets = PageNumberSheets::None;
    bool withPageCount = false;
    PageNumberLocation location = PageNumberLocation::TopRight;

    bool on() const { return sheets != PageNumberSheets::None; }
    bool atTop() const;
    // Whether page p carries its number.
    bool numbers(int page) const;

    static constexpr int kDefault = 19;
    static PageNumberOptions decode(int pageNumbering);
};

// The settings word of the one-call print: which dialogue, title and presentation it asks for.
struct QuickPrintSettings {
    bool allowDialogue = false;
    int titlePages = 0;
    int setEffects = 0;
    int pageNumbering = 0;

    static QuickPrintSettings decode(int defSettings);
};
