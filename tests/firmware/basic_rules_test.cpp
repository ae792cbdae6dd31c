// Korvane BASIC on the rules real programs lean on, one table per family:
// short programs and the screens they must give, each typed through the
// keyboard simulation and, where it is a program, loaded from a tape that
// the listing converter builds from the same lines.
#include <fstream>
#include <string>
#include <vector>

#include "devices/printer.h"
#include "devices/tape.h"
#include "files/listing.h"
#include "firmware/firmware_fixture.h"
#include "support/tape_blocks.h"

namespace korvane::test {
namespace {

using Text = std::vector<std::string>;

struct RuleCase {
  const char* name;
  const char* program;  // numbered lines, each ended by \r
  Text screen;          // after CLS:RUN, down to the last OK
  int type = 0;         // the configuration it runs on
};

const RuleCase kRules[] = {
    // The listings' dialect.
    {"? is PRINT", "10 ?\"A\";:?5\r", {"A 5", "OK"}},
    {"lower case and semigraphics in strings", "10 A$=\"ab\x8F\":?LEN(A$);ASC(MID$(A$,2));ASC(RIGHT$(A$,1))\r",
     {" 3  98  143", "OK"}},
    // Printing.
    {"PRINT@n, alone leaves the cursor at n", "10 PRINT@5,:PRINT PEEK(17025)\r", {"      5", "OK"}},
    {"TAB past the line wraps", "10 PRINT \"A\";TAB(40);\"B\"\r", {"A", "        B", "OK"}},
    {"TAB behind the column prints nothing", "10 PRINT \"ABCD\";TAB(2);\"E\"\r", {"ABCDE", "OK"}},
    // No periodic interrupt: a program may put an RTS in the IRQ hook.
    {"the IRQ hook is never called", "10 POKE 16908,57:FOR I=1 TO 200:NEXT:PRINT \"ALIVE\"\r", {"ALIVE", "OK"}},
    {"nor on the Alice 4K", "10 POKE 16908,57:FOR I=1 TO 200:NEXT:PRINT \"ALIVE\"\r", {"ALIVE", "OK"}, 1},
    // NEXT ends when the sign of variable - limit is the step's.
    {"STEP 0 as repeat-until", "10 FOR V=0 TO 1 STEP 0:N=N+1:V=-(N=3):NEXT:PRINT N;V\r", {" 3  1", "OK"}},
    {"STEP 0 on the limit runs once", "10 FOR V=2 TO 2 STEP 0:N=N+1:NEXT:PRINT N\r", {" 1", "OK"}},
    {"negative step to its limit", "10 FOR V=3 TO 1 STEP -1:PRINT V;:NEXT:PRINT V\r", {" 3  2  1  0", "OK"}},
    // Smaller rules.
    {"VARPTR is signed", "10 DIM A(3300),B(9):PRINT VARPTR(B(5))<0;VARPTR(A(0))>0\r", {"-1 -1", "OK"}, 4},
    {"RETURN passes the rest of the GOSUB statement",
     "10 GOSUB 30\";\r20 PRINT \"B\":END\r30 PRINT \"A\";:RETURN\r", {"AB", "OK"}},
    {"ON GOSUB comes back after its list", "10 ON 2 GOSUB 30,40:PRINT \"C\":END\r30 END\r40 PRINT \"B\";:RETURN\r",
     {"BC", "OK"}},
    {"blanks inside a number", "10 PRINT CHR$(6 5);1 2;1 .5;2 E2\r", {"A 12  1.5  200", "OK"}},
};

class BasicRulesTest : public FirmwareTest {
 protected:
  Text Typed(const RuleCase& c) {
    BootBasic(c.type);
    return Basic(std::string(c.program) + "CLS:RUN\r");
  }
  Text FromTape(const RuleCase& c) {
    BootBasic(c.type);
    std::ofstream(Path("rule.txt"), std::ios::binary) << c.program;
    EXPECT_TRUE(LoadTapeFile(*m, Path("rule.txt")));
    return Basic("CLOAD\rCLS:RUN\r");
  }
};

TEST_F(BasicRulesTest, ProgramsTypedAndLoadedFollowTheMachinesRules) {
  for (const RuleCase& c : kRules) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Typed(c), c.screen) << "typed";
    EXPECT_EQ(FromTape(c), c.screen) << "from a converted listing";
  }
}

