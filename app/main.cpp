// vantorra: the game, its automation driver and its maintenance commands.

#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/Modules.h"
#include "app/NotificationsCommand.h"
#include "app/PlayCommand.h"
#include "app/PrefsCommand.h"
#include "app/Run.h"
#include "platform/core/Log.h"

// Reads the command line into plain option objects, then hands control to one command and returns
// its exit code. The root command and the drive and play subcommands fill the same RunOptions. The
// prefs and notifications commands work on a data folder and return early. What is left runs the
// driver, the autopilot or, with no subcommand, the game, and an exception from these becomes a
// message on stderr and exit code 1.
int main(int argc, char** argv) {
    using namespace vt;
    registerAllModules();
    CLI::App cli{"Vantorra 3D: a helicopter gunner shooter"};
    cli.set_version_flag("--version", "vantorra 0.1.0");
    RunOptions run;
    addRunOptions(cli, run);

    auto* drive = cli.add_subcommand("drive", "automation driver: JSON requests on stdin, one JSON answer per line");
    addRunOptions(*drive, run);

    auto* play = cli.add_subcommand("play", "the autopilot plays a level and prints one JSON line with the result");
    addRunOptions(*play, run);
    PlayOptions playOptions;
    addPlayOptions(*play, playOptions);

    auto* prefs = cli.add_subcommand("prefs", "the saved progress: export, import or dump it");
    prefs->require_subcommand(1);
    // Export and import both bind to this string, which works because require_subcommand(1) lets
    // just one verb through.
    std::string file;
    std::filesystem::path prefsDataDir;
    prefs->add_option("--data-dir", prefsDataDir, "data folder (default: $XDG_DATA_HOME/vantorra)");
    auto* exportCmd = prefs->add_subcommand("export", "write the saved progress to a JSON file");
    exportCmd->add_option("FILE", file, "the JSON file to write")->required();
    auto* importCmd = prefs->add_subcommand("import", "replace the saved progress with a JSON export (keeps a backup)");
    // ExistingFile makes a missing file a parse error, so prefsImport is not reached.
    importCmd->add_option("FILE", file, "the JSON file to read")->required()->check(CLI::ExistingFile);
    auto* dumpCmd = prefs->add_subcommand("dump", "print the saved progress as JSON");
    for (auto* sub : {exportCmd, importCmd, dumpCmd}) sub->fallthrough();  // --data-dir may follow the verb

    auto* notifications = cli.add_subcommand("notifications", "list the pending reminder notifications");
    std::filesystem::path notificationsDataDir;
    notifications->add_option("--data-dir", notificationsDataDir, "data folder (default: $XDG_DATA_HOME/vantorra)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version also arrive here as exceptions; cli.exit prints their text and
        // returns 0 for them.
        return cli.exit(e);
    }

    if (prefs->parsed()) {
        // The folder given to prefs itself wins, then the one in the shared run options, then the
        // default.
        const auto dir = prefsDataDir.empty() ? (run.dataDir.empty() ? defaultDataDir() : run.dataDir) : prefsDataDir;
        Log::setStderrLevel(LogLevel::Warn);
        if (exportCmd->parsed()) return prefsExport(dir, file);
        if (importCmd->parsed()) return prefsImport(dir, file);
        if (dumpCmd->parsed()) return prefsDump(dir, std::cout);
    }
    if (notifications->parsed()) {
        const auto dir = notificationsDataDir.empty() ? (run.dataDir.empty() ? defaultDataDir() : run.dataDir)
                                                      : notificationsDataDir;
        Log::setStderrLevel(LogLevel::Warn);
        return notificationsList(dir, std::cout);
    }
    // The frame loops poll stopRequested(), so a signal ends a run between frames and a window
    // session still reaches finish().
    installStopSignals();
    try {
        if (drive->parsed()) return runDriver(run);
        if (play->parsed()) return runPlay(run, playOptions);
        return runGame(run);
    } catch (const std::exception& e) {
        std::cerr << "vantorra: " << e.what() << '\n';
        return 1;
    }
}
