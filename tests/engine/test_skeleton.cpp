/*
 * Reads a small atlas and skeleton from strings and checks the poses that come out. The atlas goes
 * into SkeletonJson, which builds the SkeletonData that a Skeleton or AnimationState then takes as
 * a plain pointer, so the data must outlive both. A pose is made in two steps: apply sets the
 * bones, slots and colours for a time, and updateWorldTransform must follow before quads or bounds
 * are read. AnimationState adds the clock, turning elapsed time into the time at which it poses
 * the skeleton.
 */
#include "zge/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zge;

namespace {

// The raw string opens with a line break, so the parser meets an empty line before the page name.
// arm_b starts at the middle of the 64 x 32 page, which makes its first texture coordinates
// exactly 0.5.
const char* kAtlas = R"(
figure.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
arm
  rotate: false
  xy: 0, 0
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
arm_b
  rotate: false
  xy: 32, 16
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
)";

// A root, an arm on it and one swing: the arm turns 0 -> 90 over one second (linear), the root
// jumps 30 to the right at 0.5 s (stepped) and the arm picture changes at 0.5 s.
const char* kSkeleton = R"({
  "skeleton": {"width": 40, "height": 20},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "length": 20}
  ],
  "slots": [{"name": "arm", "bone": "arm", "attachment": "arm"}],
  "skins": {"default": {"arm": {
    "arm": {"x": 10, "width": 20, "height": 10},
    "arm_b": {"x": 10, "width": 20, "height": 10}
  }}},
  "animations": {
    "swing": {
      "bones": {
        "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
        "root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 0.5, "x": 30, "y": 0}]}
      },
      "slots": {"arm": {"attachment": [{"time": 0.5, "name": "arm_b"}]}}
    },
    "fade": {
      "bones": {"arm": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.2, "x": 2, "y": 0.5}]}},
      "slots": {"arm": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.2, "color": "ffffff00"}]}}
    }
  }
})";

// Keeps the data alive for as long as a test uses skeletons made from data.get().
struct Loaded {
    std::shared_ptr<SkeletonAtlas> atlas;
    std::unique_ptr<SkeletonData> data;
};

Loaded load()
{
    Loaded l;
    l.atlas = SkeletonAtlas::parse(kAtlas, "spineAnimate");
    SkeletonJson json(l.atlas);
    json.setScale(1.0f);
    l.data = json.readSkeletonData(kSkeleton);
    // An ASSERT cannot be used in a function that returns a value, so a failure is only recorded
    // here and each caller has to check data itself before using it.
    EXPECT_TRUE(l.data) << json.error();
    return l;
}

// Centre of the first drawn quad.
void centre(const Skeleton& sk, float& x, float& y)
{
    std::vector<SkeletonQuad> q;
    sk.collectQuads(q);
    // A failed ASSERT leaves only this helper, not the test that called it, and x and y then keep
    // the values they came with.
    ASSERT_EQ(q.size(), 1u);
    // Entries 0, 1 and 4, 5 are opposite corners, so their midpoint is the centre however the quad
    // is turned.
    x = (q[0].vertices[0] + q[0].vertices[4]) / 2;
    y = (q[0].vertices[1] + q[0].vertices[5]) / 2;
}

} // namespace

TEST(SkeletonAtlas, ReadsPagesAndRegionsInBothLayouts)
{
    auto atlas = SkeletonAtlas::parse(kAtlas, "spineAnimate");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 1u);
    // The directory given to parse is put in front of the page's file name.
    EXPECT_EQ(atlas->pages()[0].file, "spineAnimate/figure.png");
    const AtlasRegion* b = atlas->findRegion("arm_b");
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->u, 0.5f);
    EXPECT_FLOAT_EQ(b->v, 0.5f);
    // Right edge (32 + 20) / 64, bottom edge (16 + 10) / 32.
    EXPECT_FLOAT_EQ(b->u2, 52.f / 64.f);
    EXPECT_FLOAT_EQ(b->v2, 26.f / 32.f);
    EXPECT_EQ(atlas->findRegion("leg"), nullptr);

    // In this layout one bounds line gives x, y, width and height. No original size is listed, so
    // it is taken from the bounds, hence origHeight 6.
    auto newer = SkeletonAtlas::parse("a.png\n\tsize: 16, 16\nhead\n\tbounds: 2, 4, 8, 6\n\trotate: 90\n", "");
    ASSERT_TRUE(newer);
    const AtlasRegion* head = newer->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->x, 2);
    EXPECT_EQ(head->width, 8);
    EXPECT_EQ(head->origHeight, 6);
    EXPECT_EQ(head->degrees, 90);
    EXPECT_FLOAT_EQ(head->u2, (2 + 6) / 16.f); // turned: the page holds it 6 wide

    std::string error;
    // The error text goes to an optional third argument, which the calls above leave out.
    EXPECT_FALSE(SkeletonAtlas::parse("", "", &error));
    EXPECT_EQ(error, "Error reading atlas file.");
}

