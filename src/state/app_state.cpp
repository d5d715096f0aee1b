#include "state/app_state.h"

#include <utility>

#include "platform/files.h"

namespace lp {

void SelectSource(AppState& state, MessageSource source, std::string fileName) {
    state.settings.messageSource = source;
    state.settings.sourceFileName = std::move(fileName);
}

std::string SourceDirectory(const AppState& state) {
    switch (state.settings.messageSource) {
        case MessageSource::kInbox: return ResolvePath(state.programDirectory, state.paths().workDir);
        case MessageSource::kOutbox: return OutboxDirectory(state.programDirectory);
        default: return state.programDirectory;
    }
}

}  // namespace lp
