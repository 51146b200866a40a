#pragma once
// The flow layout of a collection view: items placed one after another along a line (a row
// when scrolling vertically, a column when scrolling horizontally), lines stacked in the
// scrolling direction, per section with insets, spacings and an optional header and footer.
// Full lines are justified (the spare room is spread between their items); the last line of a
// section keeps the minimum spacing from its start, a lone item on a full line is centred.
#include "platform/ui/Geometry.h"
#include "platform/ui/TableViewIndexPath.h"
#include <functional>
#include <optional>
#include <vector>

enum class CollectionViewScrollDirection { Vertical, Horizontal };

struct CollectionViewLayoutAttributes {
    enum class Kind { Cell, Header, Footer };
    Kind kind = Kind::Cell;
    IndexPath indexPath;
    Rect frame;
};

class CollectionViewFlowLayout {
public:
    CollectionViewScrollDirection scrollDirection = CollectionViewScrollDirection::Vertical;
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize; // only the extent in the scrolling direction counts
    Size footerReferenceSize;

    // What the layout asks of its collection view; empty functions fall back to the
    // properties above.
    struct Source {
        std::function<long()> numberOfSections;
        std::function<long(long section)> numberOfItems;
        std::function<Size(IndexPath)> sizeForItem;
        std::function<EdgeInsets(long section)> insetForSection;
        std::function<double(long section)> lineSpacing;
        std::function<double(long section)> interitemSpacing;
        std::function<Size(long section)> headerSize;
        std::function<Size(long section)> footerSize;
    };

    // Recomputes every position for a collection view of the given bounds size.
    void prepare(Size viewSize, const Source& source);

    Size contentSize() const { return _contentSize; }
    std::vector<CollectionViewLayoutAttributes> attributesInRect(const Rect& rect) const;
    std::optional<CollectionViewLayoutAttributes> attributesForItem(IndexPath path) const;
    std::optional<CollectionViewLayoutAttributes> attributesForFooter(long section) const;
    std::optional<CollectionViewLayoutAttributes> attributesForHeader(long section) const;
    long numberOfSections() const { return long(_sections.size()); }
    long numberOfItems(long section) const;

private:
    struct SectionLayout {
        std::optional<CollectionViewLayoutAttributes> header, footer;
        std::vector<Rect> items;
        Rect extent; // everything of the section, insets included
    };
    std::vector<SectionLayout> _sections;
    Size _contentSize;
};
