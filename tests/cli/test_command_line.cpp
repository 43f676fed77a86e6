// The executable's command line: every option reaches its setting, and a bad one is refused with a
// line that names it, before anything runs.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace zombie_cli;

// An empty argument list still parses, so a plain start runs the game. The values checked here are
// what a run gets when no option touches them. -1 lies outside the levels that --start-level
// accepts, 0-29 and 999, so it cannot be mistaken for a chosen one.
TEST(CommandLine, DefaultsAreTheGameAtItsDesignSize)
{
    CommandLine cl;
    std::string error;
    // ASSERT rather than EXPECT: after a failed parse the checks below would judge a half-filled
    // CommandLine, and the error text explains more than they could.
    ASSERT_TRUE(parseCommandLine({}, cl, error)) << error;
    EXPECT_EQ(cl.mode, Mode::Play);
    EXPECT_EQ(cl.harness.programName, "zombie");
    EXPECT_EQ(cl.harness.width, 960);
    EXPECT_EQ(cl.harness.height, 640);
    // The window size and the design size are separate fields that happen to agree by default. The
    // next test moves one without the other.
    EXPECT_EQ(cl.harness.designWidth, 960);
    EXPECT_EQ(cl.harness.designHeight, 640);
    EXPECT_FALSE(cl.harness.headless);
    EXPECT_EQ(cl.harness.script, "-");
    EXPECT_EQ(cl.startLevel, -1);
    // The seed is an optional value, tested here for being there. A seed of 0 therefore stays
    // different from no seed.
    EXPECT_FALSE(cl.seed);
    EXPECT_FALSE(cl.verbose);
}

// All the options go through one call, so one that swallowed its neighbour's value would show up.
// The values sit at the ends of what is accepted: 0 and 100 for the volumes, 999 for the level
// that lies outside 0-29. -5 and -42 show that a value may begin with a dash, while the refusal
// table below shows that one that is itself an option, as in "--data-dir --headless", does not
// count as a value.
TEST(CommandLine, ReadsEveryGameOption)
{
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"--headless",
                                  "--resources",
                                  "R",
                                  "--data-dir",
                                  "D",
                                  "--size",
                                  "1136x640",
                                  "--clock",
                                  "-5",
                                  "--script",
                                  "s.txt",
                                  "--seed",
                                  "-42",
                                  "--start-level",
                                  "999",
                                  "--verbose",
                                  "--music-volume",
                                  "0",
                                  "--sfx-volume",
                                  "100",
                                  "--renderer",
                                  "software"},
                                 cl, error))
        << error;
    EXPECT_TRUE(cl.harness.headless);
    EXPECT_EQ(cl.harness.resources, "R");
    EXPECT_EQ(cl.harness.dataDir, "D");
    EXPECT_EQ(cl.harness.width, 1136);
    EXPECT_EQ(cl.harness.height, 640);
    EXPECT_EQ(cl.harness.designWidth, 960); // a wider window widens the design space, never resizes it
    // The clock needs its own flag because negative times are accepted too, which leaves no number
    // free to mean "not set".
    EXPECT_TRUE(cl.harness.clockSet);
    EXPECT_EQ(cl.harness.clockMs, -5);
    EXPECT_EQ(cl.harness.script, "s.txt");
    // The next line dereferences the seed, so the test has to stop here if it is empty.
    ASSERT_TRUE(cl.seed);
    EXPECT_EQ(*cl.seed, -42);
    EXPECT_EQ(cl.startLevel, 999);
    EXPECT_TRUE(cl.verbose);
    EXPECT_EQ(cl.musicVolume, 0);
    EXPECT_EQ(cl.sfxVolume, 100);
    EXPECT_EQ(cl.renderer, zge::DesktopRenderer::Software);
}

