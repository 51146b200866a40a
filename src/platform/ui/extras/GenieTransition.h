#pragma once
// The genie effect: a view folds into a rectangle, narrowing toward it and flowing in through
// one of the rectangle's edges, or grows back out of it. While it runs, a picture of the view
// is drawn deformed in its place; at the end the view is hidden (folded) or shown (grown),
// and the completion runs. A duration of 0 does it at once.
#include "platform/ui/View.h"

#include <functional>

enum class GenieEdge { Top = 0, Left = 1, Bottom = 2, Right = 3 };

namespace GenieTransition {
// `rect` in the view's superview coordinates.
void genieIn(const std::shared_ptr<View>& view, const Rect& rect, GenieEdge edge, double duration,
             std::function<void()> completion = {});
void genieOut(const std::shared_ptr<View>& view, const Rect& rect, GenieEdge edge, double duration,
              std::function<void()> completion = {});
// Where slice `s` (0–1 along the flow) of a view with frame `from` stands at progress `t`
// (0 = as the view, 1 = inside `to`), in superview coordinates.
Rect sliceRect(const Rect& from, const Rect& to, GenieEdge edge, double s, double t);
} // namespace GenieTransition
