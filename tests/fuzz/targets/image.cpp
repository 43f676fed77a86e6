// The picture loader.
#include "fuzz/FuzzTarget.h"

#include "zge/Image.h"

ZOMBIE_FUZZ_TARGET(image)
{
    zge::Image picture = zge::Image::decode(std::string(reinterpret_cast<const char*>(data), size), "fuzz.png");
    // The bottom-right pixel is the last one that the reported width and height allow.
    if (picture.valid())
        picture.pixel(picture.width() - 1, picture.height() - 1);
}
