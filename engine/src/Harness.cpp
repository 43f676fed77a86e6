/*
 * Runs the game under a text script or in an interactive window, and reports its state as JSON.
 * run() sets up the backend, clock, Director and application, then either hands a script to
 * runScript() or drives the main loop itself. runScript() splits each line into words for
 * runCommand(), which advances frames, sends touches and keys, writes dumps or calls a registered
 * handler. The application factory, state providers and extra commands share one registry, and the
 * factory must be set before run(). Under a script the clock is virtual and runFrames() advances
 * it by a fixed step per frame.
 */
#include "zge/Harness.h"

#include "zge/Application.h"
#include "zge/Backend.h"
#include "zge/Clock.h"
#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/FileUtils.h"
#include "zge/Log.h"
#include "zge/MessageBox.h"
#include "zge/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace zge {

namespace {

// The vectors keep registration order, which is the order writeState() calls the providers in.
// Names are unique, because adding one again replaces its function in place.
struct Registry {
    Harness::ApplicationFactory appFactory;
    std::vector<std::pair<std::string, Harness::StateProvider>> providers;
    std::vector<std::pair<std::string, Harness::CommandHandler>> commands;
};

// Built on first use, so a registration made from a static initializer works whatever order the
// source files are initialized in.
Registry& registry()
{
    static Registry r;
    return r;
}

// Keep this in step with runCommand() and runScript(). They test these names before the registered
// ones, so a registered command with one of them would never run.
const char* const kBuiltins[] = {"frames", "wait", "clock", "tap", "down", "move", "up", "tap-node",
                                 "key", "back", "background", "foreground", "dump", "state", "quit"};

bool isBuiltin(const std::string& name)
{
    for (const char* b : kBuiltins)
        if (name == b)
            return true;
    return false;
}

/// Until the game registers its application, the program shows an empty scene.
class EmptyApplication : public Application {
public:
    bool applicationDidFinishLaunching() override
    {
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
};

// Takes the whole string or nothing: "12x" stops at the x, and "-" converts nothing and leaves end
// at the start. out is untouched on failure.
bool parseInt64(const std::string& s, int64_t& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // look like a failure of this call.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end)
        return false;
    out = v;
    return true;
}

bool parseFloat(const std::string& s, float& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // strtof also reads "inf" and "nan", and returns infinity on overflow; the finite check turns
    // all of these down.
    if (*end || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Set while a script plays in a window: its frames are shown at the display's pace.
Backend* g_pacedBackend = nullptr;

// Runs up to n frames and stops early once the Director is ending. The clock moves before
// mainLoop(), so the frame already sees its new time.
void runFrames(int64_t n)
{
    auto* d = Director::getInstance();
    for (int64_t i = 0; i < n && !d->isEnding(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        // When pollEvents() returns false the Director is ended, which also makes runScript() stop
        // after the current command.
        if (g_pacedBackend && !g_pacedBackend->pollEvents()) {
            d->end();
            break;
        }
        Clock::advanceMs(Harness::kFrameMs);
        d->mainLoop();
        // The wait is counted from the start of the frame, so the time spent on the frame is part
        // of its length and not added to it.
        if (g_pacedBackend)
            std::this_thread::sleep_until(start +
                                          std::chrono::microseconds(static_cast<int64_t>(Harness::kFrameMs * 1000)));
    }
}

// n leaves out the command word itself: "tap X Y" is checked with n = 2 against three words.
bool needArgs(const std::vector<std::string>& w, size_t n, const char* usage, std::string& error)
{
    if (w.size() != n + 1) {
        error = std::string("usage: ") + usage;
        return false;
    }
    return true;
}

// With id the words are ID X Y, without it just X Y; moving first past the id lets both forms
// share the coordinate code. For "down 3 10 20" the id is w[1] and the point is w[2] and w[3].
bool parseTouch(const std::vector<std::string>& w, size_t first, int* id, Vec2& p, std::string& error)
{
    if (id) {
        int64_t v = 0;
        if (!parseInt64(w[first], v) || v < 0 || v > 1000000) {
            error = "touch id must be a whole number 0-1000000, got \"" + w[first] + "\"";
            return false;
        }
        *id = static_cast<int>(v);
        ++first;
    }
    if (!parseFloat(w[first], p.x) || !parseFloat(w[first + 1], p.y)) {
        error = "coordinates must be numbers, got \"" + w[first] + " " + w[first + 1] + "\"";
        return false;
    }
    return true;
}

// Harness taps use an id no script finger is likely to hold.
constexpr int kTapId = 999999;

// Both touches come at the same point with no frame between them, so the tap is over when this
// returns.
void tapAt(const Vec2& view)
{
    auto* td = Director::getInstance()->getTouchDispatcher();
    td->touchesBegan({{kTapId, view}});
    td->touchesEnded({{kTapId, view}});
}

// Searches depth first, a parent before its children, so the first match in that order wins when
// several nodes share a key. An invisible node hides its whole subtree from the search, even
// children that are visible themselves.
Node* findNode(Node* n, const std::string& key, bool byTag, int tag)
{
    if (!n->isVisible())
        return nullptr;
    if (byTag ? n->getTag() == tag : n->matchesLookupKey(key))
        return n;
    for (Node* c : n->getChildren())
        if (Node* hit = findNode(c, key, byTag, tag))
            return hit;
    return nullptr;
}

} // namespace

void Harness::setApplicationFactory(ApplicationFactory factory) { registry().appFactory = std::move(factory); }

// The name serves only to find, filter and remove the provider; writeState() does not write it. A
// known name gets its function swapped and keeps its place in the output.
void Harness::addStateProvider(const std::string& name, StateProvider provider)
{
    for (auto& [n, p] : registry().providers) {
        if (n == name) {
            p = std::move(provider);
            return;
        }
    }
    registry().providers.emplace_back(name, std::move(provider));
}

void Harness::removeStateProvider(const std::string& name)
{
    auto& v = registry().providers;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->first == name) {
            v.erase(it);
            return;
        }
    }
}

// Fails only for an empty or built-in name. Registering an extra command again replaces its
// handler and returns true.
bool Harness::addCommand(const std::string& name, CommandHandler handler)
{
    if (name.empty() || isBuiltin(name)) {
        logError("Harness: refused to replace the command \"%s\"", name.c_str());
        return false;
    }
    for (auto& [n, h] : registry().commands) {
        if (n == name) {
            h = std::move(handler);
            return true;
        }
    }
    registry().commands.emplace_back(name, std::move(handler));
    return true;
}

// --- dump and state ------------------------------------------------------------------------------

void Harness::writeNode(DumpWriter& w, const Node* n)
{
    const float winH = Director::getInstance()->getWinSize().height;
    Rect box = n->getWorldBoundingBox();
    w.beginObject();
    w.field("kind", n->kindName());
    w.field("name", n->getName());
    w.field("tag", n->getTag());
    w.field("z", n->getZOrder());
    // Window rectangle with the phone's top-left origin, the same space as `tap`.
    w.field("x", box.getMinX());
    // World boxes grow upwards, so the top edge is maxY: in a window 480 high, a box from y 400 to
    // 460 is written with y 20 and height 60.
    w.field("y", winH - box.getMaxY());
    w.field("width", box.size.width);
    w.field("height", box.size.height);
    w.field("visible", n->isVisible());
    w.field("opacity", static_cast<int>(n->getOpacity()));
    // The object is still open here, so a node type can add its own fields, as LayerColor does
    // with its color.
    n->dumpFields(w);
    w.key("children");
    w.beginArray();
    // Hidden children are written too, with their visible field false, although tap-node does not
    // find them.
    for (const Node* c : n->getChildren())
        writeNode(w, c);
    w.endArray();
    w.endObject();
}

// With no running scene the text is null, so a reader gets valid JSON either way.
std::string Harness::dumpJson()
{
    DumpWriter w;
    if (Scene* s = Director::getInstance()->getRunningScene())
        writeNode(w, s);
    else
        w.null();
    return w.str();
}

namespace {

// A null only asks for the full state. Otherwise it lists the providers to call, while the fields
// before them are written regardless. Providers run in registration order whatever the order of
// the list, and a name listed twice still gives one call.
void writeState(DumpWriter& w, const std::vector<std::string>* only)
{
    auto* d = Director::getInstance();
    w.beginObject();
    w.field("frame", static_cast<int64_t>(d->getTotalFrames()));
    w.field("clock", Clock::nowMs());
    Scene* s = d->getRunningScene();
    w.field("scene", s ? s->kindName() : "");
    w.field("sceneName", s ? s->getName() : std::string());
    w.field("animating", d->isAnimating());
    w.field("touchesDown", static_cast<int64_t>(d->getTouchDispatcher()->activeTouches()));
    const auto& boxes = messageBoxHistory();
    w.field("messageBoxes", static_cast<int64_t>(boxes.size()));
    if (!boxes.empty()) {
        w.key("lastMessageBox");
        w.beginObject();
        w.field("title", boxes.back().title);
        w.field("text", boxes.back().text);
        w.endObject();
    }
    // A provider writes its own keys and values straight into the open object. It must not add or
    // remove providers, since that could invalidate this loop over the vector.
    for (const auto& [name, provider] : registry().providers)
        if (!only || std::find(only->begin(), only->end(), name) != only->end())
            provider(w);
    w.endObject();
}

} // namespace

std::string Harness::stateJson()
{
    DumpWriter w;
    writeState(w, nullptr);
    return w.str();
}

// Checks the whole list of names before writing, so an unknown one gives an error and leaves out
// unchanged.
bool Harness::stateJson(const std::vector<std::string>& only, std::string& out, std::string& error)
{
    for (const std::string& name : only) {
        const auto& providers = registry().providers;
        if (std::none_of(providers.begin(), providers.end(), [&](const auto& p) { return p.first == name; })) {
            error = "state: no part named \"" + name + "\"";
            return false;
        }
    }
    DumpWriter w;
    writeState(w, &only);
    out = w.str();
    return true;
}

Node* Harness::findNodeByKey(const std::string& key)
{
    Scene* s = Director::getInstance()->getRunningScene();
    if (!s || key.empty())
        return nullptr;
    int64_t tag = 0;
    // "#12" looks up the tag 12. Any other key, also a # with no whole number after it, is left to
    // matchesLookupKey().
    bool byTag = key[0] == '#' && parseInt64(key.substr(1), tag);
    return findNode(s, key, byTag, static_cast<int>(tag));
}

// --- script --------------------------------------------------------------------------------------

std::vector<std::string> Harness::splitLine(const std::string& line)
{
    // Split by hand: a string stream per line cost more than many of the commands it reads.
    std::vector<std::string> words;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    for (size_t at = 0; at < line.size();) {
        while (at < line.size() && space(line[at]))
            ++at;
        if (at == line.size())
            break;
        size_t end = at;
        while (end < line.size() && !space(line[end]))
            ++end;
        std::string word = line.substr(at, end - at);
        at = end;
        // A # at the start of a word begins a comment, so tags need this exception: "tap-node #12
        // # go" gives tap-node and #12, while "tap-node #12a" gives only tap-node. A # inside a
        // word, as in a#b, is ordinary text.
        bool tagKey = words.size() == 1 && words[0] == "tap-node" && word.size() > 1 &&
                      word.find_first_not_of("0123456789", 1) == std::string::npos;
        if (word[0] == '#' && !tagKey)
            break;
        words.push_back(std::move(word));
    }
    return words;
}

// Runs one line already split into words. On false, error holds the message to show; a line with
// no words counts as success. Built-in commands are tried first, then the registered ones.
bool Harness::runCommand(const std::vector<std::string>& w, std::ostream& out, std::string& error)
{
    if (w.empty())
        return true;
    auto* d = Director::getInstance();
    auto* td = d->getTouchDispatcher();
    const std::string& cmd = w[0];
    if (cmd == "frames" || cmd == "wait") {
        if (!needArgs(w, 1, cmd == "frames" ? "frames N" : "wait MS", error))
            return false;
        int64_t v = 0;
        const int64_t most = cmd == "frames" ? kMaxFrames : kMaxWaitMs;
        if (!parseInt64(w[1], v) || v < 0 || v > most) {
            error = cmd + " needs a whole number 0-" + std::to_string(most) + ", got \"" + w[1] + "\"";
            return false;
        }
        // Rounds up, so that at least v milliseconds pass. The 1e-9 absorbs division error: a wait
        // of exactly three frames that came out as 3.0000000001 would otherwise run four. A wait
        // of 0 runs none.
        int64_t steps = cmd == "frames" ? v : static_cast<int64_t>(std::ceil(static_cast<double>(v) / kFrameMs - 1e-9));
        runFrames(steps);
        return true;
    }
    if (cmd == "clock") {
        if (!needArgs(w, 1, "clock MS", error))
            return false;
        int64_t v = 0;
        if (!parseInt64(w[1], v) || v < -kMaxClockMs || v > kMaxClockMs) {
            error = "clock needs milliseconds within +-" + std::to_string(kMaxClockMs) + ", got \"" + w[1] + "\"";
            return false;
        }
        // Sets the time without running a frame; a later "frames" or "wait" goes on from here.
        Clock::setMs(v);
        return true;
    }
    if (cmd == "tap") {
        Vec2 p;
        // The order of the two checks matters: parseTouch() indexes words that needArgs() has just
        // shown to exist.
        if (!needArgs(w, 2, "tap X Y", error) || !parseTouch(w, 1, nullptr, p, error))
            return false;
        tapAt(p);
        return true;
    }
    // No touch is lifted on its own here, so a drag is a "down", then "move" and "frames" lines,
    // then an "up" with the same id.
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        int id = 0;
        Vec2 p;
        // The temporary usage string lives until the whole condition is evaluated, long enough for
        // needArgs() to copy it into error.
        if (!needArgs(w, 3, (cmd + " ID X Y").c_str(), error) || !parseTouch(w, 1, &id, p, error))
            return false;
        if (cmd == "down")
            td->touchesBegan({{id, p}});
        else if (cmd == "move")
            td->touchesMoved({{id, p}});
        else
            td->touchesEnded({{id, p}});
        return true;
    }
    if (cmd == "tap-node") {
        if (!needArgs(w, 1, "tap-node KEY", error))
            return false;
        Node* n = findNodeByKey(w[1]);
        if (!n) {
            error = "no visible node with the key \"" + w[1] + "\"";
            return false;
        }
        Rect box = n->getWorldBoundingBox();
        // The box is in world space, and convertToUI() brings its middle into the space touches
        // use. The tap then goes through normal touch dispatch, so what receives it is decided
        // there and not by the node found.
        tapAt(d->convertToUI(Vec2(box.getMidX(), box.getMidY())));
        return true;
    }
    if (cmd == "key") {
        if (!needArgs(w, 2, "key NAME down|up", error))
            return false;
        if (w[2] != "down" && w[2] != "up") {
            error = "key state must be down or up, got \"" + w[2] + "\"";
            return false;
        }
        d->getKeyboardDispatcher()->dispatch(w[1], w[2] == "down");
        return true;
    }
    // "state" with names has to be caught before the shared branch below, which accepts no
    // arguments.
    if (cmd == "state" && w.size() > 1) {
        std::string json;
        if (!stateJson(std::vector<std::string>(w.begin() + 1, w.end()), json, error))
            return false;
        out << json << '\n';
        return true;
    }
    if (cmd == "back" || cmd == "background" || cmd == "foreground" || cmd == "dump" || cmd == "state" ||
        cmd == "quit") {
        if (!needArgs(w, 0, cmd.c_str(), error))
            return false;
        // This may be null; "background" and "foreground" then stop and start the Director's
        // animation directly.
        Application* app = Application::getInstance();
        if (cmd == "back") {
            d->getKeypadDispatcher()->dispatchBack();
        } else if (cmd == "background") {
            if (app)
                app->applicationDidEnterBackground();
            else
                d->stopAnimation();
        } else if (cmd == "foreground") {
            if (app)
                app->applicationWillEnterForeground();
            else
                d->startAnimation();
        } else if (cmd == "dump") {
            out << dumpJson() << '\n';
        } else if (cmd == "state") {
            out << stateJson() << '\n';
        }
        // quit is handled by the script loop
        return true;
    }
    for (auto& [name, handler] : registry().commands) {
        if (name == cmd) {
            std::vector<std::string> args(w.begin() + 1, w.end());
            // The copy keeps the running function alive if the handler calls addCommand(), which
            // could move the vector's elements or replace this very entry.
            auto h = handler;
            return h(args, out, error);
        }
    }
    error = "unknown command \"" + cmd + "\"";
    return false;
}

// Returns 0 at the end of the input, on "quit" or once the Director is ending, and 2 at the first
// line that fails, with the rest left unread. Blank and comment lines count in lineNo, so messages
// match the script as written.
int Harness::runScript(std::istream& in, std::ostream& out, std::ostream& err, const std::string& name)
{
    auto* d = Director::getInstance();
    // The virtual clock starts from the current time. If run() has already made the clock virtual,
    // the start time it chose is kept.
    if (!Clock::isVirtual()) {
        Clock::useVirtual(Clock::nowMs());
        d->resyncFrameClock();
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> words = splitLine(line);
        if (words.empty())
            continue;
        if (words[0] == "quit") {
            if (words.size() != 1) {
                err << name << ":" << lineNo << ": usage: quit\n";
                return 2;
            }
            break;
        }
        std::string error;
        if (!runCommand(words, out, error)) {
            err << name << ":" << lineNo << ": " << error << '\n';
            err.flush();
            out.flush();
            return 2;
        }
        // Flushed after each command, so that a program talking to this one through pipes can read
        // an answer before it sends the next line.
        out.flush();
        if (d->isEnding())
            break;
    }
    return 0;
}

// --- program -------------------------------------------------------------------------------------

int Harness::run(const HarnessSettings& settings)
{
    // A copy, since a missing design size or a failed window changes the settings below. name
    // points into it, so programName must not change after this.
    HarnessSettings o = settings;
    const char* name = o.programName.c_str();
    if (o.width < 1 || o.height < 1) {
        std::cerr << name << ": no window size given\n";
        return 2;
    }
    if (o.designWidth < 1 || o.designHeight < 1) {
        o.designWidth = o.width;
        o.designHeight = o.height;
    }
    auto& files = FileUtils::instance();
    if (!o.resources.empty())
        files.setResourceRoot(o.resources);
    if (!o.dataDir.empty())
        files.setWritablePath(o.dataDir);

    std::unique_ptr<Backend> backend;
    if (!o.headless) {
        backend = Backend::createDesktop();
        if (!backend || !backend->init(o.width, o.height)) {
            log(LogLevel::Warning, "%s: no desktop window available, running headless", name);
            backend.reset();
            // The later choices of clock and script source test this flag, so they follow the
            // fallback as if headless had been asked for.
            o.headless = true;
        }
    }
    if (!backend) {
        backend = Backend::createHeadless();
        backend->init(o.width, o.height);
    }
    // A script shown in a window keeps the virtual clock, so that it plays as it would headless.
    const bool scripted = o.headless || !o.scriptText.empty();
    if (scripted)
        Clock::useVirtual(o.clockSet ? o.clockMs : Clock::nowMs());
    else if (o.clockSet)
        log(LogLevel::Warning, "%s: the clock setting only applies to headless runs", name);

    std::ifstream scriptFile;
    std::istringstream scriptText(o.scriptText);
    // Opened before the application launches, so that a wrong path is reported without starting
    // the game. Script text goes before a script file, and "-" means standard input.
    if (o.headless && o.scriptText.empty() && o.script != "-") {
        scriptFile.open(o.script);
        if (!scriptFile) {
            std::cerr << name << ": cannot read the script \"" << o.script << "\"\n";
            return 2;
        }
    }

    auto* d = Director::getInstance();
    // The Director gets plain pointers while this function owns the backend, which is why they are
    // cleared again at the end.
    d->setBackend(backend.get());
    d->setRenderer(backend->renderer());
    d->setFrameSize(static_cast<float>(o.width), static_cast<float>(o.height));
    // The game's own launch sets this again; the empty scene needs it too.
    const bool wide = static_cast<double>(o.height) * o.designWidth < static_cast<double>(o.width) * o.designHeight;
    // wide compares the two shapes by cross multiplication, in double so that large sizes do not
    // overflow an int. A 1000x500 window with a 400x300 design gives 200000 < 300000, so it is
    // wide and gets FixedHeight; equal shapes get FixedWidth.
    d->setDesignResolutionSize(static_cast<float>(o.designWidth), static_cast<float>(o.designHeight),
                               wide ? ResolutionPolicy::FixedHeight : ResolutionPolicy::FixedWidth);

    std::unique_ptr<Application> app =
        registry().appFactory ? registry().appFactory() : std::unique_ptr<Application>(new EmptyApplication);
    if (!app || !app->applicationDidFinishLaunching()) {
        logError("%s: the application did not start", name);
        d->reset();
        return 1;
    }
    // An application may launch without choosing a scene; the frames and dumps then work on an
    // empty one.
    if (!d->getRunningScene())
        d->runWithScene(Scene::create());
    d->resyncFrameClock();

    int status = 0;
    if (o.headless) {
        if (!o.scriptText.empty()) {
            status = runScript(scriptText, std::cout, std::cerr, "commands");
        } else {
            std::istream& in = o.script == "-" ? std::cin : static_cast<std::istream&>(scriptFile);
            status = runScript(in, std::cout, std::cerr, o.script == "-" ? "stdin" : o.script);
        }
    } else if (!o.scriptText.empty()) {
        // This makes runFrames() poll the window and keep its pace. It is cleared right after the
        // script, as the pointer must not outlive the backend.
        g_pacedBackend = backend.get();
        status = runScript(scriptText, std::cout, std::cerr, "commands");
        g_pacedBackend = nullptr;
    } else {
        using clock = std::chrono::steady_clock;
        while (!d->isEnding()) {
            auto start = clock::now();
            if (!backend->pollEvents())
                break;
            d->mainLoop();
            auto budget = std::chrono::duration<double>(d->getAnimationInterval());
            auto spent = clock::now() - start;
            // A frame that took longer than its interval is followed by the next one at once.
            if (spent < budget)
                std::this_thread::sleep_for(budget - spent);
        }
    }
    // The Director is reset while the application and backend still exist, since its scenes may
    // use both. Its renderer and backend pointers are cleared before shutdown, so that it holds
    // none to a dead backend.
    d->reset();
    app.reset();
    d->setRenderer(nullptr);
    d->setBackend(nullptr);
    backend->shutdown();
    return status;
}

} // namespace zge
