#include "app/ScenarioDriver.h"

#include "app/ScenarioHost.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

namespace app {

namespace {

constexpr const char* kHiddenTag = "HidddenObject";

bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

bool ParseInt(const std::string& s, long long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

template <typename T>
bool Compare(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

bool ValidOp(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

ScenarioDriver::Outcome Usage(std::string m) {
    return {ScenarioDriver::Status::Usage, std::move(m), {}};
}
ScenarioDriver::Outcome Fail(std::string m) {
    return {ScenarioDriver::Status::Failed, std::move(m), {}};
}
ScenarioDriver::Outcome Ok() {
    return {};
}

std::string JsonScalar(const nlohmann::json& j) {
    return j.is_string() ? j.get<std::string>() : j.dump();
}

}  // namespace

std::vector<std::string> Tokenize(const std::string& line, std::string* restAfterFirst) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= n) break;
        if (out.size() == 1 && restAfterFirst) {
            std::string rest = line.substr(i);
            while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
            *restAfterFirst = rest;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < n && line[i] != '"') word += line[i++];
            ++i;
        } else {
            while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return out;
}

void ScenarioDriver::Frames(int n) {
    for (int i = 0; i < n; ++i) host_.Step();
}

void ScenarioDriver::Tap(glm::vec2 at) {
    auto& input = host_.Engine().GetInput();
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 0, at});
    Frames(3);
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 0, at});
    Frames(1);
}

void ScenarioDriver::Drag(glm::vec2 from, glm::vec2 to, float seconds) {
    auto& input = host_.Engine().GetInput();
    const int steps = std::max(2, static_cast<int>(std::lround(seconds / kFixedStep)));
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 0, from});
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Move, 0, from + (to - from) * t});
        Frames(1);
    }
    // Hold still a moment before lifting, as a person placing the view does, so it does not glide.
    for (int i = 0; i < 6; ++i) {
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Move, 0, to});
        Frames(1);
    }
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 0, to});
    Frames(1);
}

void ScenarioDriver::Pinch(glm::vec2 centre, float from, float to, float seconds) {
    auto& input = host_.Engine().GetInput();
    const int steps = std::max(2, static_cast<int>(std::lround(seconds / kFixedStep)));
    auto fingers = [&](float d) {
        return std::pair{centre - glm::vec2(d * 0.5f, 0.f), centre + glm::vec2(d * 0.5f, 0.f)};
    };
    auto [a0, b0] = fingers(from);
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 1, a0});
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 2, b0});
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        auto [a, b] = fingers(from + (to - from) * t);
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Move, 1, a});
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Move, 2, b});
        Frames(1);
    }
    auto [a1, b1] = fingers(to);
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 1, a1});
    input.Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 2, b1});
    Frames(1);
}

glm::vec2 ScenarioDriver::FreeDragStart() const {
    const auto size = host_.Engine().ReferenceSize();
    const glm::vec2 centre{size.x * 0.5f, size.y * 0.45f};
    for (glm::vec2 p : {centre, centre + glm::vec2(0, -300), centre + glm::vec2(0, 300),
                        centre + glm::vec2(-300, 0), centre + glm::vec2(300, 0)})
        if (!host_.Engine().Ui().IsOverUi(p)) return p;
    return centre;
}

bool ScenarioDriver::TapObject(const std::string& name, std::string& why) {
    eng::Engine& engine = host_.Engine();
    auto find = [&]() -> eng::GameObject* {
        eng::GameObject* any = nullptr;
        eng::GameObject* tagged = nullptr;
        for (eng::Scene* scene : engine.Scenes().LoadedScenes())
            scene->ForEachObject([&](eng::GameObject& o) {
                if (o.Name() != name || !o.ActiveInHierarchy() || IsUiObject(o)) return;
                if (!any) any = &o;
                if (!tagged && o.CompareTag(kHiddenTag)) tagged = &o;
            });
        return tagged ? tagged : any;
    };
    const auto size = glm::vec2(engine.ReferenceSize());
    for (int attempt = 0; attempt < 12; ++attempt) {
        eng::GameObject* obj = find();
        if (!obj) {
            why = "no active world object named '" + name + "'";
            return false;
        }
        auto rect = ScreenRectOf(engine, *obj);
        if (!rect) {
            why = "'" + name + "' has no size on screen";
            return false;
        }
        const glm::vec2 c = rect->Center();
        const bool onScreen = c.x > 20 && c.y > 20 && c.x < size.x - 20 && c.y < size.y - 20;
        if (onScreen && !engine.Ui().IsOverUi(c) && engine.World().Raycast(c) == obj) {
            Tap(c);
            return true;
        }
        // Move the view as a person would: drag the scene so the object comes to the middle.
        const glm::vec2 start = FreeDragStart();
        glm::vec2 delta = glm::vec2(size.x * 0.5f, size.y * 0.42f) - c;
        const float maxStep = 800.f;
        if (glm::length(delta) > maxStep) delta *= maxStep / glm::length(delta);
        if (glm::length(delta) < 1.f) delta = {0.f, 60.f};  // under the UI or covered: nudge it
        Drag(start, start + delta, 0.25f);
        for (int i = 0; i < 120; ++i) {
            auto* cam = engine.World().MainCamera();
            auto* touch = cam ? cam->GetGameObject().GetComponent<eng::TouchCamera>() : nullptr;
            if (!touch || !touch->IsMoving()) break;
            Frames(1);
        }
    }
    why = "cannot bring '" + name + "' into view";
    return false;
}

