#pragma once

// How texts cross the pipe between the remote driver and the window agent:
// as one word of hexadecimal digits, "-" for an empty text; UTF-8 bytes take
// two digits each (captions, box texts), UTF-16 units four (field texts). One
// header for both ends, so they cannot come to read each other differently.

#include <cstddef>
#include <cstdio>
#include <string>

namespace wire {

inline std::string HexBytes(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

inline std::string BytesFromHex(const std::string &hex)
{
    std::string out;
    if (hex == "-")
        return out;
    for (std::size_t i = 0; i + 2 <= hex.size(); i += 2)
        out += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Units: std::u16string, or std::wstring where wchar_t is a UTF-16 unit.
template<typename Units>
std::string HexUnits(const Units &text)
{
    char buffer[8];
    std::string out;
    for (auto c : text) {
        std::snprintf(buffer, sizeof buffer, "%04x", static_cast<unsigned>(c));
        out += buffer;
    }
    return out.empty() ? "-" : out;
}

template<typename Units>
Units UnitsFromHex(const std::string &hex)
{
    Units out;
    if (hex == "-")
        return out;
    for (std::size_t i = 0; i + 4 <= hex.size(); i += 4)
        out += static_cast<typename Units::value_type>(std::stoul(hex.substr(i, 4), nullptr, 16));
    return out;
}

} // namespace wire
