// The game binary as a player starts it: on a display of its own it opens at the logo scene, the logo
// shows over the scene's window colour, and Shift+Esc ends it with status 0; a fatal error ends it
// with status 1 and a message. Neither leaves a leak behind.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "objects/GameObjectManager.h"

namespace fs = std::filesystem;

namespace
{

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Starts `argv` with DISPLAY set to `display` (and the variables of `environment`), its standard output
// dropped and its standard error written to `errors`; the child's id, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& display, const fs::path& errors,
            const std::vector<std::pair<std::string, std::string>>& environment = {},
            const fs::path& folder = {})
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        setenv("DISPLAY", display.c_str(), 1);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return child;
}

// The output of a shell command run against `display`, or none when it failed.
std::optional<std::string> RunOn(const std::string& display, const std::string& command)
{
    const std::string line = "DISPLAY=" + display + " " + command + " 2>/dev/null";
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string output;
    std::array<char, 256> buffer{};
    while (size_t got = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), got);
    if (pclose(pipe) != 0)
        return std::nullopt;
    return output;
}

// The exit status of `child` once it has ended, or none when it is still running after `wait`.
std::optional<int> WaitFor(pid_t child, std::chrono::seconds wait)
{
    const auto until = Clock::now() + wait;
    do
    {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < until);
    return std::nullopt;
}

// The variables under which the game runs in these tests. A sanitized build checks the game's own
// leaks at its exit, normal or fatal, with the system's libraries kept loaded so that the suppressions
// can still name their frames.
std::vector<std::pair<std::string, std::string>> GameEnvironment()
{
    if (!OSSIVANE_SANITIZED)
        return {};
    return {{"LD_PRELOAD", OSSIVANE_KEEP_LOADED},
            {"ASAN_OPTIONS", "verify_asan_link_order=0"},
            {"LSAN_OPTIONS", std::string("suppressions=") + OSSIVANE_LSAN_SUPPRESSIONS}};
}

struct Rgb
{
    int r, g, b;
};