ScenarioDriver::Outcome ScenarioDriver::Execute(const std::string& raw) {
    std::string line = raw;
    if (const size_t hash = line.find('#'); hash != std::string::npos) {
        // '#' starts a comment unless it sits inside quotes.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.resize(i);
                break;
            }
        }
    }
    std::string rest;
    auto args = Tokenize(line, &rest);
    if (args.empty()) return Ok();
    try {
        return Run(args, rest);
    } catch (const std::exception& e) {
        return Fail(std::string("error: ") + e.what());
    }
}

ScenarioDriver::Outcome ScenarioDriver::Run(const std::vector<std::string>& a, const std::string& rest) {
    eng::Engine& engine = host_.Engine();
    const std::string& cmd = a[0];
    auto need = [&](size_t n) { return a.size() == n + 1; };
    auto num = [&](size_t i, float& v) { return i < a.size() && ParseFloat(a[i], v); };

    if (cmd == "advance") {
        float s;
        if (!need(1) || !num(1, s) || s < 0) return Usage("usage: advance SECONDS");
        Frames(static_cast<int>(std::lround(s / kFixedStep)));
        return Ok();
    }
    if (cmd == "frames") {
        long long n;
        if (!need(1) || !ParseInt(a[1], n) || n < 0) return Usage("usage: frames N");
        Frames(static_cast<int>(n));
        return Ok();
    }
    if (cmd == "tap") {
        float x, y;
        if (!need(2) || !num(1, x) || !num(2, y)) return Usage("usage: tap X Y");
        Tap({x, y});
        return Ok();
    }
    if (cmd == "drag") {
        float x1, y1, x2, y2, s;
        if (!need(5) || !num(1, x1) || !num(2, y1) || !num(3, x2) || !num(4, y2) || !num(5, s) || s < 0)
            return Usage("usage: drag X1 Y1 X2 Y2 SECONDS");
        Drag({x1, y1}, {x2, y2}, s);
        return Ok();
    }
    if (cmd == "pinch") {
        float x, y, from, to, s;
        if (!need(5) || !num(1, x) || !num(2, y) || !num(3, from) || !num(4, to) || !num(5, s) || s < 0)
            return Usage("usage: pinch X Y FROM TO SECONDS");
        Pinch({x, y}, from, to, s);
        return Ok();
    }
    if (cmd == "wheel") {
        float x, y, d;
        if (!need(3) || !num(1, x) || !num(2, y) || !num(3, d)) return Usage("usage: wheel X Y DELTA");
        engine.GetInput().Push(eng::WheelEvent{{x, y}, d});
        Frames(1);
        return Ok();
    }
    if (cmd == "key") {
        if (!need(1)) return Usage("usage: key NAME");
        engine.GetInput().Push(eng::KeyEvent{a[1]});
        Frames(1);
        return Ok();
    }
    if (cmd == "tap-object") {
        if (a.size() < 2) return Usage("usage: tap-object NAME");
        std::string why;
        const std::string name = a.size() == 2 ? a[1] : rest;
        if (!TapObject(name, why)) return Fail(why);
        return Ok();
    }
    if (cmd == "tap-ui") {
        if (a.size() < 2) return Usage("usage: tap-ui NAME");
        const std::string name = a.size() == 2 ? a[1] : rest;
        eng::GameObject* o = FindObject(engine, name, true, true);
        if (!o) return Fail("no active UI element '" + name + "'");
        auto r = ScreenRectOf(engine, *o);
        if (!r) return Fail("'" + name + "' has no rectangle");
        Tap(r->Center());
        return Ok();
    }
    if (cmd == "focus") {
        if (!need(1) || (a[1] != "lost" && a[1] != "gained")) return Usage("usage: focus lost|gained");
        host_.SetFocus(a[1] == "gained");
        Frames(1);
        return Ok();
    }
    if (cmd == "network") {
        if (!need(1) || (a[1] != "off" && a[1] != "on")) return Usage("usage: network off|on");
        host_.SetNetwork(a[1] == "on");
        return Ok();
    }
    if (cmd == "clock") {
        if (need(2) && a[1] == "set") {
            int64_t t;
            if (!eng::ParseIso8601(a[2], t)) return Usage("clock set: not an ISO-8601 time: " + a[2]);
            host_.SetClock(t);
            return Ok();
        }
        float s;
        if (need(2) && a[1] == "advance" && num(2, s)) {
            host_.AdvanceClock(s);
            return Ok();
        }
        return Usage("usage: clock set ISO-8601 | clock advance SECONDS");
    }
    if (cmd == "relaunch") {
        if (!need(0)) return Usage("usage: relaunch");
        std::string err;
        if (!host_.Relaunch(err)) return Fail("relaunch failed: " + err);
        markLog_ = 0;
        return Ok();
    }
    if (cmd == "pref-set") {
        if (a.size() < 4) return Usage("usage: pref-set KEY int|float|string VALUE");
        auto& st = engine.Settings();
        const std::string& type = a[2];
        // A string value may hold spaces: everything after the type word.
        std::string value = a[3];
        for (size_t i = 4; i < a.size(); ++i) value += " " + a[i];
        if (type == "int") {
            long long v;
            if (!ParseInt(value, v) || v < INT32_MIN || v > INT32_MAX)
                return Usage("pref-set: not an int: " + value);
            st.SetInt(a[1], static_cast<int>(v));
        } else if (type == "float") {
            float v;
            if (!ParseFloat(value, v)) return Usage("pref-set: not a float: " + value);
            st.SetFloat(a[1], v);
        } else if (type == "string") {
            st.SetString(a[1], value);
        } else {
            return Usage("pref-set: TYPE is int, float or string");
        }
        st.Save();
        return Ok();
    }
    if (cmd == "pref-delete") {
        if (!need(1)) return Usage("usage: pref-delete KEY");
        engine.Settings().DeleteKey(a[1]);
        engine.Settings().Save();
        return Ok();
    }
    if (cmd == "expect-pref") {
        if (a.size() < 4 || !ValidOp(a[2]))
            return Usage("usage: expect-pref KEY OP VALUE (OP: == != < <= > >=)");
        std::string want = a[3];
        for (size_t i = 4; i < a.size(); ++i) want += " " + a[i];
        const auto all = engine.Settings().All();
        auto it = std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.key == a[1]; });
        if (it == all.end()) return Fail("no saved key \"" + a[1] + "\"");
        switch (it->type) {
            case eng::PrefType::Int: {
                long long w;
                const int v = std::get<int>(it->value);
                if (!ParseInt(want, w)) return Usage("expect-pref: \"" + a[1] + "\" is an int, not " + want);
                if (!Compare<long long>(v, a[2], w)) return Fail("\"" + a[1] + "\" is " + std::to_string(v));
                return Ok();
            }
            case eng::PrefType::Float: {
                float w;
                const float v = std::get<float>(it->value);
                if (!ParseFloat(want, w))
                    return Usage("expect-pref: \"" + a[1] + "\" is a float, not " + want);
                const bool eq = std::fabs(v - w) <= 1e-4f * std::max(1.f, std::fabs(w));
                const bool ok = a[2] == "==" ? eq : a[2] == "!=" ? !eq : Compare(v, a[2], w);
                if (!ok) return Fail("\"" + a[1] + "\" is " + std::to_string(v));
                return Ok();
            }
            case eng::PrefType::String: {
                const auto& v = std::get<std::string>(it->value);
                if (!Compare(v, a[2], want)) return Fail("\"" + a[1] + "\" is \"" + v + "\"");
                return Ok();
            }
        }
        return Ok();
    }
    if (cmd == "expect-no-pref") {
        if (!need(1)) return Usage("usage: expect-no-pref KEY");
        if (engine.Settings().HasKey(a[1])) return Fail("\"" + a[1] + "\" is saved");
        return Ok();
    }
    if (cmd == "expect-active" || cmd == "expect-inactive") {
        if (a.size() < 2) return Usage("usage: " + cmd + " NAME");
        const std::string name = a.size() == 2 ? a[1] : rest;
        eng::GameObject* active = FindObject(engine, name, true);
        if (cmd == "expect-active") {
            if (!active)
                return Fail(FindObject(engine, name, false) ? "'" + name + "' is inactive"
                                                            : "no object '" + name + "'");
            return Ok();
        }
        if (active) return Fail("'" + name + "' is active");
        return Ok();
    }
    if (cmd == "expect-text") {
        if (a.size() < 3) return Usage("usage: expect-text NAME TEXT");
        std::string want;
        // The text is everything after the name (the name may be quoted).
        std::string after;
        Tokenize(rest, &after);
        want = after;
        if (want.size() >= 2 && want.front() == '"' && want.back() == '"')
            want = want.substr(1, want.size() - 2);
        eng::GameObject* o = FindObject(engine, a[1], true);
        if (!o) return Fail("no active object '" + a[1] + "'");
        auto text = TextOf(*o);
        if (!text) {
            // The label may sit on a child (a button's caption).
            for (eng::GameObject* c : o->Children())
                if ((text = TextOf(*c))) break;
        }
        if (!text) return Fail("'" + a[1] + "' shows no text");
        if (*text != want) return Fail("'" + a[1] + "' shows \"" + *text + "\"");
        return Ok();
    }
    if (cmd == "expect-scene") {
        if (!need(1)) return Usage("usage: expect-scene NAME");
        eng::Scene* s = engine.Scenes().ActiveScene();
        const std::string now = s ? s->Name() : "(none)";
        if (now != a[1]) return Fail("active scene is \"" + now + "\"");
        return Ok();
    }
    if (cmd == "expect-state") {
        if (!need(2)) return Usage("usage: expect-state FIELD VALUE");
        const auto state = host_.State();
        if (!state.contains(a[1]))
            return Usage("expect-state: no field '" + a[1] + "' (gamestate, gamemode, level, timescale)");
        const auto& v = state[a[1]];
        const std::string got = JsonScalar(v);
        float fw, fg;
        const bool numeric = v.is_number() && ParseFloat(a[2], fw) && ParseFloat(got, fg);
        if (got == a[2] || (numeric && std::fabs(fw - fg) < 1e-4f)) return Ok();
        if (state.contains(a[1] + "_value") && JsonScalar(state[a[1] + "_value"]) == a[2]) return Ok();
        return Fail(a[1] + " is " + got);
    }
    if (cmd == "expect-event" || cmd == "expect-no-event") {
        return Fail(cmd + ": this build records no analytics events yet");
    }
    if (cmd == "expect-log") {
        if (a.size() < 2) return Usage("usage: expect-log TEXT");
        for (const auto& l : eng::logging::Capture().LinesSince(markLog_))
            if (l.find(rest) != std::string::npos) return Ok();
        return Fail("no log line containing \"" + rest + "\"");
    }
    if (cmd == "mark") {
        if (!need(0)) return Usage("usage: mark");
        markLog_ = eng::logging::Capture().Count();
        return Ok();
    }
    if (cmd == "screenshot") {
        if (!need(1)) return Usage("usage: screenshot FILE");
        std::string err;
        if (!host_.Screenshot(a[1], err)) return Fail("screenshot failed: " + err);
        return Ok();
    }
    if (cmd == "dump") {
        if (!need(1)) return Usage("usage: dump FILE");
        const auto j = DumpState(host_, 0);
        if (a[1] == "-") return {Status::Ok, {}, j.dump()};
        std::ofstream f(a[1]);
        if (!f) return Fail("cannot write " + a[1]);
        f << j.dump(2) << "\n";
        return Ok();
    }
    return Usage("unknown command '" + cmd + "'");
}

int ScenarioDriver::RunFile(const std::string& path, std::ostream& out, std::ostream& err) {
    std::ifstream f(path);
    if (!f) {
        err << "trove: cannot read the script " << path << "\n";
        return 2;
    }
    std::string line;
    int number = 0;
    while (std::getline(f, line)) {
        ++number;
        const Outcome o = Execute(line);
        if (!o.payload.empty()) out << o.payload << "\n";
        if (o.status == Status::Ok) continue;
        std::string trimmed = line;
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
            trimmed.pop_back();
        err << path << ":" << number << ": " << trimmed << ": " << o.message << "\n";
        return o.status == Status::Usage ? 2 : 1;
    }
    return 0;
}

int ScenarioDriver::RunInteractive(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        const Outcome o = Execute(line);
        if (o.status == Status::Ok)
            out << (o.payload.empty() ? "ok" : o.payload) << std::endl;
        else
            out << "fail: " << o.message << std::endl;
        if (host_.QuitRequested()) break;
    }
    return 0;
}

}  // namespace app
