#include "formats/packet_abilities.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lp {
namespace {

TEST(PacketAbilities, ReadFromTheFilesBesideTheMessages) {
    test::TempDir dir;
    EXPECT_FALSE(ReadPacketAbilities(dir.path()).TakesLongFields());

    dir.Write("headers.dat", "[80]\r\n");
    dir.Write("ToReader.Ext", "ALIAS Johnny\r\n");
    dir.Write("door.id", "DOOR = LarkDoor\r\nVERSION = 3.1\r\nSYSTEM = Lark BBS 3.1\r\nCONTROLNAME = LARK\r\n"
                         "CONTROLTYPE = ADD\r\nCONTROLTYPE = drop\r\nRECEIPT\r\nMIXEDCASE = YES\r\n");
    PacketAbilities a = ReadPacketAbilities(dir.path());
    EXPECT_TRUE(a.headersDat);
    EXPECT_TRUE(a.qwke);
    EXPECT_TRUE(a.TakesLongFields());
    EXPECT_TRUE(a.mixedCase);
    EXPECT_FALSE(a.utf8);
    EXPECT_EQ(a.door, "LarkDoor");
    EXPECT_EQ(a.version, "3.1");
    EXPECT_EQ(a.system, "Lark BBS 3.1");
    EXPECT_EQ(a.controlName, "LARK");
    EXPECT_EQ(a.controlTypes, (std::vector<std::string>{"ADD", "DROP"}));
}

TEST(PacketAbilities, WhatAnnouncesUtf8) {
    struct Case {
        const char* doorId;
        bool utf8;
    } cases[] = {
        {"CONTROLTYPE = UTF8\r\n", true},
        {"CONTROLTYPE = utf-8\n", true},
        {"UTF8\r\n", true},
        {"utf8 = yes\r\n", true},
        {"UTF8 = NO\r\n", false},
        {"CONTROLTYPE = UTF8X\r\n", false},
        {"DOOR = UTF8 door\r\n", false},
        {"", false},
        {"MIXEDCASE\r\n", false},
    };
    for (const Case& c : cases) {
        PacketAbilities a;
        ReadDoorId(c.doorId, a);
        EXPECT_EQ(a.utf8, c.utf8) << c.doorId;
        EXPECT_FALSE(a.mixedCase) << c.doorId;
    }
}

}  // namespace
}  // namespace lp
