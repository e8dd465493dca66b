/*
 * Computes the colours of a banded vertical gradient. The band height and the number of steps come
 * from the row count. Three steppers then spread each colour channel's top-to-bottom difference
 * over those steps, and the running colour is lowered band by band.
 */
#include "ui/GradientBands.h"

namespace {

// Up to 224 bands, each 1 to 3 pixels high: a few hundred fills even on a tall screen.
constexpr int kMostBands = 224;
constexpr int kTallestBand = 3;

// Example: 900 rows give 900 / 224 = 4, which is capped at 3; 100 rows give 0, which is raised to
// 1.
int bandHeightFor(int rows) {
    const int height = rows / kMostBands;
    return height < 1 ? 1 : height > kTallestBand ? kTallestBand : height;
}

int stepsFor(int rows, int bandHeight) {
    const int steps = rows / bandHeight;
    return steps < 1 ? 1 : steps;
}

} // namespace

GradientBands::Stepper::Stepper(int difference, int steps)
    : quotient_(difference / steps), remainder_(difference % steps), sign_(difference < 0 ? -1 : 1),
      steps_(steps) {
    // In C++ the remainder of a negative difference is negative, so only its size is kept here and
    // sign_ carries the direction.
    if (remainder_ < 0)
        remainder_ = -remainder_;
}

// Example: a difference of 10 over 4 steps gives 2, 3, 2, 3, which sums to 10. Past the last step
// it returns 0, so any extra band keeps the bottom colour.
int GradientBands::Stepper::next() {
    if (taken_ >= steps_)
        return 0;
    ++taken_;
    int step = quotient_;
    accumulated_ += remainder_;
    if (accumulated_ >= steps_) {
        accumulated_ -= steps_;
        step += sign_;
    }
    return step;
}

GradientBands::GradientBands(uint32_t topColor, uint32_t bottomColor, int top, int bottom)
    : bandHeight_(bandHeightFor(bottom - top + 1)), steps_(stepsFor(bottom - top + 1, bandHeight_)),
      red_(redOf(topColor)), green_(greenOf(topColor)), blue_(blueOf(topColor)),
      redStep_(redOf(topColor) - redOf(bottomColor), steps_),
      greenStep_(greenOf(topColor) - greenOf(bottomColor), steps_),
      blueStep_(blueOf(topColor) - blueOf(bottomColor), steps_) {}

// The steppers hold top minus bottom, so subtracting their steps walks each channel down and
// reaches the bottom colour exactly on the last step.
uint32_t GradientBands::next() {
    red_ -= redStep_.next();
    green_ -= greenStep_.next();
    blue_ -= blueStep_.next();
    return rgbColor(red_, green_, blue_);
}