// Whether display `n` belongs to a running X server. A lock file whose process is gone is stale (a
// server that was killed leaves it and its socket behind), and a new server takes such a number over;
// a lock that cannot be read counts as taken. A number that turns out taken after all is skipped when
// its server fails to start.
bool DisplayInUse(int n)
{
    const std::string lockPath = "/tmp/.X" + std::to_string(n) + "-lock";
    if (!fs::exists(lockPath))
        return false;
    std::ifstream lock(lockPath);
    long pid = 0;
    if (!(lock >> pid) || pid <= 0)
        return true;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool Near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A private X server for the game, and the game on it; both are ended when the test ends.
class SceneEndToEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ossivane-e2e-XXXXXX").string();
        scratch = mkdtemp(pattern.data());
        for (int n = 150 + getpid() % 50; n < 400 && server < 0; n += 7)
        {
            if (DisplayInUse(n))
                continue;
            const std::string candidate = ":" + std::to_string(n);
            const pid_t started =
                Spawn({"Xvfb", candidate, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, candidate,
                      scratch / "xvfb.txt");
            for (auto until = Clock::now() + 10s; Clock::now() < until; std::this_thread::sleep_for(100ms))
            {
                if (RunOn(candidate, "xdpyinfo >/dev/null"))
                {
                    display = candidate;
                    server = started;
                    break;
                }
                if (WaitFor(started, 0s))
                    break; // the number was taken after all
            }
            if (server < 0)
            {
                kill(started, SIGTERM);
                WaitFor(started, 5s);
            }
        }
    }
    void TearDown() override
    {
        if (game > 0)
        {
            kill(game, SIGKILL);
            WaitFor(game, 10s);
        }
        // The server is asked to stop, so that it takes its lock file and socket with it; a killed
        // one leaves them behind and its number looks taken to later runs.
        if (server > 0)
        {
            kill(server, SIGTERM);
            if (!WaitFor(server, 5s))
            {
                kill(server, SIGKILL);
                WaitFor(server, 10s);
            }
        }
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    // The whole screen, three bytes a pixel from the top-left corner; empty when it could not be read.
    std::vector<unsigned char> Screen() const
    {
        const fs::path shot = scratch / "screen.rgb";
        if (!RunOn(display, "import -window root -depth 8 rgb:" + shot.string()))
            return {};
        std::ifstream in(shot, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        return bytes.size() == static_cast<size_t>(kWidth * kHeight * 3) ? bytes
                                                                         : std::vector<unsigned char>{};
    }
    static Rgb Pixel(const std::vector<unsigned char>& screen, int x, int y)
    {
        const size_t at = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
        return {screen[at], screen[at + 1], screen[at + 2]};
    }

    // Starts the game and waits for its window; its id, or empty (with the test failed).
    // `folder` is the working directory, the build folder when empty.
    std::string StartGame(const fs::path& folder = {})
    {
        const fs::path binary = fs::current_path() / "ossivane";
        if (!fs::exists(binary))
        {
            ADD_FAILURE() << binary << " is missing: build the game first";
            return {};
        }
        game = Spawn({binary.string()}, display, scratch / "game.txt", {{"LSAN_OPTIONS", "detect_leaks=0"}},
                     folder);
        for (auto until = Clock::now() + 60s; game > 0 && Clock::now() < until;
             std::this_thread::sleep_for(100ms))
        {
            if (WaitFor(game, 0s))
            {
                ADD_FAILURE() << "the game ended early:\n" << Errors();
                game = -1;
                return {};
            }
            if (std::optional<std::string> found =
                    RunOn(display, "xdotool search --onlyvisible --pid " + std::to_string(game)))
                if (!found->empty())
                    return found->substr(0, found->find('\n'));
        }
        ADD_FAILURE() << "no window appeared:\n" << Errors();
        return {};
    }

    // Waits until `holds` is true of the screen; false when `wait` passed first.
    bool WaitForScreen(const std::function<bool(const std::vector<unsigned char>&)>& holds,
                       std::chrono::seconds wait = 30s) const
    {
        for (auto until = Clock::now() + wait; Clock::now() < until; std::this_thread::sleep_for(100ms))
        {
            const std::vector<unsigned char> screen = Screen();
            if (!screen.empty() && holds(screen))
                return true;
        }
        return false;
    }

    bool Input(const std::string& window, const std::string& actions) const
    {
        return RunOn(display, "xdotool windowfocus --sync " + window + " " + actions).has_value();
    }

    // Waits for the logo, leaves it with Enter for the menu and clicks Play, which leads into the level.
    void FromTheLogoIntoTheLevel(const std::string& window);

    std::string Errors() const
    {
        std::ifstream in(scratch / "game.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path scratch;
    std::string display;
    pid_t server = -1;
    pid_t game = -1;
};

} // namespace

TEST_F(SceneEndToEndTest, StartsAtTheLogoAndShiftEscapeEndsIt)
{
    ASSERT_GT(server, 0) << "no X server could be started for the game";
    const fs::path binary = fs::current_path() / "ossivane";
    ASSERT_TRUE(fs::exists(binary)) << binary << " is missing: build the game first";
    game = Spawn({binary.string()}, display, scratch / "game.txt", GameEnvironment());
    ASSERT_GT(game, 0);

    // Its window, once it is mapped.
    std::string window;
    for (auto until = Clock::now() + 60s; window.empty() && Clock::now() < until;
         std::this_thread::sleep_for(100ms))
    {
        ASSERT_FALSE(WaitFor(game, 0s)) << "the game ended early:\n" << Errors();
        if (std::optional<std::string> found =
                RunOn(display, "xdotool search --onlyvisible --pid " + std::to_string(game)))
            window = found->substr(0, found->find('\n'));
    }
    ASSERT_FALSE(window.empty()) << "no window appeared:\n" << Errors();

    // The logo scene's window colour around the edges, the logo (512 units square at the centre of a
    // 1080-high view) over it at the centre.
    const Rgb background{13, 10, 23}; // the scene's "WindowColor" (0.05, 0.04, 0.09)
    bool logoShown = false;
    bool backgroundShown = false;
    for (auto until = Clock::now() + 60s; !(logoShown && backgroundShown) && Clock::now() < until;
         std::this_thread::sleep_for(200ms))
    {
        const std::vector<unsigned char> screen = Screen();
        if (screen.empty())
            continue;
        backgroundShown = Near(Pixel(screen, 20, 20), background, 3) &&
                          Near(Pixel(screen, kWidth - 20, kHeight - 20), background, 3) &&
                          Near(Pixel(screen, kWidth / 2 - 400, kHeight / 2), background, 3);
        int differing = 0;
        for (int dx = -150; dx <= 150; dx += 75)
            for (int dy = -150; dy <= 150; dy += 75)
                differing += Near(Pixel(screen, kWidth / 2 + dx, kHeight / 2 + dy), background, 12) ? 0 : 1;
        logoShown = differing >= 20; // of 25 points inside the logo's circle
    }
    EXPECT_TRUE(backgroundShown) << "the window colour of the logo scene is not shown";
    EXPECT_TRUE(logoShown) << "the logo is not shown";

    ASSERT_TRUE(
        RunOn(display, "xdotool windowfocus --sync " + window + " key --window " + window + " shift+Escape"));
    const std::optional<int> status = WaitFor(game, 60s);
    ASSERT_TRUE(status.has_value()) << "Shift+Esc did not end the game";
    game = -1;
    EXPECT_EQ(*status, 0) << Errors();
    EXPECT_EQ(Errors().find("LeakSanitizer"), std::string::npos) << Errors();
}

// The game on a copy of the run-time tree with one file replaced: it must end with status 1, say why
// naming the file, and (in a sanitized build) leave nothing behind, however far it had got.
TEST_F(SceneEndToEndTest, AFatalErrorEndsTheGameCleanlyAndSaysWhy)
{
    ASSERT_GT(server, 0) << "no X server could be started for the game";
    const fs::path binary = fs::current_path() / "ossivane";
    ASSERT_TRUE(fs::exists(binary)) << binary << " is missing: build the game first";
    const fs::path resources = fs::canonical(fs::current_path() / ".." / "Resources");
    const fs::path shaders = fs::canonical(fs::current_path() / ".." / "lib");

    struct Case
    {
        const char* what;
        const char* file; // under Resources/Data/SceneData
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        // At start-up, with the window, sound and most systems started.
        {"a scene list without the first scene", "SceneList.json", R"({"SceneList": ["MainMenu"]})",
         "does not list the first scene \"Logos_Scene\""},
        // In the first frame, from inside the main loop.
        {"a broken first scene", "Logos_Scene.json", R"({"Logos_Scene": {"GameObjects": 3}})",
         "Logos_Scene.json"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A tree of links to the real one, but for the replaced file.
        const fs::path tree = scratch / "tree";
        fs::remove_all(tree);
        fs::create_directories(tree / "Resources" / "Data" / "SceneData");
        fs::create_directories(tree / "run");
        fs::create_directory_symlink(shaders, tree / "lib");
        fs::create_directory_symlink(resources / "Assets", tree / "Resources" / "Assets");
        for (const auto& entry : fs::directory_iterator(resources / "Data"))
            if (entry.path().filename() != "SceneData")
                fs::create_symlink(entry.path(), tree / "Resources" / "Data" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(resources / "Data" / "SceneData"))
            if (entry.path().filename() != c.file)
                fs::create_symlink(entry.path(),
                                   tree / "Resources" / "Data" / "SceneData" / entry.path().filename());
        std::ofstream(tree / "Resources" / "Data" / "SceneData" / c.file) << c.text;

        game = Spawn({binary.string()}, display, scratch / "game.txt", GameEnvironment(), tree / "run");
        ASSERT_GT(game, 0);
        const std::optional<int> status = WaitFor(game, 120s);
        ASSERT_TRUE(status.has_value()) << "the game did not end:\n" << Errors();
        game = -1;
        const std::string said = Errors();
        EXPECT_EQ(*status, 1) << said;
        EXPECT_NE(said.find("Ossivane: fatal error: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(said.find("LeakSanitizer"), std::string::npos) << said;
        EXPECT_EQ(said.find("error while shutting down"), std::string::npos) << said;
    }
}

namespace
{

// Whether the game's registry knows a component type, as the game registers them.
bool Registered(const std::string& type)
{
    using VLMEngine::GameObjectManager;
    const auto loaders = GameObjectManager::componentLoaders;
    const auto names = GameObjectManager::componentNames;
    const auto factories = GameObjectManager::componentFactories;
    GameObjectManager::componentLoaders.clear();
    GameObjectManager::componentNames.clear();
    GameObjectManager::componentFactories.clear();
    GameObjectManager::RegisterComponentTypes();
    const bool known = GameObjectManager::componentFactories.count(type) != 0;
    GameObjectManager::componentLoaders = loaders;
    GameObjectManager::componentNames = names;
    GameObjectManager::componentFactories = factories;
    return known;
}

// How many of the points differ from what `before` showed there.
int Changed(const std::vector<unsigned char>& before, const std::vector<unsigned char>& now,
            const std::vector<std::pair<int, int>>& points)
{
    int changed = 0;
    for (const auto& [x, y] : points)
    {
        const size_t at = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
        const Rgb a{before[at], before[at + 1], before[at + 2]};
        const Rgb b{now[at], now[at + 1], now[at + 2]};
        changed += Near(a, b, 20) ? 0 : 1;
    }
    return changed;
}

void SceneEndToEndTest::FromTheLogoIntoTheLevel(const std::string& window)
{

    // The logo fades in over the logo scene's colour; Enter leaves for the menu, whose sky covers it.
    const Rgb logoBackground{13, 10, 23};
    ASSERT_TRUE(WaitForScreen([&](const auto& screen)
                              { return !Near(Pixel(screen, kWidth / 2, kHeight / 2), logoBackground, 12); }))
        << "the logo never showed:\n"
        << Errors();
    ASSERT_TRUE(Input(window, "key --window " + window + " Return"));
    ASSERT_TRUE(
        WaitForScreen([&](const auto& screen) { return !Near(Pixel(screen, 20, 20), logoBackground, 3); }))
        << "Enter did not lead to the menu:\n"
        << Errors();

    // A real click on Play (the button at GUI (0, 0.08), 384 x 96 pixels) leads into the level.
    const std::vector<std::pair<int, int>> play = {
        {900, 440}, {1020, 440}, {960, 425}, {960, 480}, {850, 460}};
    ASSERT_TRUE(Input(window, "mousemove --window " + window + " 960 454"));
    std::this_thread::sleep_for(500ms);
    const std::vector<unsigned char> menu = Screen();
    ASSERT_FALSE(menu.empty());
    ASSERT_TRUE(Input(window, "click --window " + window + " 1"));
    ASSERT_TRUE(WaitForScreen([&](const auto& screen) { return Changed(menu, screen, play) >= 4; }))
        << "the click on Play did not leave the menu:\n"
        << Errors();
}

} // namespace

TEST_F(SceneEndToEndTest, RunsFromTheLogoThroughTheMenuIntoTheLevelAndPauses)
{
    ASSERT_GT(server, 0) << "no X server could be started for the game";
    const std::string window = StartGame();
    ASSERT_FALSE(window.empty());
    ASSERT_NO_FATAL_FAILURE(FromTheLogoIntoTheLevel(window));
    std::this_thread::sleep_for(1s);

    // Esc pauses and slides the pause panel in; a click on its Resume button slides it away again.
    const bool panelsSlide = Registered("TriggerMovement");
    if (panelsSlide)
    {
        // Points inside the panel's Resume button (384 x 96 pixels at GUI (0, -0.005)), which is
        // much lighter than the night behind it; the panel itself is nearly as dark as the sky.
        const std::vector<std::pair<int, int>> panel = {
            {820, 530}, {1100, 530}, {960, 565}, {880, 560}, {1040, 520}};
        const std::vector<unsigned char> level = Screen();
        ASSERT_FALSE(level.empty());
        ASSERT_TRUE(Input(window, "key --window " + window + " Escape"));
        ASSERT_TRUE(
            WaitForScreen([&](const auto& screen) { return Changed(level, screen, panel) >= 4; }, 10s))
            << "Esc showed no pause panel:\n"
            << Errors();
        std::this_thread::sleep_for(700ms);
        ASSERT_TRUE(Input(window, "mousemove --window " + window + " 960 545"));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(Input(window, "click --window " + window + " 1"));

        ASSERT_TRUE(
            WaitForScreen([&](const auto& screen) { return Changed(level, screen, panel) <= 1; }, 10s))
            << "Resume did not take the pause panel away:\n"
            << Errors();
    }

    ASSERT_TRUE(Input(window, "key --window " + window + " shift+Escape"));
    const std::optional<int> status = WaitFor(game, 60s);
    ASSERT_TRUE(status.has_value()) << "Shift+Esc did not end the game";
    game = -1;
    EXPECT_EQ(*status, 0) << Errors();
    if (!panelsSlide)
        GTEST_SKIP() << "the pause panel slides in with TriggerMovement, which this build does not register: "
                        "pausing and resuming were not tried";
}

// A designer names the idle animation's keyframes after events the game posts with payloads its
// handlers read; the keyframes post them with none. Standing still in the level plays the idle loop
// over and over: the game runs on, says once per name what it ignored, and ends cleanly.
TEST_F(SceneEndToEndTest, IdleKeyframesNamingTheGamesOwnEventsLeaveTheLevelPlayable)
{
    ASSERT_GT(server, 0) << "no X server could be started for the game";
    const fs::path resources = fs::canonical(fs::current_path() / ".." / "Resources");
    const fs::path shaders = fs::canonical(fs::current_path() / ".." / "lib");

    // The tree of links to the real one, with Animations.json copied and its idle keyframes renamed.
    const fs::path tree = scratch / "tree";
    fs::create_directories(tree / "Resources" / "Data");
    fs::create_directories(tree / "run");
    fs::create_directory_symlink(shaders, tree / "lib");
    fs::create_directory_symlink(resources / "Assets", tree / "Resources" / "Assets");
    for (const auto& entry : fs::directory_iterator(resources / "Data"))
        if (entry.path().filename() != "Animations.json")
            fs::create_symlink(entry.path(), tree / "Resources" / "Data" / entry.path().filename());
    std::ifstream in(resources / "Data" / "Animations.json");
    std::string animations((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* const names[] = {"Player jumped", "Input: Key pressed", "Collision occured",
                                 "Ink wave visuals toggled"};
    size_t at = animations.find("\"Name\": \"IdleAnim\"");
    ASSERT_NE(at, std::string::npos);
    const size_t end = animations.find("\"Name\"", at + 1);
    int renamed = 0;
    const std::string unnamed = "\"Event\": \"\"";
    for (at = animations.find(unnamed, at); at != std::string::npos && at < end;
         at = animations.find(unnamed, at))
    {
        const std::string named = std::string("\"Event\": \"") + names[renamed % 4] + "\"";
        animations.replace(at, unnamed.size(), named);
        at += named.size();
        ++renamed;
    }
    ASSERT_GE(renamed, 4) << "the idle animation has fewer keyframes than names";
    std::ofstream(tree / "Resources" / "Data" / "Animations.json") << animations;

    const std::string window = StartGame(tree / "run");
    ASSERT_FALSE(window.empty());
    ASSERT_NO_FATAL_FAILURE(FromTheLogoIntoTheLevel(window));

    // Two loops of the idle animation and more, standing still.
    for (int second = 0; second < 6; ++second)
    {
        std::this_thread::sleep_for(1s);
        ASSERT_FALSE(WaitFor(game, 0s)) << "the game ended while the player stood still:\n" << Errors();
    }

    ASSERT_TRUE(Input(window, "key --window " + window + " shift+Escape"));
    const std::optional<int> status = WaitFor(game, 60s);
    ASSERT_TRUE(status.has_value()) << "Shift+Esc did not end the game";
    game = -1;
    const std::string said = Errors();
    EXPECT_EQ(*status, 0) << said;
    for (const char* name :
         {"PLAYER JUMPED", "INPUT: KEY PRESSED", "COLLISION OCCURED", "INK WAVE VISUALS TOGGLED"})
    {
        const std::string line = std::string("Ossivane: the event \"") + name + "\" from keyframe ";
        const size_t first = said.find(line);
        EXPECT_NE(first, std::string::npos) << name << " was not traced:\n" << said;
        EXPECT_EQ(said.find(line, first + 1), std::string::npos) << name << " was traced more than once:\n"
                                                                 << said;
    }
    EXPECT_NE(said.find("of the animation \"IdleAnim\""), std::string::npos) << said;
}
