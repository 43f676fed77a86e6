// JSON reader of the UI-layout format described in docs/ui-layout.md.
#include "zge/UILayoutModel.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>

namespace zge {

namespace {

using Value = rapidjson::Value;

// Carries the file name and widget path into every complaint, so a bad layout is easy to fix.
struct Ctx {
    // Held by reference, so the string must outlive the context.
    const std::string& source;
    std::string where;
    // Goes false at the first complaint and stays so; parseUILayout hands it to the caller at the
    // end.
    bool ok = true;

    // Logs and marks the layout as not ok but does not stop the reading, so one pass reports
    // several mistakes.
    void warn(const char* key, const char* what)
    {
        ok = false;
        log(LogLevel::Warning, "ui-layout %s: %s.%s %s", source.c_str(), where.c_str(), key, what);
    }
};

// Null means the key is absent. The value must be a JSON object, since FindMember does not accept
// other kinds, which is why callers test IsObject before they descend.
const Value* member(const Value& obj, const char* key)
{
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// Like the other read functions here, leaves the output untouched when the key is absent or has
// the wrong type. Callers therefore put the default in the variable first. Only a wrong type is a
// complaint.
void readString(const Value& obj, const char* key, std::string& out, Ctx& cx)
{
    if (const Value* v = member(obj, key)) {
        if (v->IsString())
            out.assign(v->GetString(), v->GetStringLength());
        else
            cx.warn(key, "must be a string");
    }
}

void readFloat(const Value& obj, const char* key, float& out, Ctx& cx)
{
    if (const Value* v = member(obj, key)) {
        if (v->IsNumber() && std::isfinite(v->GetDouble()))
            out = static_cast<float>(v->GetDouble());
        else
            cx.warn(key, "must be a number");
    }
}

void readInt(const Value& obj, const char* key, int& out, Ctx& cx)
{
    if (const Value* v = member(obj, key)) {
        // RapidJSON holds a number written as 3.0 as a double, so it is refused here; only whole
        // numbers within int range pass.
        if (v->IsInt())
            out = v->GetInt();
        else
            cx.warn(key, "must be an integer");
    }
}

void readBool(const Value& obj, const char* key, bool& out, Ctx& cx)
{
    if (const Value* v = member(obj, key)) {
        if (v->IsBool())
            out = v->GetBool();
        else
            cx.warn(key, "must be true or false");
    }
}

// Returns nothing both for an absent key and for a malformed one, but warns only about the latter.
// Callers can then keep their default without telling the two apart.
std::optional<UIVec2> vec2(const Value& obj, const char* key, Ctx& cx)
{
    const Value* v = member(obj, key);
    if (!v)
        return std::nullopt;
    if (v->IsArray() && v->Size() == 2 && (*v)[0].IsNumber() && (*v)[1].IsNumber())
        return UIVec2{static_cast<float>((*v)[0].GetDouble()), static_cast<float>((*v)[1].GetDouble())};
    cx.warn(key, "must be [x, y]");
    return std::nullopt;
}

// Rounds to the nearest whole number before clamping to a byte: 127.5 becomes 128, -3 becomes 0
// and 300 becomes 255.
uint8_t channel(double d) { return static_cast<uint8_t>(std::clamp(std::lround(d), 0L, 255L)); }

// Reads three channels, or four where withAlpha allows it; a fourth number is otherwise refused
// with a warning rather than dropped. All elements must be numbers, or no colour is returned.
std::optional<UIColor> color(const Value& obj, const char* key, Ctx& cx, bool withAlpha)
{
    const Value* v = member(obj, key);
    if (!v)
        return std::nullopt;
    if (v->IsArray() && (v->Size() == 3 || (withAlpha && v->Size() == 4))) {
        bool numbers = true;
        for (const auto& c : v->GetArray())
            numbers = numbers && c.IsNumber();
        if (numbers) {
            UIColor c;
            c.r = channel((*v)[0].GetDouble());
            c.g = channel((*v)[1].GetDouble());
            c.b = channel((*v)[2].GetDouble());
            // Three channels mean an opaque colour.
            c.a = v->Size() == 4 ? channel((*v)[3].GetDouble()) : 255;
            return c;
        }
    }
    cx.warn(key, withAlpha ? "must be [r, g, b] or [r, g, b, a]" : "must be [r, g, b]");
    return std::nullopt;
}

// Accepts exactly one of "file" and "frame"; giving both is a complaint, as neither would have
// precedence. An absent key returns a default picture without a warning.
UIPicture picture(const Value& obj, const char* key, Ctx& cx)
{
    UIPicture p;
    const Value* v = member(obj, key);
    if (!v)
        return p;
    if (v->IsObject()) {
        const Value* file = member(*v, "file");
        const Value* frame = member(*v, "frame");
        if (file && file->IsString() && !frame) {
            p.source = UIPicture::Source::File;
            p.name = file->GetString();
            return p;
        }
        if (frame && frame->IsString() && !file) {
            p.source = UIPicture::Source::Frame;
            p.name = frame->GetString();
            return p;
        }
    }
    cx.warn(key, "must be {\"file\": ...} or {\"frame\": ...}");
    return p;
}

// The match is exact and case-sensitive. On an unknown name the output keeps its former value.
bool typeFromName(const std::string& s, UIWidgetType& out)
{
    static const std::pair<const char*, UIWidgetType> names[] = {
        {"Panel", UIWidgetType::Panel},         {"Button", UIWidgetType::Button},
        {"Label", UIWidgetType::Label},         {"ImageView", UIWidgetType::ImageView},
        {"LoadingBar", UIWidgetType::LoadingBar},
    };
    for (const auto& n : names)
        if (s == n.first) {
            out = n.second;
            return true;
        }
    return false;
}

// Fills one widget and then, by recursion, its children. Defaults that depend on the type are set
// just before the key that may override them, so the type has to be read first.
void readWidget(const Value& obj, UIWidgetDesc& w, Ctx& cx, int depth)
{
    std::string type = "Panel";
    readString(obj, "type", type, cx);
    if (!typeFromName(type, w.type))
        cx.warn("type", ("\"" + type + "\" is unknown, read as a Panel").c_str());
    readString(obj, "name", w.name, cx);
    // The context is shared by the whole tree, so the path is extended here and put back at the
    // end. A child "ok" of a root "main" reports as "/main/ok"; without the restore, its next
    // sibling would appear to be nested in it. Complaints about the type and name come before this
    // and carry the parent's path.
    std::string outer = cx.where;
    cx.where += "/" + (w.name.empty() ? type : w.name);

    readInt(obj, "tag", w.tag, cx);
    readInt(obj, "z", w.z, cx);
    if (auto v = vec2(obj, "position", cx))
        w.position = *v;
    // Panels are placed by their bottom-left corner, other widgets by their centre, unless the
    // file gives an anchor.
    w.anchor = w.type == UIWidgetType::Panel ? UIVec2{0, 0} : UIVec2{0.5f, 0.5f};
    if (auto v = vec2(obj, "anchor", cx))
        w.anchor = *v;
    // Both sizes stay optional, so that a size left out can be told from one that was given.
    w.size = vec2(obj, "size", cx);
    w.sizePercent = vec2(obj, "sizePercent", cx);
    if (auto v = vec2(obj, "scale", cx))
        w.scale = *v;
    readFloat(obj, "rotation", w.rotation, cx);
    readBool(obj, "visible", w.visible, cx);
    // Read as a float so that fractions are accepted, then rounded and clamped by channel().
    float opacity = 255;
    readFloat(obj, "opacity", opacity, cx);
    w.opacity = channel(opacity);
    if (auto c = color(obj, "color", cx, false))
        w.color = *c;
    // Only buttons react to touches by default. This must stay ahead of the read, which would
    // otherwise be overwritten.
    w.touchEnabled = w.type == UIWidgetType::Button;
    readBool(obj, "touchEnabled", w.touchEnabled, cx);

    // Only the keys of the widget's own type are looked up. A key that belongs to another type,
    // such as "percent" on a Label, is ignored without a warning.
    switch (w.type) {
    case UIWidgetType::Panel:
        w.backgroundColor = color(obj, "backgroundColor", cx, true);
        w.backgroundImage = picture(obj, "backgroundImage", cx);
        break;
    case UIWidgetType::Button:
        w.normal = picture(obj, "normal", cx);
        w.pressed = picture(obj, "pressed", cx);
        w.disabled = picture(obj, "disabled", cx);
        readBool(obj, "enabled", w.enabled, cx);
        if (const Value* t = member(obj, "title")) {
            if (t->IsObject()) {
                readString(*t, "text", w.titleText, cx);
                readString(*t, "font", w.titleFont, cx);
                readFloat(*t, "fontSize", w.titleFontSize, cx);
                if (auto c = color(*t, "color", cx, false))
                    w.titleColor = *c;
            } else {
                cx.warn("title", "must be an object");
            }
        }
        break;
    case UIWidgetType::Label: {
        readString(obj, "text", w.text, cx);
        readString(obj, "font", w.font, cx);
        readFloat(obj, "fontSize", w.fontSize, cx);
        // The defaults go through the same comparison as values from the file. A value that is not
        // a string leaves "left" or "top" in place and so causes one warning, not two; an unknown
        // word leaves the alignment of the description as it was.
        std::string h = "left", v = "top";
        readString(obj, "hAlign", h, cx);
        readString(obj, "vAlign", v, cx);
        if (h == "left") w.hAlign = UIHAlign::Left;
        else if (h == "center") w.hAlign = UIHAlign::Center;
        else if (h == "right") w.hAlign = UIHAlign::Right;
        else cx.warn("hAlign", "must be left, center or right");
        if (v == "top") w.vAlign = UIVAlign::Top;
        else if (v == "center") w.vAlign = UIVAlign::Center;
        else if (v == "bottom") w.vAlign = UIVAlign::Bottom;
        else cx.warn("vAlign", "must be top, center or bottom");
        break;
    }
    case UIWidgetType::ImageView:
        w.image = picture(obj, "image", cx);
        break;
    case UIWidgetType::LoadingBar: {
        w.image = picture(obj, "image", cx);
        readInt(obj, "percent", w.percent, cx);
        // Out-of-range values are pulled in without a complaint: 140 becomes 100 and the layout
        // still counts as ok.
        w.percent = std::clamp(w.percent, 0, 100);
        std::string dir = "left";
        readString(obj, "direction", dir, cx);
        if (dir == "right") w.fillFromRight = true;
        else if (dir != "left") cx.warn("direction", "must be left or right");
        break;
    }
    }

    if (const Value* kids = member(obj, "children")) {
        if (!kids->IsArray()) {
            cx.warn("children", "must be an array");
        } else if (depth >= 64) {
            cx.warn("children", "nest deeper than 64 levels, dropped");
        } else {
            for (const auto& k : kids->GetArray()) {
                if (!k.IsObject()) {
                    cx.warn("children", "holds a non-object, skipped");
                    continue;
                }
                // The child is created in place and filled through a reference. That holds because
                // the recursive call grows only the child's own vector, never this one; adding a
                // sibling during the call could move the child away.
                w.children.emplace_back();
                readWidget(k, w.children.back(), cx, depth + 1);
            }
        }
    }
    cx.where = outer;
}

// Returns false for an unknown name and leaves the output alone, so the keyframe keeps the ease it
// was constructed with.
bool easeFromName(const std::string& s, UIEase& out)
{
    if (s == "linear") out = UIEase::Linear;
    else if (s == "in") out = UIEase::In;
    else if (s == "out") out = UIEase::Out;
    else if (s == "inOut") out = UIEase::InOut;
    else return false;
    return true;
}

// Reads the tracks of one action. A bad track or keyframe is dropped by itself and the remaining
// ones are kept.
void readAction(const Value& obj, UIActionDesc& a, Ctx& cx)
{
    readString(obj, "name", a.name, cx);
    std::string outer = cx.where;
    // Replaces the path instead of extending it, because actions stand beside the widget tree and
    // not inside it.
    cx.where = "actions/" + a.name;
    const Value* tracks = member(obj, "tracks");
    if (tracks && !tracks->IsArray())
        cx.warn("tracks", "must be an array");
    if (tracks && tracks->IsArray()) {
        for (const auto& t : tracks->GetArray()) {
            if (!t.IsObject()) {
                cx.warn("tracks", "holds a non-object, skipped");
                continue;
            }
            UITrack tr;
            readString(t, "widget", tr.widget, cx);
            const Value* frames = member(t, "keyframes");
            if (!frames || !frames->IsArray()) {
                cx.warn("keyframes", "missing or not an array");
                continue;
            }
            for (const auto& f : frames->GetArray()) {
                // Skipped without a warning, unlike a track that is not an object.
                if (!f.IsObject())
                    continue;
                UIKeyframe k;
                readFloat(f, "time", k.time, cx);
                // Times are never negative after this, so an action starts at 0 at the earliest.
                if (k.time < 0) {
                    cx.warn("time", "is negative, taken as 0");
                    k.time = 0;
                }
                k.pose.position = vec2(f, "position", cx);
                k.pose.scale = vec2(f, "scale", cx);
                // The property is set only when the key is present. An unset one makes
                // sampleProperty pass over this keyframe for rotation, whereas a default of 0
                // would pull the widget back to 0 here. Opacity and visible follow the same rule.
                if (member(f, "rotation")) {
                    float r = 0;
                    readFloat(f, "rotation", r, cx);
                    k.pose.rotation = r;
                }
                if (member(f, "opacity")) {
                    float o = 255;
                    readFloat(f, "opacity", o, cx);
                    // Kept as a float, unlike the widget's own opacity, so blending between
                    // keyframes works on unrounded values.
                    k.pose.opacity = std::clamp(o, 0.f, 255.f);
                }
                if (member(f, "visible")) {
                    bool vis = true;
                    readBool(f, "visible", vis, cx);
                    k.pose.visible = vis;
                }
                std::string ease = "linear";
                readString(f, "ease", ease, cx);
                if (!easeFromName(ease, k.ease))
                    cx.warn("ease", "must be linear, in, out or inOut");
                // Not checked here; applyUIEase treats a rate of zero or less as 1.
                readFloat(f, "rate", k.rate, cx);
                tr.keyframes.push_back(k);
            }
            // sampleProperty stops at the first keyframe later than t and so depends on this
            // order. Stability keeps the file order for equal times, which allows jumps: with A
            // and then B both at 1.0, the value runs towards A before 1.0 and is B from 1.0 on.
            std::stable_sort(tr.keyframes.begin(), tr.keyframes.end(),
                             [](const UIKeyframe& x, const UIKeyframe& y) { return x.time < y.time; });
            a.tracks.push_back(std::move(tr));
        }
    }
    cx.where = outer;
}

} // namespace

// Returns a layout in every case, at worst an empty one. The ok pointer may be null; it receives
// true only if nothing at all was complained about, so false can still come with a mostly usable
// layout.
UILayoutDesc parseUILayout(const std::string& json, const std::string& sourceName, bool* ok)
{
    UILayoutDesc out;
    Ctx cx{sourceName, "", true};
    rapidjson::Document doc;
    // Iterative: a deeply nested file must not run the parser out of stack.
    doc.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag | rapidjson::kParseIterativeFlag>(
        json.data(), json.size());
    // These are the only two failures that discard the whole document. Later problems cost just
    // the value or element concerned.
    if (doc.HasParseError() || !doc.IsObject()) {
        if (doc.HasParseError())
            log(LogLevel::Error, "ui-layout %s: broken JSON at offset %zu: %s, using an empty layout",
                sourceName.c_str(), doc.GetErrorOffset(), rapidjson::GetParseError_En(doc.GetParseError()));
        else
            log(LogLevel::Error, "ui-layout %s: the document is not an object, using an empty layout",
                sourceName.c_str());
        if (ok)
            *ok = false;
        return out;
    }
    std::string format;
    int version = 0;
    readString(doc, "format", format, cx);
    readInt(doc, "version", version, cx);
    // A wrong format or version clears ok, but reading goes on.
    if (format != "zge-ui-layout" || version != 1)
        cx.warn("format", "is not zge-ui-layout version 1, read as best we can");
    readBool(doc, "modal", out.modal, cx);
    // An absent root draws no warning and leaves the default root widget.
    if (const Value* root = member(doc, "root")) {
        if (root->IsObject())
            readWidget(*root, out.root, cx, 0);
        else
            cx.warn("root", "must be an object");
    }
    if (const Value* actions = member(doc, "actions")) {
        if (!actions->IsArray()) {
            cx.warn("actions", "must be an array");
        } else {
            for (const auto& a : actions->GetArray()) {
                if (!a.IsObject())
                    continue;
                // Filled in place, as with child widgets; readAction does not touch the vector
                // that holds the action.
                out.actions.emplace_back();
                readAction(a, out.actions.back(), cx);
            }
        }
    }
    if (ok)
        *ok = cx.ok;
    return out;
}

// A file that cannot be read gives the same outcome as broken JSON: an empty layout and ok set to
// false. The resource name is passed on as the source shown in the parser's messages.
UILayoutDesc loadUILayoutFile(const std::string& resourceName, bool* ok)
{
    auto data = FileUtils::instance().getFileData(resourceName);
    if (!data) {
        log(LogLevel::Error, "ui-layout %s: missing file, using an empty layout", resourceName.c_str());
        if (ok)
            *ok = false;
        return {};
    }
    return parseUILayout(*data, resourceName, ok);
}

} // namespace zge
