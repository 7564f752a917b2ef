// The real window under a virtual X server: the game runs as a player starts it, real X pointer
// events tap the tutorial's first object, and the find must reach the saved store. The window's
// picture is read back from the X server, so the SDL drawing path is checked too.

#include <gtest/gtest.h>

#ifdef TROVE_HAVE_XTEST

#include "GameProcess.h"
#include "SavedStoreFile.h"
#include "ShotPath.h"
#include "backend/sdl/SdlImage.h"
#include "engine/gfx/Image.h"
#include "engine/prefs/SqliteSettingsStore.h"

#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status, True) that other headers must not see.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using trove_test::Child;
using trove_test::WaitFor;

constexpr int kSeed = 7;
constexpr float kReferenceWidth = 1080.f, kReferenceHeight = 1920.f;
// The first level's tutorial waits for its first find from here on (panel, hint, then the hand).
constexpr const char* kReferenceScript = "advance 11\n";

std::string Slurp(const fs::path& p) {
    std::ifstream f(p);
    return {std::istreambuf_iterator<char>(f), {}};
}

std::optional<fs::path> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path p = fs::path(dir) / name;
        if (!dir.empty() && access(p.c_str(), X_OK) == 0) return p;
    }
    return std::nullopt;
}

// Where the first level's tutorial wants its first tap, read from a headless run of the same seed
// on a fresh store at the moment the tutorial waits: the one world object tagged for finding.
struct TutorialTarget {
    glm::vec2 centre{};      // reference pixels
    std::string keyPrefix;   // its "_IsTaken" key without the sibling index and suffix
    fs::path referenceShot;  // the headless picture of that moment
};

std::optional<TutorialTarget> LocateTutorialObject(const fs::path& dir, std::string& why) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "locate.trove", dump = dir / "dump.json", shot = dir / "reference.png";
    std::ofstream(script) << kReferenceScript << "dump " << dump.string() << "\nscreenshot " << shot.string()
                          << "\n";
    Child run;
    if (!run.Start({TROVE_BIN, "--headless", "--seed", std::to_string(kSeed), "--data-dir",
                    (dir / "data").string(), "--script", script.string()},
                   {}, dir / "headless.log")) {
        why = "cannot start " + std::string(TROVE_BIN);
        return std::nullopt;
    }
    const auto status = run.WaitExit(60s);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        why = "the headless run failed:\n" + Slurp(dir / "headless.log");
        return std::nullopt;
    }
    const auto state = nlohmann::json::parse(Slurp(dump), nullptr, false);
    std::vector<TutorialTarget> found;
    for (const auto& o : state.value("objects", nlohmann::json::array())) {
        if (o.value("tag", "") != "HidddenObject" || !o.value("active", false) || !o["screen"].is_array())
            continue;
        const auto& r = o["screen"];
        TutorialTarget t;
        t.centre = {r[0].get<float>() + r[2].get<float>() / 2.f, r[1].get<float>() + r[3].get<float>() / 2.f};
        std::vector<std::string> parts;
        std::stringstream path(o.value("path", ""));
        for (std::string part; std::getline(path, part, '/');) parts.push_back(part);
        if (parts.size() < 3) continue;
        t.keyPrefix = parts[parts.size() - 3] + "_" + o.value("name", "");
        t.referenceShot = shot;
        found.push_back(t);
    }
    if (found.size() != 1) {
        why = std::to_string(found.size()) +
              " objects tagged for finding while the tutorial waits (one expected)";
        return std::nullopt;
    }
    return found.front();
}

// Starts Xvfb on a display number it picks itself; its number comes back through a pipe.
std::optional<int> StartXvfb(Child& server, const fs::path& xvfb, const fs::path& log) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    fcntl(fds[1], F_SETFD, 0);  // the server writes its number here
    const bool started = server.Start({xvfb.string(), "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                       "1024x1024x24", "-nolisten", "tcp"},
                                      {}, log);
    close(fds[1]);
    std::string text;
    if (started) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    if (text.find('\n') == std::string::npos) return std::nullopt;
    return std::atoi(text.c_str());
}

// A window may go between listing it and asking about it (SDL opens and closes some while it
// starts); Xlib's default handler would end the whole test process for that.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

struct XDisplay {
    Display* d = nullptr;
    ~XDisplay() {
        if (d) XCloseDisplay(d);
    }
};

// A virtual X server and our connection to it; the connection goes before the server.
struct VirtualDisplay {
    Child server;
    XDisplay x;
    std::string name;
};