TEST(Skeleton, SetupPoseAndPosesAlongTheAnimation)
{
    Loaded l = load();
    ASSERT_TRUE(l.data);
    // A new skeleton already stands in its setup pose, so its quads can be read without apply.
    Skeleton sk(l.data.get());
    std::vector<SkeletonQuad> q;
    sk.collectQuads(q);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].page->file, "spineAnimate/figure.png");
    // BL and TR corners of the arm picture: bone at (10, 0), picture centred 10 along it.
    EXPECT_NEAR(q[0].vertices[0], 10, 1e-4);
    EXPECT_NEAR(q[0].vertices[1], -5, 1e-4);
    EXPECT_NEAR(q[0].vertices[4], 30, 1e-4);
    EXPECT_NEAR(q[0].vertices[5], 5, 1e-4);
    EXPECT_FLOAT_EQ(q[0].uvs[0], 0.f); // BL = left, bottom of the region
    // v grows downwards on the page, so the bottom of the 10 high region has the larger value, 10
    // / 32.
    EXPECT_FLOAT_EQ(q[0].uvs[1], 10.f / 32.f);

    const SkeletonAnimationData* swing = l.data->findAnimation("swing");
    ASSERT_TRUE(swing);
    // No duration is written in the JSON; it comes from the latest key, at 1 s.
    EXPECT_FLOAT_EQ(swing->duration, 1.f);

    struct Case { float t, cx, cy; const char* region; };
    // The centre is root x + 10 + 10 × cos(angle), 10 × sin(angle), with the angle at 90 × t. At
    // 0.25 s the stepped root is still at 0. At exactly 0.5 s the jump of 30 and the new picture
    // already count. At 1 s the arm points straight up: 30 + 10 + 0 = 40 and 10.
    for (Case c : {Case{0.25f, 10 + 10 * std::cos(22.5f * 3.14159265f / 180), 10 * std::sin(22.5f * 3.14159265f / 180), "arm"},
                   Case{0.5f, 30 + 10 + 10 * std::cos(45 * 3.14159265f / 180), 10 * std::sin(45 * 3.14159265f / 180), "arm_b"},
                   Case{1.0f, 40, 10, "arm_b"}}) {
        sk.apply(*swing, c.t);
        sk.updateWorldTransform();
        float x = 0, y = 0;
        centre(sk, x, y);
        EXPECT_NEAR(x, c.cx, 1e-3) << "t=" << c.t;
        EXPECT_NEAR(y, c.cy, 1e-3) << "t=" << c.t;
        EXPECT_EQ(sk.slots()[0].attachment->path, c.region) << "t=" << c.t;
    }

    // Scale and colour: at the end the arm is twice as long, half as tall and transparent.
    const SkeletonAnimationData* fade = l.data->findAnimation("fade");
    ASSERT_TRUE(fade);
    // The last swing pose had the arm at 90 degrees, and fade has no rotation keys. A width of 40
    // (20 × 2) and height of 5 (10 × 0.5) come out only if apply puts the arm back to its setup
    // angle first.
    sk.apply(*fade, 0.2f);
    sk.updateWorldTransform();
    float minX, minY, maxX, maxY;
    ASSERT_TRUE(sk.bounds(minX, minY, maxX, maxY));
    EXPECT_NEAR(maxX - minX, 40, 1e-3);
    EXPECT_NEAR(maxY - minY, 5, 1e-3);
    EXPECT_NEAR(sk.slots()[0].color.a, 0, 1e-4);
    // Half of 0.2 s gives half the alpha. Colour is set by apply itself, so no transform update is
    // needed to read it.
    sk.apply(*fade, 0.1f);
    EXPECT_NEAR(sk.slots()[0].color.a, 0.5, 1e-3);
}

