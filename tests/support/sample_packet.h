#pragma once
// A generated packet that looks like real mail: twenty conferences in runs,
// some personal and to-ALL mail, messages of 1 to 40 blocks (about 1.5 KB on
// average, most of them short), in one of two shapes:
//
//  - words: 2,000 names, 30,000 subjects, bodies of lines drawn from 23
//    words. Many distinct header texts; the bodies deflate to a fifth of
//    their size (100,000 messages: 149 MB of MESSAGES.DAT, a 31 MB .QWK).
//  - text: 150 names and 1,500 subjects (each bare in the message that
//    opens its thread, behind "Re: " in the others), bodies that deflate as
//    real mail does, to about 0.39 (100,000 messages: 150 MB of
//    MESSAGES.DAT, a .QWK of about 56 MB): sentences of 6,000 word forms
//    drawn with a Zipf law (the common words of English mail first, then
//    real words with their endings among pronounceable made-up forms), with
//    capitals, punctuation, numbers and proper names, in paragraphs with
//    blank lines between; each writer keeps a line width, a greeting and a
//    sign-off of their own, with a tagline at times; a reply quotes the
//    message before it in its conference point by point ("> " or " XY> ").
//
// Both are fixed by the seed; the words shape's bytes never change, for the
// benchmarks that compare against earlier figures.

#include <cstdint>
#include <string>

namespace lp::test {

enum class SampleShape { kWords, kText };

struct SampleConfig {
    int messages = 200;
    uint32_t seed = 1;
    int names = 2000;
    int subjects = 30000;
    int conferences = 20;
    std::string userName = "JOHN SMITH";
    SampleShape shape = SampleShape::kWords;
};

// The shape's own names and subjects counts (the defaults above are the
// words shape's).
SampleConfig SampleConfigFor(SampleShape shape);

struct SampleSummary {
    int messages = 0;
    int personal = 0;  // addressed to userName
    int toAll = 0;
    int64_t bytes = 0;  // size of MESSAGES.DAT
};

// Writes MESSAGES.DAT and control.dat into directory (which must exist).
// Returns false when a file cannot be written.
bool WriteSamplePacket(const std::string& directory, const SampleConfig& config, SampleSummary* summary = nullptr);

}  // namespace lp::test
