#include "support/demo_packet.h"

#include <filesystem>
#include <vector>

#include "platform/archive.h"
#include "platform/files.h"
#include "support/qwk_writer.h"

namespace lp::test {

namespace {

TestMessage Message(int num, uint16_t conference, std::string from, std::string to, std::string subj,
                    std::vector<std::string> lines, char status = ' ') {
    TestMessage m;
    m.num = std::to_string(num);
    m.conference = conference;
    m.from = std::move(from);
    m.to = std::move(to);
    m.subj = std::move(subj);
    m.lines = std::move(lines);
    m.status = status;
    m.date = "12-18-26";
    m.time = "21:" + std::to_string(10 + num);
    return m;
}

const std::string kEsc = "\x1b";

}  // namespace

bool WriteDemoPacket(const std::string& directory, std::string* error) {
    std::vector<TestMessage> messages = {
        Message(101, 0, "SAM SYSOP", "ALL", "Welcome to Lark BBS",
                {"Welcome, everybody, to the new message base!", "",
                 "Mail is exchanged every night at 3 am. Read offline,",
                 "reply offline, and upload your .REP packet when you call.", "", "Sam", "",
                 "---", " \xFE LP 1.15 \xFE Larkpost: Bicycle not included."}),
        Message(102, 0, "MARY JONES", "JOHN SMITH", "Your modem question",
                {"Hi John,", "", "JS> Which init string works for the new modem?", "",
                 "Try AT&F&C1&D2 and turn compression off for the first call.", "", "Mary"},
                '+'),
        Message(103, 1, "BOB MILLER", "ALL", "@X colour test",
                {"@X1FWhite on blue@X07 and back to normal.", "@X0ERed... no, yellow@X07, @X0Agreen@X07 and @X0Bcyan@X07.",
                 "@X4FThis line is white on red.@X07"}),
        Message(104, 1, "ALICE CLARK", "ALL", "ANSI art corner",
                {kEsc + "[1;33m  *  " + kEsc + "[0;36mLark BBS ANSI corner" + kEsc + "[1;33m  *" + kEsc + "[0m",
                 kEsc + "[31m\xDB\xDB\xDB" + kEsc + "[32m\xDB\xDB\xDB" + kEsc + "[34m\xDB\xDB\xDB" + kEsc + "[0m three colours",
                 kEsc + "[1;37;44m bright white on blue " + kEsc + "[0m"}),
        Message(105, 2, "DAVE WILSON", "JOHN SMITH", "Re: Swap meet",
                {"DW> Are you bringing the 2400 baud modem?", "", "Yes, and two boxes of floppies.", "",
                 "---", " \xFE LP 1.15 \xFE Floppies: the original cloud storage."}),
        Message(106, 2, "JOHN SMITH", "DAVE WILSON", "Swap meet",
                {"Anyone going to the swap meet on Saturday?", "I have spare serial cables."}),
        Message(107, 0, "LINDA KING", "SAM SYSOP", "Door games",
                {"Could we get the trading door back?", "", "LK> (it was the best part of the board)"}),
        Message(108, 1, "TOM HALL", "ALL", "Box drawing",
                {"\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB", "\xBA Larkpost\xBA", "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC"}),
    };
    TestControl control;
    control.bbsName = "LARK BBS";
    control.location = "Springfield";
    control.packetId = "42,LARKDEMO";
    control.userName = "JOHN SMITH";
    control.messages = std::to_string(messages.size());
    control.conferences = {{"0", "Main Board"}, {"1", "Colour Lab"}, {"2", "Swap Shop"}};

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path scratch = fs::path(directory) / ".larkdemo-build";
    fs::create_directories(scratch, ec);
    std::string controlPath = (scratch / "CONTROL.DAT").string();
    std::string messagesPath = (scratch / "MESSAGES.DAT").string();
    std::string welcomePath = (scratch / "WELCOME").string();
    bool ok = ReplaceFileAtomically(controlPath, ControlDat(control)).ok &&
              ReplaceFileAtomically(messagesPath, MessageFile(messages)).ok &&
              ReplaceFileAtomically(welcomePath, "Welcome to Lark BBS, the demo packet of Larkpost.\r\n").ok;
    Result packed;
    if (ok) packed = PackZip((fs::path(directory) / "LARKDEMO.QWK").string(), {controlPath, messagesPath, welcomePath});
    fs::remove_all(scratch, ec);
    if (error) *error = ok ? packed.error : "cannot write into " + directory;
    return ok && packed.ok;
}

}  // namespace lp::test
