#pragma once
// A position in a sequence: the current node or index, and the neighbours to
// step to. The neighbours are taken when the position is reached, so the
// current element may be removed without losing the way.
struct Iterator {
    void* node = nullptr;
    void* nextNode = nullptr;
    void* previousNode = nullptr;
    int index = -1;
    int nextIndex = -1;
    int previousIndex = -1;
};
