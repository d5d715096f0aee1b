#include "state/app_state.h"

#include <algorithm>
#include <utility>

#include "formats/cp437.h"
#include "formats/text.h"
#include "platform/files.h"

namespace lp {

void SelectSource(AppState& state, MessageSource source, std::string fileName) {
    state.settings.messageSource = source;
    state.settings.sourceFileName = std::move(fileName);
}

const LongFields* PacketIndexes::KludgeFieldsAt(int64_t headerOffset) const {
    // The scan goes forward through the file, so the entries are in offset order.
    auto at = std::lower_bound(kludgeFields.begin(), kludgeFields.end(), headerOffset,
                               [](const auto& entry, int64_t offset) { return entry.first < offset; });
    return at != kludgeFields.end() && at->first == headerOffset ? &at->second : nullptr;
}

LongFields PacketIndexes::LongFieldsOf(int64_t headerOffset) const {
    LongFields fields;
    if (!headersDat.empty() && !std::binary_search(unfitSections.begin(), unfitSections.end(), headerOffset)) {
        if (std::optional<LongFields> section = headersDat.LongFieldsAt(headerOffset)) fields = std::move(*section);
    }
    if (const LongFields* kludges = KludgeFieldsAt(headerOffset)) {
        for (auto member : {&LongFields::to, &LongFields::from, &LongFields::subject})
            if ((fields.*member).empty()) fields.*member = kludges->*member;
        fields.utf8 = fields.utf8 || kludges->utf8;
    }
    return fields;
}

std::string LongTextAsCp437(std::string_view text, bool utf8) {
    return utf8 && IsValidUtf8(text) ? Utf8ToCp437(text) : std::string(text);
}

const OffsetList& EveryMessageOffset(const AppState& state) {
    return state.scanned.partial ? state.scanned.offsets : state.MessageOffsets;
}

int ThreadPlaceOf(const AppState& state, int64_t headerOffset) { return EveryMessageOffset(state).IndexOf(headerOffset); }

int64_t ThreadOffsetOf(const AppState& state, int place) {
    return EveryMessageOffset(state).OffsetAt(place).value_or(-1);
}

const OffsetList& OffsetsOfViewMode(const AppState& state) {
    switch (state.viewMode) {
        case ViewMode::kOther: return state.MessageOffsets;
        case ViewMode::kPersonal: return state.PersonalOffsets;
        default: return state.AllOffsets;
    }
}

std::optional<int64_t> OffsetAtPosition(const AppState& state) {
    const OffsetList& list = OffsetsOfViewMode(state);
    const int32_t index = state.settings.currentPosition - 1;
    if (index < 0 || index >= list.Count()) return std::nullopt;
    ParsedInt offset = ParseInt(list.At(index));
    if (!offset.ok() || offset.value < 0) return std::nullopt;
    return offset.value;
}

std::string SourceDirectory(const AppState& state) {
    switch (state.settings.messageSource) {
        case MessageSource::kInbox: return ResolvePath(state.programDirectory, state.paths().workDir);
        case MessageSource::kOutbox: return OutboxDirectory(state.programDirectory);
        default: return state.programDirectory;
    }
}

}  // namespace lp
