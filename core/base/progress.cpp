// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/progress.h"

#include <algorithm>

namespace tembrix {

// Works on a tree of progress objects: the fraction is gathered down through the parts, a cancel
// is looked up through the wholes. AddPart sets both links without a lock, hence its place before
// the work starts.
double Progress::Fraction() const {
  if (IsFinished()) return 1.0;
  if (!parts_.empty()) {
    if (part_weights_ <= 0.0) return 0.0;
    double sum = 0.0;
    // Weights 3 and 1 at fractions 0.5 and 1.0 give (1.5 + 1.0) / 4 = 0.625.
    for (const WeightedPart& part : parts_) sum += part.weight * part.progress->Fraction();
    return std::clamp(sum / part_weights_, 0.0, 1.0);
  }
  const int64_t total = Total();
  if (total <= 0) return 0.0;
  return std::clamp(static_cast<double>(Done()) / static_cast<double>(total), 0.0, 1.0);
}

bool Progress::IsCancelled() const {
  for (const Progress* p = this; p != nullptr; p = p->whole_) {
    if (p->cancelled_.load(std::memory_order_relaxed)) return true;
  }
  return false;
}

Progress& Progress::AddPart(double weight) {
  auto part = std::make_unique<Progress>();
  part->whole_ = this;
  const double kept = std::max(weight, 0.0);
  part_weights_ += kept;
  parts_.push_back({kept, std::move(part)});
  return *parts_.back().progress;
}

}  // namespace tembrix
