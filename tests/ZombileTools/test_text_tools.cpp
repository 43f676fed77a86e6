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
