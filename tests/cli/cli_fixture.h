// The real korvane-cli binary run in a scratch directory, so whatever it
// leaves behind (korvane-printer.txt, written-back media) lands there: the
// directory holds a korvane.ini, which makes it the program directory.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/machine_table.h"
#include "support/temp_directory.h"

namespace korvane::test {

struct CliResult {
  int status;  // the exit status; -N when killed by signal N
  std::string out;
  std::string err;
};

// Every machine configuration the runner accepts.
constexpr int kEveryMachineType[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11};

class CliTest : public ::testing::Test, protected TempDirectory {
 protected:
  CliTest() : TempDirectory("korvane-cli") { WriteText("korvane.ini", ""); }

  // No shell in between, so arguments reach the runner as written (typed
  // text holds carriage returns and quotes). A run still going after
  // `seconds` (when given) is killed: status -SIGALRM.
  CliResult Run(const std::vector<std::string>& args, unsigned seconds = 0) const {
    const std::string outPath = Path(".stdout"), errPath = Path(".stderr");
    const pid_t child = fork();
    if (child == 0) {
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || chdir(Directory().c_str()) != 0) _exit(127);
      dup2(out, 1);
      dup2(err, 2);
      if (seconds > 0) alarm(seconds);  // kept across the exec
      std::vector<char*> argv{const_cast<char*>(KORVANE_CLI_PATH)};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(KORVANE_CLI_PATH, argv.data());
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return {-1000, "", "fork failed"};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), ReadText(".stdout"), ReadText(".stderr")};
  }

  // `run` on one machine that types each monitor command, with ENTER, once
  // the monitor is up (entered from Korvane BASIC on the MC-10 and Alice
  // 4K), and gives it `settle` frames to carry it out.
  static std::vector<std::string> Monitor(int machine, std::vector<std::string> options,
                                          const std::vector<std::string>& commands, int settle = 50) {
    std::vector<std::string> args{"run", "--machine", std::to_string(machine), "--cycles", "4160000"};
    if (StartsInBasic(machine)) args.insert(args.end(), {"--type", kEnterMonitor, "--cycles", "1664000"});
    for (const std::string& command : commands) {
      args.insert(args.end(), {"--type", command + "\r", "--cycles", std::to_string(83200 * settle)});
    }
    args.insert(args.end(), options.begin(), options.end());
    return args;
  }

  // The MC-10 and Alice 4K, with or without disks, boot into Korvane BASIC,
  // whose banner names the EXEC that enters the monitor.
  static bool StartsInBasic(int machine) { return !UsesEf9345(machine); }
  static constexpr const char* kEnterMonitor = "EXEC 49152\r";

  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

}  // namespace korvane::test
