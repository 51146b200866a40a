// The view tree (tags, hierarchy, geometry, layout) and view animations on the virtual run loop.
#include "../../support/ui/UiTest.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace zqtest;

TEST(ViewTree, ViewWithTagSearchesTheSubtreeIncludingItself)
{
    auto root = View::create();
    root->setTag(7);
    auto a = View::create(), b = View::create(), deep = View::create(), sibling = View::create();
    a->setTag(1);
    b->setTag(2);
    deep->setTag(3);
    // Two views share tag 3, one under a and one under b, so the search order decides which is
    // found.
    sibling->setTag(3);
    root->addSubview(a);
    root->addSubview(b);
    a->addSubview(deep);
    b->addSubview(sibling);
    // The search checks the view itself first, so root's own tag 7 matches.
    EXPECT_EQ(root->viewWithTag(7), root);
    EXPECT_EQ(root->viewWithTag(3), deep);   // depth first, in z order
    EXPECT_EQ(b->viewWithTag(3), sibling);
    EXPECT_EQ(a->viewWithTag(2), nullptr);   // only below the view
    EXPECT_EQ(root->viewWithTag(99), nullptr);
    EXPECT_EQ(deep->viewWithTag(3), deep);
}

TEST(ViewTree, ZOrderAndMovingBetweenSuperviews)
{
    auto root = View::create(), other = View::create();
    auto a = View::create(), b = View::create(), c = View::create();
    root->addSubview(a);
    root->addSubview(b);
    // c goes just below a, giving c, a, b.
    root->insertSubviewBelow(c, a);
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
    // bringSubviewToFront moves c to the end (a, b, c); sendSubviewToBack then moves b to the
    // start (b, a, c).
    root->bringSubviewToFront(c);
    root->sendSubviewToBack(b);
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, a, c}));
    // b is taken out and placed right after c: a, c, b.
    root->insertSubviewAbove(b, c);
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{a, c, b}));
    root->addSubview(b); // re-adding moves it to the front, no duplicate
    EXPECT_EQ(root->subviews().size(), 3u);
    other->addSubview(a); // moving leaves the old superview
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{c, b}));
    EXPECT_EQ(a->superview(), other);
    // A view cannot take its own ancestor.
    a->addSubview(other);
    // other is a's superview, so the call left it without a superview and no cycle formed.
    EXPECT_EQ(other->superview(), nullptr);
    // The superview owns its subviews; they know it weakly.
    std::weak_ptr<View> weakC = c;
    c.reset();
    // Once the local c is reset, root's subview list is its last owner, so clearing the list frees
    // it.
    root->removeAllSubviews();
    EXPECT_TRUE(weakC.expired());
}

TEST(ViewGeometry, FrameShortcutsTransformsAndConversion)
{
    auto root = View::create({0, 0, 375, 667});
    auto v = View::create({10, 20, 100, 50});
    root->addSubview(v);
    // right = 10 + 100, bottom = 20 + 50, centerX = 10 + 100 / 2.
    EXPECT_EQ(v->right(), 110);
    EXPECT_EQ(v->bottom(), 70);
    EXPECT_EQ(v->centerX(), 60);
    // Keeps the width and moves x to 200 − 100 = 100.
    v->setRight(200);
    EXPECT_EQ(v->frame(), (Rect{100, 20, 100, 50}));
    // setBottom(100) gives y = 100 − 50 = 50; setWidth then keeps x at 100.
    v->setBottom(100);
    v->setWidth(40);
    EXPECT_EQ(v->frame(), (Rect{100, 50, 40, 50}));
    v->setSize({80, 60});
    v->setOrigin({0, 0});
    EXPECT_EQ(v->frame(), (Rect{0, 0, 80, 60}));

    // A scale about the centre changes the frame, not the bounds.
    v->setTransform(Transform::makeScale(2, 2));
    EXPECT_EQ(v->bounds().size, (Size{80, 60}));
    // Scaling by 2 about the centre (40, 30) of the 80×60 bounds gives a 160×120 frame around that
    // centre, so the origin is (40 − 80, 30 − 60) = (−40, −30).
    EXPECT_EQ(v->frame(), (Rect{-40, -30, 160, 120}));
    v->setTransform(Transform::identity());

    // Conversion follows bounds origins (scroll offsets) and nesting.
    auto inner = View::create({5, 5, 10, 10});
    v->addSubview(inner);
    // A bounds origin of y 30 shifts everything drawn in v up by 30.
    v->setBounds({0, 30, 80, 60}); // scrolled down by 30
    // inner's origin is (5, 5) in v's bounds space; subtracting the bounds origin gives (5, −25)
    // in v's frame, and v sits at (0, 0) in root.
    EXPECT_EQ(inner->convertPointTo(Point{0, 0}, root.get()), (Point{5, -25}));
    EXPECT_EQ(root->convertPointTo(Point{5, -25}, inner.get()), (Point{0, 0}));
    // v's coordinate space is its bounds space, so inner's bounds map straight to its frame (5, 5,
    // 10, 10).
    EXPECT_EQ(inner->convertRectTo(inner->bounds(), v.get()), (Rect{5, 5, 10, 10}));
}

