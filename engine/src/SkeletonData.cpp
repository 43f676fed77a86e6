/*
 * Turns a text atlas and a JSON skeleton into tables that are looked up by name or index. The
 * atlas comes first: its text is cut into pages and regions with texture coordinates, and the JSON
 * reader needs it to resolve region attachments. The reader then fills bones, slots, the default
 * skin and animations in that order, because later sections refer by name to entries of earlier
 * ones. A name that can't be resolved ends the load with null and a message, while a missing or
 * mistyped number falls back to a default.
 */
#include "zge/FileUtils.h"
#include "zge/Log.h"
#include "zge/Skeleton.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace zge {

namespace {

// Strips \r too, so Windows line ends do no harm. A line of blanks comes back empty, which parse
// takes as the end of a page block.
std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Page sizes, places and sizes in an atlas: textures are at most 8192 wide, so anything beyond this
// is damage, and keeping within it lets sums of two never overflow.
constexpr long kMaxAtlasValue = 65536;
// Regions per atlas; the game's largest has a few hundred.
constexpr size_t kMaxRegions = 100000;

// Reads the leading decimal digits and ignores what follows; text without digits gives 0. A number
// outside the range also gives 0 and raises bad: 65536 passes, 65537 doesn't. The flag is raised
// here but not lowered, so one flag can cover a whole list.
int atlasInt(const std::string& part, bool& bad)
{
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(part.c_str(), &end, 10);
    if (errno || v < -kMaxAtlasValue || v > kMaxAtlasValue) {
        bad = true;
        return 0;
    }
    return static_cast<int>(v);
}

// Splits at commas: "2, 4" gives {2, 4}, and the empty middle of "1,,3" counts as 0. An empty
// value gives an empty list, so callers must check the size before they index.
std::vector<int> ints(const std::string& value, bool& bad)
{
    std::vector<int> out;
    std::stringstream ss(value);
    std::string part;
    while (std::getline(ss, part, ','))
        out.push_back(atlasInt(trim(part), bad));
    return out;
}

int rotationDegrees(const std::string& value, bool& bad)
{
    if (value == "true")
        return 90;
    if (value == "false")
        return 0;
    return atlasInt(value, bad);
}

} // namespace

// Walks the lines as a small state machine. A line without a colon is a name, of a page if one is
// expected and otherwise of a region; a line with a colon sets a value on the current region, or
// on the last page while there is none. Texture coordinates wait for a second pass, since they
// need the region's final size and rotation. Returns null when no page was found; error may be
// null.
std::shared_ptr<SkeletonAtlas> SkeletonAtlas::parse(const std::string& text, const std::string& folder,
                                                    std::string* error)
{
    auto atlas = std::shared_ptr<SkeletonAtlas>(new SkeletonAtlas());
    std::stringstream in(text);
    std::string raw;
    bool expectPage = true;
    AtlasRegion* region = nullptr;
    while (std::getline(in, raw)) {
        std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                AtlasPage page;
                page.name = line;
                page.file = folder.empty() ? line : folder + "/" + line;
                atlas->m_pages.push_back(page);
                expectPage = false;
                region = nullptr;
            } else {
                if (atlas->m_regions.size() == kMaxRegions) {
                    logError("atlas: more than %zu regions; the rest are dropped", kMaxRegions);
                    break;
                }
                AtlasRegion r;
                r.name = line;
                // A page exists here, because expectPage starts true and is cleared only once
                // there is one. The second pass relies on this when it indexes m_pages.
                r.page = static_cast<int>(atlas->m_pages.size()) - 1;
                atlas->m_regions.push_back(r);
                // push_back may move the whole table, so the pointer is taken afresh after each
                // one.
                region = &atlas->m_regions.back();
            }
            continue;
        }
        if (atlas->m_pages.empty())
            continue; // key before any page: not an atlas line we know
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        bool bad = false;
        std::vector<int> n = ints(value, bad);
        if (bad)
            logError("atlas: \"%s\" holds a value beyond +-%ld; it reads as 0", line.c_str(), kMaxAtlasValue);
        if (!region) {
            AtlasPage& page = atlas->m_pages.back();
            if (key == "size" && n.size() >= 2) {
                page.width = n[0];
                page.height = n[1];
            }
            expectPage = false;
            continue;
        }
        if (key == "xy" && n.size() >= 2) {
            region->x = n[0];
            region->y = n[1];
        } else if (key == "size" && n.size() >= 2) {
            region->width = n[0];
            region->height = n[1];
        } else if (key == "bounds" && n.size() >= 4) {
            region->x = n[0];
            region->y = n[1];
            region->width = n[2];
            region->height = n[3];
        } else if (key == "orig" && n.size() >= 2) {
            region->origWidth = n[0];
            region->origHeight = n[1];
        } else if (key == "offset" && n.size() >= 2) {
            region->offsetX = n[0];
            region->offsetY = n[1];
        } else if (key == "offsets" && n.size() >= 4) {
            region->offsetX = n[0];
            region->offsetY = n[1];
            region->origWidth = n[2];
            region->origHeight = n[3];
        } else if (key == "rotate") {
            region->degrees = rotationDegrees(value, bad);
        }
    }
    if (atlas->m_pages.empty()) {
        if (error)
            *error = "Error reading atlas file.";
        return nullptr;
    }
    for (size_t i = 0; i < atlas->m_regions.size(); ++i) {
        AtlasRegion& r = atlas->m_regions[i];
        // No original size means nothing was trimmed off, so the region's own size is used.
        // computeRegion divides by these values.
        if (r.origWidth == 0 && r.origHeight == 0) {
            r.origWidth = r.width;
            r.origHeight = r.height;
        }
        const AtlasPage& page = atlas->m_pages[static_cast<size_t>(r.page)];
        float pw = page.width > 0 ? static_cast<float>(page.width) : 1.f;
        float ph = page.height > 0 ? static_cast<float>(page.height) : 1.f;
        // width and height describe the upright picture, so a quarter turn swaps them on the page.
        // A 30 x 50 region at 10, 20 on a 100 x 200 page covers 50 x 30 there, which gives u 0.1,
        // v 0.1, u2 0.6 and v2 0.25.
        bool turned = r.degrees == 90;
        int packedW = turned ? r.height : r.width;
        int packedH = turned ? r.width : r.height;
        r.u = r.x / pw;
        r.v = r.y / ph;
        r.u2 = (r.x + packedW) / pw;
        r.v2 = (r.y + packedH) / ph;
        atlas->m_byName.emplace(r.name, i);
    }
    return atlas;
}

