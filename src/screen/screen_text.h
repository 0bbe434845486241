// Counted strings of a fixed capacity, as every text of the tutor is held: one length byte, then
// room for Capacity characters in code page 862, stored in visual order (the first byte is the
// leftmost character on the screen). In files a text of capacity N takes N + 1 bytes; the bytes
// behind the length are padding and never reach the screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace tutor {

template <int Capacity>
struct ScreenText {
    static_assert(Capacity > 0 && Capacity <= 255, "a counted string holds at most 255 characters");

    std::uint8_t length = 0;
    std::uint8_t chars[Capacity] = {};

    static constexpr int capacity = Capacity;

    // The length in force: a length byte above the capacity (from a damaged file) is cut to it.
    constexpr int size() const { return length > Capacity ? Capacity : length; }
    constexpr bool empty() const { return size() == 0; }

    // Character at a 1-based position, as the texts are counted; 0 outside the text.
    constexpr std::uint8_t at(int position) const {
        return (position >= 1 && position <= size()) ? chars[position - 1] : 0;
    }
    constexpr void set(int position, std::uint8_t code) {
        if (position >= 1 && position <= size()) chars[position - 1] = code;
    }

    constexpr void clear() { length = 0; }

    // Appends what fits; the rest is cut.
    constexpr void append(const std::uint8_t* bytes, int count) {
        int n = size();
        for (int i = 0; i < count && n < Capacity; ++i) chars[n++] = bytes[i];
        length = static_cast<std::uint8_t>(n);
    }
    template <int Other>
    constexpr void append(const ScreenText<Other>& other) {
        append(other.chars, other.size());
    }
    constexpr void append(std::uint8_t code) { append(&code, 1); }

    // Cuts the text to its first `count` characters (no change when it is shorter).
    constexpr void truncate(int count) {
        if (count < 0) count = 0;
        if (size() > count) length = static_cast<std::uint8_t>(count);
    }

    constexpr void normalise_length() { length = static_cast<std::uint8_t>(size()); }

    std::string_view view() const {
        return std::string_view(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(size()));
    }
};

// A copy into another capacity, cut to it when the target is smaller.
template <int To, int From>
constexpr ScreenText<To> CopyText(const ScreenText<From>& from) {
    ScreenText<To> to;
    to.append(from);
    return to;
}

template <int A, int B>
constexpr bool SameText(const ScreenText<A>& a, const ScreenText<B>& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a.chars[i] != b.chars[i]) return false;
    return true;
}

// Texts built from raw bytes (code page 862 already).
template <int Capacity>
constexpr ScreenText<Capacity> TextFromBytes(std::string_view bytes) {
    ScreenText<Capacity> t;
    for (char c : bytes) t.append(static_cast<std::uint8_t>(c));
    return t;
}

using WorkingText = ScreenText<255>;

}  // namespace tutor
