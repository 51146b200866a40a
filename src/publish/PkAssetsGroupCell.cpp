/*
 * Builds one row of the album list: a thumbnail with a hidden check mark in its lower-right
 * corner, the album name, and the photo count under it. Both labels are sized and placed relative
 * to the thumbnail each time a new album is set.
 */
#include "PkAssetsGroupCell.h"

PkAssetsGroupCell::PkAssetsGroupCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    setAccessoryType(TableViewCellAccessoryType::None);
    _thumbnailView = std::make_shared<PkAssetsThumbnailView>(Rect(8, 4, 70, 74));
    _thumbnailView->setBackgroundColor(Color::clear());
    _thumbnailView->setAutoresizingMask(AutoresizingFlexibleRightMargin | AutoresizingFlexibleBottomMargin);
    contentView()->addSubview(_thumbnailView);

    _checkImageView = ImageView::create(Image::named("picker_photo_filter_checked"));
    // This puts the check mark 3 points inside the thumbnail's right and bottom edges: right at 67
    // and bottom at 71 in the 70 by 74 frame.
    _checkImageView->setRight(_thumbnailView->width() - 3);
    _checkImageView->setBottom(_thumbnailView->height() - 3);
    _checkImageView->setHidden(true);
    _thumbnailView->addSubview(_checkImageView);

    _assetsNameLabel = Label::create();
    _assetsNameLabel->setBackgroundColor(Color::clear());
    _assetsNameLabel->setTextColor(Color::black());
    _assetsNameLabel->setFont(Font::systemFont(17));
    contentView()->addSubview(_assetsNameLabel);

    _assetsCountLabel = Label::create();
    _assetsCountLabel->setBackgroundColor(Color::clear());
    _assetsCountLabel->setTextColor(Color::black());
    _assetsCountLabel->setFont(Font::systemFont(12));
    contentView()->addSubview(_assetsCountLabel);
}

void PkAssetsGroupCell::setAssetsGroup(const std::shared_ptr<AssetsGroup>& group)
{
    // Setting the same album object again skips the relabel and relayout.
    if (group == _assetsGroup)
        return;
    _assetsGroup = group;
    _thumbnailView->setAssetsGroup(group);
    // A null album shows an empty name and a count of 0.
    _assetsNameLabel->setText(group ? group->name() : "");
    _assetsNameLabel->sizeToFit();
    // The name starts 18 points right of the thumbnail, at x 96, with its bottom at 39, 2 points
    // above the thumbnail's centre at 41. The count sits 4 points below it, aligned to its left
    // edge.
    _assetsNameLabel->setLeft(_thumbnailView->right() + 18);
    _assetsNameLabel->setBottom(_thumbnailView->centerY() - 2);
    _assetsCountLabel->setText(std::to_string(group ? group->numberOfAssets() : 0));
    _assetsCountLabel->sizeToFit();
    _assetsCountLabel->setLeft(_assetsNameLabel->left());
    _assetsCountLabel->setTop(_assetsNameLabel->bottom() + 4);
}

void PkAssetsGroupCell::setIsSelected(bool selected)
{
    // The check mark shows only while the row is selected.
    _isSelected = selected;
    _checkImageView->setHidden(!selected);
}
