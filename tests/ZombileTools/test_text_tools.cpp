#include "saves/ShopWeaponItem.h"
#include "ZombileTools/TextTools.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TextTools, CutKeepsZeroAndWholeUtf8Characters)
{
    struct Case {
        const char* src;
        size_t size;
        const char* expect;
    } cases[] = {
        {"pistol", 32, "pistol"},
        {"pistol", 7, "pistol"},            // exactly fits with its zero
        {"pistol", 6, "pisto"},             // one byte short
        {"", 4, ""},
        {"ab\xC3\xA9", 4, "ab"},            // "abé": the two-byte é would need 5 bytes with the zero
        {"ab\xC3\xA9", 5, "ab\xC3\xA9"},
        {"\xE6\x9E\xAA\xE6\x9E\xAA", 6, "\xE6\x9E\xAA"},  // two 3-byte characters, room for 5 bytes
        {"\xF0\x9F\x98\x80x", 4, ""},       // a 4-byte character never half-copied
        {"x", 1, ""},
    };
    for (const auto& c : cases) {
        char buf[64];
        std::memset(buf, 'Z', sizeof buf);
        size_t n = QD_copyText(buf, c.size, c.src);
        EXPECT_STREQ(buf, c.expect) << c.src << " into " << c.size;
        EXPECT_EQ(n, std::strlen(c.expect));
        EXPECT_EQ(buf[c.size], 'Z') << "wrote past the buffer";
    }
}

TEST(TextTools, ShopWeaponEntryIsAFixedByteImage)
{
    _shopWeaponItem item{};
    QD_copyText(item.name, "Pistol");
    item.weaponPurchaseType = 0x01020304;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&item);
    EXPECT_EQ(bytes[1208], 0x04);  // little-endian on disk
    EXPECT_EQ(bytes[1211], 0x01);
    EXPECT_EQ(std::memcmp(bytes, "Pistol", 7), 0);
}

TEST(TextTools, FormatFillsOnlyExpectedConversions)
{
    EXPECT_EQ(QD_formatText("need %d stars", {12}), "need 12 stars");
    EXPECT_EQ(QD_formatText("%s costs %d", {"pistol", 300}), "pistol costs 300");
    EXPECT_EQ(QD_formatText("100%% sure %d", {3}), "100% sure 3");
    // Conversions the content should not hold stay as written instead of reading past the values.
    EXPECT_EQ(QD_formatText("%d %d %n %x %5d", {1}), "1 %d %n %x %5d");
    EXPECT_EQ(QD_formatText("%s", {7}), "%s");  // a number never stands in for a text
    EXPECT_EQ(QD_formatText("end %", {1}), "end %");
}

TEST(TextTools, PictureNamesStayInTheirFolder)
{
    for (const char* bad : {"", "../save.dat", "a/b.png", "a\\b.png", "..", "x..png"})
        EXPECT_FALSE(QD_isSafePictureName(bad)) << bad;
    for (const char* good : {"award_today.png", "day_gem.png", "title_en.png"})
        EXPECT_TRUE(QD_isSafePictureName(good)) << good;
}
