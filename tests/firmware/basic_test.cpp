// Korvane BASIC: small programs and the screens they must give, typed
// through the keyboard simulation on the built-in MC-10 and Alice 4K
// firmware.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/tape.h"
#include "files/cassette_signal.h"
#include "files/wav_file.h"
#include "firmware/firmware_fixture.h"
#include "support/tape_blocks.h"

namespace korvane::test {
namespace {

using Text = std::vector<std::string>;

struct ProgramCase {
  const char* name;
  const char* typed;  // each line ends with \r; the screen is cleared first
  Text screen;        // what is on it afterwards, down to the last OK
};

// "CLS:" before the command that runs clears the echo of what was typed.
const ProgramCase kPrograms[] = {
    {"printing rules", "CLS:PRINT 2+2;-5;7:PRINT \"A\";\"B\",\"C\"\r",
     {" 4 -5  7", "AB              C", "OK"}},
    {"numbers as the family prints them",
     "CLS:PRINT 1/3;2^10;1E10:PRINT 1234567890;INT(-2.5);.5:PRINT -1.5E-5;100*100;.001\r",
     {" .333333333  1024  1E+10", " 1.23456789E+09 -3  .5", "-1.5E-05  10000  1E-03", "OK"}},
    {"functions", "CLS:PRINT SQR(2);ABS(-3);SGN(-2);INT(7.9);EXP(0):PRINT LOG(10);SIN(0);COS(0);TAN(0);LOG(1)\r",
     {" 1.41421356  3 -1  7  1", " 2.30258509  0  1  0  0", "OK"}},
    {"addresses above 32767", "CLS:PRINT PEEK(161)*256+PEEK(162);PEEK(57415);PEEK(57416)\r",
     {" 20479  49  48", "OK"}},
    {"random numbers", "CLS:A=RND(6):B=RND(0):PRINT A>=1 AND A<=6 AND A=INT(A);B>0 AND B<1\r",
     {"-1 -1", "OK"}},
    {"operators and precedence", "CLS:PRINT 2+3*4;(2+3)*4;-2^2;7-2-1;2^3^2;10/3*3\r",
     {" 14  20 -4  4  64  10", "OK"}},
    {"comparisons and logic",
     "CLS:PRINT 1<2;1=2;2>=2;1<>1;5 AND 3;5 OR 2;NOT 0;-(3>2);1+1=2\r",
     {"-1  0 -1  0  1  7 -1  1 -1", "OK"}},
    {"strings", "CLS:A$=\"HELLO\":PRINT LEFT$(A$,2);MID$(A$,2,3);RIGHT$(A$,3);MID$(A$,4);LEN(A$)\r",
     {"HEELLLLOLO 5", "OK"}},
    {"string functions", "CLS:PRINT ASC(\"A\");CHR$(66);STR$(12);VAL(\"34\")+1;\"X\"+CHR$(89)\r",
     {" 65 B 12 35 XY", "OK"}},
    {"string comparison", "CLS:PRINT \"A\"<\"B\";\"AB\">\"A\";\"B\"=\"B\";\"\"<\"A\";\"ABC\"<\"ABD\"\r",
     {"-1 -1 -1 -1 -1", "OK"}},
    {"for next with steps",
     "NEW\r10 FOR I=1 TO 3:PRINT I;:NEXT\r20 FOR J=10 TO 1 STEP -4:PRINT J;:NEXT J\r"
     "30 FOR K=1 TO 0:PRINT \"ONCE\";:NEXT:PRINT K\rCLS:RUN\r",
     {" 1  2  3  10  6  2 ONCE 2", "OK"}},
    {"nested loops", "NEW\r10 FOR I=1 TO 2:FOR J=1 TO 3:PRINT I*J;:NEXT J,I\rCLS:RUN\r",
     {" 1  2  3  2  4  6", "OK"}},
    {"nested gosub",
     "NEW\r10 GOSUB 100:PRINT \"END\":END\r100 PRINT \"A\";:GOSUB 200:PRINT \"C\";:RETURN\r"
     "200 PRINT \"B\";:RETURN\rCLS:RUN\r",
     {"ABCEND", "OK"}},
    {"on goto and on gosub",
     "NEW\r10 FOR I=0 TO 4:ON I GOTO 20,30,40:PRINT \"F\";I;:GOTO 50\r20 PRINT \"X\";:GOTO 50\r"
     "30 PRINT \"Y\";:GOTO 50\r40 ON 1 GOSUB 60:PRINT \"W\";\r50 NEXT:END\r60 PRINT \"Z\";:RETURN\rCLS:RUN\r",
     {"F 0 XYZWF 4", "OK"}},
    {"if then", "NEW\r10 A=5:IF A>3 THEN PRINT \"BIG\";:PRINT \"!\"\r20 IF A<3 THEN PRINT \"SMALL\":PRINT \"?\"\r"
     "30 IF A=5 THEN 50\r40 PRINT \"NOT HERE\"\r50 IF A GOTO 60\r60 PRINT \"DONE\"\rCLS:RUN\r",
     {"BIG!", "DONE", "OK"}},
    {"data read restore",
     "NEW\r10 DATA 1,\"TWO, 2\",THREE\r20 READ A,B$,C$:PRINT A;B$;C$\r30 RESTORE:READ D:PRINT D\r"
     "40 DATA -5\r50 READ E$,F$,G:PRINT E$;F$;G\r60 READ H\rCLS:RUN\r",
     {" 1 TWO, 2THREE", " 1", "TWO, 2THREE-5", "?OD ERROR IN 60", "OK"}},
    {"arrays", "NEW\r10 DIM A(3,4),B$(2)\r20 A(3,4)=7:A(0,1)=2:B$(2)=\"Z\"\r30 C(10)=9\r"
     "40 PRINT A(3,4);A(0,1);A(1,0);B$(2);C(10);C(0)\rCLS:RUN\r",
     {" 7  2  0 Z 9  0", "OK"}},
    {"variable names", "CLS:AB=1:ABC=2:A=3:A1=4:A$=\"S\":PRINT AB;A;A1;A$\r", {" 2  3  4 S", "OK"}},
    {"print zones, tab and @", "CLS:PRINT \"A\",\"B\",\"C\":PRINT TAB(5);\"T\":PRINT @100,\"AT\"\r",
     {"A               B", "C", "     T", "    AT", "OK"}},
    {"errors in direct mode", "CLS:PRINT 1/0\rX\rNEXT\rRETURN\rGOTO 5\r",
     {"?/0 ERROR", "OK", "X", "?SN ERROR", "OK", "NEXT", "?NF ERROR", "OK", "RETURN", "?RG ERROR", "OK",
      "GOTO 5", "?UL ERROR", "OK"}},
    {"more errors in direct mode", "CLS:A$=1\rPRINT ASC(\"\")\rDIM Q(2):DIM Q(3)\rPRINT CHR$(256)\r",
     {"?TM ERROR", "OK", "PRINT ASC(\"\")", "?FC ERROR", "OK", "DIM Q(2):DIM Q(3)", "?DD ERROR", "OK",
      "PRINT CHR$(256)", "?FC ERROR", "OK"}},
    {"errors in a program", "NEW\r10 A(11)=1\rCLS:RUN\r", {"?BS ERROR IN 10", "OK"}},
    {"input outside a program", "CLS:INPUT A\r", {"?ID ERROR", "OK"}},
    {"list", "NEW\r20 PRINT \"B\":REM IF\r10 FOR I=1TO 2:NEXT\r30 A=-1\rCLS:LIST\r",
     {"10 FOR I=1TO 2:NEXT", "20 PRINT \"B\":REM IF", "30 A=-1", "OK"}},
    {"list a range", "NEW\r10 A=1\r20 B=2\r30 C=3\r40 D=4\rCLS:LIST 20-30\r", {"20 B=2", "30 C=3", "OK"}},
    {"lines replaced and deleted", "NEW\r10 PRINT 1\r20 PRINT 2\r10 PRINT 3\r20\rCLS:LIST\r",
     {"10 PRINT 3", "OK"}},
    {"stop and cont", "NEW\r10 PRINT \"A\";:STOP:PRINT \"B\"\rCLS:RUN\rCONT\r",
     {"A", "BREAK IN 10", "OK", "CONT", "B", "OK"}},
    {"cont refused", "NEW\rCLS:CONT\r", {"?CN ERROR", "OK"}},
    {"peek and poke", "CLS:POKE 17000,123:PRINT PEEK(17000);PEEK(147)*256+PEEK(148)\r", {" 123  17222", "OK"}},
    {"free memory on 4K", "NEW\rCLS:PRINT MEM\r", {" 3142", "OK"}},
    {"clear moves string space", "NEW\rCLS:CLEAR 500:PRINT MEM:CLEAR 100\r", {" 2742", "OK"}},
    {"varptr of a string", "CLS:A$=\"HEY\"+\"\":V=VARPTR(A$):PRINT PEEK(V);PEEK(PEEK(V+2)*256+PEEK(V+3))\r",
     {" 3  72", "OK"}},
    {"strings built in a loop collect their garbage",
     "NEW\r10 A$=\"\":FOR I=1 TO 300:A$=A$+CHR$(65+I-INT(I/26)*26):IF LEN(A$)>40 THEN A$=RIGHT$(A$,10)\r"
     "20 NEXT:PRINT A$;LEN(A$)\rCLS:RUN\r",
     {"UVWXYZABCDEFGHIJKLMNO 21", "OK"}},
    {"string space runs out", "NEW\rCLS:CLEAR 10:A$=\"ABCDEFGHIJKL\"+\"\"\r", {"?OS ERROR", "OK"}},
    {"input", "NEW\r10 INPUT \"NAME\";A$,B:PRINT A$;B*2\rCLS:RUN\rBOB,21\r",
     {"NAME? BOB,21", "BOB 42", "OK"}},
    {"input of quoted and bare strings", "NEW\r10 INPUT A$,B$,C:PRINT A$;B$;C\rCLS:RUN\r\"X, Y\" ,Z:W,3\r",
     {"? \"X, Y\" ,Z:W,3", "X, YZ:W 3", "OK"}},
    {"input asks again", "NEW\r10 INPUT A,B:PRINT A+B\rCLS:RUN\rX\r1\r2,3\r",
     {"? X", "?REDO", "? 1", "?? 2,3", "?EXTRA IGNORED", " 3", "OK"}},
    // INC $00C9 (FAC's exponent): USR(n) gives 2 * n.
    {"machine code through usr", "POKE 17300,124:POKE 17301,0:POKE 17302,201:POKE 17303,57\r"
     "POKE 16917,126:POKE 16918,67:POKE 16919,148\rCLS:PRINT USR(5);USR(-1.5)\r",
     {" 10 -3", "OK"}},
    // Forward jumps are looked for from the line running: after RETURN and
    // NEXT too, which come back into the middle of a line.
    {"jumps forward and back",
     "NEW\r10 GOSUB 100:GOTO 30\r20 PRINT \"NO\"\r30 PRINT \"A\";:IF X=0 THEN X=1:GOTO 10\r40 FOR I=1 TO 2\r"
     "50 GOTO 70\r60 PRINT \"NO\"\r70 PRINT I;:NEXT:GOTO 90\r80 PRINT \"NO\"\r90 ON 2 GOSUB 10,100:GOTO 200\r"
     "100 PRINT \"S\";:RETURN\rCLS:RUN\r",
     {"SASA 1  2 S", "?UL ERROR IN 90", "OK"}},
    {"for with a fractional step", "CLS:FOR I=1 TO 2 STEP .5:PRINT I;:NEXT\r", {" 1  1.5  2", "OK"}},
};

TEST_F(FirmwareTest, BasicProgramsGiveTheirScreens) {
  BootBasic(0);
  for (const ProgramCase& c : kPrograms) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Basic(c.typed), c.screen);
  }
}