TEST(ViewLayout, AutoresizingAndLayoutSubviews)
{
    class Counting : public View {
    public:
        using View::View;
        // Counts calls so the test can see when a layout pass actually runs.
        void layoutSubviews() override { ++layouts; }
        int layouts = 0;
    };
    auto parent = std::make_shared<Counting>(Rect{0, 0, 100, 100});
    auto stretch = View::create({10, 10, 80, 80});
    // Both sizes flex while the 10-point margins stay, so a 200×150 parent gives 180×130.
    stretch->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    auto pinned = View::create({80, 80, 10, 10});
    // Left and top margins flex while the right and bottom margins of 10 stay: x = 200 − 10 − 10 =
    // 180, y = 150 − 10 − 10 = 130.
    pinned->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleTopMargin);
    parent->addSubview(stretch);
    parent->addSubview(pinned);
    // Runs any pending layout so the count taken next is a baseline.
    parent->layoutIfNeeded();
    int before = parent->layouts;
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, before); // nothing changed
    parent->setSize({200, 150});
    // Autoresizing is applied inside setSize, before any layout pass; layoutSubviews runs only
    // with the next layoutIfNeeded.
    EXPECT_EQ(stretch->frame(), (Rect{10, 10, 180, 130}));
    EXPECT_EQ(pinned->frame(), (Rect{180, 130, 10, 10}));
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, before + 1);
}

TEST(Animation, ModelValuesAtOnceCompletionAfterTheDuration)
{
    auto w = showWindow();
    auto v = View::create({0, 0, 100, 100});
    w->addSubview(v);
    std::vector<bool> done;
    // Duration 0.3 after a delay of 0.2, so the animation runs from 0.2 s to 0.5 s.
    View::animate(0.3, 0.2, AnimationOptions::linear(), [&] {
        v->setFrame({100, 200, 50, 50});
        v->setAlpha(0.2);
    }, [&](bool finished) { done.push_back(finished); });
    // The model changed at once.
    EXPECT_EQ(v->frame(), (Rect{100, 200, 50, 50}));
    EXPECT_DOUBLE_EQ(v->alpha(), 0.2);
    // On screen it starts from the old values and moves after the delay.
    EXPECT_DOUBLE_EQ(v->presentationAlpha(), 1.0);
    advance(0.2);
    EXPECT_DOUBLE_EQ(v->presentationFrame().x(), 0);
    advance(0.15);
    // At 0.35 s the animation is 0.15 / 0.3 = half done: x goes 0 → 100, so 50; alpha goes 1 →
    // 0.2, so 0.6.
    EXPECT_NEAR(v->presentationFrame().x(), 50, 0.5); // half-way, linear
    EXPECT_NEAR(v->presentationAlpha(), 0.6, 0.01);
    EXPECT_TRUE(done.empty());
    // 0.499 s, just before the 0.5 s end.
    advance(0.149);
    EXPECT_TRUE(done.empty());
    // 0.501 s, past the end: the completion reports true.
    advance(0.002);
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_EQ(v->presentationFrame(), v->frame());
    EXPECT_FALSE(v->hasAnimations());
}

