/*
 * Builds compact JSON text in one string as the calls arrive. Each value, key and opening bracket
 * first goes through separate(), which decides whether a comma is due; m_stack holds one character
 * per open object or array for that. A key must be followed by one value, object or array, and
 * each begin call needs its matching end.
 */
#include "zge/DumpWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zge {

// A character in m_stack is '0' while its container is empty and '1' after the first element. In a
// pair, key() takes the comma and m_afterKey makes the value skip it, so {"a":1,"b":2} gets its
// only comma at the second key.
void DumpWriter::separate()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_stack.empty()) {
        if (m_stack.back() == '1')
            m_out += ',';
        m_stack.back() = '1';
    }
}

void DumpWriter::beginObject()
{
    separate();
    m_out += '{';
    m_stack += '0';
}

void DumpWriter::endObject()
{
    m_out += '}';
    if (!m_stack.empty())
        m_stack.pop_back();
}

void DumpWriter::beginArray()
{
    separate();
    m_out += '[';
    m_stack += '0';
}

void DumpWriter::endArray()
{
    m_out += ']';
    if (!m_stack.empty())
        m_stack.pop_back();
}

void DumpWriter::key(const std::string& k)
{
    separate();
    m_out += '"';
    appendEscaped(k);
    m_out += "\":";
    m_afterKey = true;
}

void DumpWriter::value(const std::string& s)
{
    separate();
    m_out += '"';
    appendEscaped(s);
    m_out += '"';
}

// Without this overload a string literal would pick value(bool), since pointer to bool is a
// standard conversion and beats the one to std::string.
void DumpWriter::value(const char* s) { value(std::string(s ? s : "")); }

void DumpWriter::value(bool b)
{
    separate();
    m_out += b ? "true" : "false";
}

void DumpWriter::value(int v)
{
    separate();
    m_out += std::to_string(v);
}

void DumpWriter::value(int64_t v)
{
    separate();
    m_out += std::to_string(v);
}

void DumpWriter::value(unsigned v)
{
    separate();
    m_out += std::to_string(v);
}

void DumpWriter::value(double v)
{
    separate();
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(v)) {
        m_out += "null";
        return;
    }
    // Short and stable: at most 3 decimals, trailing zeros dropped.
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0)
        r = 0; // no "-0"
    // to_chars with a precision rounds as printf's "%.3f" does, without the locale and format parsing.
    char buf[64];
    char* end = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 3).ptr;
    // 2.5004 prints as 2.500 and is cut to 2.5; 10 prints as 10.000, and stopping at the dot keeps
    // its own zero.
    while (end > buf && end[-1] == '0')
        --end;
    if (end > buf && end[-1] == '.')
        --end;
    m_out.append(buf, end);
}

void DumpWriter::null()
{
    separate();
    m_out += "null";
}

void DumpWriter::clear()
{
    m_out.clear();
    m_stack.clear();
    m_afterKey = false;
}

void DumpWriter::appendEscaped(const std::string& s)
{
    // Keys and most values need no escape: append them whole.
    for (unsigned char ch : s)
        if (ch < 0x20 || ch == '"' || ch == '\\') {
            m_out += escape(s);
            return;
        }
    m_out += s;
}

// Bytes from 0x80 up pass unchanged, so UTF-8 text survives. The characters changed here must
// match the test in appendEscaped().
std::string DumpWriter::escape(const std::string& s)
{
    std::string o;
    o.reserve(s.size());
    for (unsigned char ch : s) {
        switch (ch) {
        case '"': o += "\\\""; break;
        case '\\': o += "\\\\"; break;
        case '\n': o += "\\n"; break;
        case '\r': o += "\\r"; break;
        case '\t': o += "\\t"; break;
        default:
            if (ch < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                o += buf;
            } else {
                o += static_cast<char>(ch);
            }
        }
    }
    return o;
}

} // namespace zge
