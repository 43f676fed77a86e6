/*
 * Loads armature descriptions from JSON and plays their movements. ArmatureDataManager reads a
 * file, checks and limits its values, and stores the result by armature name; ArmatureAnimation
 * then picks a movement from that data and counts frames through it. The frame index selects the
 * keyframe to show, and armatureFrameBounds measures the pictures in it. Playback relies on two
 * things the parser ensures: keyframes sorted by start, and a movement length of at least 1.
 */
#include "zge/ArmatureData.h"
#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>

namespace zge {

// Returns the last keyframe starting at or before index, which works only on sorted frames. With
// starts 0, 10 and 20, index 14 gives the one at 10. An index before the first start gives null.
const ArmatureFrame* ArmatureMovement::frameAt(int index) const
{
    const ArmatureFrame* found = nullptr;
    for (const auto& f : frames) {
        if (f.start > index)
            break;
        found = &f;
    }
    return found;
}

// Returns the box around all pictures of a keyframe, in armature coordinates, or a default
// ArmatureBounds when there is nothing to measure.
ArmatureBounds armatureFrameBounds(const ArmatureFrame* frame)
{
    ArmatureBounds out;
    if (!frame || frame->pictures.empty())
        return out;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& p : frame->pictures) {
        // A negative scale mirrors a picture, but its extent must stay positive.
        float hw = p.width * std::fabs(p.scaleX) / 2, hh = p.height * std::fabs(p.scaleY) / 2;
        float r = p.rotation * 3.14159265358979f / 180.f;
        // Half extents of the rotated rectangle's upright box: a 40 by 20 picture turned 90
        // degrees has hw 20 and hh 10, giving ex 10 and ey 20.
        float ex = std::fabs(hw * std::cos(r)) + std::fabs(hh * std::sin(r));
        float ey = std::fabs(hw * std::sin(r)) + std::fabs(hh * std::cos(r));
        minX = std::min(minX, p.x - ex);
        maxX = std::max(maxX, p.x + ex);
        minY = std::min(minY, p.y - ey);
        maxY = std::max(maxY, p.y + ey);
    }
    out.x = minX;
    out.y = minY;
    out.width = maxX - minX;
    out.height = maxY - minY;
    return out;
}

// When names repeat, the first movement in file order is found.
const ArmatureMovement* ArmatureData::findMovement(const std::string& name) const
{
    for (const auto& m : movements)
        if (m.name == name)
            return &m;
    return nullptr;
}

ArmatureDataManager* ArmatureDataManager::getInstance()
{
    static ArmatureDataManager* instance = new ArmatureDataManager();
    return instance;
}

// A file that loaded successfully is not read again. A failed one is not recorded, so a later call
// tries it afresh.
bool ArmatureDataManager::addArmatureFileInfo(const std::string& file)
{
    if (m_files.count(file))
        return true;
    auto text = FileUtils::instance().getFileData(file);
    if (!text) {
        logError("Armature file %s cannot be read", file.c_str());
        return false;
    }
    // Counts successful reads, including files whose text then fails to parse.
    ++m_filesRead;
    std::string error;
    if (!addArmatureFromText(*text, file, &error)) {
        logError("Armature file %s: %s", file.c_str(), error.c_str());
        return false;
    }
    m_files[file] = true;
    return true;
}

namespace {

using Value = rapidjson::Value;

// A missing key and a value that is not a number both give the fallback.
float num(const Value& obj, const char* key, float fallback)
{
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

// Frame numbers and lengths: a movement of more than this many frames (over half an hour) is damage.
constexpr int kMaxFrameNumber = 100000;
// Keyframes per movement and pictures per keyframe.
constexpr size_t kMaxFrames = 10000;
constexpr size_t kMaxPictures = 256;

int frameNumber(const Value& obj, const char* key, int fallback, const std::string& file)
{
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsNumber())
        return fallback;
    double v = it->value.GetDouble();
    // The range is checked before the cast because converting a double that does not fit in an int
    // is undefined. Writing the test negated also rejects NaN.
    if (!(v >= 0 && v <= kMaxFrameNumber)) {
        logError("Armature file %s: %s %g is outside 0-%d; %d is used", file.c_str(), key, v, kMaxFrameNumber,
                 fallback);
        return fallback;
    }
    // Fractions are cut off, so 12.7 becomes 12.
    return static_cast<int>(v);
}

} // namespace

