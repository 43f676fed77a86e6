#ifndef ZOMBIE_PLACEHOLDERSCENE_H
#define ZOMBIE_PLACEHOLDERSCENE_H

namespace zge {
class Scene;
}

/// A plain scene standing in for a screen that is not built yet. It holds one empty node named
/// "placeholder <class>: <screen>", so the harness dump shows which screen it stands for.
zge::Scene* createPlaceholderScene(const char* className, const char* screen);

#endif
