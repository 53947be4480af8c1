// SmallList: a short list of fixed capacity that can be written as a braced list in a
// constant expression, so family tables (gate tags, return zone rows) stay plain data.
#pragma once

#include <initializer_list>

namespace game {

template <class T, int Capacity>
struct SmallList {
    T items[Capacity]{};
    int count = 0;

    constexpr SmallList() = default;
    constexpr SmallList(std::initializer_list<T> list) {
        // More entries than the capacity make the table fail to compile.
        if (static_cast<int>(list.size()) > Capacity) throw "SmallList: too many entries";
        for (const T& t : list) items[count++] = t;
    }
    constexpr bool empty() const { return count == 0; }
    constexpr const T* begin() const { return items; }
    constexpr const T* end() const { return items + count; }
    template <class U>
    constexpr bool contains(const U& v) const {
        for (const T& t : *this)
            if (t == v) return true;
        return false;
    }
};

}  // namespace game