// Starts the server in `dir` (its log there) and connects; a fatal failure when either fails.
void OpenVirtualDisplay(const fs::path& xvfb, const fs::path& dir, VirtualDisplay& vd) {
    const auto display = StartXvfb(vd.server, xvfb, dir / "xvfb.log");
    ASSERT_TRUE(display) << "Xvfb did not start:\n" << Slurp(dir / "xvfb.log");
    vd.name = ":" + std::to_string(*display);
    XSetErrorHandler(IgnoreXError);
    ASSERT_TRUE(WaitFor(5s, [&] { return (vd.x.d = XOpenDisplay(vd.name.c_str())) != nullptr; })) << vd.name;
}

// Under the sanitizers the system's D-Bus and GL driver libraries that a real window loads keep
// a few allocations at exit, which the leak check would blame on the game; the game's own code
// is leak-checked by the headless runs, and address errors and undefined behaviour still fail here.
std::string WindowAsanOptions() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
}

// The viewable top-level window of that title, or 0.
Window FindWindow(Display* d, const char* title) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attrs{};
        if (XFetchName(d, children[i], &name) && name && std::strcmp(name, title) == 0 &&
            XGetWindowAttributes(d, children[i], &attrs) && attrs.map_state == IsViewable)
            found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// Where the 1080x1920 picture sits in a window of that size: the window keeps the picture's shape
// and centres it between bars.
struct Letterbox {
    glm::vec2 origin{};
    float scale = 1.f;
    [[nodiscard]] glm::vec2 ToWindow(glm::vec2 reference) const { return origin + reference * scale; }
    [[nodiscard]] bool Inside(int x, int y) const {
        return x >= origin.x && y >= origin.y && x < origin.x + kReferenceWidth * scale &&
               y < origin.y + kReferenceHeight * scale;
    }
};

Letterbox LetterboxOf(glm::ivec2 window) {
    Letterbox box;
    box.scale = std::min(window.x / kReferenceWidth, window.y / kReferenceHeight);
    box.origin = {(window.x - kReferenceWidth * box.scale) / 2.f,
                  (window.y - kReferenceHeight * box.scale) / 2.f};
    return box;
}

glm::ivec2 SizeOf(Display* d, Window w) {
    XWindowAttributes attrs{};
    XGetWindowAttributes(d, w, &attrs);
    return {attrs.width, attrs.height};
}

// A point of the picture on the root window, where XTest moves the pointer.
glm::ivec2 RootPoint(Display* d, Window w, glm::vec2 reference) {
    const glm::vec2 local = LetterboxOf(SizeOf(d, w)).ToWindow(reference);
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), static_cast<int>(local.x), static_cast<int>(local.y),
                          &rx, &ry, &child);
    return {rx, ry};
}

// A left click as the X server gets one from a mouse.
void Click(Display* d, glm::ivec2 at) {
    XTestFakeMotionEvent(d, DefaultScreen(d), at.x, at.y, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(30ms);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(60ms);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}

eng::Image Capture(Display* d, Window w) {
    XWindowAttributes attrs{};
    XGetWindowAttributes(d, w, &attrs);
    XImage* x = XGetImage(d, w, 0, 0, static_cast<unsigned>(attrs.width), static_cast<unsigned>(attrs.height),
                          AllPlanes, ZPixmap);
    if (!x) return {};
    eng::Image image(attrs.width, attrs.height);
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0) return uint8_t{0};
        int shift = 0;
        while (((mask >> shift) & 1u) == 0) ++shift;
        const unsigned long max = mask >> shift;
        return static_cast<uint8_t>(((pixel & mask) >> shift) * 255u / max);
    };
    for (int y = 0; y < image.height; ++y)
        for (int xx = 0; xx < image.width; ++xx) {
            const unsigned long p = XGetPixel(x, xx, y);
            uint8_t* out = image.At(xx, y);
            out[0] = channel(p, x->red_mask);
            out[1] = channel(p, x->green_mask);
            out[2] = channel(p, x->blue_mask);
            out[3] = 255;
        }
    XDestroyImage(x);
    return image;
}

// A coarse look at a picture: how much of it is not black, and how many colours it has (4 bits a
// channel), so that a black or flat window cannot pass for the level. Only the pixels `inside`
// selects are looked at.
struct PictureLook {
    double litShare = 0.0;
    size_t colours = 0;
    size_t pixels = 0;
};

PictureLook Look(const eng::Image& image, const std::function<bool(int, int)>& inside = {}) {
    PictureLook look;
    size_t lit = 0;
    std::set<int> colours;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (inside && !inside(x, y)) continue;
            const uint8_t* p = image.At(x, y);
            ++look.pixels;
            if (p[0] + p[1] + p[2] > 48) ++lit;
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    if (look.pixels > 0) look.litShare = static_cast<double>(lit) / static_cast<double>(look.pixels);
    look.colours = colours.size();
    return look;
}

}  // namespace

#endif  // TROVE_HAVE_XTEST

