// larkpost-make-sample [--shape SHAPE] DIR [COUNT [SEED]]: writes a generated
// packet (MESSAGES.DAT and control.dat) into DIR, of the words shape (the
// default) or the text shape, whose bodies compress like real mail.
// larkpost-make-sample --demo DIR: writes the demo packet LARKDEMO.QWK into DIR.
// larkpost-make-sample --today DIR COUNT [SEED]: writes a packet laid out as
// today's systems write it (MESSAGES.DAT, HEADERS.DAT, CONTROL.DAT, DOOR.ID,
// TOREADER.EXT) into DIR; --today-plain writes the same without HEADERS.DAT.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/demo_packet.h"
#include "support/sample_packet.h"
#include "support/today_packet.h"

namespace {

const char kUsage[] =
    "usage: larkpost-make-sample [--shape words|text] DIR [COUNT [SEED]]\n"
    "         words (default): 2,000 names, 30,000 subjects, bodies of 23 words\n"
    "         text: 150 names, 1,500 subjects, bodies that compress like real mail\n"
    "       larkpost-make-sample --demo DIR\n"
    "       larkpost-make-sample --today DIR COUNT [SEED]        today's layout, with HEADERS.DAT\n"
    "       larkpost-make-sample --today-plain DIR COUNT [SEED]  the same packet without HEADERS.DAT\n";

int WriteToday(int argc, char** argv, bool headersDat) {
    if (argc < 4 || argc > 5) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    lp::test::TodayOptions options;
    options.count = std::atoi(argv[3]);
    if (argc > 4) options.seed = static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10));
    options.writeHeadersDat = headersDat;
    lp::test::TodayPacket packet = lp::test::MakeTodayPacket(options);
    if (!lp::test::WriteTodayPacket(argv[2], packet)) {
        std::fprintf(stderr, "larkpost-make-sample: cannot write into %s\n", argv[2]);
        return 1;
    }
    int utf8 = 0;
    for (const auto& m : packet.messages) utf8 += m.utf8;
    std::printf("wrote %zu messages (%d UTF-8, %d to All), %zu bytes of MESSAGES.DAT, %zu of HEADERS.DAT, into %s\n",
                packet.messages.size(), utf8, packet.toAll, packet.messagesDat.size(), packet.headersDat.size(),
                argv[2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--today") == 0) return WriteToday(argc, argv, true);
    if (argc >= 2 && std::strcmp(argv[1], "--today-plain") == 0) return WriteToday(argc, argv, false);
    if (argc == 3 && std::strcmp(argv[1], "--demo") == 0) {
        std::string error;
        if (!lp::test::WriteDemoPacket(argv[2], &error)) {
            std::fprintf(stderr, "larkpost-make-sample: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote %s/LARKDEMO.QWK\n", argv[2]);
        return 0;
    }
    lp::test::SampleShape shape = lp::test::SampleShape::kWords;
    int first = 1;  // DIR
    if (argc >= 3 && std::strcmp(argv[1], "--shape") == 0) {
        if (std::strcmp(argv[2], "text") == 0) {
            shape = lp::test::SampleShape::kText;
        } else if (std::strcmp(argv[2], "words") != 0) {
            std::fprintf(stderr, "larkpost-make-sample: no shape '%s'\n%s", argv[2], kUsage);
            return 2;
        }
        first = 3;
    }
    if (argc <= first || argc > first + 3 || argv[first][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    lp::test::SampleConfig config = lp::test::SampleConfigFor(shape);
    if (argc > first + 1) config.messages = std::atoi(argv[first + 1]);
    if (argc > first + 2) config.seed = static_cast<uint32_t>(std::strtoul(argv[first + 2], nullptr, 10));
    lp::test::SampleSummary summary;
    if (!lp::test::WriteSamplePacket(argv[first], config, &summary)) {
        std::fprintf(stderr, "larkpost-make-sample: cannot write into %s\n", argv[first]);
        return 1;
    }
    std::printf("wrote %d messages (%d personal, %d to ALL), %lld bytes, into %s\n", summary.messages,
                summary.personal, summary.toAll, static_cast<long long>(summary.bytes), argv[first]);
    return 0;
}
