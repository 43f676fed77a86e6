/*
 * Checks how atlases and pictures on disk become sprite frames and textures, and what happens when
 * they are damaged or absent. Most tests write small files into a temporary resource root, load
 * them through the shared SpriteFrameCache and TextureCache, and compare sizes, pixels and pointer
 * identity. Because those caches outlive a test, the tests that rely on their contents clear them
 * first. The last test loads the project's real atlases instead, and one test covers the plist
 * parser by itself.
 */
#include "RenderTestUtil.h"

#include "zge/Log.h"
#include "zge/PropertyList.h"
#include "zge/SpriteFrame.h"
#include "zge/Texture.h"

#include <gtest/gtest.h>

using namespace zge;

namespace {

// An atlas with a plain frame, a rotated one and a trimmed one, as atlas tools write them.
const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>plain.png</key><dict>
   <key>frame</key><string>{{0,0},{4,2}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{4,2}</string></dict>
  <key>turned.png</key><dict>
   <key>frame</key><string>{{4,0},{3,2}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><true/><key>sourceSize</key><string>{3,2}</string></dict>
  <key>trimmed.png</key><dict>
   <key>frame</key><string>{{0,2},{2,2}}</string><key>offset</key><string>{1,-1}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{6,6}</string></dict>
  <key>broken.png</key><dict><key>frame</key><string>{{zz}}</string></dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

} // namespace

// Follows one atlas from plist text to frames: the sheet is 8 x 4 pixels and the plist lists four
// entries, one of them with a rectangle that cannot be parsed.
TEST(SpriteFrameCache, ReadsFramesRotationTrimAndTextureFromAtlas)
{
    rtest::TempResources res;
    res.writeImage("ui/sheet.png", rtest::solid(8, 4, rtest::argb(255, 10, 20, 30)));
    res.write("ui/test.plist", kAtlas);
    auto& cache = SpriteFrameCache::instance();
    // Frames left under the same names by an earlier test would be kept instead of loaded, so both
    // caches start empty.
    cache.removeAll();
    TextureCache::instance().removeAllTextures();

    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/test.plist"));
    EXPECT_EQ(cache.count(), 3u) << "the malformed frame is skipped, the others stay";
    auto plain = cache.getSpriteFrameByName("plain.png");
    auto turned = cache.getSpriteFrameByName("turned.png");
    auto trimmed = cache.getSpriteFrameByName("trimmed.png");
    // The pointers are used without further checks below, so a missing frame has to end the test
    // here.
    ASSERT_TRUE(plain && turned && trimmed);
    EXPECT_EQ(plain->texture->pixelsWide(), 8) << "texture named by the metadata, beside the plist";
    EXPECT_EQ(plain->texture->file(), "ui/sheet.png");
    EXPECT_TRUE(turned->rotated);
    EXPECT_FALSE(plain->rotated);
    // The size stays as the picture looks upright, 3 x 2; being stored rotated in the sheet does
    // not swap it.
    EXPECT_EQ(turned->originalSize, Size(3, 2));
    // The untrimmed size is the content size; the trimmed part sits by its offset (y up).
    EXPECT_EQ(trimmed->originalSize, Size(6, 6));
    // The 2 x 2 part is centred in the 6 x 6 picture and then moved by its offset (1, -1): x = (6
    // - 2) / 2 + 1 = 3 and y = (6 - 2) / 2 - 1 = 1.
    Rect box = trimmed->trimmedBox();
    EXPECT_FLOAT_EQ(box.origin.x, 3);
    EXPECT_FLOAT_EQ(box.origin.y, 1);
    EXPECT_EQ(plain->texture, trimmed->texture) << "one texture per atlas";
    cache.removeAll();
}

TEST(SpriteFrameCache, AddingTwiceIsHarmlessAndRemovalKeepsFramesInUse)
{
    rtest::TempResources res;
    res.writeImage("ui/sheet.png", rtest::solid(8, 4, rtest::argb(255, 1, 2, 3)));
    res.write("ui/test.plist", kAtlas);
    auto& cache = SpriteFrameCache::instance();
    cache.removeAll();
    TextureCache::instance().removeAllTextures();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/test.plist"));
    // Kept for the whole test: first to show that a second add returns the same frame, later to
    // stand for a sprite still on screen.
    auto held = cache.getSpriteFrameByName("plain.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/test.plist"));
    EXPECT_EQ(cache.getSpriteFrameByName("plain.png"), held) << "a second add must not replace frames";

    // Another atlas replaces one name; removing the first atlas must leave the replacement alone.
    res.writeImage("ui/other.png", rtest::solid(4, 2, rtest::argb(255, 9, 9, 9)));
    // This atlas has no metadata and so names no texture; the picture written beside it shares its
    // base name.
    res.write("ui/other.plist", R"(<plist><dict><key>frames</key><dict><key>plain.png</key><dict>
        <key>frame</key><string>{{0,0},{4,2}}</string><key>sourceSize</key><string>{4,2}</string></dict></dict></dict></plist>)");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/other.plist"));
    auto replaced = cache.findSpriteFrame("plain.png");
    // Removal goes by which atlas a frame came from and not by name alone: plain.png now belongs
    // to other.plist and stays, while turned.png goes.
    cache.removeSpriteFramesFromFile("ui/test.plist");
    EXPECT_EQ(cache.findSpriteFrame("plain.png"), replaced);
    EXPECT_EQ(cache.findSpriteFrame("turned.png"), nullptr);
    EXPECT_FALSE(cache.isPlistLoaded("ui/test.plist"));
    // What a screen still shows keeps its frame and pixels.
    ASSERT_TRUE(held->texture);
    // The colour (1, 2, 3) is the first sheet's; the replacement's would be (9, 9, 9).
    EXPECT_EQ(held->texture->image().pixel(0, 0), rtest::argb(255, 1, 2, 3));
    cache.removeAll();
}

