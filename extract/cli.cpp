/*
 * Turns the argument vector into one of the four command structs or an exit code. The subcommands
 * are declared on a CLI11 app and bound to local variables, the parse fills those, and the branch
 * of the subcommand that was parsed copies them into a Cli value. Help, version and usage errors
 * are finished here on the given streams, leaving the caller only a 0 or 2 to return. The bound
 * locals must live until the parse is over, since the library writes into them by reference.
 */
#include "extract/cli.hpp"

#include "formats/utf8.hpp"

#include <CLI/CLI.hpp>

#include <ostream>

namespace saltmarch::extract {

namespace {

// Differs from the 1 that main returns when a command was understood but failed.
constexpr int kUsageError = 2;

// A CLI11 validator returns an empty string to accept the value; other text becomes the error
// message.
const CLI::Validator kPath(
    [](std::string& value) { return value.empty() ? std::string("a path may not be empty") : ""; },
    "", "path");

const CLI::Validator kText(
    [](std::string& value) {
        return valid_utf8(value) ? std::string() : std::string("the value is not valid Unicode");
    },
    "", "text");

// Works on the raw text, so "-1", "+5" and "0x10" are all refused at their first character that is
// not a digit or at the "x".
const CLI::Validator kUnsigned(
    [](std::string& value) {
        if (value.empty()) return std::string("expected an unsigned integer");
        for (char c : value) {
            if (c < '0' || c > '9') return std::string("expected an unsigned integer");
        }
        // Leading zeros are dropped for the comparison, or their count would distort the length
        // test. All zeros, as in "000", leave an empty view, which passes.
        const std::string_view digits = std::string_view(value).substr(
            value.find_first_not_of('0') == std::string::npos ? value.size()
                                                              : value.find_first_not_of('0'));
        // With equal lengths, text order is number order: a value ending in 616 instead of 615 is
        // refused, while one with fewer digits fits whatever its digits are.
        constexpr std::string_view kMax = "18446744073709551615";
        if (digits.size() > kMax.size() || (digits.size() == kMax.size() && digits > kMax)) {
            return std::string("the number does not fit 64 bits");
        }
        return std::string();
    },
    "", "unsigned");

CLI::Option* positional(CLI::App& app, const char* name, std::string& value, const char* help) {
    return app.add_option(name, value, help)->required()->check(kPath)->type_name("PATH");
}

constexpr const char* kCommands = "(the commands are install, list, dump, video and help)";

constexpr const char* kArchiveHelp =
    "The archive: its .dkx or .dkd file, or the path without the extension";
constexpr const char* kOutHelp = "Folder to write into; created when missing";

// The parser's message, one line, and where to read more. The parser knows
// no command words at the top, so it only says that one is required: an
// unknown word or option there is named instead.
void usage_error(std::ostream& err, const CLI::App& app, const CLI::ParseError& error, int argc,
                 const char* const* argv) {
    // Once a subcommand was recognised, the parser's own message is kept and the hint points to
    // that command, as in 'saltmarch-extract dump --help'.
    const auto chosen = app.get_subcommands();
    std::string command = app.get_name();
    std::string message = error.what();
    if (!chosen.empty()) {
        command += " " + chosen.back()->get_name();
    } else if (argc > 1) {
        // No subcommand was recognised, so the first argument is named: "lst" gives "unknown
        // command 'lst'" and "-x" gives "unknown option '-x'".
        const std::string first = argv[1];
        message = first.starts_with('-') ? "unknown option '" + first + "'"
                                         : "unknown command '" + first + "' " + kCommands;
    }
    err << "error: " << message << "\nFor more information, try '" << command << " --help'.\n";
}

} // namespace

std::variant<Cli, int> parse_command_line(int argc, const char* const* argv, std::ostream& out,
                                          std::ostream& err) {
    CLI::App app("Installs and inspects Harrowmere game data", "saltmarch-extract");
    app.set_version_flag("-V,--version", "0.1.0");
    // Exactly one subcommand is needed; the chain of parsed() tests at the end relies on it.
    app.require_subcommand(1);

    // Some of these are bound twice, archive by list and dump, out_dir by dump and video. They
    // cannot clash because one run takes a single subcommand.
    std::string cd, dest, archive, out_dir, avi;
    std::string palette, filter;
    bool no_video = false;
    std::uint64_t every = 50;

    auto* install = app.add_subcommand(
        "install", "Copy the game data from the CD (or a mounted ISO) into a data directory");
    positional(*install, "CD", cd, "Root of the CD, e.g. /Volumes/HARROWMERE or D:\\");
    positional(*install, "DEST", dest, "Destination data directory");
    install->add_flag("--no-video", no_video, "Skip the intro/outro videos (about 110 MB)")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);