// A 4K MC-10 holds programs that leave it almost no memory: one that leaves
// 15 bytes loads from its tape; arrays may take memory down to a few dozen
// bytes and the program still evaluates, calls and loops.
TEST_F(BasicRulesTest, TheFourKilobyteMachineKeepsSmallMargins) {
  BootBasic(0);
  std::string listing = "1 PRINT \"FULL\";MEM:END\n";
  const int program = 17;  // the first line, as MEM counts it
  int left = 3142 - program - 15;
  for (int line = 2; left > 0; ++line) {
    const int text = std::min(left - 6, 200);
    listing += std::to_string(line) + " REM" + std::string(static_cast<size_t>(std::max(text, 0)), 'X') + "\n";
    left -= 6 + std::max(text, 0);
  }
  std::ofstream(Path("full.txt"), std::ios::binary) << listing;
  ASSERT_TRUE(LoadTapeFile(*m, Path("full.txt")));
  EXPECT_EQ(Basic("CLS:CLOAD\r"), (Text{"OK"}));
  EXPECT_EQ(Basic("CLS:LIST 1\r"), (Text{"1 PRINT \"FULL\";MEM:END", "OK"}));
  EXPECT_EQ(Peek(0x95) * 256 + Peek(0x96), Peek(0x9B) * 256 + Peek(0x9C) - 13 - 15);
  EXPECT_EQ(Basic("NEW\r10 DIM A(596):GOSUB 20:FOR I=1 TO 2:A(I)=(I+1)*(I+2):NEXT:PRINT A(2);MEM:END\r20 RETURN\rCLS:RUN\r"),
            (Text{" 12  79", "OK"}));
}

// The keyword list is one: each keyword the listing converter tokenises is
// stored as its token and LISTed back by Korvane BASIC as it is spelt.
TEST_F(BasicRulesTest, EveryKeywordConvertedListsBackAsSpelt) {
  BootBasic(0);
  std::string listing, listed;
  for (int i = 0; i < kKeywordCount; ++i) {
    listing += std::to_string(i + 1) + " " + kKeywordTable[i] + "\n";
    listed += std::to_string(i + 1) + " " + kKeywordTable[i] + "\n";
  }
  std::ofstream(Path("words.txt"), std::ios::binary) << listing;
  ASSERT_TRUE(LoadTapeFile(*m, Path("words.txt")));
  Basic("CLOAD\r");
  Basic("LLIST\r");
  ClosePrinter(*m);
  EXPECT_EQ(ReadText("korvane-printer.txt"), listed);
  uint16_t line = static_cast<uint16_t>(Peek(0x93) * 256 + Peek(0x94));
  for (int i = 0; i < kKeywordCount; ++i) {
    EXPECT_EQ(Peek(static_cast<uint16_t>(line + 4)), 0x80 + i) << kKeywordTable[i];
    line = static_cast<uint16_t>(Peek(line) * 256 + Peek(static_cast<uint16_t>(line + 1)));
  }
}

