/*
 * Writes small userData.json files into a temporary folder and checks which text ReadString
 * returns for a key. A test puts its file in place first, then calls readerFor, which points the
 * resource root at the folder and replaces the shared reader, so the order write, reset, look up
 * matters. A key without a usable text and a file that can't be read both give an empty string.
 */
#include "support/GameTestSupport.h"
#include "data/ReadString.h"

#include "zge/FileUtils.h"

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

ReadString* readerFor(const TempDir& dir)
{
    zge::FileUtils::instance().setResourceRoot(dir.path().string());
    // The reader is a singleton, so without this reset the table of an earlier test or loop pass
    // would still answer.
    ReadString::resetForTesting();
    return ReadString::getInstance();
}

} // namespace

TEST(ReadString, LooksUpTheFirstEntryThatHasTheText)
{
    TempDir dir("texts");
    dir.write("DataJson/userData.json", R"([
        {"id": "btn0", "content1": "OK", "content2": "Bien"},
        {"id": "dup", "content2": "only other language"},
        {"id": "dup", "content1": "second wins"},
        {"id": "dup", "content1": "third loses"},
        42, null, "loose string", [1, 2],
        {"id": 7, "content1": "numeric id"},
        {"id": "numText", "content1": 5},
        {"id": "numText", "content1": "string after number"},
        {"content1": "no id"},
        {"id": "utf", "content1": "Caf\u00e9 \u00e0 la carte"}
    ]   trailing bytes without a bracket)");
    ReadString* r = readerFor(dir);
    ASSERT_TRUE(r->isLoaded());
    EXPECT_EQ(r->parse("btn0"), "OK");
    // The first dup has no content1 and is passed over, so the second entry answers and the third
    // comes too late.
    EXPECT_EQ(r->parse("dup"), "second wins");
    EXPECT_EQ(r->parse("numText"), "string after number");
    EXPECT_EQ(r->parse("utf"), "Caf\xC3\xA9 \xC3\xA0 la carte");
    EXPECT_EQ(r->parse("missing"), "");
    EXPECT_EQ(r->parse("btn"), "") << "keys compare whole, not as prefixes";
    EXPECT_EQ(r->parse("7"), "");
    EXPECT_TRUE(r->hasKey("btn0"));
    EXPECT_FALSE(r->hasKey("missing"));
}

TEST(ReadString, MissingOrBrokenFilesGiveAnEmptyTableNotNothing)
{
    // The cases keep a bare pointer into this string, so it has to outlive the loop.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file at all
    } cases[] = {
        {"missing", nullptr},
        {"no bracket", R"({"id": "a", "content1": "b"})"},
        {"last bracket inside a string", R"([{"id": "a", "content1": "x]y"})"}, // cut inside the string
        {"not json", "]"},
        {"nested far too deep for a stack", deep.c_str()},
        {"objects nested too deep",
         R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[{"id": "a", "content1": "b"}]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])"},
    };
    for (const auto& c : cases) {
        TempDir dir("texts_bad");
        if (c.content)
            dir.write("DataJson/userData.json", c.content);
        ReadString* r = readerFor(dir);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_FALSE(r->isLoaded()) << c.name;
        EXPECT_EQ(r->parse("a"), "") << c.name;
        // creat reports the failure with a null pointer, while getInstance above still hands out
        // an empty reader.
        EXPECT_EQ(ReadString::creat("DataJson/userData.json"), nullptr) << c.name;
    }
}

TEST(ReadString, ATopLevelObjectReadsAsEmpty)
{
    TempDir dir("texts_obj");
    dir.write("DataJson/userData.json", R"({"list": [{"id": "a", "content1": "b"}]})");
    // The cut keeps up to the last ']', which leaves an unclosed object: nothing to read.
    EXPECT_EQ(readerFor(dir)->parse("a"), "");
}
