// larkpost-make-sample DIR [COUNT [SEED]]: writes a generated packet
// (MESSAGES.DAT and control.dat) into DIR.
// larkpost-make-sample --demo DIR: writes the demo packet LARKDEMO.QWK into DIR.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/demo_packet.h"
#include "support/sample_packet.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--demo") == 0) {
        std::string error;
        if (!lp::test::WriteDemoPacket(argv[2], &error)) {
            std::fprintf(stderr, "larkpost-make-sample: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote %s/LARKDEMO.QWK\n", argv[2]);
        return 0;
    }
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: larkpost-make-sample DIR [COUNT [SEED]]\n       larkpost-make-sample --demo DIR\n");
        return 2;
    }
    lp::test::SampleConfig config;
    if (argc > 2) config.messages = std::atoi(argv[2]);
    if (argc > 3) config.seed = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
    lp::test::SampleSummary summary;
    if (!lp::test::WriteSamplePacket(argv[1], config, &summary)) {
        std::fprintf(stderr, "larkpost-make-sample: cannot write into %s\n", argv[1]);
        return 1;
    }
    std::printf("wrote %d messages (%d personal, %d to ALL), %lld bytes, into %s\n", summary.messages,
                summary.personal, summary.toAll, static_cast<long long>(summary.bytes), argv[1]);
    return 0;
}
