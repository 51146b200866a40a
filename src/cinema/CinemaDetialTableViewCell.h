#pragma once
// One row of the cinema information panel (name, address, telephones, halls and seats, hours,
// announcement, features heading, one feature). A row whose field is missing draws nothing and
// is 0 high. The address row opens the choice of map apps; the announcement row folds at 55
// points and reports its new height to the panel, which reloads it.
#include "ExView/SlideUpActionSheet.h"
#include "models/CinemaModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewIndexPath.h"

#include <functional>
#include <memory>

class ReloadCellDelegate {
public:
    virtual ~ReloadCellDelegate() = default;
    virtual void reloadCell(double height, bool isExpand, const IndexPath& indexPath) = 0;
};

// The map apps offered for a cinema, in order: the system map always, Baidu and AMap when
// `canOpen` says their scheme is there. Each entry is {"name", "url"}; the URL is ready to open.
Json cinemaMapEntries(const CinemaModel& model, const std::function<bool(const std::string&)>& canOpen);

class CinemaDetialTableViewCell : public TableViewCell, public SlideUpActionSheetDelegate {
public:
    static constexpr double kFoldHeight = 55;
    static std::shared_ptr<CinemaDetialTableViewCell> create(const std::string& reuseIdentifier = {})
    {
        return std::make_shared<CinemaDetialTableViewCell>(reuseIdentifier);
    }
    explicit CinemaDetialTableViewCell(const std::string& reuseIdentifier);

    // Fills and lays out the cell for its row; `isExpand` YES draws the announcement folded.
    void setCinemaExplainCellFrame(const std::shared_ptr<CinemaModel>& model, const IndexPath& indexPath,
                                   bool isExpand);
    // The height the row's content takes (0 for a row whose field is missing).
    double contentHeight() const { return _contentHeight; }

    void expandBtnTouch();
    void setReloadCell(double height, bool isExpand);

    void availableMapsApps();
    void toMapNav();
    void actionSheetClickedButtonIndex(SlideUpActionSheet& sheet, long index) override;
    void actionSheetCancel(SlideUpActionSheet& sheet) override;

    void setDelegete(std::weak_ptr<ReloadCellDelegate> d) { _delegete = std::move(d); }
    const Json& arrayMap() const { return _arrayMap; }

    const std::shared_ptr<ImageView>& imageHead() const { return _imageHead; }
    const std::shared_ptr<Label>& labelExplain() const { return _labelExplain; }
    const std::shared_ptr<Label>& labelImageExplain() const { return _labelImageExplain; }
    const std::shared_ptr<Button>& btnLocation() const { return _btnLocation; }
    const std::shared_ptr<Button>& btnExpand() const { return _btnExpand; }
    const std::shared_ptr<ImageView>& imageArrow() const { return _imageArrow; }
    const std::shared_ptr<Label>& labelLine() const { return _labelLine; }

    // Rows about the cinema (6 with an announcement, else 5) and feature rows (the features
    // plus their heading, or 0).
    static long cinemaCellCount(const CinemaModel& model);
    static long featureCellCount(const CinemaModel& model);

private:
    void hideAll();
    void foldText(bool fold);
    // Sets the explanation text with line spacing 2 at (x, y) and width; returns its height.
    double spacedText(const std::string& text, double x, double y, double width);

    std::weak_ptr<ReloadCellDelegate> _delegete;
    std::shared_ptr<CinemaModel> _cinemaModel;
    Json _arrayMap = Json::array();
    std::shared_ptr<ImageView> _imageHead;
    std::shared_ptr<Label> _labelExplain;
    std::shared_ptr<Label> _labelImageExplain;
    std::shared_ptr<Button> _btnLocation;
    std::shared_ptr<ImageView> _imageLeftArrow;
    std::shared_ptr<Button> _btnExpand;
    std::shared_ptr<ImageView> _imageArrow;
    std::shared_ptr<Label> _labelLine;
    bool _isChange = false;
    double _explainHeight = 0;
    IndexPath _indexPath {};
    double _contentHeight = 0;
};
