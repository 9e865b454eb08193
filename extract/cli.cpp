#include "extract/cli.hpp"

#include "formats/utf8.hpp"

#include <CLI/CLI.hpp>

#include <ostream>

namespace saltmarch::extract {

namespace {

constexpr int kUsageError = 2;

const CLI::Validator kPath(
    [](std::string& value) { return value.empty() ? std::string("a path may not be empty") : ""; },
    "", "path");

const CLI::Validator kText(
    [](std::string& value) {
        return valid_utf8(value) ? std::string() : std::string("the value is not valid Unicode");
    },
    "", "text");

const CLI::Validator kUnsigned(
    [](std::string& value) {
        if (value.empty()) return std::string("expected an unsigned integer");
        for (char c : value) {
            if (c < '0' || c > '9') return std::string("expected an unsigned integer");
        }
        const std::string_view digits = std::string_view(value).substr(
            value.find_first_not_of('0') == std::string::npos ? value.size()
                                                              : value.find_first_not_of('0'));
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

} // namespace

std::variant<Cli, int> parse_command_line(int argc, const char* const* argv, std::ostream& out,
                                          std::ostream& err) {
    CLI::App app("Installs and inspects Harrowmere game data", "saltmarch-extract");
    app.set_version_flag("-V,--version", "0.1.0");
    app.require_subcommand(1);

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
    positional(*list, "ARCHIVE", archive, "");

    auto* dump = app.add_subcommand(
        "dump", "Export the entries of an archive: images as PNG, everything else raw");
    positional(*dump, "ARCHIVE", archive, "");
    positional(*dump, "OUT", out_dir, "");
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
    positional(*video, "AVI", avi, "");
    positional(*video, "OUT", out_dir, "");
    video->add_option("--every", every, "Write one frame in this many")
        ->check(kUnsigned)
        ->type_name("EVERY")
        ->default_str("50");

    auto* help =
        app.add_subcommand("help", "Print this message or the help of the given subcommand");
    std::string help_topic;
    help->add_option("SUBCOMMAND", help_topic);

    for (auto* sub : {install, list, dump, video}) {
        for (auto* option : sub->get_options()) {
            if (!option->get_positional())
                option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
        }
    }

    if (argc <= 1) {
        err << app.help();
        return kUsageError;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help(); // the chosen subcommand's help, when there is one
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << "saltmarch-extract 0.1.0\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "error: " << e.what() << "\n\n" << app.help();
        return kUsageError;
    }

    if (help->parsed()) {
        // app.help() would describe the selected "help" subcommand itself.
        if (help_topic.empty()) {
            out << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
            return 0;
        }
        try {
            out << app.get_subcommand(help_topic)->help(app.get_name());
            return 0;
        } catch (const CLI::OptionNotFound&) {
            err << "error: unrecognized subcommand '" << help_topic << "'\n";
            return kUsageError;
        }
    }
    if (install->parsed()) return Cli{Install{cd, dest, no_video}};
    if (list->parsed()) return Cli{List{archive}};
    if (dump->parsed()) {
        Dump d{archive, out_dir, std::nullopt, std::nullopt};
        if (palette_option->count() > 0) d.palette = palette;
        if (filter_option->count() > 0) d.filter = filter;
        return Cli{d};
    }
    return Cli{Video{avi, out_dir, every}};
}

} // namespace saltmarch::extract
