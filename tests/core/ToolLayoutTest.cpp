// Text measuring and label spacing with the UI layer's fonts.
#include "core/Tool.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolLayout, MeasuresWrappedText)
{
    Font font = Font::systemFont(14);
    std::string text = "影院公告：本周末全天特惠，会员购票享八折优惠，欢迎光临。";
    // At width 300 two characters take one line; at width 100 the long notice wraps, so it must
    // stay within 100 and be taller than two single lines.
    Size one = Tool::CalcString("影院", font, 300);
    Size many = Tool::CalcString(text, font, 100);
    EXPECT_GT(one.height, 0);
    EXPECT_LE(many.width, 100.0 + 1e-6);
    EXPECT_GT(many.height, 2 * one.height); // wrapped over several lines
    // With a height bound of 2.5 lines the measured height must stay within that bound.
    Size bounded = Tool::boundingRectWithSize(text, font, { 100, one.height * 2.5 });
    EXPECT_LE(bounded.height, one.height * 2.5);
    // The empty text must measure the same on every call.
    EXPECT_EQ(Tool::CalcString("", font, 100).height, Tool::CalcString("", font, 100).height);
}

TEST(ToolLayout, LabelSpacingAndMixedText)
{
    auto label = Label::create({ 0, 0, 120, 20 });
    label->setNumberOfLines(0);
    label->setText("第一行文字比较长会换行显示出来");
    // Sets line spacing 6 and centring through an attributed text while keeping the plain text,
    // and resizes the label's height to fit its wrapped lines, so 20 grows.
    Tool::setLabelSpacing(label, 6, TextAlignment::Center);
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(label->attributedText()->lineSpacing(), 6);
    EXPECT_EQ(label->attributedText()->paragraphStyle().alignment, TextAlignment::Center);
    EXPECT_EQ(label->text(), "第一行文字比较长会换行显示出来");
    EXPECT_GT(label->frame().height(), 20); // sized to fit its lines

    auto empty = Label::create();
    Tool::setLabelSpacing(empty, 4, TextAlignment::Left);
    EXPECT_EQ(empty->text(), "");
    // A null label is accepted and ignored.
    Tool::setLabelSpacing(nullptr, 4, TextAlignment::Left);

    // Positions 0, 1 and 3 each fall in a different one of the three ranges, which get regular 12,
    // bold 17 and regular 12.
    AttributedString mix = Tool::getMixText("¥35元", { 0, 1 }, { 1, 2 }, { 3, 1 });
    EXPECT_EQ(mix.attributesAt(0).font, Font::systemFont(12));
    EXPECT_EQ(mix.attributesAt(1).font, Font::boldSystemFont(17));
    EXPECT_EQ(mix.attributesAt(3).font, Font::systemFont(12));

    Device::current().setScreenSize(414, 736);
    // 828 is twice the 414 screen width set just above.
    EXPECT_EQ(Tool::getLoadImageDeviceWidth(), 828);
}

} // namespace
