#ifndef ZGE_DUMPWRITER_H
#define ZGE_DUMPWRITER_H

#include <cstdint>
#include <string>

namespace zge {

/// A tiny streaming JSON writer for the harness's `dump` and `state` documents. Commas are placed
/// automatically; `key()` must precede each value inside an object.
class DumpWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(const std::string& k);

    void value(const std::string& s);
    void value(const char* s);
    void value(bool b);
    void value(int v);
    void value(int64_t v);
    void value(unsigned v);
    void value(double v);
    void value(float v) { value(static_cast<double>(v)); }
    void null();

    /// key + value in one call.
    template <class T>
    void field(const std::string& k, const T& v) { key(k); value(v); }

    const std::string& str() const { return m_out; }
    void clear();
    static std::string escape(const std::string& s);

private:
    void separate();
    void appendEscaped(const std::string& s);
    std::string m_out;
    // One entry per open container: true once it holds a value.
    std::string m_stack;
    bool m_afterKey = false;
};

} // namespace zge

#endif