// Machine code calls the MC-10's ROM at the addresses programs of the
// collections use, with the registers they pass and expect back. Each
// routine is placed at 17300 and reached through USR (its hook pointed at
// 17300 first) or EXEC.
TEST_F(BasicRulesTest, MachineCodeFindsTheRomEntryPointsItCalls) {
  struct EntryCase {
    const char* name;
    std::vector<uint8_t> code;  // at 17300
    const char* typed;
    Text screen;
  };
  const EntryCase cases[] = {
      // JSR $F30B / LDD $CA / STD 17400 / LDD $CC / STD 17402 / RTS
      {"0xF30B: FAC as 32 bits at 0xCA..0xCD",
       {0xBD, 0xF3, 0x0B, 0xDC, 0xCA, 0xFD, 0x43, 0xF8, 0xDC, 0xCC, 0xFD, 0x43, 0xFA, 0x39},
       "X=USR(3*65536+2):?PEEK(17400);PEEK(17401);PEEK(17402);PEEK(17403):X=USR(-2):?PEEK(17400);PEEK(17403)",
       {" 0  3  0  2", " 255  254"}},
      {"0xECE2: B as the USR value, A cleared",  // JSR $F30B / LDAA #$55 / LDAB $CD / JMP $ECE2
       {0xBD, 0xF3, 0x0B, 0x86, 0x55, 0xD6, 0xCD, 0x7E, 0xEC, 0xE2}, "?USR(300)", {" 44"}},
      {"0xECE3: D as the USR value", {0xCC, 0x04, 0xD2, 0x7E, 0xEC, 0xE3}, "?USR(0)", {" 1234"}},
      // JSR $EBC7 / BNE +2 / LDAB #99 / JMP $ECE2
      {"0xEBC7: FAC as a byte, Z when 0", {0xBD, 0xEB, 0xC7, 0x26, 0x02, 0xC6, 0x63, 0x7E, 0xEC, 0xE2},
       "?USR(7);USR(0):?USR(256)", {" 7  99", "?FC ERROR"}},
      // LDD #40000 / STD $CA / LDAB #$90 / SEC / JSR $F2C7 / RTS
      {"0xF2C7: 16 bits at 0xCA as a number", {0xCC, 0x9C, 0x40, 0xDD, 0xCA, 0xC6, 0x90, 0x0D, 0xBD, 0xF2, 0xC7, 0x39},
       "?USR(0)", {" 40000"}},
      // LDX #17307 / JSR $E7A8 / RTS / "HI" 0
      {"0xE7A8: the string at X", {0xCE, 0x43, 0x9B, 0xBD, 0xE7, 0xA8, 0x39, 'H', 'I', 0}, "EXEC 17300:?\"!\"",
       {"HI!"}},
      // LDX $FFDC / JSR 0,X / BEQ +2 / LDAB #1 / ... CLRB / JMP $ECE2
      {"0xFFDC: the key poll, Z with no key",
       {0xFE, 0xFF, 0xDC, 0xAD, 0x00, 0x27, 0x04, 0xC6, 0x01, 0x20, 0x01, 0x5F, 0x7E, 0xEC, 0xE2}, "?USR(0)",
       {" 0"}},
      // JSR $EF47 / STAB 17400 / JSR $EF47 / STAB 17401 / RTS
      {"0xEF47: ',' and an expression as a byte",
       {0xBD, 0xEF, 0x47, 0xF7, 0x43, 0xF8, 0xBD, 0xEF, 0x47, 0xF7, 0x43, 0xF9, 0x39},
       "EXEC 17300,21,4*2:?PEEK(17400);PEEK(17401)", {" 21  8"}},
  };
  BootBasic(0);
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.code.size(); ++i) Poke(static_cast<uint16_t>(17300 + i), c.code[i]);
    Basic("POKE 16917,126:POKE 16918,67:POKE 16919,148\r");
    Text screen = c.screen;
    screen.push_back("OK");
    EXPECT_EQ(Basic(std::string("CLS:") + c.typed + "\r"), screen);
  }
}

// The screen scrolls through the JMP at 17032: programs copy the routine
// at 0xFA16 to RAM, patch its fill character at offset 93 and point the
// hook at their copy.
TEST_F(BasicRulesTest, ProgramsScrollThroughTheirCopyOfTheScrollRoutine) {
  BootBasic(0);
  EXPECT_EQ(Peek(17032), 0x7E);
  EXPECT_EQ(Peek(17033) * 256 + Peek(17034), 0xFA16);
  Basic("NEW\r10 FOR I=0 TO 103:POKE 20000+I,PEEK(64022+I):NEXT:POKE 20093,128\r"
        "20 POKE 17033,78:POKE 17034,32:FOR I=1 TO 20:PRINT I:NEXT\rCLS:RUN\r");
  EXPECT_EQ(Peek(0x41FF), 128) << "the bottom line filled by the copy";
  EXPECT_EQ(Peek(0x41E1), 128);
  Basic("POKE 17033,250:POKE 17034,22:CLS:FOR I=1 TO 20:PRINT I:NEXT\r");
  EXPECT_EQ(Peek(0x41FF), 0x60) << "the ROM's own: blanks";
}

