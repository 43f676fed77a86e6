#ifndef ZOMBIE_QDTOOLS_H
#define ZOMBIE_QDTOOLS_H

// Small shared helpers of the screens: number formatting, rectangle overlap, on-screen visibility and
// text measuring.

namespace zge {
class Node;
}

/// Writes `value` in decimal into `buffer` (at least 11 bytes) and returns it; null for any base other
/// than 10 or a null buffer.
char* QD_itoa(unsigned value, char* buffer, int base);

/// Whether two rectangles given by centre and half sizes overlap; touching edges count.
bool RectCover(float x1, float y1, float halfW1, float halfH1, float x2, float y2, float halfW2, float halfH2);

/// True when `node` and every ancestor up to the running scene are visible and the chain reaches it.
bool isVisibleAtScene(const zge::Node* node);

/// The size a TTF label of `text` in `font` at `size` takes. Either out pointer may be null.
void getCharHW(const char* text, const char* font, float size, float* width, float* height);

#endif
