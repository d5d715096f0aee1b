#include "state/palette.h"

#include "formats/settings.h"

namespace lp {

namespace {
uint8_t Index(uint8_t value) { return value & 0x0F; }
}  // namespace

ViewColors ViewColorsOf(const Settings& s) {
    // A damaged lp.cfg may hold any byte; the palette has sixteen entries.
    return {Index(s.backgroundColor), Index(s.messageColor), Index(s.quoteColor), Index(s.tagColor)};
}

void StoreViewColors(const ViewColors& colors, Settings& s) {
    s.backgroundColor = colors.background;
    s.messageColor = colors.message;
    s.quoteColor = colors.quote;
    s.tagColor = colors.tags;
}

}  // namespace lp
