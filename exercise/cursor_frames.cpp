// The outlines share their top and bottom rows, so a short word gets side
// lines three pixels thick (fewer than 6 letters), two (6 or 7) or one.
#include "exercise/cursor_frames.h"

#include "core/display_profile.h"
#include "core/state.h"
#include "services/services.h"

namespace {

// The right-hand edges, in dots from slotColumn and pixels, and the bar.
struct FrameShape {
    float rightDots;  // the right edge stands at (slotColumn + rightDots) * dotWidth
    float right[3];   // ... plus these pixels, outlines A, B, C
    float barLeft;    // the bar from slotColumn * dotWidth + barLeft
    float barRight;   // to (slotColumn + rightDots) * dotWidth + barRight
};

const FrameShape kCopyShape = {9, {8, 10, 9}, 6, 6};
const FrameShape kReverseCopyShape = {-10, {0, -2, -1}, 4, 4};
const FrameShape kSelfDictationShape = {9, {4, 6, 5}, 4, 4};

void drawFrame(const Lesson& lesson, const FrameShape& shape, const CursorCorners& corners) {
    const LetterLayout& layout = lesson.layout;
    const float s = static_cast<float>(layout.slotColumn), w = layout.dotWidth;
    const float h = layout.dotHeight;
    const int n = layout.characterCount;
    const int colour = kProfile.cursorFrame.number(lesson.settings.drawColour);
    const float top = corners.topBase - corners.topDots * h;
    const float bottom = 4 * h + 68;
    const float rightEdge = (s + shape.rightDots) * w;
    const bool drawn[3] = {true, n < 6, n < 8};
    for (int i = 0; i < 3; ++i)
        if (drawn[i]) drawBox(s * w + corners.left[i], top, rightEdge + shape.right[i], bottom, colour);
    fillBox(s * w + shape.barLeft, 4 * h + 66, rightEdge + shape.barRight, 4 * h + 70, colour);
}

}  // namespace

void drawCopyFrame(const Lesson& lesson) { drawFrame(lesson, kCopyShape, kProfile.copyFrame); }
void drawReverseCopyFrame(const Lesson& lesson) { drawFrame(lesson, kReverseCopyShape, kProfile.reverseFrame); }
void drawSelfDictationFrame(const Lesson& lesson) { drawFrame(lesson, kSelfDictationShape, kProfile.dictationFrame); }
