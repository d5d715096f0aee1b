#include "tools/system_setup.h"

#include <cstdint>

#include "formats/settings.h"
#include "formats/text.h"
#include "platform/ui.h"
#include "state/command_context.h"

namespace lp {

namespace {

// The fields hold at most three characters; what is parsed is what shows.
constexpr size_t kNumberWidth = 3;

// A failed parse (an empty field, letters) keeps the setting as it is.
void StoreNumber(std::string_view text, uint8_t& setting, int (*bound)(int)) {
    ParsedInt parsed = ParseInt(text.substr(0, kNumberWidth));
    if (!parsed.ok()) return;
    setting = static_cast<uint8_t>(bound(parsed.value));
}

int BoundLeftMargin(int value) { return value < 0 ? 0 : value > 67 ? 67 : value; }
int BoundRightMargin(int value) { return value < 10 ? 10 : value > 77 ? 77 : value; }

// 10 and 13 break lines in the edit box and 227 ends a line of a QWK body:
// as a separator they would cut the message, so they count as out of range.
int BoundCharacter(int value, int fallback) {
    if (value <= 0 || value > 255 || value == 10 || value == 13 || value == 227) return fallback;
    return value;
}
int BoundTaglineSeparator(int value) { return BoundCharacter(value, 254); }
int BoundQuoteSeparator(int value) { return BoundCharacter(value, 62); }
int BoundTearlineChar(int value) { return BoundCharacter(value, 45); }

std::string Decimal(uint8_t value) { return DecimalText(value); }

}  // namespace

const std::vector<std::string>& SystemHelpLines() {
    static const std::vector<std::string> lines = {
        "With this dialog you can setup the behavior and appearance of",
        "various attributes of Larkpost.",
        "The default settings are recommended, but you may change them.",
        "The left and right margin settings are used by word wrap feature.",
        "Click on default to reset all system settings to defaults.",
    };
    return lines;
}

void SystemSetup::SetUp() {
    fields_.askEraseWorkAtStart = settings_.askEraseWorkAtStart != 0;
    fields_.buttonBar = settings_.buttonBar;
    fields_.askEraseWorkAtExit = settings_.askEraseWorkAtExit != 0;
    fields_.titleMode = window_.TitleMode();
    fields_.taglineSeparator = Decimal(settings_.taglineSeparator);
    fields_.quoteSeparator = Decimal(settings_.quoteSeparator);
    fields_.tearlineChar = Decimal(settings_.tearlineChar);
    fields_.leftMargin = Decimal(settings_.leftMargin);
    fields_.rightMargin = Decimal(settings_.rightMargin);
    fields_.quoteBox = settings_.quoteBox != 0;
}

void SystemSetup::Ok() {
    settings_.askEraseWorkAtStart = fields_.askEraseWorkAtStart ? 1 : 0;
    // Left (0) is not offered: the layout stays as it is.
    if (fields_.buttonBar == 0) {
        settings_.buttonBar = 0;
    } else {
        settings_.buttonBar = fields_.buttonBar == 1 ? 1 : 2;
        window_.SetButtonBar(settings_.buttonBar);
    }
    settings_.askEraseWorkAtExit = fields_.askEraseWorkAtExit ? 1 : 0;
    window_.SetTitleMode(fields_.titleMode == 0 || fields_.titleMode == 1 ? fields_.titleMode : 2);
    StoreNumber(fields_.taglineSeparator, settings_.taglineSeparator, BoundTaglineSeparator);
    StoreNumber(fields_.quoteSeparator, settings_.quoteSeparator, BoundQuoteSeparator);
    StoreNumber(fields_.tearlineChar, settings_.tearlineChar, BoundTearlineChar);
    StoreNumber(fields_.leftMargin, settings_.leftMargin, BoundLeftMargin);
    StoreNumber(fields_.rightMargin, settings_.rightMargin, BoundRightMargin);
    settings_.quoteBox = fields_.quoteBox ? 1 : 0;
}

void SystemSetup::Defaults() { ui_.MessageBox("Reset system to defaults?", kCaption, kBoxYesNo); }

void SystemSetup::Help() { ui_.ShowHelpLines(SystemHelpLines()); }

}  // namespace lp
