#include "shell/app_state.h"

#include "platform/files.h"

namespace lp {

std::string SourceDirectory(const AppState& state) {
    switch (state.settings.messageSource) {
        case kInbox: return ResolvePath(state.programDirectory, state.paths().workDir);
        case kOutbox: return JoinPath(state.programDirectory, "OUTBOX");
        default: return state.programDirectory;
    }
}

}  // namespace lp
