#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lvk9::cli {

enum class Command { Help, Version, Download, Dump, Report, Journal };

struct CliOptions {
    Command command = Command::Help;

    // download
    std::optional<int> com;           // --com N: looked up in the port map of the program folder
    std::string device;               // --device PATH
    int block = -1;                   // --block, 0..15
    std::string out;                  // --out FILE
    std::optional<std::string> firm;  // --firm NAME; may be empty (no firm folder)
    int attempts = 0;                 // --attempts N; 0: unbounded
    bool overwrite = false;           // agree to replace stored journal values

    // dump
    std::string file;
    bool csv = false;
    std::optional<bool> coolMode;     // --cool-mode 0|1

    // report (and `file`, `firm`)
    std::optional<int> channel;       // --channel C, 1..8
    std::optional<int> process;       // --process K, numbered as dump numbers them
    std::string comment;              // --comment TEXT
    std::string pdf;                  // --pdf OUT.pdf

    // journal (and `block`, `firm`, `pdf`): journal dates from `from` up to, not including, `to`
    std::string from;                 // --from YYYY-MM-DD
    std::string to;                   // --to YYYY-MM-DD

    // all
    std::optional<std::string> programDir;
};

struct ParseResult {
    CliOptions options;
    bool ok = true;
    std::string message;  // one line, when not ok
};

// The arguments after the program name.
[[nodiscard]] ParseResult parseCliOptions(std::span<const std::string_view> args);

// The options of `journal`, the arguments after the command's name.
[[nodiscard]] ParseResult parseJournalOptions(std::span<const std::string_view> args);

// "0".."15" in decimal, or one hexadecimal digit "0".."F" (either case).
[[nodiscard]] std::optional<int> parseBlockNumber(std::string_view text);

std::string usageText();

} // namespace lvk9::cli