TEST(WindowXTest, ARealClickFindsTheTutorialObjectAndTheFindIsSaved) {
#ifndef TROVE_HAVE_XTEST
    GTEST_SKIP()
        << "built without the XTest headers (Debian package libxtst-dev; scripts/setup.sh installs it)";
#else
    const auto xvfb = FindOnPath("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb; scripts/setup.sh installs it)";

    const fs::path dir{TROVE_WINDOW_TEST_DIR};
    fs::create_directories(dir);
    VirtualDisplay vd;
    OpenVirtualDisplay(*xvfb, dir, vd);
    if (HasFatalFailure()) return;
    const std::string& name = vd.name;
    XDisplay& x = vd.x;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(x.d, &eventBase, &errorBase, &major, &minor)) << "no XTEST on " << name;

    const fs::path data = dir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path db = data / "settings.db";
    const std::string asanOptions = WindowAsanOptions();
    Child game;
    ASSERT_TRUE(game.Start({TROVE_BIN, "--seed", std::to_string(kSeed), "--data-dir", data.string()},
                           {"DISPLAY=" + name, "SDL_VIDEODRIVER=x11", asanOptions}, dir / "game.log"));
    const auto gameLog = [&] { return "\ngame output:\n" + Slurp(dir / "game.log"); };
    // While the window starts, the same seed runs headless to say where the object will be.
    std::string why;
    const auto target = LocateTutorialObject(dir / "reference", why);
    ASSERT_TRUE(target) << why;

    Window window = 0;
    ASSERT_TRUE(WaitFor(10s, [&] { return (window = FindWindow(x.d, "Trove")) != 0 || !game.Running(); }) &&
                window != 0)
        << "the window never showed" << gameLog();
    // Wider than the picture, as a player may drag it: the picture keeps its shape between bars,
    // and the clicks must be mapped through them.
    const glm::ivec2 size{720, 960};
    XResizeWindow(x.d, window, static_cast<unsigned>(size.x), static_cast<unsigned>(size.y));
    XSync(x.d, False);
    ASSERT_TRUE(WaitFor(5s, [&] { return SizeOf(x.d, window) == size; })) << "the window kept its size";

    // The tutorial's flag is written when the first level starts it; from then on the tutorial
    // waits for a tap on its object. A tap that lands before the level is armed, or while the camera
    // still glides to its first view, is not a find, so the click is repeated, as a player would,
    // until the find is saved.
    ASSERT_TRUE(
        WaitFor(45s, [&] { return trove_test::PeekPref(db, "TutorialPlayed") == "0" || !game.Running(); }) &&
        game.Running())
        << "the first level's tutorial never started" << gameLog();
    const glm::ivec2 at = RootPoint(x.d, window, target->centre);
    int clicks = 0;
    const bool found = WaitFor(15s, [&] {
        if (trove_test::PeekPref(db, "totalHiddenObjectsFound Level 0") == "1") return true;
        if (!game.Running()) return false;
        Click(x.d, at);
        ++clicks;
        return WaitFor(400ms,
                       [&] { return trove_test::PeekPref(db, "totalHiddenObjectsFound Level 0") == "1"; });
    });
    ASSERT_TRUE(found) << clicks << " clicks at " << at.x << "," << at.y << " found nothing" << gameLog();
    // The coin is paid when the flying icon lands.
    EXPECT_TRUE(WaitFor(10s, [&] { return trove_test::PeekPref(db, "Coins") == "1"; })) << gameLog();

    const eng::Image picture = Capture(x.d, window);
    ASSERT_EQ(glm::ivec2(picture.width, picture.height), size);
    backend::SavePng(picture, trove_test::ShotPath("window_first_find.png"));
    const Letterbox box = LetterboxOf(size);
    const PictureLook level = Look(picture, [&](int px, int py) { return box.Inside(px, py); });
    const PictureLook bars = Look(picture, [&](int px, int py) { return !box.Inside(px, py); });
    const PictureLook reference = Look(backend::LoadImageFile(target->referenceShot.string()));
    EXPECT_GT(level.litShare, 0.8) << "the level's picture is mostly black";
    EXPECT_GT(level.colours, reference.colours / 2)
        << "the window shows far fewer colours than the level has";
    EXPECT_GT(bars.pixels, 0u);
    EXPECT_LT(bars.litShare, 0.01) << "the bars beside the picture are not black";

    // A quit from outside ends the game as closing its window does.
    game.Signal(SIGTERM);
    const auto status = game.WaitExit(10s);
    ASSERT_TRUE(status) << "the game did not end on SIGTERM" << gameLog();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << gameLog();

    std::string error;
    const auto store = eng::SqliteSettingsStore::Open(db.string(), &error);
    ASSERT_TRUE(store) << error;
    std::vector<std::string> taken;
    for (const auto& entry : store->All()) {
        const std::string& key = entry.key;
        if (key.ends_with("_IsTaken") && store->GetInt(key, 0) == 1) taken.push_back(key);
    }
    ASSERT_EQ(taken.size(), 1u) << "one object taken expected";
    EXPECT_EQ(taken.front().rfind(target->keyPrefix, 0), 0u)
        << taken.front() << " is not " << target->keyPrefix;
    EXPECT_EQ(store->GetInt("Level_1PickedItems", -1), 1);
    EXPECT_EQ(store->GetInt("totalHiddenObjectsFound Level 0", -1), 1);
    EXPECT_EQ(store->GetInt("Level_Progress_0", -1), 1);
    EXPECT_EQ(store->GetInt("Coins", -1), 1);
#endif
}