// Page files are looked for beside the atlas: "ui/a.atlas" passes on the folder "ui", and a bare
// "a.atlas" an empty one, which leaves page names as they are.
std::shared_ptr<SkeletonAtlas> SkeletonAtlas::createFromFile(const std::string& atlasFile, std::string* error)
{
    auto text = FileUtils::instance().getFileData(atlasFile);
    if (!text) {
        if (error)
            *error = "Error reading atlas file.";
        return nullptr;
    }
    size_t slash = atlasFile.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : atlasFile.substr(0, slash);
    return parse(*text, folder, error);
}

const AtlasRegion* SkeletonAtlas::findRegion(const std::string& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : &m_regions[it->second];
}

const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const
{
    for (const auto& a : m_animations)
        if (a.name == name)
            return &a;
    return nullptr;
}

// The index is the position in the file's bone list, or -1. During loading this sees just the
// bones added so far, and the loader counts on that to refuse a parent that comes later.
int SkeletonData::findBone(const std::string& name) const
{
    for (size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Takes any slot number, so the -1 of findSlot can be passed straight in. An empty name means no
// attachment and gives null, as does a name the skin lacks.
const RegionAttachment* SkeletonData::attachment(int slot, const std::string& name) const
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_skin.size() || name.empty())
        return nullptr;
    auto it = m_skin[static_cast<size_t>(slot)].find(name);
    return it == m_skin[static_cast<size_t>(slot)].end() ? nullptr : &it->second;
}