    auto* list = app.add_subcommand("list", "List the entries of a .DKX/.DKD archive");
    positional(*list, "ARCHIVE", archive, kArchiveHelp);

    auto* dump = app.add_subcommand(
        "dump", "Export the entries of an archive: images as PNG, everything else raw");
    positional(*dump, "ARCHIVE", archive, kArchiveHelp);
    positional(*dump, "OUT", out_dir, kOutHelp);
    auto* palette_option =
        dump->add_option("--palette", palette,
                         "Palette for sprites: `<archive>:<bitmap name>`. Defaults to the "
                         "`PALETTE` bitmap of maplib next to the archive or in its parent")
            ->check(kText)
            ->type_name("PALETTE");
    auto* filter_option = dump->add_option("--filter", filter,
                                           "Only dump entries whose name contains this substring "
                                           "(case-insensitive)")
                              ->check(kText)
                              ->type_name("FILTER");

    auto* video = app.add_subcommand(
        "video", "Decode a video (`video/*.avi`) and write every n-th frame as PNG");
    positional(*video, "AVI", avi, "The video file, e.g. video/intro.avi");
    positional(*video, "OUT", out_dir, kOutHelp);
    // default_str only sets what the help shows. The value used without the option is the 50 that
    // the variable starts with, so the two must be changed together.
    video->add_option("--every", every, "Write one frame in this many (0 counts as 1)")
        ->check(kUnsigned)
        ->type_name("EVERY")
        ->default_str("50");

    auto* help =
        app.add_subcommand("help", "Print this message or the help of the given subcommand");
    std::string help_topic;
    // Not required, so a bare "help" parses and leaves the topic empty.
    help->add_option("SUBCOMMAND", help_topic);

    // Giving an option twice is a usage error instead of one value silently winning. A new option
    // on these four commands is covered if it is added above this loop.
    for (auto* sub : {install, list, dump, video}) {
        for (auto* option : sub->get_options()) {
            if (!option->get_positional())
                option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
        }
    }

    // Handled before the parse, which would otherwise report only that a subcommand is missing.
    if (argc <= 1) {
        err << app.help();
        return kUsageError;
    }
    try {
        // CLI11 reports help and version by throwing, and both types derive from ParseError, so
        // their handlers must stay ahead of the general one.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help(); // the chosen subcommand's help, when there is one
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << "saltmarch-extract 0.1.0\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        usage_error(err, app, e, argc, argv);
        return kUsageError;
    }

    if (help->parsed()) {
        // app.help() would describe the selected "help" subcommand itself.
        if (help_topic.empty()) {
            out << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
            return 0;
        }
        try {
            // The lookup throws OptionNotFound for an unknown name. The program name is passed as
            // a prefix so that the usage line shows the whole command.
            out << app.get_subcommand(help_topic)->help(app.get_name());
            return 0;
        } catch (const CLI::OptionNotFound&) {
            err << "error: unknown command '" << help_topic << "' " << kCommands << "\n"
                << "For more information, try '" << app.get_name() << " --help'.\n";
            return kUsageError;
        }
    }
    if (install->parsed()) return Cli{Install{cd, dest, no_video}};
    if (list->parsed()) return Cli{List{archive}};
    if (dump->parsed()) {
        Dump d{archive, out_dir, std::nullopt, std::nullopt};
        // The count tells an option that was given from one left out, which the text alone cannot
        // do when the given value is empty.
        if (palette_option->count() > 0) d.palette = palette;
        if (filter_option->count() > 0) d.filter = filter;
        return Cli{d};
    }
    // Only video is left, as the parse accepted one subcommand and the others have returned. A new
    // subcommand needs its own test above.
    return Cli{Video{avi, out_dir, every}};
}

} // namespace saltmarch::extract
