/*
 * Computes the frames of each section's header, items and footer by moving a cursor across the
 * lines, and keeps them for lookup until the next prepare. Answers come from the Source functions
 * where set and from the layout's own properties otherwise. Before the first prepare there are no
 * sections, so every lookup finds nothing.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

namespace {
// Work in line coordinates: "along" runs inside a line, "across" stacks the lines.
struct Axis {
    bool vertical;
    double along(Size s) const { return vertical ? s.width : s.height; }
    double across(Size s) const { return vertical ? s.height : s.width; }
    Rect rect(double a, double c, double alongLen, double acrossLen) const
    {
        return vertical ? Rect{a, c, alongLen, acrossLen} : Rect{c, a, acrossLen, alongLen};
    }
    double startAlong(const EdgeInsets& e) const { return vertical ? e.left : e.top; }
    double endAlong(const EdgeInsets& e) const { return vertical ? e.right : e.bottom; }
    double startAcross(const EdgeInsets& e) const { return vertical ? e.top : e.left; }
    double endAcross(const EdgeInsets& e) const { return vertical ? e.bottom : e.right; }
};
} // namespace

void CollectionViewFlowLayout::prepare(Size viewSize, const Source& src)
{
    Axis ax{scrollDirection == CollectionViewScrollDirection::Vertical};
    _sections.clear();
    // Without a section-count function the layout has exactly one section.
    long sections = src.numberOfSections ? src.numberOfSections() : 1;
    double available = ax.along(viewSize);
    double cursor = 0; // position across the lines
    for (long s = 0; s < sections; ++s) {
        SectionLayout out;
        double sectionStart = cursor;
        EdgeInsets inset = src.insetForSection ? src.insetForSection(s) : sectionInset;
        double lineGap = src.lineSpacing ? src.lineSpacing(s) : minimumLineSpacing;
        double itemGap = src.interitemSpacing ? src.interitemSpacing(s) : minimumInteritemSpacing;
        Size header = src.headerSize ? src.headerSize(s) : headerReferenceSize;
        Size footer = src.footerSize ? src.footerSize(s) : footerReferenceSize;
        // A header is made only when its extent in the scrolling direction is positive; it always
        // spans the full available length along the line, whatever its other dimension.
        if (ax.across(header) > 0) {
            out.header = CollectionViewLayoutAttributes{CollectionViewLayoutAttributes::Kind::Header, {s, 0},
                                                        ax.rect(0, cursor, available, ax.across(header))};
            cursor += ax.across(header);
        }
        cursor += ax.startAcross(inset);
        // Negative counts become zero, and without an item-count function the section has no
        // items; it still gets its header, insets and footer.
        long count = src.numberOfItems ? std::max(0L, src.numberOfItems(s)) : 0;
        out.items.resize(std::size_t(count));
        double lineStart = ax.startAlong(inset);
        double lineRoom = available - ax.startAlong(inset) - ax.endAlong(inset);
        long i = 0;
        bool firstLine = true;
        while (i < count) {
            // Gather one line: at least one item, more while they fit with the minimum gap.
            std::vector<Size> sizes;
            double used = 0;
            long first = i;
            while (i < count) {
                Size sz = src.sizeForItem ? src.sizeForItem({s, i}) : itemSize;
                double need = ax.along(sz) + (sizes.empty() ? 0 : itemGap);
                // The first item of a line is always taken, even when wider than lineRoom, so
                // every pass advances; 1e-6 absorbs rounding. With lineRoom 320, items 50 wide and
                // gap 10, used grows 50, 110, 170, 230, 290; the sixth would need 350, so five
                // items fill the line.
                if (!sizes.empty() && used + need > lineRoom + 1e-6)
                    break;
                used += need;
                sizes.push_back(sz);
                ++i;
            }
            if (!firstLine)
                cursor += lineGap;
            firstLine = false;
            double lineAcross = 0;
            for (auto& sz : sizes)
                lineAcross = std::max(lineAcross, ax.across(sz));
            bool lastLine = i >= count;
            double gap = itemGap;
            double a = lineStart;
            // A lone item on a line that is not the last is centred: a 100-wide item with lineRoom
            // 320 starts 110 after lineStart. A last line keeps a and gap at their minimum.
            if (sizes.size() == 1 && !lastLine) {
                a = lineStart + std::max(0.0, (lineRoom - ax.along(sizes[0])) / 2);
            } else if (sizes.size() > 1 && !lastLine) {
                // Justification: in the five-item example the spare 30 splits over 4 gaps, so gap
                // becomes 17.5 and the last item ends exactly at 320.
                gap = itemGap + std::max(0.0, lineRoom - used) / double(sizes.size() - 1);
            }
            for (std::size_t k = 0; k < sizes.size(); ++k) {
                double al = ax.along(sizes[k]), ac = ax.across(sizes[k]);
                // Each item is centred across the line, whose thickness is that of its largest
                // item.
                out.items[std::size_t(first) + k] = ax.rect(a, cursor + (lineAcross - ac) / 2, al, ac);
                a += al + gap;
            }
            cursor += lineAcross;
        }
        cursor += ax.endAcross(inset);
        if (ax.across(footer) > 0) {
            out.footer = CollectionViewLayoutAttributes{CollectionViewLayoutAttributes::Kind::Footer, {s, 0},
                                                        ax.rect(0, cursor, available, ax.across(footer))};
            cursor += ax.across(footer);
        }
        // The extent covers header, insets, lines and footer, so attributesInRect can skip whole
        // sections.
        out.extent = ax.rect(0, sectionStart, available, cursor - sectionStart);
        _sections.push_back(std::move(out));
    }
    // The content matches the view in the along direction; only the cursor's total grows.
    _contentSize = ax.vertical ? Size{viewSize.width, cursor} : Size{cursor, viewSize.height};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::attributesInRect(const Rect& rect) const
{
    std::vector<CollectionViewLayoutAttributes> out;
    using K = CollectionViewLayoutAttributes::Kind;
    for (std::size_t s = 0; s < _sections.size(); ++s) {
        const auto& sec = _sections[s];
        // Skips sections that do not meet the rect, unless the section's extent is empty and its
        // origin lies inside the rect.
        if (!sec.extent.intersects(rect) && !(sec.extent.isEmpty() && rect.contains(sec.extent.origin)))
            continue;
        // Headers and footers both carry the path {s, 0}, so only their kind tells them apart.
        if (sec.header && sec.header->frame.intersects(rect))
            out.push_back(*sec.header);
        // Items are in line order, so the visible ones form a run; a scan is cheap enough for
        // the grids we show and keeps variable sizes simple.
        for (std::size_t i = 0; i < sec.items.size(); ++i)
            if (sec.items[i].intersects(rect))
                out.push_back({K::Cell, {long(s), long(i)}, sec.items[i]});
        if (sec.footer && sec.footer->frame.intersects(rect))
            out.push_back(*sec.footer);
    }
    return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::attributesForItem(IndexPath p) const
{
    // Out-of-range sections and rows give nullopt rather than failing.
    if (p.section < 0 || p.section >= long(_sections.size()))
        return std::nullopt;
    const auto& items = _sections[std::size_t(p.section)].items;
    if (p.row < 0 || p.row >= long(items.size()))
        return std::nullopt;
    return CollectionViewLayoutAttributes{CollectionViewLayoutAttributes::Kind::Cell, p, items[std::size_t(p.row)]};
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::attributesForFooter(long section) const
{
    if (section < 0 || section >= long(_sections.size()))
        return std::nullopt;
    // Can be nullopt even for a valid section: a section whose footer extent was zero never got a
    // footer.
    return _sections[std::size_t(section)].footer;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::attributesForHeader(long section) const
{
    if (section < 0 || section >= long(_sections.size()))
        return std::nullopt;
    return _sections[std::size_t(section)].header;
}

long CollectionViewFlowLayout::numberOfItems(long section) const
{
    if (section < 0 || section >= long(_sections.size()))
        return 0;
    return long(_sections[std::size_t(section)].items.size());
}