namespace {

using Value = rapidjson::Value;

// A value of another type counts as missing, so "x": "5" gives the fallback. The IsObject test
// must come first, since RapidJSON allows FindMember on objects only.
float num(const Value& obj, const char* key, float fallback)
{
    if (!obj.IsObject())
        return fallback;
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

std::string str(const Value& obj, const char* key, const std::string& fallback = std::string())
{
    if (!obj.IsObject())
        return fallback;
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : fallback;
}

const Value* member(const Value& obj, const char* key)
{
    if (!obj.IsObject())
        return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// Takes rrggbb or rrggbbaa without a leading #: "ff8000" gives red 1, green 128/255 (about 0.5),
// blue 0 and alpha 1. Any other length returns false and leaves c alone, so callers that ignore
// the result keep the colour they passed in.
bool parseColor(const std::string& hex, SkeletonColor& c)
{
    if (hex.size() != 8 && hex.size() != 6)
        return false;
    auto byte = [&](size_t i) { return static_cast<float>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)) / 255.f; };
    c.r = byte(0);
    c.g = byte(2);
    c.b = byte(4);
    c.a = hex.size() == 8 ? byte(6) : 1.f;
    return true;
}

Curve readCurve(const Value& key)
{
    Curve c;
    const Value* v = member(key, "curve");
    if (!v)
        return c;
    if (v->IsString() && std::string(v->GetString()) == "stepped") {
        c.kind = Curve::Stepped;
    } else if (v->IsArray() && v->Size() >= 4) {
        const Value& a = *v;
        // All four are checked before kind is set, so a damaged list can't leave a half-filled
        // Bezier.
        if (!a[0].IsNumber() || !a[1].IsNumber() || !a[2].IsNumber() || !a[3].IsNumber())
            return c; // damaged: linear
        c.kind = Curve::Bezier;
        c.cx1 = a[0].GetFloat();
        c.cy1 = a[1].GetFloat();
        c.cx2 = a[2].GetFloat();
        c.cy2 = a[3].GetFloat();
    } else if (v->IsNumber()) {
        // Newer exports spread the four control values over "curve", "c2", "c3", "c4".
        c.kind = Curve::Bezier;
        // Absent values default to 0, 1, 1: "curve": 0.25 alone gives the points (0.25, 0) and (1,
        // 1).
        c.cx1 = v->GetFloat();
        c.cy1 = num(key, "c2", 0);
        c.cx2 = num(key, "c3", 1);
        c.cy2 = num(key, "c4", 1);
    }
    return c;
}

// Works out the four corners, with the attachment's own scale, rotation and position applied, and
// the texture coordinate of each. It needs a.region and the placement fields set beforehand.
void computeRegion(RegionAttachment& a)
{
    const AtlasRegion* r = a.region;
    float origW = r->origWidth > 0 ? static_cast<float>(r->origWidth) : 1.f;
    float origH = r->origHeight > 0 ? static_cast<float>(r->origHeight) : 1.f;
    // Units per atlas pixel. For width 100, scale 1 and an original width of 50 this is 2; with
    // offsetX 5 and a trimmed width of 40 the picture runs from -50 + 10 = -40 to -40 + 80 = 40,
    // inside the full -50 to 50.
    float regionScaleX = a.width / origW * a.scaleX;
    float regionScaleY = a.height / origH * a.scaleY;
    float localX = -a.width / 2 * a.scaleX + r->offsetX * regionScaleX;
    float localY = -a.height / 2 * a.scaleY + r->offsetY * regionScaleY;
    float localX2 = localX + r->width * regionScaleX;
    float localY2 = localY + r->height * regionScaleY;
    // A positive rotation turns counterclockwise with y up: at 90 degrees the point (1, 0) goes to
    // (0, 1) before a.x and a.y are added.
    float rad = a.rotation * 3.14159265358979f / 180.f;
    float cs = std::cos(rad), sn = std::sin(rad);
    auto put = [&](int i, float lx, float ly) {
        a.offset[i * 2] = lx * cs - ly * sn + a.x;
        a.offset[i * 2 + 1] = lx * sn + ly * cs + a.y;
    };
    // The uv lists below follow this same corner order, so the two must change together.
    put(0, localX, localY);   // BL
    put(1, localX, localY2);  // TL
    put(2, localX2, localY2); // TR
    put(3, localX2, localY);  // BR
    float u = r->u, v = r->v, u2 = r->u2, v2 = r->v2;
    if (r->degrees == 90) {
        // Packed turned a quarter clockwise: the picture's top edge runs down the page's right side.
        float uv[8] = {u, v, u2, v, u2, v2, u, v2};
        std::copy(uv, uv + 8, a.uvs);
    } else {
        // v grows down the page while local y grows up, so the bottom corners take v2.
        float uv[8] = {u, v2, u, v, u2, v, u2, v2};
        std::copy(uv, uv + 8, a.uvs);
    }
}

} // namespace

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& file)
{
    auto text = FileUtils::instance().getFileData(file);
    if (!text) {
        m_error = "Error reading skeleton data file.";
        return nullptr;
    }
    auto data = readSkeletonData(*text);
    if (data)
        data->m_file = file;
    return data;
}

