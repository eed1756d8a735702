#pragma once
// Command-line numbers read as a person would write them and refused in the same words: "--stage
// must be 1 or more, not 0", never a conversion failure or a bound printed as a 300-digit float.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

/// The whole number `text` given for option `name`, checked against [min, max], into `*out`.
/// "" when it fits, else the sentence that refuses it (naming the option, its bounds and the text).
std::string ParseWholeNumber(const std::string& name, const std::string& text, long long min, long long max,
                             long long* out);
std::string ParseWholeNumber(const std::string& name, const std::string& text, std::uint64_t min, std::uint64_t max,
                             std::uint64_t* out);

/// Adds option `name` to `app`: a whole number in [min, max] stored in `*target`; a value outside
/// ends the parse with ParseWholeNumber's sentence.
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, int* target, int min, int max,
                            const std::string& description);
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, long long* target, long long min, long long max,
                            const std::string& description);
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, std::uint64_t* target, std::uint64_t min,
                            std::uint64_t max, const std::string& description);

/// Parses the command line; on an error prints it (with the hint to --help) to the error stream.
/// Returns -1 when the program goes on, 0 after --help, 2 after an error.
int ParseCommandLine(CLI::App& app, int argc, char** argv);