// Covers four ways to fail: no such file, XML that ends too early, a plist with no dictionary
// inside, and a path that climbs out of the resource root. Each must return false and leave no
// frames behind.
TEST(SpriteFrameCache, BadAtlasFilesFailSafely)
{
    rtest::TempResources res;
    res.write("ui/notxml.plist", "<plist><dict><key>frames</key>");
    res.write("ui/empty.plist", "<plist></plist>");
    auto& cache = SpriteFrameCache::instance();
    cache.removeAll();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("ui/missing.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("ui/notxml.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("ui/empty.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("../outside.plist"));
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.findSpriteFrame("nothing.png"), nullptr);
}

TEST(TextureCache, DecodesOnceReloadsFromFileAndStandsInForMissingFiles)
{
    rtest::TempResources res;
    res.writeImage("pic.png", rtest::solid(5, 3, rtest::argb(255, 200, 0, 0)));
    auto& tc = TextureCache::instance();
    tc.removeAllTextures();
    auto t = tc.addImage("pic.png");
    // The same pointer comes back, so a second request shares the first texture.
    EXPECT_EQ(tc.addImage("pic.png"), t);
    EXPECT_EQ(t->pixelsWide(), 5);
    EXPECT_EQ(t->pixelsHigh(), 3);
    EXPECT_EQ(t->image().pixel(2, 1), rtest::argb(255, 200, 0, 0));

    // The picture changes on disk; a reload (lost drawing context) reads it again and bumps the generation.
    res.writeImage("pic.png", rtest::solid(5, 3, rtest::argb(255, 0, 0, 200)));
    // Read before the reload, since the same texture object is updated in place and the old number
    // would be lost.
    uint64_t gen = t->generation();
    // One, because pic.png is the sole texture added since the cache was cleared.
    EXPECT_EQ(tc.reloadAllTextures(), 1);
    EXPECT_GT(t->generation(), gen);
    EXPECT_EQ(t->image().pixel(2, 1), rtest::argb(255, 0, 0, 200));

    auto missing = tc.addImage("nope.png");
    ASSERT_TRUE(missing && missing->valid());
    EXPECT_EQ(missing->pixelsWide(), 2);
    // Starts like a PNG but has no header, so the file is found and still cannot be decoded.
    res.write("corrupt.png", "\x89PNG not really");
    EXPECT_EQ(tc.addImage("corrupt.png")->pixelsWide(), 2);

    tc.removeUnusedTextures();
    EXPECT_EQ(tc.getTextureForKey("nope.png"), missing) << "still held here";
    missing.reset();
    tc.removeUnusedTextures();
    EXPECT_EQ(tc.getTextureForKey("nope.png"), nullptr);
    tc.removeAllTextures();
}

TEST(TextureCache, TellsAPicturesSizeFromItsHeaderBeforeAnyDecode)
{
    // Signature, a header chunk stating w x h, and (when whole) the end marker; no pixel data, so
    // only the header can give a size and any decode fails.
    auto headerOnly = [](uint32_t w, uint32_t h, bool whole) {
        // The explicit lengths matter: the chunk strings below contain zero bytes, at which a
        // plain C string would end.
        std::string b("\x89PNG\r\n\x1a\n", 8);
        b += std::string("\0\0\0\x0dIHDR", 8);
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8)
                b += char((v >> shift) & 0xff);
        b += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
        if (whole)
            b += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
        return b;
    };
    rtest::TempResources res;
    // The first file is accepted by its header. The second states the same size but lacks the end
    // marker, and the third is whole but states a width of 9000, so each of those breaks one
    // condition.
    res.write("stated.png", headerOnly(40, 30, true));
    res.write("cut.png", headerOnly(40, 30, false));
    res.write("huge.png", headerOnly(9000, 30, true));
    res.writeImage("real.png", rtest::solid(5, 3, rtest::argb(255, 0, 200, 0)));
    auto& tc = TextureCache::instance();
    tc.removeAllTextures();
    int logged = 0;
    // Counts messages as a sign of failed decoding. The sink refers to a local variable, so it has
    // to be removed before this test returns.
    setLogSink([&](LogLevel, const std::string&) { ++logged; });

    auto stated = tc.addImage("stated.png");
    EXPECT_EQ(stated->pixelsWide(), 40);
    EXPECT_EQ(stated->pixelsHigh(), 30);
    EXPECT_EQ(logged, 0) << "the size alone decodes nothing";
    // Its pixels, once asked for, fail to decode: logged, and the placeholder stands in.
    EXPECT_EQ(stated->image().width(), 2);
    EXPECT_GT(logged, 0);

    // A file cut short, or one stating a size out of range, is decoded at once as before.
    for (const char* name : {"cut.png", "huge.png"}) {
        // Reset for each file, so that a message about the first cannot satisfy the check for the
        // second.
        logged = 0;
        EXPECT_EQ(tc.addImage(name)->pixelsWide(), 2) << name;
        EXPECT_GT(logged, 0) << name;
    }
    // A complete picture gives the same size from its header as from its pixels, and those decode
    // when asked for.
    auto real = tc.addImage("real.png");
    EXPECT_EQ(real->pixelsWide(), 5);
    EXPECT_EQ(real->image().pixel(1, 1), rtest::argb(255, 0, 200, 0));
    // Must come before "logged" goes out of scope, or a later message would write to a dead
    // variable.
    setLogSink(nullptr);
    tc.removeAllTextures();
}

