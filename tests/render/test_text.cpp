#include "RenderTestUtil.h"

#include "zge/Font.h"
#include "zge/Label.h"
#include "zge/Ref.h"

#include <gtest/gtest.h>

using namespace zge;

TEST(Text, MissingGameFontFallsBackToTheSystemFontAndMeasures)
{
    rtest::TempResources res; // no reisereise.ttf here
    auto& lib = FontLibrary::instance();
    lib.clear();
    std::string file = lib.resolve("reisereise.ttf");
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file.find("DejaVu"), std::string::npos) << file;
    EXPECT_EQ(lib.resolve("Arial"), file) << "system names use the same fallback";
    EXPECT_NE(lib.resolve("Verdana-Bold").find("Bold"), std::string::npos) << "a bold name gets the bold face";
    // A font shipped in the resources wins over the fallback.
    res.write("fonts/mine.ttf", *FileUtils::readPath(file));
    EXPECT_EQ(lib.resolve("fonts/mine.ttf"), res.path("fonts/mine.ttf"));

    TextStyle st;
    st.size = 20;
    Size one = measureText("Zombie", st);
    Size two = measureText("Zombie Zombie", st);
    EXPECT_GT(one.width, 30);
    EXPECT_GT(two.width, one.width * 1.8f);
    EXPECT_EQ(one.height, two.height);
    st.size = 40;
    EXPECT_GT(measureText("Zombie", st).height, one.height * 1.7f) << "size matters";
    EXPECT_EQ(measureText("", TextStyle()), Size(0, 0));
    EXPECT_FLOAT_EQ(measureText("a\nb", TextStyle()).height, 2 * measureText("a", TextStyle()).height);
}

TEST(Text, WrapsInsideTheBoxAndAligns)
{
    rtest::TempResources res;
    FontLibrary::instance().clear();
    TextStyle st;
    st.size = 20;
    st.box = Size(120, 0);
    const std::string text = "the zombies come at night from the old town";
    Size s = measureText(text, st);
    EXPECT_FLOAT_EQ(s.width, 120);
    float line = measureText("x", TextStyle()).height;
    EXPECT_GE(s.height, 3 * line) << "box height 0 grows with the wrapped lines";
    // A word longer than the box is cut rather than overflowing.
    Image long_ = renderText("Zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", st);
    EXPECT_EQ(long_.width(), 120);
    EXPECT_GT(long_.height(), int(line));

    // Right alignment puts ink at the right edge and none at the left.
    st.box = Size(200, 60);
    st.hAlign = TextHAlignment::Right;
    st.vAlign = TextVAlignment::Center;
    Image img = renderText("ab", st);
    ASSERT_EQ(img.width(), 200);
    ASSERT_EQ(img.height(), 60);
    int minX = 1000, minY = 1000, maxY = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (rtest::alphaOf(img.pixel(x, y)) > 128) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_GT(minX, 150);
    EXPECT_GT(minY, 10) << "vertically centred, not at the top";
    EXPECT_LT(maxY, 50);
    // The ink is white so that the tint decides the colour.
    bool sawSolid = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (rtest::alphaOf(img.pixel(x, y)) == 255) {
                sawSolid = true;
                EXPECT_EQ(img.pixel(x, y), 0xFFFFFFFFu);
            }
    EXPECT_TRUE(sawSolid);
}

TEST(Text, AVeryLongWordIsCutIntoLinesAndALabelKeepsAScreenful)
{
    rtest::TempResources res;
    FontLibrary::instance().clear();
    TextStyle st;
    st.size = 20;
    st.box = Size(300, 0);
    // A damaged text table: one word of 50,000 characters. Its lines are cut in one pass over it.
    const std::string word(50000, 'x');
    const float line = measureText("x", st).height;
    const Size laid = measureText(word, st);
    TextStyle unboxed = st;
    unboxed.box = Size();
    const float oneLineWidth = measureText(std::string(20, 'x'), unboxed).width;
    EXPECT_EQ(laid.width, 300);
    EXPECT_GT(laid.height, line * (50000.f * oneLineWidth / 20 / 300 - 2)) << "every character is laid out";

    // A label never holds more than a screenful, cut on a character boundary.
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "\xc3\xa9"; // é, two bytes
    Label* label = Label::create(text, "", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->getString().size(), text.size());
    EXPECT_EQ(label->getString().size() % 2, 0u) << "cut inside a character";
    label->setString(text + "!");
    EXPECT_EQ(label->getString().size() % 2, 0u);
    AutoreleasePool::instance().drain();
}