// Each parse gets a fresh CommandLine, since a mode left over from the one before would hide a
// parser that failed to set it. The mode option comes first in one call, in the middle in another
// and last in the third, so its place among its own options must not matter.
TEST(CommandLine, ToolModesTakeTheirOwnOptions)
{
    CommandLine check;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"--check-content", "--resources", "R", "--catalogue", "C", "--only", "levels",
                                  "--only", "frames", "--verbose"},
                                 check, error))
        << error;
    EXPECT_EQ(check.mode, Mode::CheckContent);
    EXPECT_EQ(check.catalogue, "C");
    // A repeated --only adds to the list instead of replacing it, and the vector comparison also
    // holds the order in which they were given.
    EXPECT_EQ(check.only, (std::vector<std::string>{"levels", "frames"}));

    CommandLine show;
    ASSERT_TRUE(parseCommandLine({"--data-dir", "D", "--show-save", "--resources", "R"}, show, error)) << error;
    EXPECT_EQ(show.mode, Mode::ShowSave);
    EXPECT_EQ(show.harness.dataDir, "D");
    EXPECT_EQ(show.harness.resources, "R");

    CommandLine help;
    // --help after a game option still decides the mode: asking for help must not be refused
    // because other options were typed before it.
    ASSERT_TRUE(parseCommandLine({"--start-level", "3", "--help"}, help, error)) << error;
    EXPECT_EQ(help.mode, Mode::Help);
}

// Runs a table of bad command lines, one per row, through the parser. A row passes when the parse
// fails, the message holds the expected words on a single line, and the unknown flag tells a
// misspelt option from a known one used wrongly. A new option with a limit or a conflict needs a
// row here.
TEST(CommandLine, RefusesBadOptionsAndValuesWithALineNamingThem)
{
    // The error is a fragment to look for, not the whole message, so a row may stop before the
    // quoted value where that part is already covered by a similar row.
    struct Case {
        std::vector<std::string> args;
        const char* error;
        // True for an option the parser does not recognise. A known option with a bad value, a
        // missing value or the wrong mode must give false.
        bool unknown;
    };
    // The rows probe the edges of each check: 30 is one past the last ordinary level, "2x" has a
    // good number with a tail, and 99999999999999999999 is too big for 64 bits. "0x5" has the
    // shape WxH but would make a window of width 0. An empty value and an absent one are different
    // failures: --script with "" asks for a file or -, while --script at the end of the line says
    // it needs a value.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option \"--fullscreen\"", true},
        {{"-x"}, "unknown option \"-x\"", true},
        {{"--start-level", ""}, "--start-level needs a level 0-29 or 999, got \"\"", false},
        {{"--start-level", "30"}, "--start-level needs a level 0-29 or 999, got \"30\"", false},
        {{"--start-level", "-1"}, "--start-level needs a level 0-29 or 999", false},
        {{"--start-level", "2x"}, "--start-level needs a level 0-29 or 999", false},
        {{"--start-level"}, "--start-level needs a value", false},
        {{"--autoplay", ""}, "--autoplay needs a level 0-29 or 999, got \"\"", false},
        {{"--autoplay", "30"}, "--autoplay needs a level 0-29 or 999", false},
        {{"--autoplay", "0", "--script", "x"}, "--autoplay plays by itself, without --script", false},
        {{"--check-content", "--autoplay", "1"}, "--autoplay does not apply to --check-content", false},
        {{"--record", ""}, "--record needs a file, got an empty name", false},
        {{"--replay"}, "--replay needs a value", false},
        {{"--record", "run.replay"}, "--record records a bot's run: give --autoplay", false},
        {{"--autoplay", "1", "--replay", "run.replay"}, "give one of --autoplay and --replay", false},
        {{"--replay", "run.replay", "--script", "-"}, "--replay plays by itself, without --script", false},
        {{"--seed", ""}, "--seed needs a whole number, got \"\"", false},
        {{"--seed", "forty"}, "--seed needs a whole number", false},
        {{"--seed", "99999999999999999999"}, "--seed needs a whole number", false},
        {{"--size", "0x5"}, "--size needs WxH", false},
        {{"--size", "12"}, "--size needs WxH", false},
        {{"--size", "960x640x2"}, "--size needs WxH", false},
        {{"--clock", "soon"}, "--clock needs milliseconds", false},
        {{"--clock", ""}, "--clock needs milliseconds", false},
        {{"--script"}, "--script needs a value", false},
        {{"--script", ""}, "--script needs a file or -", false},
        {{"--resources", ""}, "--resources needs a folder", false},
        {{"--data-dir", "--headless"}, "--data-dir needs a value", false},
        {{"--check-content", "--show-save"}, "give one of them", false},
        {{"--check-content", "--seed", "1"}, "--seed does not apply to --check-content", false},
        {{"--only", "levels"}, "--only belongs to --check-content", false},
        {{"--music-volume", "101"}, "--music-volume needs a whole number 0-100, got \"101\"", false},
        {{"--sfx-volume", "-1"}, "--sfx-volume needs a whole number 0-100", false},
        {{"--check-content", "--sfx-volume", "5"}, "--sfx-volume does not apply to --check-content", false},
        {{"--renderer", "gpu"}, "--renderer needs auto, accelerated or software", false},
        {{"--loadout", ""}, "--loadout needs a folder, got an empty name", false},
        {{"--autoplay", "3", "--loadout", "l"},
         "--loadout replaces the data folder's saves: give a scratch --data-dir",
         false},
        {{"--check-content", "--loadout", "l"}, "--loadout does not apply to --check-content", false},
    };
    for (const auto& c : cases) {
        // A new CommandLine for each row keeps settings from an earlier refused line from causing
        // a conflict in this one.
        CommandLine cl;
        std::string error;
        // Starts at the opposite of the expected answer, so the check below passes only if the
        // parser writes the flag, for false as well as for true.
        bool unknown = !c.unknown;
        EXPECT_FALSE(parseCommandLine(c.args, cl, error, &unknown)) << c.args[0];
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        // A message must stay on one line, even though it may quote what the user typed.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(unknown, c.unknown) << error;
    }
}

