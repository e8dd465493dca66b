/*
 * Runs the tree finder one block of positions ahead of the parse. Each part, with the caller as
 * part 0 and each helper thread as one more, enters the positions whose tree number modulo the
 * part count is its own, appending their matches to its own list, while slots map each position to
 * its offset and count there. fill starts a new generation, the helpers wake and find their shares
 * while the caller finds its own, and the last helper to finish signals the caller.
 */
#include "keld/encoder/EncoderMatches.h"

namespace keld {

namespace {

// Positions a block: enough work a thread to make the hand-over cheap, and
// no more than the finder lets threads work on at once.
constexpr size_t kBlock = TreeMatchFinder::kConcurrentSpan;
constexpr size_t kMaxCode = 0x7FFFFFFF;

} // namespace

MatchStore::MatchStore(const uint8_t* data, size_t size, const TreeFinderSettings& settings,
                       unsigned threads)
    : size_(size), finder_(data, size, settings),
      // A small input is over before helpers would have started.
      parts_(size < 2 * kBlock || threads < 1 || !finder_.shareable() ? 1 : threads),
      slots_(size < kBlock ? size : kBlock), lists_(parts_) {
    for (unsigned part = 1; part < parts_; ++part)
        helpers_.emplace_back([this, part] { serve(part); });
}

MatchStore::~MatchStore() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& helper : helpers_)
        helper.join();
}

const Match* MatchStore::matchesAt(size_t at, size_t& count) {
    // Blocks are filled strictly in order, even when `at` jumps ahead, because the tree finder
    // must enter every position; an `at` behind blockBegin_ would index outside the current slots.
    while (at >= blockEnd_)
        fill(blockEnd_);
    const Slot& slot = slots_[at - blockBegin_];
    count = slot.count;
    // The slot's offset is into the list of the part that owns the tree of `at`.
    return lists_[finder_.treeOf(at) % parts_].data() + slot.offset;
}

void MatchStore::fill(size_t begin) {
    blockBegin_ = begin;
    blockEnd_ = size_ - begin < kBlock ? size_ : begin + kBlock;
    if (parts_ == 1) {
        findShare(0);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        pending_ = parts_ - 1;
    }
    wake_.notify_all();
    findShare(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
}

void MatchStore::findShare(unsigned part) {
    std::vector<Match>& list = lists_[part];
    list.clear();
    Match found[TreeMatchFinder::kMaxMatches];
    for (size_t at = blockBegin_; at < blockEnd_; ++at) {
        if (finder_.treeOf(at) % parts_ != part)
            continue;
        const size_t left = size_ - at < kMaxCode ? size_ - at : kMaxCode;
        const size_t count = finder_.find(at, uint32_t(left), found);
        slots_[at - blockBegin_] = {uint32_t(list.size()), uint32_t(count)};
        list.insert(list.end(), found, found + count);
    }
}

void MatchStore::serve(unsigned part) {
    uint64_t served = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // A helper runs once for each generation: comparing against the last generation it
            // served keeps it from redoing a block or missing one.
            wake_.wait(lock, [this, served] { return stop_ || generation_ != served; });
            if (stop_)
                return;
            served = generation_;
        }
        findShare(part);
        const std::lock_guard<std::mutex> lock(mutex_);
        if (--pending_ == 0)
            done_.notify_one();
    }
}

} // namespace keld
