#include "zge/Texture.h"

// A re-created drawing surface has lost every uploaded texture; upload them again from their files.
void reloadSurfaceTextures() { zge::TextureCache::instance().reloadAllTextures(); }