TEST(PropertyList, ParsesValuesAndGeometryStrings)
{
    auto v = parsePlist(R"(<plist><dict><key>a</key><real>1.5</real><key>b</key><true/>
        <key>c</key><array><integer>3</integer><string>x</string></array></dict></plist>)", "test");
    ASSERT_TRUE(v && v->isDict());
    EXPECT_DOUBLE_EQ((*v)["a"].asNumber(), 1.5);
    EXPECT_TRUE((*v)["b"].asBool());
    // Checks the length first, since items()[1] is read next.
    ASSERT_EQ((*v)["c"].items().size(), 2u);
    EXPECT_EQ((*v)["c"].items()[1].asString(), "x");
    // An absent key gives a null value rather than an error, and asNumber then returns the
    // fallback passed to it, here 7.
    EXPECT_TRUE((*v)["missing"].isNull());
    EXPECT_DOUBLE_EQ((*v)["missing"].asNumber(7), 7);

    auto r = parsePlistRect("{{1,-2},{3.5,4}}");
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->origin.y, -2);
    EXPECT_FLOAT_EQ(r->size.width, 3.5f);
    // A size with one number is refused as a whole, not filled in with a zero.
    EXPECT_FALSE(parsePlistRect("{{1,2},{3}}"));
    EXPECT_FALSE(parsePlistPoint("{a,b}"));
}

TEST(Atlases, GeneratedResourcesHoldTheFramesScreensLoad)
{
    // The committed atlases must read and carry the frames their screens ask for.
    auto& fu = FileUtils::instance();
    std::string old = fu.resourceRoot();
    fu.setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
    auto& cache = SpriteFrameCache::instance();
    // Frames loaded by another test could hide one that is absent from these files.
    cache.removeAll();
    struct Case { const char* plist; const char* frame; };
    const Case cases[] = {{"uiNew/gamescene.plist", "gameScene_attack.png"}, {"uiNew/weapon_ui.plist", "pistol_UI.png"},
                          {"uiCommon/ui_common.plist", "common_hole_s.png"}, {"map/scene1.plist", "scene1_02.png"},
                          {"uiNew/mainscene.plist", "cover_bg.jpg"},         {"uiNew/shopscene.plist", "shop_weapon_buy.png"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(cache.addSpriteFramesWithFile(c.plist)) << c.plist;
        auto f = cache.findSpriteFrame(c.frame);
        ASSERT_TRUE(f) << c.frame;
        EXPECT_GT(f->texture->pixelsWide(), 2) << c.plist << " texture decodes";
        // A frame reaching past its sheet would mean that the plist and the picture no longer
        // belong together.
        EXPECT_LE(f->rect.getMaxX(), float(f->texture->pixelsWide()));
        EXPECT_LE(f->rect.getMaxY(), float(f->texture->pixelsHigh()));
    }
    // Works after the loop because the cache is not cleared between cases, so frames from the
    // fourth one are still there.
    EXPECT_EQ(cache.findSpriteFrame("scene1_02.png")->originalSize, Size(2044, 195)) << "ground strip height";
    cache.removeAll();
    TextureCache::instance().removeAllTextures();
    fu.setResourceRoot(old);
}