TEST(AnimationState, TrackTimeGrowsPastTheEndAndLoopsWrapThePose)
{
    Loaded l = load();
    ASSERT_TRUE(l.data);
    Skeleton sk(l.data.get());
    AnimationState state(l.data.get());
    EXPECT_EQ(state.current(), nullptr);
    ASSERT_TRUE(state.setAnimation("swing", false));
    state.update(0.5f);
    EXPECT_FLOAT_EQ(state.trackTime(), 0.5f);
    // Track time counted in thirtieths of a second: 15 out of the animation's 30.
    EXPECT_EQ(static_cast<int>(state.trackTime() * 30.0), 15);
    EXPECT_EQ(static_cast<int>(state.current()->duration * 30.0), 30);
    state.update(1.0f);
    EXPECT_FLOAT_EQ(state.trackTime(), 1.5f); // never clamped
    state.apply(sk);
    sk.updateWorldTransform();
    float x, y;
    centre(sk, x, y);
    EXPECT_NEAR(x, 40, 1e-3); // held on the last pose
    EXPECT_NEAR(y, 10, 1e-3);

    // Setting the animation that is already current still starts it over.
    ASSERT_TRUE(state.setAnimation("swing", true));
    EXPECT_FLOAT_EQ(state.trackTime(), 0.f); // a new animation starts from 0
    state.update(1.25f);
    EXPECT_FLOAT_EQ(state.trackTime(), 1.25f);
    // A loop of 1 s wraps 1.25 to 0.25 for the pose, while the track time keeps growing.
    EXPECT_NEAR(state.animationTime(), 0.25f, 1e-5);

    state.setTimeScale(500 / 1000.f);
    // At half speed one second adds 0.5: 1.25 + 0.5 = 1.75. The time already on the track is not
    // rescaled.
    state.update(1.0f);
    EXPECT_FLOAT_EQ(state.trackTime(), 1.75f);

    // A name that is not found returns false and leaves the running animation and its time as they
    // were.
    EXPECT_FALSE(state.setAnimation("no_such", false));
    EXPECT_EQ(state.current()->name, "swing");
    EXPECT_FLOAT_EQ(state.trackTime(), 1.75f);
}

TEST(SkeletonJson, ReportsWhyAFileCannotBeRead)
{
    auto atlas = SkeletonAtlas::parse(kAtlas, "");
    struct Case { const char* json; const char* error; };
    for (Case c : {Case{"{ not json", "Invalid skeleton JSON"},
                   Case{R"({"bones": [{"name": "a", "parent": "ghost"}]})", "Parent bone not found: ghost"},
                   Case{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                          "skins": {"default": {"s": {"leg": {}}}}})", "Region not found in atlas: leg"},
                   Case{R"({"slots": []})", "Skeleton has no bones."}}) {
        // A new reader for each case, so no error text can carry over from the one before.
        SkeletonJson json(atlas);
        EXPECT_FALSE(json.readSkeletonData(c.json));
        // Looks for the text anywhere in the message, which may hold more than the expected part.
        EXPECT_NE(json.error().find(c.error), std::string::npos) << json.error();
    }
    SkeletonJson json(atlas);
    EXPECT_FALSE(json.readSkeletonDataFile("spineAnimate/absent_for_test.json"));
    EXPECT_EQ(json.error(), "Error reading skeleton data file.");
}

TEST(Skeleton, ReusedPoseMatchesAFreshOneAtAnyTime)
{
    // One skeleton posed forward, across the loop, backward and between animations keeps its key
    // lookups from pose to pose; each pose must still equal that of a skeleton posed once.
    Loaded l = load();
    ASSERT_TRUE(l.data);
    const SkeletonAnimationData* swing = l.data->findAnimation("swing");
    const SkeletonAnimationData* fade = l.data->findAnimation("fade");
    ASSERT_TRUE(swing && fade);
    Skeleton reused(l.data.get());
    struct Step {
        const SkeletonAnimationData* anim;
        float t;
    };
    // The steps cross the key at 0.5 s from 0.49, go back from 0.9 to 0.05, and switch to fade and
    // back, which are the moves where a remembered key position could be out of date.
    for (Step s : {Step{swing, 0.f}, Step{swing, 0.1f}, Step{swing, 0.49f}, Step{swing, 0.5f}, Step{swing, 0.9f},
                   Step{swing, 0.05f}, Step{swing, 0.75f}, Step{fade, 0.15f}, Step{swing, 0.6f}, Step{swing, 0.2f}}) {
        reused.apply(*s.anim, s.t);
        reused.updateWorldTransform();
        // Posed only once, so it has no earlier lookups to go by and serves as the reference.
        Skeleton fresh(l.data.get());
        fresh.apply(*s.anim, s.t);
        fresh.updateWorldTransform();
        float rx, ry, fx, fy;
        centre(reused, rx, ry);
        centre(fresh, fx, fy);
        EXPECT_NEAR(rx, fx, 1e-4) << s.anim->name << " t=" << s.t;
        EXPECT_NEAR(ry, fy, 1e-4) << s.anim->name << " t=" << s.t;
        // Compares pointers: both skeletons share one data object, so the same picture must be the
        // same attachment.
        EXPECT_EQ(reused.slots()[0].attachment, fresh.slots()[0].attachment) << s.anim->name << " t=" << s.t;
    }
}
