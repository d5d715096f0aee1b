#pragma once
// What a message of today's systems carries beside its 1990 header, read by
// one rule for the window and the packet inspector: its charset, the texts
// its header fields show (formats/long_fields.h), the top lines its body
// begins with (formats/top_lines.h), its HEADERS.DAT section whole, its ids
// and the writer's zone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/headers_dat.h"
#include "formats/long_fields.h"
#include "formats/top_lines.h"

namespace lp {

struct MessageExtras {
    Charset charset = Charset::kCp437;
    ShownHeader shown;
    TopLines top;
    // The section's keys as written, in file order; empty when it has none
    // or its section does not fit the header (another message's).
    std::vector<std::pair<std::string, std::string>> headerKeys;
    std::string messageId, inReplyTo;  // section first, else top lines
    std::optional<int> zoneMinutes;     // WhenWritten, else @TZ
};

// headers: the source's HEADERS.DAT (empty for none); body: the bytes
// behind the header at headerOffset.
MessageExtras ReadMessageExtras(const HeadersDat& headers, bool announcesUtf8, const QwkHeader& header,
                                int64_t headerOffset, std::string_view body);

}  // namespace lp
