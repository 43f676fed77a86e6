/*
 * Helpers that keep no state of their own; isVisibleAtScene() alone also depends on the director's
 * running scene.
 */
#include "ZombileTools/QDTools.h"

#include "zge/Director.h"
#include "zge/Font.h"
#include "zge/Node.h"
#include "zge/Scene.h"

#include <cmath>

char* QD_itoa(unsigned value, char* buffer, int base)
{
    if (!buffer || base != 10)
        return nullptr;
    char digits[16];
    int n = 0;
    // Digits come out last first, so 305 is gathered as 5, 0, 3 and reversed below; testing at the
    // end lets 0 produce "0".
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < n; ++i)
        buffer[i] = digits[n - 1 - i];
    buffer[n] = '\0';
    return buffer;
}

bool RectCover(float x1, float y1, float halfW1, float halfH1, float x2, float y2, float halfW2, float halfH2)
{
    // Half widths 4 and 6 with centres 10 apart still touch, as 10 <= 10; both axes must pass.
    return std::fabs(x1 - x2) <= halfW1 + halfW2 && std::fabs(y1 - y2) <= halfH1 + halfH2;
}

bool isVisibleAtScene(const zge::Node* node)
{
    const zge::Node* running = zge::Director::getInstance()->getRunningScene();
    if (!running)
        return false;
    for (const zge::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
        if (n == running)
            return true;
    }
    // Reached for a null node, a detached one or one under another scene.
    return false;
}

void getCharHW(const char* text, const char* font, float size, float* width, float* height)
{
    zge::TextStyle style;
    style.font = font ? font : "reisereise.ttf";
    style.size = size;
    const zge::Size measured = zge::measureText(text ? text : "", style);
    if (width)
        *width = measured.width;
    if (height)
        *height = measured.height;
}
