#include "view/colors_setup.h"

#include "formats/settings.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"

namespace lp {

namespace {

constexpr int kSwatchPitch = 30;  // across; swatches overlap by their outline
constexpr int kRowTops[2] = {20, 78};
constexpr int kSwatchHeight = 57;
// Where the first hit area starts in the dialog, and how far each reaches.
constexpr unsigned kHitLeft = kPickFrameLeft + 2, kHitTop = kPickFrameTop + 20;
constexpr unsigned kHitWidth = 30, kHitHeight = 58;

uint8_t& Entry(ViewColors& colors, int section) {
    switch (section) {
        case kBackgroundSection: return colors.background;
        case kQuoteSection: return colors.quote;
        case kTagsSection: return colors.tags;
        default: return colors.message;
    }
}

}  // namespace

PixelRect SwatchRect(int index) {
    int left = kSwatchPitch * (index % 8) + 2;
    int top = kRowTops[index / 8 % 2];
    return {left, top, left + 31, top + kSwatchHeight};
}

ColorCross CrossOf(int color) {
    int x0 = kSwatchPitch * (color % 8) + 4;
    bool lower = color >= 8;
    return {x0, lower ? 80 : 22, x0 + 26, lower ? 132 : 74, color == 0};
}

std::optional<int> SwatchAt(int x, int y) {
    // Unsigned on purpose: a point left of or above the first swatch wraps
    // round to a huge column or row and so falls outside.
    unsigned column = (static_cast<unsigned>(x) - kHitLeft) / kHitWidth;
    unsigned row = (static_cast<unsigned>(y) - kHitTop) / kHitHeight;
    if (column > 7 || row > 1) return std::nullopt;
    return static_cast<int>(column + 8 * row);
}

ColorsSetup::ColorsSetup(Settings& settings, ViewColors& colors, Ui& ui, Sound& sound)
    : settings_(settings), colors_(colors), ui_(ui), sound_(sound) {}

void ColorsSetup::SetUp() {
    sound_.Play(sound::kColors);
    colors_ = ViewColorsOf(settings_);
    section_ = kMessageSection;
    Redraw();
}

void ColorsSetup::SetSection(int section) {
    if (section < kBackgroundSection || section > kTagsSection) return;
    section_ = section;
    Redraw();
}

bool ColorsSetup::Pick(int x, int y) {
    std::optional<int> color = SwatchAt(x, y);
    if (!color) return false;
    Entry(colors_, section_) = static_cast<uint8_t>(*color);
    Redraw();
    return true;
}

void ColorsSetup::Default() {
    colors_ = ViewColors{};
    // The swatches show the restored colours before the box covers them.
    Redraw();
    ui_.MessageBox("Default colors restored!", kCaption, kBoxOk);
}

void ColorsSetup::Help() {
    ui_.ShowHelpLines({
        "This dialog lets you pick the four colors used to show messages.",
        "Click on background, quote, body or tagline and then the desired color.",
        "Click on OK to view the new color selections you have made.",
        "To restore the original color scheme, click on the default button.",
        "I will expand this to cover all the program's colors in the future.",
    });
    Redraw();
}

void ColorsSetup::Ok() { StoreViewColors(colors_, settings_); }

void ColorsSetup::Cancel() { colors_ = ViewColorsOf(settings_); }

int ColorsSetup::current() const { return Entry(colors_, section_); }

void ColorsSetup::Redraw() {
    if (redraw_) redraw_();
}

}  // namespace lp