// The window puts the splash on screen before the first frame runs, and the game is made beside
// the renderer as it starts; with either renderer the start-up must still run from that first
// frame on, in its order, to the game scene.
TEST(WindowXTest, TheSplashShowsBeforeTheStartUpRunsAndTheStartUpStillReachesTheGame) {
#ifndef TROVE_HAVE_XTEST
    GTEST_SKIP()
        << "built without the XTest headers (Debian package libxtst-dev; scripts/setup.sh installs it)";
#else
    const auto xvfb = FindOnPath("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb; scripts/setup.sh installs it)";
    const fs::path dir = fs::path(TROVE_WINDOW_TEST_DIR) / "start";
    fs::create_directories(dir);
    VirtualDisplay vd;
    OpenVirtualDisplay(*xvfb, dir, vd);
    if (HasFatalFailure()) return;
    const std::string& name = vd.name;
    XDisplay& x = vd.x;
    const std::string asanOptions = WindowAsanOptions();

    for (const std::string renderer : {"", "software"}) {
        SCOPED_TRACE(renderer.empty() ? "GPU renderer" : "software renderer");
        const fs::path data = dir / ("data" + renderer);
        fs::remove_all(data);
        const fs::path log = dir / ("game" + renderer + ".log");
        Child game;
        std::vector<std::string> env{"DISPLAY=" + name, "SDL_VIDEODRIVER=x11", asanOptions};
        if (!renderer.empty()) env.push_back("SDL_RENDER_DRIVER=" + renderer);
        ASSERT_TRUE(
            game.Start({TROVE_BIN, "--seed", std::to_string(kSeed), "--data-dir", data.string()}, env, log));
        const auto gameLog = [&] { return "\ngame output:\n" + Slurp(log); };
        const auto seen = [&](const std::string& line) { return Slurp(log).find(line) != std::string::npos; };

        ASSERT_TRUE(WaitFor(20s, [&] { return seen("Window: first frame shown") || !game.Running(); }) &&
                    game.Running())
            << "no frame was shown" << gameLog();
        // The splash stays for a second and a half at least: what the window shows then is it, once
        // the X server has drawn what the game sent.
        Window window = 0;
        ASSERT_TRUE(WaitFor(5s, [&] { return (window = FindWindow(x.d, "Trove")) != 0; })) << gameLog();
        eng::Image picture;
        WaitFor(3s, [&] { return Look(picture = Capture(x.d, window)).litShare > 0.8; });
        backend::SavePng(picture, trove_test::ShotPath("window_first_picture" + renderer + ".png"));
        const PictureLook look = Look(picture);
        EXPECT_GT(look.litShare, 0.8) << "the first picture is mostly black";
        EXPECT_GT(look.colours, 40u) << "the first picture is nearly flat";
        // The splash's sky is a deep violet at the top.
        const uint8_t* sky = picture.At(picture.width / 2, 4);
        EXPECT_GT(sky[2], sky[1] + 20) << "the top of the first picture is not the splash's sky";

        ASSERT_TRUE(WaitFor(30s, [&] { return seen("Scene 'GamePlay' loaded") || !game.Running(); }) &&
                    game.Running())
            << "the start-up never reached the game scene" << gameLog();
        const std::string text = Slurp(log);
        const std::vector<std::string> order{"Scene 'SplashScene' loaded",
                                             "Window: first frame shown",
                                             "Karvex: Start Method Called.",
                                             "Karvex: User Session No is 1",
                                             "Karvex: Firebase start requested.",
                                             "Karvex: Call sent to load MainMenu",
                                             "Scene 'GamePlay' loaded"};
        size_t at = 0;
        for (const auto& line : order) {
            const size_t next = text.find(line, at);
            ASSERT_NE(next, std::string::npos) << "'" << line << "' missing or out of order" << gameLog();
            at = next + line.size();
        }
        game.Signal(SIGTERM);
        const auto status = game.WaitExit(10s);
        ASSERT_TRUE(status) << "the game did not end on SIGTERM" << gameLog();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << gameLog();
    }
#endif
}