// Machine code CLOADMed from 0x4346 up to the top of a 4K MC-10's memory,
// over the program, the variables, BASIC's stack and its strings, runs with
// a bare EXEC, however long the machine waits between the two commands; a
// second program typed afterwards runs too.
TEST_F(BasicRulesTest, MachineCodeLoadedOverBasicsMemoryRunsWithABareExec) {
  // LDAA $4F60 / STAA $4001 / LDAA $4FF0 / STAA $4002 / LDAA #$2A /
  // STAA $4000 / RTS, then bytes that tell their own place.
  std::vector<uint8_t> code = {0xB6, 0x4F, 0x60, 0xB7, 0x40, 0x01, 0xB6, 0x4F, 0xF0,
                               0xB7, 0x40, 0x02, 0x86, 0x2A, 0xB7, 0x40, 0x00, 0x39};
  for (uint16_t at = static_cast<uint16_t>(0x4346 + code.size()); at < 0x4FF8; ++at)
    code.push_back(static_cast<uint8_t>(at ^ (at >> 8)));
  std::vector<uint8_t> tape(128, 0x55);
  PutBlock(tape, 0x00, {'C', 'O', 'D', 'E', ' ', ' ', ' ', ' ', 2, 0, 0, 0x43, 0x46, 0x43, 0x46});
  tape.insert(tape.end(), 129, 0x55);
  for (size_t at = 0; at < code.size(); at += 255)
    PutBlock(tape, 0x01, {code.begin() + static_cast<long>(at), code.begin() + static_cast<long>(std::min(code.size(), at + 255))});
  PutBlock(tape, 0xFF, {});
  WriteFile("code.c10", tape);
  for (long wait : {0L, 30'000'000L}) {
    SCOPED_TRACE(wait);
    BootBasic(0);
    Basic("NEW\r10 A$=\"STRING\"+\"\":DIM B(20)\rRUN\r");
    ASSERT_TRUE(LoadTapeFile(*m, Path("code.c10")));
    Basic("CLOADM\r");
    RunCycles(*m, wait);
    EXPECT_EQ(Basic("EXEC\r").back(), "OK");
    EXPECT_EQ(Peek(0x4000), 0x2A) << "the code ran";
    EXPECT_EQ(Peek(0x4001), (0x4F60 ^ 0x4F) & 0xFF) << "below BASIC's stack";
    EXPECT_EQ(Peek(0x4002), (0x4FF0 ^ 0x4F) & 0xFF) << "in the string space";
    EXPECT_EQ(Basic("NEW\r10 PRINT \"AFTER\"\rCLS:RUN\r"), (Text{"AFTER", "OK"}));
  }
}

// The reset (Esc) is a warm start: a program stopped in its loop is kept
// and runs again; the hard reset is the cold start and clears it. On the
// disk configurations the reset comes through the disk BASIC's vector.
TEST_F(BasicRulesTest, TheResetKeepsTheProgramTheHardResetClearsIt) {
  for (int type : {0, 1, 8}) {
    SCOPED_TRACE(type);
    BootBasic(type);
    StartTypingText(*m, "NEW\r10 PRINT \"KEPT\";\r20 I=I+1:IF I<3 THEN 10\r30 GOTO 30\rRUN\r");
    while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
    RunCycles(*m, 2'000'000);
    ASSERT_NE(LastLine(), "OK") << "still in its loop";
    ProcessorReset(*m);
    ASSERT_TRUE(RunUntilOk());
    StartTypingText(*m, "CLS:RUN\r");
    while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
    RunCycles(*m, 2'000'000);
    EXPECT_EQ(ScreenLines()[0], "KEPTKEPTKEPT");
    ProcessorReset(*m);
    ASSERT_TRUE(RunUntilOk());
    EXPECT_EQ(Basic("CLS:LIST 10\r"), (Text{"10 PRINT \"KEPT\";", "OK"}));
    HardReset(*m);
    ASSERT_TRUE(RunUntilOk());
    EXPECT_EQ(Basic("CLS:LIST\r"), (Text{"OK"}));
  }
}

}  // namespace
}  // namespace korvane::test