TEST(Animation, CurvesBeginFromCurrentStateAndRemoval)
{
    auto v = View::create({0, 0, 10, 10});
    // Ease-in starts slowly, ease-out fast; both meet at the ends.
    EXPECT_LT(animationCurveValue(AnimationCurve::EaseIn, 0.25), 0.25);
    EXPECT_GT(animationCurveValue(AnimationCurve::EaseOut, 0.25), 0.25);
    EXPECT_NEAR(animationCurveValue(AnimationCurve::EaseInOut, 0.5), 0.5, 0.01);
    EXPECT_NEAR(springValue(1.0, 1.0, 0.5, 0), 1.0, 1e-9);

    // The centre starts at (5, 5); linear over 1 s, at 0.5 s x is 5 + (100 − 5) × 0.5 = 52.5.
    View::animate(1.0, 0, AnimationOptions::linear(), [&] { v->setCenter({100, 5}); });
    advance(0.5);
    EXPECT_NEAR(v->presentationCenter().x, 52.5, 0.5);
    // A new animation of the same property starts where the view is on screen.
    View::animate(1.0, 0, AnimationOptions::linear().fromCurrentState(), [&] { v->setCenter({0, 5}); });
    // With fromCurrentState the new animation begins at the on-screen 52.5 rather than the model's
    // 100.
    EXPECT_NEAR(v->presentationCenter().x, 52.5, 0.5);

    std::vector<bool> done;
    // This overload takes no delay argument.
    View::animate(1.0, [&] { v->setAlpha(0); }, [&](bool f) { done.push_back(f); });
    v->removeAllAnimations();
    EXPECT_DOUBLE_EQ(v->presentationAlpha(), 0.0); // the model value shows
    runUntilIdle();
    // The removed animation reports false, and only once the run loop runs.
    EXPECT_EQ(done, std::vector<bool>{false});
    advance(2);
    EXPECT_EQ(done, std::vector<bool>{false}); // not again
}

TEST(Animation, SpringsOvershootAndKeyframesRepeatOrFill)
{
    auto v = View::create({0, 0, 10, 10});
    double peak = 0;
    // The centre goes from 5 to 105; sampling every 0.01 s for 1 s records the highest on-screen
    // x.
    View::animateWithSpring(1.0, 0, 0.3, 0, {}, [&] { v->setCenter({105, 5}); });
    for (int i = 0; i < 100; ++i) {
        advance(0.01);
        peak = std::max(peak, v->presentationCenter().x);
    }
    EXPECT_GT(peak, 106); // a loose spring overshoots
    // At the end it rests exactly on the model value.
    EXPECT_EQ(v->presentationCenter().x, 105);

    KeyframeAnimation shake;
    shake.values = {Transform::identity(), Transform::makeTranslation(10, 0), Transform::identity()};
    // The middle key at 0.5 puts the peak translation at 0.1 s of each 0.2 s round; two rounds end
    // at 0.4 s.
    shake.keyTimes = {0, 0.5, 1};
    shake.duration = 0.2;
    shake.repeatCount = 2;
    bool finished = false;
    shake.completion = [&](bool f) { finished = f; };
    v->addKeyframeAnimation("shake", shake);
    advance(0.1);
    EXPECT_NEAR(v->presentationTransform().tx, 10, 0.01);
    advance(0.2);
    EXPECT_NEAR(v->presentationTransform().tx, 10, 0.01); // second round
    // 0.41 s is past both rounds; without fillForwards the presentation returns to the model's
    // identity transform.
    advance(0.11);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(v->presentationTransform().isIdentity());

    KeyframeAnimation grow;
    grow.values = {Transform::identity(), Transform::makeScale(2, 2)};
    grow.duration = 0.3;
    // Keeps the last value on screen after the 0.3 s end, in the presentation only.
    grow.fillForwards = true;
    v->addKeyframeAnimation("grow", grow);
    advance(1);
    EXPECT_NEAR(v->presentationTransform().a, 2, 1e-9); // stays at the last value
    EXPECT_TRUE(v->transform().isIdentity());            // the model never changed

    KeyframeAnimation spin;
    spin.values = {Transform::identity(), Transform::makeRotation(3.14159)};
    // Never ends by itself; only removal stops it, and its completion then gets false.
    spin.repeatCount = KeyframeAnimation::infinity;
    bool spinDone = true;
    spin.completion = [&](bool f) { spinDone = f; };
    v->addKeyframeAnimation("spin", spin);
    advance(10);
    EXPECT_TRUE(v->hasAnimations());
    v->removeAnimation("spin");
    runUntilIdle();
    EXPECT_FALSE(spinDone);
}

TEST(Animation, WithoutAnimationAndOutsideABlockNothingAnimates)
{
    auto v = View::create({0, 0, 10, 10});
    // Outside an animate block a change applies directly and adds no animation.
    v->setAlpha(0.5);
    EXPECT_FALSE(v->hasAnimations());
    View::animate(1.0, [&] {
        // Inside the animation block this change applies at once with no animation; only the alpha
        // change becomes one.
        View::performWithoutAnimation([&] { v->setLeft(50); });
        v->setAlpha(1);
    });
    EXPECT_EQ(v->animationKeys(), std::vector<std::string>{"opacity"});
    EXPECT_EQ(v->presentationFrame().x(), 50);
    // A zero duration still completes on the run loop, not inside the call.
    bool done = false;
    View::animate(0, [&] { v->setTop(10); }, [&](bool) { done = true; });
    EXPECT_FALSE(done);
    runUntilIdle();
    EXPECT_TRUE(done);
}