// A bot run is an ordinary run whose script is made up from the options: the parser turns level
// and seed into commands, and the closing quit ends the run when the bot is done.
TEST(CommandLine, AutoplayRunsHeadlessWithTheBotAsItsScript)
{
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"--autoplay", "999", "--seed", "4"}, cl, error)) << error;
    // Shown in a window where there is one; --headless keeps it off the screen.
    EXPECT_FALSE(cl.harness.headless);
    EXPECT_EQ(cl.startLevel, 999);
    // The level comes first and the seed second: --autoplay 999 with --seed 4 gives "autoplay 999
    // 4". Swapping them would still look like a well-formed line.
    EXPECT_EQ(cl.harness.scriptText, "autoplay 999 4\nquit\n");
    // Unseeded, a bot's run still repeats.
    CommandLine unseeded;
    ASSERT_TRUE(parseCommandLine({"--autoplay", "2"}, unseeded, error)) << error;
    // --autoplay fills in seed 1 where a plain start leaves the seed empty, as the defaults test
    // shows.
    EXPECT_EQ(unseeded.seed, 1);
    CommandLine replay;
    ASSERT_TRUE(parseCommandLine({"--replay", "run.replay", "--headless"}, replay, error)) << error;
    EXPECT_TRUE(replay.harness.headless);
    // The replay line carries neither level nor seed, unlike the autoplay one.
    EXPECT_EQ(replay.harness.scriptText, "replay\nquit\n");
}

