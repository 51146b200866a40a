/*
 * Orders index paths by section and then row through the defaulted comparison, so they can key
 * ordered maps and sets, and hashes them for unordered ones.
 */
#pragma once
// A position in a sectioned list: section and row (for collection views, the item).
#include <compare>
#include <functional>

struct IndexPath {
    long section = 0;
    long row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(long section_, long row_) : section(section_), row(row_) {}
    // Takes the row first but stores the section first.
    static constexpr IndexPath forRow(long row, long section) { return {section, row}; }
    static constexpr IndexPath forItem(long item, long section) { return {section, item}; }

    long item() const { return row; }
    auto operator<=>(const IndexPath&) const = default;
};

template <>
struct std::hash<IndexPath> {
    std::size_t operator()(const IndexPath& p) const noexcept
    {
        // Scaling the section's hash keeps (a, b) and (b, a) apart, unlike a plain XOR.
        return std::hash<long>()(p.section) * 1000003u ^ std::hash<long>()(p.row);
    }
};
