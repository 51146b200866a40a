/*
 * create gives the text field the full width minus 18 points and puts an 18-point delete button in
 * that space, centred vertically. The button's tap goes through a weak capture to onButtonDelete,
 * which only forwards to the weakly held delegate.
 */
#include "ExUITextView.h"

ExUITextView::ExUITextView(const Rect& frame) : View(frame) {}

std::shared_ptr<ExUITextView> ExUITextView::create(const Rect& frame)
{
    auto view = std::make_shared<ExUITextView>(frame);
    const double w = frame.width();
    const double h = frame.height();
    view->_myTextField = TextField::create(Rect(0, 0, w - 18, h));
    view->setUserInteractionEnabled(true);
    view->_btnDelete = Button::create(Rect(w - 18, (h - 18) / 2, 18, 18));
    view->_btnDelete->setBackgroundImage(Image::named("btn_textfiled_delete.png"));
    std::weak_ptr<ExUITextView> weak = view;
    view->_btnDelete->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto v = weak.lock())
            v->onButtonDelete();
    });
    // The button starts hidden when the new field's text is empty.
    view->_btnDelete->setHidden(view->_myTextField->text().empty());
    view->addSubview(view->_myTextField);
    view->addSubview(view->_btnDelete);
    return view;
}

void ExUITextView::onButtonDelete()
{
    if (auto d = tfDelegate())
        d->showHide(*this);
}
