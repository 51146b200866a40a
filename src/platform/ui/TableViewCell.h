#pragma once
// One row of a table: a content view (where screens put their subviews), the ready-made text
// label, detail label and image view, an accessory, a selection look and the selected and
// highlighted states. Cells with a reuse identifier go back to their table's pool when they
// scroll away and come out again through dequeue; prepareForReuse clears the row state.
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <string>

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };

class TableViewCell : public View {
public:
    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style = TableViewCellStyle::Default,
                                                 const std::string& reuseIdentifier = {})
    {
        return std::make_shared<TableViewCell>(style, reuseIdentifier);
    }
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           const std::string& reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    TableViewCellStyle style() const { return _style; }

    // Screens add their subviews here.
    std::shared_ptr<View> contentView() const
    {
        const_cast<TableViewCell*>(this)->attachContent();
        return _contentView;
    }
    // Made on first use.
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    TableViewCellAccessoryType accessoryType() const { return _accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    std::shared_ptr<View> accessoryView() const { return _accessoryView; }
    void setAccessoryView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return _selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    std::shared_ptr<View> selectedBackgroundView() const { return _selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Called when the table hands the cell out again from its pool: the row state (selection,
    // highlight, alpha, hidden) goes back to the defaults. Screens override it to clear theirs.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void draw(Canvas& canvas, const Rect& dirtyRect) override;

    // Set by the table.
    void _setSeparator(bool visible, const Color& color, double leftInset);
    void didMoveToSuperview() override;

private:
    void updateSelectionLook();
    void attachContent();

    std::string _reuseIdentifier;
    TableViewCellStyle _style;
    std::shared_ptr<View> _contentView;
    std::shared_ptr<Label> _textLabel;
    std::shared_ptr<Label> _detailTextLabel;
    std::shared_ptr<ImageView> _imageView;
    TableViewCellAccessoryType _accessoryType = TableViewCellAccessoryType::None;
    std::shared_ptr<View> _accessoryView;
    TableViewCellSelectionStyle _selectionStyle = TableViewCellSelectionStyle::Default;
    std::shared_ptr<View> _selectedBackgroundView;
    bool _selected = false;
    bool _highlighted = false;
    bool _separatorVisible = false;
    Color _separatorColor = Color::rgb(200, 199, 204);
    double _separatorInset = 15;
};