// SET, RESET and POINT on the 64 x 32 semigraphics; CLS with a colour.
TEST_F(FirmwareTest, BasicDrawsSemigraphics) {
  BootBasic(0);
  Basic("CLS 0:SET(0,20,3):SET(1,21,3):SET(3,20,0):RESET(1,21):SET(62,31,8)\r");
  EXPECT_EQ(Peek(0x4140), 0xA8);  // blue, top left
  EXPECT_EQ(Peek(0x4141), 0x84);  // colour 0 keeps the cell's (black)
  EXPECT_EQ(Peek(0x41FF), 0xF2);  // orange, bottom left
  EXPECT_EQ(Peek(0x4142), 0x80);
  EXPECT_EQ(Basic("CLS:SET(0,0,3):A=POINT(0,0):B=POINT(1,0):C=POINT(10,10):PRINT A;B;C\r"), (Text{" 3  0 -1", "OK"}));
  Basic("CLS 5\r");
  EXPECT_EQ(Peek(0x4100), 0xCF);  // buff blocks
}

// A program CSAVEd comes back with CLOAD; machine code CSAVEMd comes back
// with CLOADM and runs with a bare EXEC; SKIPF passes a file and leaves its
// name block where programs PEEK it.
TEST_F(FirmwareTest, BasicSavesAndLoadsTapes) {
  BootBasic(0);
  InsertBlankTape("round.k7");
  Basic("NEW\r10 PRINT \"SAVED\";\r20 A=A+1:PRINT A\rCSAVE \"PROG\"\r"
        "POKE 17300,134:POKE 17301,42:POKE 17302,183:POKE 17303,64:POKE 17304,0:POKE 17305,57\r"
        "CSAVEM \"CODE\",17300,17305,17300\r");
  SetTapePosition(*m, 0);
  EXPECT_EQ(Basic("NEW\rCLS:CLOAD \"PROG\":LIST\r"), (Text{"OK"}));  // CLOAD ends the line
  EXPECT_EQ(Basic("CLS:LIST:RUN\r"), (Text{"10 PRINT \"SAVED\";", "20 A=A+1:PRINT A", "SAVED 1", "OK"}));
  Basic("POKE 17300,0:CLOADM\rEXEC\r");
  EXPECT_EQ(Peek(0x4000), 42);  // the code stored its byte at the top left
  SetTapePosition(*m, 0);
  EXPECT_EQ(Basic("CLS:SKIPF:PRINT PEEK(16999);PEEK(17004)*256+PEEK(17005)=PEEK(149)*256+PEEK(150)-17222\r"),
            (Text{" 0 -1", "OK"}));
  EXPECT_EQ(Basic("CLS:CLOAD \"NONE\"\r"), (Text{"?IO ERROR", "OK"}));
  // The name block as CSAVE on the machine writes it: no execution address,
  // the program's length as the load address.
  const std::vector<uint8_t>& image = m->tape.image;
  ASSERT_GT(image.size(), 40u);
  size_t at = 0;
  while (at + 1 < image.size() && !(image[at] == 0x3C && image[at + 1] == 0x00)) ++at;
  ASSERT_LT(at + 18, image.size());
  EXPECT_EQ(at, 128u);  // the leader
  EXPECT_EQ(std::string(image.begin() + at + 3, image.begin() + at + 11), "PROG    ");
  EXPECT_EQ((std::vector<uint8_t>(image.begin() + at + 11, image.begin() + at + 16)),
            (std::vector<uint8_t>{0, 0, 0, 0, 0}));  // type, ASCII flag, gap flag, execution address
  size_t block = at + 3 + 15;
  while (block + 3 < image.size() && !(image[block] == 0x3C && image[block + 1] == 0x01)) ++block;
  ASSERT_LT(block + 3, image.size());
  EXPECT_GE(block - (at + 3 + 15 + 1), 128u);  // the data blocks' leader
  const size_t length = image[at + 16] * 256 + image[at + 17];
  EXPECT_EQ(length, image[block + 2]);  // one data block holds it all
  ASSERT_LT(block + 3 + length, image.size());
  EXPECT_EQ(image[block + 3], 0x43);  // linked for 0x4346, the program as it is in memory
  EXPECT_EQ(image[block + 3 + length - 1], 0);
  EXPECT_EQ(image[block + 3 + length - 2], 0);
}

