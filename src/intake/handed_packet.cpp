#include "intake/handed_packet.h"

#include <cerrno>
#include <cstring>

#include "formats/text.h"
#include "platform/files.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr int kNumberedNames = 9;

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name the copy takes in directory: name itself when free, else the
// numbered names after it; empty when all are taken.
std::string FreeName(const std::string& directory, const std::string& name) {
    auto taken = [&](const std::string& candidate) {
        return FileExists(JoinPath(directory, candidate)) || DirectoryExists(JoinPath(directory, candidate));
    };
    if (!taken(name)) return name;
    const size_t dot = name.rfind('.');
    const bool threeLetters = dot != std::string::npos && dot > 0 && name.size() - dot == 4;
    for (int n = 1; n <= kNumberedNames; ++n) {
        const std::string candidate = threeLetters ? name.substr(0, name.size() - 1) + std::to_string(n)
                                                   : name + "." + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
    return {};
}

}  // namespace

HandedPacket TakeHandedPacket(const AppState& state, const std::string& path) {
    HandedPacket packet;
    const std::string name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : UpperAscii(name.substr(dot + 1));
    if (extension.size() == 3 && extension.compare(0, 2, "RE") == 0) {
        packet.taken = Result::Failure(path + " is a reply packet, made to be uploaded to its system.\r\n\r\n"
                                              "Larkpost opens mail packets (.QWK).");
        return packet;
    }
    if (!FileExists(path)) {
        packet.taken = Result::Failure("Cannot open the packet " + path + ": there is no such file.");
        return packet;
    }
    const std::string directory = ResolvePath(state.programDirectory, state.paths().qwkDir);
    const std::string free = FreeName(directory, name);
    if (free.empty()) {
        packet.taken = Result::Failure("Cannot take the packet " + path + " into " + directory + ": " + name +
                                       " and its numbered names up to " + std::to_string(kNumberedNames) +
                                       " are all taken there.");
        return packet;
    }
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        packet.taken = Result::Failure("Cannot read the packet " + path + ": " + std::strerror(errno));
        return packet;
    }
    packet.taken = ReplaceFileAtomically(JoinPath(directory, free), *bytes);
    if (packet.taken.ok) packet.name = free;
    return packet;
}

}  // namespace lp