// Searches the usage text for each name in a list kept by hand, so a new option has to be added
// here as well before its help is checked. ZOMBIE_LOG is in the list though it is not written like
// an option, because the help has to mention it too.
TEST(CommandLine, HelpNamesEveryOption)
{
    const std::string usage = usageText();
    for (const char* option :
         {"--headless",    "--resources",    "--data-dir",      "--size",      "--clock",    "--script",    "--seed",
          "--start-level", "--verbose",      "--check-content", "--catalogue", "--only",     "--show-save", "--help",
          "ZOMBIE_LOG",    "--music-volume", "--sfx-volume",    "--renderer",  "--autoplay", "--loadout"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// Builds one small folder for each way a resource folder can be wrong and compares the whole
// answer. An empty string means nothing is missing; otherwise the text says what is.
TEST(CommandLine, ResourcesMustHoldTheScriptsAndTheTextTable)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(ZOMBIE_BINARY_DIR) / "cli-resources-shape";
    // Clears what an interrupted earlier run may have left, since a stray file could make a folder
    // look complete.
    fs::remove_all(root);
    // A lua folder without scripts in it must count the same as no lua folder at all.
    fs::create_directories(root / "empty-lua" / "lua");
    fs::create_directories(root / "texts-only" / "DataJson");
    std::ofstream(root / "texts-only" / "DataJson" / "userData.json") << "{}";
    fs::create_directories(root / "lua-only" / "lua");
    std::ofstream(root / "lua-only" / "lua" / "gate.lua") << "x = 1\n";
    std::ofstream(root / "a-file") << "";

    // The project's own resources are the good case. They also fail this test if the scripts or
    // the text table are ever moved.
    EXPECT_EQ(missingResources(std::string(ZOMBIE_SOURCE_DIR) + "/Resources"), "");
    EXPECT_EQ(missingResources((root / "nowhere").string()), "no such folder");
    EXPECT_EQ(missingResources((root / "a-file").string()), "not a folder");
    // The root does hold lua and DataJson folders, but one level down inside its subfolders. The
    // check must look directly beneath the folder it is given.
    EXPECT_EQ(missingResources(root.string()), "lua/ and DataJson/userData.json are missing");
    EXPECT_EQ(missingResources((root / "empty-lua").string()), "lua/ and DataJson/userData.json are missing");
    EXPECT_EQ(missingResources((root / "texts-only").string()), "lua/ is missing or empty");
    EXPECT_EQ(missingResources((root / "lua-only").string()), "DataJson/userData.json is missing");
    fs::remove_all(root);
}

// Sets up a loadout that overlaps the data folder in one file, adds another and also holds a file
// that is no save. After copying, each file's content tells where it came from: "main" and "shop"
// from the loadout, "guide" from before.
TEST(CommandLine, ALoadoutCopiesOnlyTheSaveFilesOverTheDataFolders)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(ZOMBIE_BINARY_DIR) / "cli-loadout";
    fs::remove_all(root);
    const fs::path loadout = root / "level_05", data = root / "data";
    fs::create_directories(loadout);
    fs::create_directories(root / "none");
    // This folder exists and is not empty, yet has nothing to copy, which must be refused rather
    // than pass as a copy of zero files.
    std::ofstream(root / "none" / "notes.txt") << "no saves here";
    std::ofstream(loadout / "zombieData.dat") << "main";
    std::ofstream(loadout / "zombieShopData_xxx.dat") << "shop";
    std::ofstream(loadout / "readme.txt") << "not a save";
    fs::create_directories(data);
    std::ofstream(data / "zombieData.dat") << "older";
    std::ofstream(data / "zombieDataGuide.dat") << "guide";

    CommandLine cl;
    std::string error;
    // --data-dir is given because --loadout without it is refused, so that a copy cannot replace
    // the saves of the usual data folder. Parsing just records the folder; the copying is done by
    // the separate call below.
    ASSERT_TRUE(
        parseCommandLine({"--autoplay", "5", "--loadout", loadout.string(), "--data-dir", data.string()}, cl, error))
        << error;
    EXPECT_EQ(cl.loadout, loadout.string());

    std::vector<std::string> copied;
    ASSERT_TRUE(copyLoadout(loadout.string(), data.string(), error, &copied)) << error;
    // The list holds bare file names, without folders, and the comparison expects this order.
    EXPECT_EQ(copied, (std::vector<std::string>{"zombieData.dat", "zombieShopData_xxx.dat"}));
    // Reads a whole file into a string. A file that cannot be opened reads as empty, so a failed
    // copy shows up as a wrong text instead of an error.
    auto text = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(text(data / "zombieData.dat"), "main");         // replaced
    EXPECT_EQ(text(data / "zombieShopData_xxx.dat"), "shop"); // added
    EXPECT_EQ(text(data / "zombieDataGuide.dat"), "guide");   // not in the loadout: kept
    EXPECT_FALSE(fs::exists(data / "readme.txt"));            // not a save's name
    // A data folder that does not exist yet is made.
    ASSERT_TRUE(copyLoadout(loadout.string(), (root / "fresh").string(), error)) << error;
    EXPECT_EQ(text(root / "fresh" / "zombieData.dat"), "main");

    struct Case {
        fs::path from;
        const char* error;
    };
    // The last row names the data folder as its own source. It does hold saves, so without a check
    // of its own it would go on to copy files onto themselves.
    for (const Case& c : {Case{root / "nowhere", "no such folder"}, Case{loadout / "zombieData.dat", "not a folder"},
                          Case{root / "none", "holds no save file"}, Case{data, "is the data folder itself"}}) {
        // Emptied for each row, otherwise the message of the row before could satisfy the search.
        error.clear();
        EXPECT_FALSE(copyLoadout(c.from.string(), data.string(), error)) << c.from;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    fs::remove_all(root);
}
