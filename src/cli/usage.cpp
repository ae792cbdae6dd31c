/*
 * Holds the command line's help as constant text and prints it to a stream the caller picks. One
 * table with a row per command feeds both kinds of help: the general one joins the usage lines of
 * every row, while a single command's help adds that row's option notes. The notes on machines and
 * on the program directory are shared by the general help and the help of run. The directory note
 * is a format string, filled with paths looked up when it is printed.
 */
#include "cli/usage.h"

#include "files/paths.h"

namespace korvane::cli {
namespace {

// One row of kCommands. The fields point to string literals, so the table can be constexpr and
// nothing has to be freed. The usage and options texts end with their own newline, since fputs
// adds none.
struct CommandHelp {
  // PrintCommandHelp matches this whole and by case. It has to be spelled as Dispatch compares it;
  // otherwise COMMAND --help falls back to the general usage.
  const char* name;
  const char* usage;    // the command's lines of the general usage
  const char* options;  // what `COMMAND --help` adds
};

// clang-format off
constexpr CommandHelp kCommands[] = {
    {"run",
     "  korvane-cli run [--machine N] [--home DIR] [--rom-dir DIR] [--frequency KHZ] [--language fr|en]\n"
     "                  [--tape FILE... | --run-tape FILE...] [--disk0 FILE] [--disk1 FILE]\n"
     "                  [--tape-writable] [--disk-writable]\n"
     "                  [--load-snapshot FILE] [--cycles N | --frames N | --type TEXT | --type-file FILE]...\n"
     "                  [--dump-ram FILE] [--screenshot FILE.bmp] [--print-screen] [--save-snapshot FILE]\n"
     "                  [--audio FILE.wav] [--volume 0..9] [--stats]\n",
     "Hard-resets a machine, then performs the actions in the order given.\n"
     "  --machine N          the configuration (see below; default 11)\n"
     "  --frequency KHZ      the processor's frequency, 100..9999 kHz\n"
     "  --home DIR           the program directory (korvane.key, rom/, the printer file)\n"
     "  --rom-dir DIR        read the ROM images from DIR alone\n"
     "  --language fr|en     the language of the warnings (French by default)\n"
     "  --tape FILE...       insert a tape (.k7 .c10 .cas .wav, or a .txt listing); several\n"
     "                       files make one tape, in the order given\n"
     "  --run-tape FILE...   insert a tape and start its program, with no typing; a BASIC\n"
     "                       program the machine cannot run (no BASIC, or too little RAM)\n"
     "                       runs on the MC10 (the Alice4K for a .k7) with the least RAM\n"
     "                       that holds it, unless --machine is given\n"
     "  --disk0/--disk1 FILE insert a disk image (.fd; configurations 8..11)\n"
     "  --tape-writable, --disk-writable\n"
     "                       let the machine write the media (they are protected otherwise)\n"
     "  --load-snapshot FILE restore a snapshot (.mrx) first\n"
     "actions, each as often as wanted:\n"
     "  --cycles N           run N processor cycles\n"
     "  --frames N           run until N more frames have been presented\n"
     "  --type TEXT          type the text through the keyboard (\\r is ENTER)\n"
     "  --type-file FILE     type a text file\n"
     "outputs, written at the end:\n"
     "  --dump-ram FILE      the 48 KB of RAM, 0x0000..0xBFFF\n"
     "  --screenshot FILE    the screen as a bitmap\n"
     "  --print-screen       the screen as text on stdout\n"
     "  --save-snapshot FILE the whole machine\n"
     "  --audio FILE.wav     the sound of the run (22,050 Hz), at --volume 0..9 (default 4)\n"
     "  --stats              cycles, instructions, frames, host time and speed\n"},
    {"disasm",
     "  korvane-cli disasm FILE --org ADDR [--count N]\n",
     "Disassembles a binary file as 6803 code placed at ADDR.\n"
     "  --org ADDR           the address of the file's first byte, in hexadecimal\n"
     "  --count N            list N instructions at most\n"},
    {"listing",
     "  korvane-cli listing [--language fr|en] IN.txt OUT.k7\n",
     "Converts a BASIC listing into a tape holding the tokenized program.\n"
     "  --language fr|en     the language of the warnings\n"},
    {"tape-files",
     "  korvane-cli tape-files [--language fr|en] FILE.k7|.c10|.cas|.wav\n",
     "Lists the files on a tape (counter, name, type, flags, addresses), then\n"
     "every block with its counter and whether its checksum holds.\n"
     "  --language fr|en     the language of the messages\n"},
    {"tape-convert",
     "  korvane-cli tape-convert [--language fr|en] IN.k7|.c10|.cas|.wav|.txt OUT.k7|.c10|.cas|.wav\n",
     "Converts a tape between its forms, by the extensions (a .wav is a\n"
     "recording: decoded when read, played when written), and prints the files\n"
     "and any block whose checksum failed.\n"
     "  --language fr|en     the language of the messages\n"},
};
// clang-format on

constexpr const char* kMachines =
    "machines: 0 MC10, 1 Alice4K, 2 Alice32, 3 Alice90, 4..6 the same with 16K,\n"
    "          8..11 the same with 32K and disks (default 11)\n"
    "frequency: 100..9999 kHz (default 895 on the MC10 and Alice4K, 1000 on the others)\n";

// A printf format: its two %s take the system ROM directory and then the program directory, in the
// order PrintProgramDirectory passes them. A literal percent sign added here would have to be
// doubled.
constexpr const char* kProgramDirectory =
    "run reads korvane.key and rom/ from the program directory and appends the\n"
    "printer's output to korvane-printer.txt there; ROM images missing from rom/\n"
    "are looked for in %s, then Korvane's own firmware stands in.\n"
    "The program directory is --home DIR; without it the current directory when it\n"
    "holds korvane.ini or is Korvane's source tree, else $XDG_DATA_HOME/korvane\n"
    "(~/.local/share/korvane by default). Here it is %s\n";

void PrintProgramDirectory(std::FILE* out) {
  // The temporary strings live until fprintf returns, so their c_str pointers hold for the call.
  // No --home value is handed down to this code, so the directory printed does not reflect one.
  std::fprintf(out, kProgramDirectory, SystemRomDirectory().c_str(), FindProgramDirectory("").c_str());
}

}  // namespace

// The caller's choice of stream tells the two uses apart: main passes stderr when no argument was
// given, Dispatch passes stdout when help was asked for.
void PrintUsage(std::FILE* out) {
  std::fputs("usage:\n", out);
  // Rows print in table order, so a new command shows up here as soon as it has a row.
  for (const CommandHelp& command : kCommands) std::fputs(command.usage, out);
  std::fputs("  korvane-cli COMMAND --help\n  korvane-cli --version\n", out);
  std::fputs(kMachines, out);
  std::fputs("warnings are in French unless --language en\n", out);
  PrintProgramDirectory(out);
}

// Writes nothing until a name matches, so after false the caller can still print the general usage
// in its place, as Dispatch does.
bool PrintCommandHelp(const std::string& name, std::FILE* out) {
  for (const CommandHelp& command : kCommands) {
    if (name != command.name) continue;
    std::fputs("usage:\n", out);
    std::fputs(command.usage, out);
    std::fputs(command.options, out);
    // The option notes of run say "see below" for the configurations, so the machine list has to
    // follow them. The other commands take neither --machine nor --home and go without both notes.
    if (name == "run") {
      std::fputs(kMachines, out);
      PrintProgramDirectory(out);
    }
    return true;
  }
  return false;
}

}  // namespace korvane::cli