// Builds the whole object or nothing: each early return sets m_error and lets the unique_ptr drop
// what was read so far. Lengths and positions are multiplied by m_scale while loading; angles and
// scale factors aren't.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json)
{
    m_error.clear();
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size()); // no recursion on deep nesting
    if (doc.HasParseError()) {
        m_error = std::string("Invalid skeleton JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) +
                  " at offset " + std::to_string(doc.GetErrorOffset());
        return nullptr;
    }
    if (!doc.IsObject()) {
        m_error = "Invalid skeleton JSON: not an object";
        return nullptr;
    }
    auto data = std::unique_ptr<SkeletonData>(new SkeletonData());
    // The attachments read below keep plain pointers into this atlas's region table, so the atlas
    // has to live as long as the data does.
    data->m_atlas = m_atlas;
    float s = m_scale;
    if (const Value* sk = member(doc, "skeleton")) {
        data->m_width = num(*sk, "width", 0) * s;
        data->m_height = num(*sk, "height", 0) * s;
    }

    const Value* bones = member(doc, "bones");
    if (!bones || !bones->IsArray()) {
        m_error = "Skeleton has no bones.";
        return nullptr;
    }
    for (const Value& b : bones->GetArray()) {
        BoneData bd;
        bd.name = str(b, "name");
        std::string parent = str(b, "parent");
        if (!parent.empty()) {
            // Finds just the bones already read, so a parent must be listed before its children
            // and gets a lower index. A forward pass over m_bones therefore meets each parent
            // first, and no cycle can form.
            bd.parent = data->findBone(parent);
            if (bd.parent < 0) {
                m_error = "Parent bone not found: " + parent;
                return nullptr;
            }
        }
        // With a scale of 0.5 a bone at x 40 is stored at 20, while a scaleX of 2 stays 2.
        bd.length = num(b, "length", 0) * s;
        bd.x = num(b, "x", 0) * s;
        bd.y = num(b, "y", 0) * s;
        bd.rotation = num(b, "rotation", 0);
        bd.scaleX = num(b, "scaleX", 1);
        bd.scaleY = num(b, "scaleY", 1);
        data->m_bones.push_back(bd);
    }

    if (const Value* slots = member(doc, "slots"); slots && slots->IsArray()) {
        for (const Value& sl : slots->GetArray()) {
            SlotData sd;
            sd.name = str(sl, "name");
            std::string bone = str(sl, "bone");
            sd.bone = data->findBone(bone);
            if (sd.bone < 0) {
                m_error = "Slot bone not found: " + bone;
                return nullptr;
            }
            sd.attachment = str(sl, "attachment");
            parseColor(str(sl, "color"), sd.color);
            sd.additive = str(sl, "blend") == "additive";
            data->m_slots.push_back(sd);
        }
    }
    data->m_skin.resize(data->m_slots.size());

    // The default skin, in either the older object form or the newer list form.
    const Value* skinSlots = nullptr;
    // The object form maps a skin's name straight to its slots; the list form keeps them under
    // "attachments". Other skins aren't read, and a file without a default skin loads with no
    // attachments.
    if (const Value* skins = member(doc, "skins")) {
        if (skins->IsObject())
            skinSlots = member(*skins, "default");
        else if (skins->IsArray())
            for (const Value& sk : skins->GetArray())
                if (str(sk, "name") == "default")
                    skinSlots = member(sk, "attachments");
    }
    if (skinSlots && skinSlots->IsObject()) {
        for (auto& slotEntry : skinSlots->GetObject()) {
            int slot = data->findSlot(slotEntry.name.GetString());
            if (slot < 0) {
                m_error = std::string("Skin slot not found: ") + slotEntry.name.GetString();
                return nullptr;
            }
            if (!slotEntry.value.IsObject())
                continue;
            for (auto& att : slotEntry.value.GetObject()) {
                const Value& a = att.value;
                std::string type = str(a, "type", "region");
                if (type != "region")
                    continue; // only pictures are drawn
                RegionAttachment ra;
                ra.name = att.name.GetString();
                // The atlas name is "path", else "name", else the key in the skin: the key "head"
                // with the name "head2" and no path looks up "head2".
                ra.path = str(a, "path", str(a, "name", ra.name));
                ra.region = m_atlas ? m_atlas->findRegion(ra.path) : nullptr;
                // Without an atlas the first region attachment fails here too. computeRegion reads
                // the region unchecked, so this test must stay before it.
                if (!ra.region) {
                    m_error = "Region not found in atlas: " + ra.path + " (region attachment: " + ra.name + ")";
                    return nullptr;
                }
                ra.x = num(a, "x", 0) * s;
                ra.y = num(a, "y", 0) * s;
                ra.rotation = num(a, "rotation", 0);
                ra.scaleX = num(a, "scaleX", 1);
                ra.scaleY = num(a, "scaleY", 1);
                ra.width = num(a, "width", 32) * s;
                ra.height = num(a, "height", 32) * s;
                parseColor(str(a, "color"), ra.color);
                computeRegion(ra);
                data->m_skin[static_cast<size_t>(slot)].emplace(ra.name, ra);
            }
        }
    }

    if (const Value* anims = member(doc, "animations"); anims && anims->IsObject()) {
        for (auto& animEntry : anims->GetObject()) {
            SkeletonAnimationData anim;
            anim.name = animEntry.name.GetString();
            const Value& av = animEntry.value;
            // Reads one key list into tl: a time and a curve per key, plus what readValues
            // appends. Values lie flat, so key i starts at i times the values per key, which holds
            // only if readValues appends the same count for each key. The timeline is moved into
            // anim, so callers mustn't use tl afterwards.
            auto addKeys = [&](Timeline& tl, const Value& keys, int width, auto&& readValues) {
                if (!keys.IsArray())
                    return;
                for (const Value& k : keys.GetArray()) {
                    float t = num(k, "time", 0);
                    tl.times.push_back(t);
                    readValues(k);
                    tl.curves.push_back(readCurve(k));
                    if (t > anim.duration)
                        anim.duration = t;
                }
                (void)width;
                // A curve describes the span from its key to the next, and the last key has none:
                // three keys leave three times and two curves.
                if (!tl.curves.empty())
                    tl.curves.pop_back();
                if (!tl.times.empty())
                    anim.timelines.push_back(std::move(tl));
            };
            if (const Value* bonesTl = member(av, "bones"); bonesTl && bonesTl->IsObject()) {
                for (auto& boneEntry : bonesTl->GetObject()) {
                    int bone = data->findBone(boneEntry.name.GetString());
                    if (bone < 0) {
                        m_error = std::string("Bone not found: ") + boneEntry.name.GetString();
                        return nullptr;
                    }
                    if (!boneEntry.value.IsObject())
                        continue;
                    for (auto& tlEntry : boneEntry.value.GetObject()) {
                        std::string kind = tlEntry.name.GetString();
                        Timeline tl;
                        tl.index = bone;
                        if (kind == "rotate") {
                            tl.type = Timeline::Rotate;
                            addKeys(tl, tlEntry.value, 1, [&](const Value& k) {
                                tl.values.push_back(member(k, "angle") ? num(k, "angle", 0) : num(k, "value", 0));
                            });
                        } else if (kind == "translate" || kind == "scale") {
                            bool scale = kind == "scale";
                            tl.type = scale ? Timeline::Scale : Timeline::Translate;
                            // An absent axis means no change, which is 0 for a shift and 1 for a
                            // scale. Shifts also take the load scale: at 0.5, {"x": 10} gives 5, 0
                            // as translate, while {"x": 2} gives 2, 1 as scale.
                            float def = scale ? 1.f : 0.f;
                            float mul = scale ? 1.f : s;
                            addKeys(tl, tlEntry.value, 2, [&](const Value& k) {
                                tl.values.push_back(num(k, "x", def) * mul);
                                tl.values.push_back(num(k, "y", def) * mul);
                            });
                        }
                    }
                }
            }
            if (const Value* slotsTl = member(av, "slots"); slotsTl && slotsTl->IsObject()) {
                for (auto& slotEntry : slotsTl->GetObject()) {
                    int slot = data->findSlot(slotEntry.name.GetString());
                    if (slot < 0) {
                        m_error = std::string("Slot not found: ") + slotEntry.name.GetString();
                        return nullptr;
                    }
                    if (!slotEntry.value.IsObject())
                        continue;
                    for (auto& tlEntry : slotEntry.value.GetObject()) {
                        std::string kind = tlEntry.name.GetString();
                        Timeline tl;
                        tl.index = slot;
                        if (kind == "attachment") {
                            tl.type = Timeline::Attachment;
                            addKeys(tl, tlEntry.value, 0, [&](const Value& k) { tl.names.push_back(str(k, "name")); });
                        } else if (kind == "color" || kind == "rgba") {
                            tl.type = Timeline::Color;
                            addKeys(tl, tlEntry.value, 4, [&](const Value& k) {
                                SkeletonColor c;
                                // A damaged colour leaves c at its default, and four values go in
                                // all the same, which keeps them in step with the times.
                                parseColor(member(k, "color") ? str(k, "color") : str(k, "rgba"), c);
                                tl.values.insert(tl.values.end(), {c.r, c.g, c.b, c.a});
                            });
                        }
                    }
                }
            }
            data->m_animations.push_back(std::move(anim));
        }
    }
    return data;
}

} // namespace zge