// Every error a program can meet, reported with the line it is in.
TEST_F(FirmwareTest, BasicReportsErrorsWithTheirLine) {
  BootBasic(0);
  const struct {
    const char* line;  // the program's line 10
    const char* error;
  } kCases[] = {
      {"NEXT", "NF"},
      {"A=)", "SN"},
      {"RETURN", "RG"},
      {"READ A", "OD"},
      {"A$=CHR$(256)", "FC"},
      {"A=1E38*10", "OV"},
      {"DIM A(1000)", "OM"},
      {"GOTO 20", "UL"},
      {"DIM A(2):A(3)=1", "BS"},
      {"DIM A(2):DIM A(2)", "DD"},
      {"A=1/0", "/0"},
      {"A=\"X\"", "TM"},
      {"CLEAR 10:A$=\"ABCDEFGHIJKL\"+\"\"", "OS"},
      {"CLEAR 600:A$=\"X\":FOR I=1 TO 8:A$=A$+A$:NEXT", "LS"},
      {"A$=\"A\"+(\"B\"+(\"C\"+(\"D\"+(\"E\"+(\"F\"+(\"G\"+(\"H\"+(\"I\"+\"J\")))))))))", "ST"},
      {"CONT", "CN"},
      {"CLOAD", "IO"},  // no tape
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Basic("NEW\r10 " + std::string(c.line) + "\rCLS:RUN\r"),
              (Text{std::string("?").append(c.error).append(" ERROR IN 10"), "OK"}));
  }
  EXPECT_EQ(Basic("NEW\rCLS:CLEAR 100:PRINT MEM\r"), (Text{" 3142", "OK"}));  // nothing left behind
}

