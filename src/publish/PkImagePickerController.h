#pragma once
// The article composer's picture picker: two tabs on the navigation bar, "剧照" (the film's
// stills from the content endpoint) and "相册" (the first album's photos, newest first, after a
// camera cell). Picks of both tabs count together against six pictures per article, including
// those the article already has. The host presents it inside a navigation controller of its
// own and gets the result through the delegate; the picker never dismisses itself.
//
// Only the newest load of the shown tab fills the grid: a stills reply or an album enumeration
// that arrives after a tab switch or a newer load is dropped.
#include "PkAssetsGridController.h"

class PkImagePickerController;

class PkImagePickerControllerDelegate {
public:
    virtual ~PkImagePickerControllerDelegate() = default;
    // Finish: the album photos and the still URLs (ending "!388"), each in pick order; isSource is
    // always false; firslCheck is the tab of the first grid pick, "stills", "album" or "".
    virtual void imagePickerControllerDidSelectAssets(PkImagePickerController& picker,
                                                      const std::vector<std::shared_ptr<PkAssets>>& assets,
                                                      const std::vector<std::string>& stills, bool isSource,
                                                      const std::string& firslCheck)
    {
    }
    virtual void imagePickerControllerDidCancel(PkImagePickerController& picker) {}
    // Declared for hosts; the picker never sends it.
    virtual void imagePickerControllerDidSelectAsset(PkImagePickerController& picker, const std::shared_ptr<PkAssets>& asset,
                                                     bool isSource, const std::string& firslCheck)
    {
    }
};

class PkImagePickerController : public PkAssetsGridController {
public:
    static constexpr const char* kCellIdentifier = "kPkImagePickerCellIdentifier";
    static constexpr const char* kFooterIdentifier = "kPkAssetsFooterViewIdentifier";
    static constexpr unsigned long kFixedLimit = 6;

    static std::shared_ptr<PkImagePickerController> create() { return std::make_shared<PkImagePickerController>(); }
    PkImagePickerController();

    void setDelegate(std::weak_ptr<PkImagePickerControllerDelegate> d) { _delegate = std::move(d); }
    void set_movieId(const std::string& movieId) { _movieId = movieId; }
    const std::string& movieId() const { return _movieId; }

    unsigned long fixedLimit() const override { return kFixedLimit; }
    bool isStills() const { return _isStills; }
    const std::string& isStillsOrAbu() const { return _isStillsOrAbu; }
    const std::shared_ptr<Button>& btnStills() const { return _btnStills; }
    const std::shared_ptr<Button>& btnAlbum() const { return _btnAlbum; }

    // A tab button's action.
    void SelectAlbumAndStills(const std::shared_ptr<Button>& button);
    void finishPhotoDidSelected() override;
    void cancelEventDidTouched() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    bool showsStills() const override { return _isStills; }
    std::string footerText() const override;
    void willAddGridPick() override;

private:
    void setDefautButtn(const std::shared_ptr<Button>& shown);
    void loadStills();
    std::vector<std::string> stillPicks() const;

    std::weak_ptr<PkImagePickerControllerDelegate> _delegate;
    std::string _movieId;
    bool _isStills = true;
    std::vector<std::string> _arrayStillsSelected;
    std::string _isStillsOrAbu;
    std::shared_ptr<Button> _btnStills, _btnAlbum;
};
