#ifndef ZGE_BLENDFUNC_H
#define ZGE_BLENDFUNC_H

namespace zge {

/// GL-style blend factors as particle files write them (770 = source alpha, 771 = one minus source
/// alpha, 1 = one, 0 = zero, 774 = destination colour). Renderers map them to the modes they have.
struct BlendFunc {
    unsigned src = 770;
    unsigned dst = 771;
    static BlendFunc alphaBlend() { return {770, 771}; }
    static BlendFunc additive() { return {770, 1}; }
    static BlendFunc premultiplied() { return {1, 771}; }
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};

} // namespace zge

#endif