// Tapes as CSAVE on the machine writes them: a leader of 128 bytes, a name
// block with no execution address and the program's length where a
// machine-code file has its load address, a second leader, data blocks of
// 255 bytes. This one's links were made for a program at 0x4E09, as some
// real tapes' are; CLOAD rebuilds them. The same tape as .c10, .CAS and a
// recording.
TEST_F(FirmwareTest, BasicLoadsTapesSavedByTheMachine) {
  // FOR I=1 TO 3:PRINT I;:NEXT, GOTO 40, PRINT "NO", PRINT "REAL";6*7, and
  // three REMs so that the program takes two data blocks.
  const std::vector<std::string> lines = {std::string("\x80I\xAF" "1 \xA2 3:\x86I;:\x8A"),
                                          "\x81 40",
                                          "\x86\"NO\"",
                                          "\x86\"REAL\";6\xA9" "7",
                                          std::string("\x83").append(100, 'X'),
                                          std::string("\x83").append(100, 'Y'),
                                          std::string("\x83").append(100, 'Z')};
  std::vector<uint8_t> program;
  uint16_t link = 0x4E09;
  for (size_t i = 0; i < lines.size(); ++i) {
    link = static_cast<uint16_t>(link + 5 + lines[i].size());
    const int number = 10 * static_cast<int>(i + 1);
    program.insert(program.end(), {static_cast<uint8_t>(link >> 8), static_cast<uint8_t>(link),
                                   static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)});
    program.insert(program.end(), lines[i].begin(), lines[i].end());
    program.push_back(0);
  }
  program.insert(program.end(), {0, 0});
  std::vector<uint8_t> tape(128, 0x55);
  const size_t length = program.size();
  PutBlock(tape, 0x00, {'R', 'E', 'A', 'L', ' ', ' ', ' ', ' ', 0, 0, 0, 0, 0,
                        static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
  tape.insert(tape.end(), 129, 0x55);
  for (size_t at = 0; at < length; at += 255) {
    PutBlock(tape, 0x01, {program.begin() + at, program.begin() + std::min(length, at + 255)});
    tape.push_back(0x55);
  }
  PutBlock(tape, 0xFF, {});
  WriteFile("real.c10", tape);
  WriteFile("REAL.CAS", tape);
  WriteFile("real.wav", WavFile(EncodeCassetteSignal(tape.data(), tape.size()), kCassetteSampleRate));

  for (const char* file : {"real.c10", "REAL.CAS", "real.wav"}) {
    SCOPED_TRACE(file);
    BootBasic(0);
    ASSERT_TRUE(LoadTapeFile(*m, Path(file)));
    EXPECT_EQ(Basic("CLOAD \"REAL\"\rCLS:RUN\r"), (Text{" 1  2  3 REAL 42", "OK"}));
    EXPECT_EQ(Peek(0x4346) * 256 + Peek(0x4347), 0x4346 + 5 + lines[0].size());
    EXPECT_EQ(Basic("CLS:LIST 20\r"), (Text{"20 GOTO 40", "OK"}));
    EXPECT_EQ(Basic("CLS:PRINT PEEK(149)*256+PEEK(150)-PEEK(147)*256-PEEK(148)\r"),
              (Text{std::string(" ").append(std::to_string(length)), "OK"}));
  }
  SetTapePosition(*m, 0);
  EXPECT_EQ(Basic("NEW\r10 CLOADM\rCLS:RUN\r"), (Text{"?FM ERROR IN 10", "OK"}));  // not machine code
}

// A program saved as text (the name block's ASCII flag set): its lines
// go in as if typed, whatever the blocks' boundaries, ended by a carriage
// return with or without a line feed; a line without a number is not run.
TEST_F(FirmwareTest, BasicLoadsAProgramSavedAsText) {
  BootBasic(0);
  const std::string text =
      "10 PRINT \"TEXT\";\r\n20 GOTO 40\r\n30 PRINT \"NO\"\r\nPOKE 16384,42\r40 FOR I=1 TO 2:PRINT I;:NEXT\r"
      "5 A=6*7:PRINT A;\r30\r";
  std::vector<uint8_t> tape(128, 0x55);
  PutBlock(tape, 0x00, {'T', 'E', 'X', 'T', ' ', ' ', ' ', ' ', 0, 0xFF, 0, 0, 0, 0, 0});
  tape.insert(tape.end(), 129, 0x55);
  PutBlock(tape, 0x01, {text.begin(), text.begin() + 20});  // the blocks cut line 20
  PutBlock(tape, 0x01, {text.begin() + 20, text.end()});
  PutBlock(tape, 0xFF, {});
  WriteFile("text.c10", tape);
  ASSERT_TRUE(LoadTapeFile(*m, Path("text.c10")));
  Basic("NEW\r1 PRINT \"OLD\"\rCLOAD\r");
  EXPECT_NE(Peek(0x4000), 42);
  EXPECT_EQ(Basic("CLS:LIST\r"),
            (Text{"5 A=6*7:PRINT A;", "10 PRINT \"TEXT\";", "20 GOTO 40", "40 FOR I=1 TO 2:PRINT I;:NEXT", "OK"}));
  EXPECT_EQ(Basic("CLS:RUN\r"), (Text{" 42 TEXT 1  2", "OK"}));
}

// A listing converted into a tape has its links made for another address:
// CLOAD relinks it.
TEST_F(FirmwareTest, BasicLoadsAConvertedListing) {
  BootBasic(1);
  std::ofstream(Path("prog.txt")) << "10 PRINT \"LISTED\"\n20 GOTO 40\n30 PRINT \"NO\"\n40 PRINT 6*7\n";
  ASSERT_TRUE(LoadTapeFile(*m, Path("prog.txt")));
  EXPECT_EQ(Basic("CLOAD\rCLS:RUN\r"), (Text{"LISTED", " 42", "OK"}));
  EXPECT_EQ(Peek(0x4346) * 256 + Peek(0x4347), 0x4346 + 4 + 10 + 1);  // PRINT "LISTED" takes 10
}

// LPRINT and LLIST go to the printer, each line ended as the printer file
// ends it.
TEST_F(FirmwareTest, BasicPrintsAndListsOnThePrinter) {
  BootBasic(0);
  Basic("NEW\r10 REM LISTED\rLPRINT \"SUM\";2+2\rLLIST\r");
  ClosePrinter(*m);
  const std::vector<uint8_t> printed = ReadFile("korvane-printer.txt");
  EXPECT_EQ(std::string(printed.begin(), printed.end()), "SUM 4 \n10 REM LISTED\n");
  EXPECT_EQ(Basic("CLS:PRINT \"SCREEN\"\r"), (Text{"SCREEN", "OK"}));  // the screen is the device again
}

// The idiom of real-time games: PEEK(2) AND PEEK(17023) is the key held.
TEST_F(FirmwareTest, BasicProgramsSeeTheKeyHeld) {
  BootBasic(0);
  StartTypingText(*m, "NEW\r10 K=PEEK(2) AND PEEK(17023):IF K=0 THEN 10\r20 PRINT CHR$(K);K\rCLS:RUN\r");
  while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
  RunCycles(*m, 1'000'000);
  EXPECT_NE(LastLine(), "OK");  // waiting for a key
  SetMachineKey(*m, 1, true);   // A
  ASSERT_TRUE(RunUntilOk());
  SetMachineKey(*m, 1, false);
  EXPECT_EQ(ScreenLines()[0], "A 65");
}

// The rollover table at 16945..16952 holds, for each column, the rows read
// by the last scan (0 where a key is down): PEEK(2) AND mask AND NOT
// PEEK(column) tells each key held, several at once.
TEST_F(FirmwareTest, BasicKeepsTheRolloverTableOfTheKeysHeld) {
  BootBasic(0);
  StartTypingText(*m, "NEW\r10 IF (PEEK(2) AND 8 AND NOT PEEK(16952))=0 THEN 10\r"
                      "20 FOR I=16945 TO 16952:PRINT 255-PEEK(I);:NEXT\rCLS:RUN\r");
  while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
  RunCycles(*m, 1'000'000);
  EXPECT_NE(LastLine(), "OK");   // waiting for SPACE
  SetMachineKey(*m, 1, true);    // A: column 1, row 0
  SetMachineKey(*m, 31, true);   // SPACE: column 7, row 3
  ASSERT_TRUE(RunUntilOk());
  SetMachineKey(*m, 1, false);
  SetMachineKey(*m, 31, false);
  EXPECT_EQ(ScreenLines()[0], " 0  1  0  0  0  0  0  8");
}

// SHIFT-@ holds a running program until another key is pressed; BREAK
// still stops it while it waits.
TEST_F(FirmwareTest, BasicPausesOnShiftAt) {
  BootBasic(0);
  StartTypingText(*m, "NEW\r10 PRINT @0,I;:I=I+1:GOTO 10\rCLS:RUN\r");
  while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
  RunCycles(*m, 1'000'000);
  PressKey(0, true);  // SHIFT-@
  const std::string paused = ScreenLines()[0];
  RunCycles(*m, 3'000'000);
  EXPECT_EQ(ScreenLines()[0], paused);
  PressKey(1);  // A: it goes on
  EXPECT_NE(ScreenLines()[0], paused);
  PressKey(0, true);
  PressKey(kBreakKey);
  ASSERT_TRUE(RunUntilOk());
  EXPECT_EQ(ScreenLines()[1], "BREAK IN 10");
}

// RND starts the same sequence at every cold start, by the reset or by a
// program's EXEC of the cold start entry, whatever ran before.
TEST_F(FirmwareTest, BasicRandomNumbersStartTheSameAtEachBoot) {
  const char* draw = "CLS:PRINT RND(1000);RND(1000);RND(1000):PRINT RND(0)\r";
  BootBasic(0);
  const Text first = Basic(draw);
  ASSERT_EQ(first.size(), 3u);
  int draws[3] = {};
  ASSERT_EQ(std::sscanf(first[0].c_str(), "%d %d %d", &draws[0], &draws[1], &draws[2]), 3) << first[0];
  for (int n : draws) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 1000);
  }
  EXPECT_FALSE(draws[0] == draws[1] && draws[1] == draws[2]);
  const double fraction = std::atof(first[1].c_str());
  EXPECT_GT(fraction, 0.0);
  EXPECT_LT(fraction, 1.0);
  EXPECT_EQ(first[1].rfind(" .", 0), 0u) << first[1];

  Basic(draw);  // the sequence moves on
  Basic("EXEC 57344\r");
  EXPECT_EQ(Basic(draw), first);
  BootBasic(0);
  EXPECT_EQ(Basic(draw), first);
}