// Builds the armature in a local object and stores it only at the end, so text that fails leaves
// the manager's existing data unchanged. The error pointer may be null.
bool ArmatureDataManager::addArmatureFromText(const std::string& text, const std::string& file, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size()); // no recursion on deep nesting
    if (doc.HasParseError())
        return fail(std::string("invalid JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsObject() || !doc.HasMember("armature") || !doc["armature"].IsString())
        return fail("no armature name");
    if (!doc.HasMember("movements") || !doc["movements"].IsArray())
        return fail("no movements");
    size_t slash = file.rfind('/');
    // Image names are relative to the armature file: for "a/b.json" the prefix is "a/", and a path
    // without a slash gets none.
    std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);

    auto data = std::make_unique<ArmatureData>();
    data->name = doc["armature"].GetString();
    data->file = file;
    for (const Value& mv : doc["movements"].GetArray()) {
        if (!mv.IsObject() || !mv.HasMember("name") || !mv["name"].IsString())
            return fail("a movement without a name");
        ArmatureMovement m;
        m.name = mv["name"].GetString();
        // A length of 0 would break playback, which uses it as the fmod divisor and takes length -
        // 1 as the last index.
        m.length = std::max(1, frameNumber(mv, "length", 1, file));
        m.loop = mv.HasMember("loop") && mv["loop"].IsBool() && mv["loop"].GetBool();
        if (mv.HasMember("frames") && mv["frames"].IsArray()) {
            for (const Value& fv : mv["frames"].GetArray()) {
                if (!fv.IsObject())
                    continue;
                if (m.frames.size() == kMaxFrames) {
                    logError("Armature file %s: movement %s has more than %zu frames; the rest are dropped",
                             file.c_str(), m.name.c_str(), kMaxFrames);
                    break;
                }
                ArmatureFrame f;
                f.start = frameNumber(fv, "frame", 0, file);
                if (fv.HasMember("pictures") && fv["pictures"].IsArray()) {
                    for (const Value& pv : fv["pictures"].GetArray()) {
                        if (!pv.IsObject() || !pv.HasMember("image") || !pv["image"].IsString())
                            continue;
                        // Pictures beyond the limit are dropped without a log line.
                        if (f.pictures.size() == kMaxPictures)
                            break;
                        ArmaturePicture p;
                        p.image = folder + pv["image"].GetString();
                        p.x = num(pv, "x", 0);
                        p.y = num(pv, "y", 0);
                        p.width = num(pv, "width", 0);
                        p.height = num(pv, "height", 0);
                        // "scale" is the default for both axes: scale 2 with scaleX 3 gives 3
                        // across and 2 down.
                        float scale = num(pv, "scale", 1);
                        p.scaleX = num(pv, "scaleX", scale);
                        p.scaleY = num(pv, "scaleY", scale);
                        p.rotation = num(pv, "rotation", 0);
                        // Keeps the value within a byte, which Armature::draw relies on when it
                        // casts the alpha.
                        p.opacity = std::clamp(num(pv, "opacity", 255), 0.f, 255.f);
                        f.pictures.push_back(p);
                    }
                }
                m.frames.push_back(std::move(f));
            }
        }
        // frameAt stops at the first later start, so order matters. The stable sort keeps file
        // order for equal starts, and the last of those is the one shown.
        std::stable_sort(m.frames.begin(), m.frames.end(),
                         [](const ArmatureFrame& a, const ArmatureFrame& b) { return a.start < b.start; });
        data->movements.push_back(std::move(m));
    }
    std::string name = data->name;
    m_armatures[name] = std::move(data);
    return true;
}

// The manager keeps ownership. The pointer is valid until an armature with the same name is stored
// again.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const
{
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second.get();
}

std::vector<std::string> ArmatureDataManager::armatureNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_armatures)
        names.push_back(entry.first);
    return names;
}

// Starts a movement from frame 0. A negative loop uses the movement's own setting, 0 plays once
// and a positive value repeats; the unnamed parameters are ignored. An unknown name is logged and
// leaves the current movement as it was.
void ArmatureAnimation::play(const std::string& name, int, int, int loop, int)
{
    const ArmatureMovement* m = m_data ? m_data->findMovement(name) : nullptr;
    if (!m) {
        logError("Armature %s has no movement %s", m_data ? m_data->name.c_str() : "?", name.c_str());
        return;
    }
    m_movement = m;
    m_frames = 0;
    m_complete = false;
    m_loop = loop < 0 ? m->loop : loop > 0;
}

// Types other than NoLoop and Loop return to the movement's own setting, which has no effect
// before a movement is chosen.
void ArmatureAnimation::setLoopType(LoopType type)
{
    if (type == LoopType::NoLoop)
        m_loop = false;
    else if (type == LoopType::Loop)
        m_loop = true;
    else if (m_movement)
        m_loop = m_movement->loop;
}

void ArmatureAnimation::update(float dt)
{
    if (!m_movement || m_paused || m_complete)
        return;
    // Position is kept in fractional frames, not seconds, so speed changes affect only time still
    // to come.
    m_frames += dt * kArmatureFramesPerSecond * m_speedScale;
    if (m_loop) {
        // Keep the counter small so a long-running loop does not lose precision.
        m_frames = std::fmod(m_frames, static_cast<float>(m_movement->length));
    } else if (m_frames >= static_cast<float>(m_movement->length)) {
        // Stopping at the length keeps the last frame on screen: with length 30 the counter rests
        // at 30 and getCurrentFrameIndex caps it to 29.
        m_frames = static_cast<float>(m_movement->length);
        m_complete = true;
    }
}

int ArmatureAnimation::getCurrentFrameIndex() const
{
    if (!m_movement)
        return 0;
    int index = static_cast<int>(m_frames);
    return std::min(index, m_movement->length - 1);
}

const ArmatureFrame* ArmatureAnimation::currentFrame() const
{
    return m_movement ? m_movement->frameAt(getCurrentFrameIndex()) : nullptr;
}

} // namespace zge
