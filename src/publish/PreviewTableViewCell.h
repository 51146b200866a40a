#pragma once
// One row of the article preview: the author (avatar and nickname), a text, or a picture with
// its caption drawn on it and its picture text under it.
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class PreviewTableViewCell : public TableViewCell {
public:
    static std::shared_ptr<PreviewTableViewCell> create(const std::string& reuseIdentifier);
    explicit PreviewTableViewCell(const std::string& reuseIdentifier);

    // Lays out the row for text T, picture height h, caption C, nickname N, avatar URL A and the
    // gap g above the text; the cell's height becomes h plus the text's height.
    void setIntroductionText(const std::string& text, float imageHight, const std::string& title,
                             const std::string& nick, const std::string& headImage, int hight);

    std::shared_ptr<ImageView> _imageViewhead;
    std::shared_ptr<Label> _lableNick;
    std::shared_ptr<ImageView> _imageView;
    std::shared_ptr<Label> _lableStills;
    std::shared_ptr<Label> _lableText;

private:
    void initLayuot();
};