// BREAK stops a running program with its line; CONT goes on from there.
TEST_F(FirmwareTest, BasicBreaksAndContinues) {
  BootBasic(0);
  StartTypingText(*m, "NEW\r10 I=I+1:GOTO 10\rCLS:RUN\r");
  while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
  RunCycles(*m, 2'000'000);
  PressKey(kBreakKey);
  ASSERT_TRUE(RunUntilOk());
  EXPECT_EQ(ScreenLines()[0], "BREAK IN 10");
  StartTypingText(*m, "CONT\r");
  while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
  RunCycles(*m, 2'000'000);
  EXPECT_NE(LastLine(), "OK");  // running again
  PressKey(kBreakKey);
  ASSERT_TRUE(RunUntilOk());
  EXPECT_EQ(Basic("CLS:PRINT I>1000\r"), (Text{"-1", "OK"}));
}

// BREAK in a LIST typed as a command leaves nothing to continue; a
// program stopped inside a GOSUB and a FOR goes on after a LIST broken
// into, its RETURN and NEXT finding their frames.
TEST_F(FirmwareTest, BasicContinuesOnlyAStoppedProgram) {
  BootBasic(0);
  std::string program = "NEW\r1 FOR I=1 TO 2:GOSUB 5:NEXT:PRINT \"END\":END\r5 PRINT \"S\";I;:STOP:PRINT \"R\";:RETURN\r";
  for (int line = 10; line <= 400; line += 10)  // 2.6 KB, which a 4K machine holds
    program += std::to_string(line) + " REM " + std::string(60, 'X') + "\r";
  Basic(program + "CLS\r");
  auto breakList = [&] {
    StartTypingText(*m, "CLS:LIST\r");
    while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
    RunCycles(*m, 300'000);
    ASSERT_NE(LastLine(), "OK");  // still listing
    PressKey(kBreakKey);
    ASSERT_TRUE(RunUntilOk());
    Text screen = ScreenLines();
    while (screen.back().empty()) screen.pop_back();
    const Text last(screen.end() - 2, screen.end());
    EXPECT_EQ(last, (Text{"BREAK", "OK"}));
  };
  breakList();
  EXPECT_EQ(Basic("CLS:CONT\r"), (Text{"?CN ERROR", "OK"}));
  EXPECT_EQ(Basic("CLS:RUN\r"), (Text{"S 1", "BREAK IN 5", "OK"}));
  breakList();
  EXPECT_EQ(Basic("CLS:CONT\r"), (Text{"RS 2", "BREAK IN 5", "OK"}));
  EXPECT_EQ(Basic("CLS:CONT\r"), (Text{"REND", "OK"}));
}

// BREAK while INPUT waits stops the program there; CONT asks again.
TEST_F(FirmwareTest, BasicContinuesABrokenInput) {
  BootBasic(0);
  StartTypingText(*m, "NEW\r10 PRINT \"A\";:INPUT \"N\";X:PRINT X*2\rCLS:RUN\r");
  while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
  RunCycles(*m, 1'000'000);
  ASSERT_EQ(LastLine(), "AN?");
  PressKey(kBreakKey);
  ASSERT_TRUE(RunUntilOk());
  EXPECT_EQ(Basic("CONT\r21\r"), (Text{"AN?", "BREAK IN 10", "OK", "CONT", "N? 21", " 42", "OK"}));
}

// The banner names the monitor's address; the monitor's E comes back to
// BASIC with the program kept.
TEST_F(FirmwareTest, BasicBootsOnTheMc6847MachinesAndReachesTheMonitor) {
  const struct {
    int type;
    const char* model;
  } kCases[] = {{0, "KORVANE BASIC 1.0 MC-10"},      {1, "KORVANE BASIC 1.0 ALICE 4K"},
                {4, "KORVANE BASIC 1.0 MC-10"},      {5, "KORVANE BASIC 1.0 ALICE 4K"},
                {8, "KORVANE BASIC 1.0 MC-10 DISK"}, {9, "KORVANE BASIC 1.0 ALICE 4K DISK"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    BootBasic(c.type);
    RunCycles(*m, 5'000'000);
    EXPECT_EQ(m->lastIllegal.opcode, 0);
    EXPECT_EQ(ScreenLines()[0], c.model);
    EXPECT_EQ(ScreenLines()[1], "MONITOR: EXEC 49152");
    EXPECT_EQ(ScreenLines()[2], "OK");
    StartTypingText(*m, "10 PRINT \"KEPT\"\rEXEC 49152\r");
    while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
    ASSERT_TRUE(RunUntilPrompt());
    EXPECT_EQ(ScreenLines()[0], "KORVANE MONITOR 1.0");
    StartTypingText(*m, "E\r");
    while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
    ASSERT_TRUE(RunUntilOk());
    EXPECT_EQ(Basic("RUN\r"), (Text{"OK", "RUN", "KEPT", "OK"}));
  }
}

// Machine code written for the MC-10 calls its ROM at fixed addresses: each
// holds a jump to Korvane BASIC's routine (R_KEYIN calls its RAM hook
// first, R_CLS loads the blank before its jump), the signature programs
// test and the BREAK text are where they look; a routine called with the
// machine's registers does what it does there.
TEST_F(FirmwareTest, BasicKeepsTheRomEntryPoints) {
  BootBasic(0);
  for (const uint16_t address :
       {0xE000, 0xE238, 0xE266, 0xE3EE, 0xE766, 0xE7B9, 0xE7BC, 0xE7C1, 0xE8AB, 0xF74A, 0xF76C, 0xF7AA, 0xF879,
        0xF9C6, 0xFA7B, 0xFAA4, 0xFB44, 0xFB59, 0xFB7C, 0xFBC4, 0xFBD6, 0xFC5D, 0xFC8E, 0xFDC5, 0xFE1B, 0xFE37,
        0xFFAB}) {
    SCOPED_TRACE(address);
    EXPECT_EQ(Peek(address), 0x7E);  // JMP
  }
  EXPECT_EQ((std::vector<uint8_t>{Peek(0xF883), Peek(0xF884), Peek(0xF885)}), (std::vector<uint8_t>{0xBD, 0x42, 0xA9}));
  EXPECT_EQ((std::vector<uint8_t>{Peek(0xFBD4), Peek(0xFBD5)}), (std::vector<uint8_t>{0xC6, 0x60}));
  EXPECT_EQ(Peek(0xE047) * 256 + Peek(0xE048), '1' * 256 + '0');
  std::string text;
  for (uint16_t at = 0xE1C1; Peek(at) != 0; ++at) text += static_cast<char>(Peek(at));
  EXPECT_EQ(text, "BREAK");
  EXPECT_EQ(Peek(0xFFFE) * 256 + Peek(0xFFFF), 0xE000);
  // LDAA #'K', JSR R_PUTC, LDAB #8, JMP R_ERROR: a K, then ?FC ERROR.
  EXPECT_EQ(Basic("POKE 17300,134:POKE 17301,75:POKE 17302,189:POKE 17303,249:POKE 17304,198\r"
                  "POKE 17305,198:POKE 17306,8:POKE 17307,126:POKE 17308,226:POKE 17309,56\rCLS:EXEC 17300\r"),
            (Text{"K", "?FC ERROR", "OK"}));
}

// MEM as the machine gives it: RAM top - 100 string bytes - the program.
// With disks, BASIC's memory stops below the first I/O window at 0xB000.
TEST_F(FirmwareTest, BasicFindsTheRamOfEachConfiguration) {
  for (const auto& [type, screen] : {std::pair{4, " 19526  36863"}, {8, " 27718  45055"}, {9, " 27718  45055"}}) {
    SCOPED_TRACE(type);
    BootBasic(type);
    EXPECT_EQ(Basic("CLS:PRINT MEM;PEEK(161)*256+PEEK(162)\r"), (Text{screen, "OK"}));
  }
}

// The disk configurations run programs, their strings at the top of the
// larger memory (the disk commands, in the monitor, have their own tests).
TEST_F(FirmwareTest, BasicRunsProgramsOnTheDiskConfigurations) {
  for (int type : {8, 9}) {
    SCOPED_TRACE(type);
    BootBasic(type);
    for (const ProgramCase& c : kPrograms) {
      const std::string name = c.name;
      if (name != "for next with steps" && name != "strings built in a loop collect their garbage" &&
          name != "data read restore")
        continue;
      SCOPED_TRACE(c.name);
      EXPECT_EQ(Basic(c.typed), c.screen);
    }
  }
}

}  // namespace
}  // namespace korvane::test
