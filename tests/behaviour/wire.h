#pragma once

// How texts cross the pipe between the remote driver and the window agent:
// as one word of hexadecimal digits, "-" for an empty text; UTF-8 bytes take
// two digits each (captions, box texts), UTF-16 units four (field texts). One
// header for both ends, so they cannot come to read each other differently.

#include <cstddef>
#include <cstdio>
#include <string>

namespace wire {

// The commands to the window agent, one letter at the start of a line
// (win32/window_agent.cpp says what each takes and answers).
namespace command {
inline constexpr char kRestart = 'R';
inline constexpr char kNames = 'N';
inline constexpr char kBoxAnswer = 'A';
inline constexpr char kBoxes = 'B';
inline constexpr char kClick = 'C';
inline constexpr char kPress = 'P';
inline constexpr char kType = 'T';
inline constexpr char kPaste = 'V';
inline constexpr char kCommit = 'I';
inline constexpr char kDrop = 'D';
inline constexpr char kHold = 'H';
inline constexpr char kState = 'S';
} // namespace command

// How the agent answers boxes, sent by number: behaviour::BoxAnswer's order.
enum class BoxAnswer : int { ClickButton, Enter, Escape, Space, CloseBox };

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
