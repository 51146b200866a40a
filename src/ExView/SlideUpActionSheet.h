#pragma once
// A list of choices sliding up from the bottom edge over a dimmed screen, with an optional
// title row and a separate cancel button. Lives in the application's first window so it covers
// the navigation bar too; the choice goes to the delegate by its index in the given titles.
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SlideUpActionSheet;

class SlideUpActionSheetDelegate {
public:
    virtual ~SlideUpActionSheetDelegate() = default;
    virtual void actionSheetCancel(SlideUpActionSheet& sheet) {}
    virtual void actionSheetClickedButtonIndex(SlideUpActionSheet& sheet, long index) {}
};

class SlideUpActionSheet : public View {
public:
    // `otherButtonTitles`: an array of objects whose "name" is the choice's title (other keys
    // are ignored). No title row for an absent or empty title; no cancel button without a
    // cancel title.
    static std::shared_ptr<SlideUpActionSheet> create(const std::optional<std::string>& title,
                                                      std::weak_ptr<SlideUpActionSheetDelegate> delegate,
                                                      const std::optional<std::string>& cancelButtonTitle,
                                                      const Json& otherButtonTitles);
    explicit SlideUpActionSheet(const Rect& frame);

    void show();
    void hide();

    // Restyling; a colour left empty or a size not above 0 keeps what is there.
    void setButtonTitleColor(std::optional<Color> titleColor, std::optional<Color> bgColor, double fontSize, int index);
    void setTitleColor(std::optional<Color> color, double fontSize);
    void setCancelButtonTitleColor(std::optional<Color> titleColor, std::optional<Color> bgColor, double fontSize);
    void setTitle(const std::optional<std::string>& title);
    void setCancelButtonTitle(const std::optional<std::string>& title);

    const std::shared_ptr<View>& backgroundView() const { return _backgroundView; }
    const std::shared_ptr<View>& contentView() const { return _contentView; }
    const std::shared_ptr<View>& buttonView() const { return _buttonView; }
    const std::shared_ptr<Label>& titleLabel() const { return _titleLabel; }
    const std::vector<std::shared_ptr<Button>>& buttonArray() const { return _buttonArray; }
    const std::shared_ptr<Button>& cancelButton() const { return _cancelButton; }
    const std::vector<std::string>& buttonTitleArray() const { return _buttonTitleArray; }
    std::shared_ptr<SlideUpActionSheetDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<SlideUpActionSheetDelegate> d) { _delegate = std::move(d); }
    const std::optional<std::string>& title() const { return _title; }
    const std::optional<std::string>& cancelButtonTitle() const { return _cancelButtonTitle; }

private:
    void initContentView();
    double initTitle(double h);
    double initButtons(double h);
    double initCancelButton(double h);
    void buttonPressed(Control& sender);
    void cancelButtonPressed();

    std::shared_ptr<View> _backgroundView;
    std::shared_ptr<View> _contentView;
    std::shared_ptr<View> _buttonView;
    std::shared_ptr<Label> _titleLabel;
    std::vector<std::shared_ptr<Button>> _buttonArray;
    std::shared_ptr<Button> _cancelButton;
    std::vector<std::string> _buttonTitleArray;
    std::weak_ptr<SlideUpActionSheetDelegate> _delegate;
    std::optional<std::string> _title;
    std::optional<std::string> _cancelButtonTitle;
};
