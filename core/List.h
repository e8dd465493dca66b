/*
 * Nodes are allocated with new and deleted only by destroy, which clear, the removals and the
 * destructor all reach. Every insertion goes through link and every removal through unlink, which
 * keep head_, tail_ and count_ in step, so elements and the references handed out stay put until
 * removed. The list is its own SequenceCore engine: the private overrides turn Sequence's untyped
 * calls into the typed public members. Index access walks from the nearer end, and an Iterator
 * records a node's neighbours when it reaches it, so the current node can be removed mid-walk.
 */
#pragma once
// A doubly linked list: each element sits in a node of its own, so elements
// never move while others come and go. The chains of a HashTable are Lists.

#include "core/Sequence.h"
#include "core/Random.h"
#include "core/Vector.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>

template <class T> class List;
template <class T> struct TypeName<List<T>> {
    static const char* name() {
        return composeTypeName<List<T>>({"List<", TypeName<T>::name(), ">"});
    }
};

// SequenceCore is listed first, so it is built before Sequence<T> takes a reference to it through
// engine(); inheriting it privately leaves the untyped operations reachable only through that
// Sequence.
template <class T> class List : private SequenceCore, public Sequence<T> {
    struct Node {
        Node* next;
        Node* previous;
        T value;
    };

    // Templated on T or const T so one class serves both begin overloads; end is the null pointer
    // past the tail.
    template <class Value> class Position {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<Value>;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        explicit Position(Node* node) : node_(node) {}
        Value& operator*() const { return node_->value; }
        Value* operator->() const { return &node_->value; }
        Position& operator++() {
            node_ = node_->next;
            return *this;
        }
        Position operator++(int) {
            Position before = *this;
            node_ = node_->next;
            return before;
        }
        bool operator!=(const Position& other) const { return node_ != other.node_; }
        bool operator==(const Position& other) const { return node_ == other.node_; }

    private:
        Node* node_;
    };

public:
    List() : Sequence<T>(engine()) {}
    List(std::initializer_list<T> values) : Sequence<T>(engine()) {
        for (const T& value : values)
            append(value);
    }
    // SequenceCore() is named so the copy gets a fresh engine, and Sequence<T> binds to that
    // engine rather than to other's; the elements are appended in other's order.
    List(const List& other) : SequenceCore(), Sequence<T>(engine()) {
        for (const T& value : other)
            append(value);
    }
    List(List&& other) noexcept : SequenceCore(), Sequence<T>(engine()) { swapWith(other); }
    // Copies into a temporary and swaps, so the old nodes end up in the temporary and are freed by
    // its destructor.
    List& operator=(const List& other) {
        if (this != &other) {
            List copy(other);
            swapWith(copy);
        }
        return *this;
    }
    // Moving into a temporary empties other; the swap then hands this list's old nodes to the
    // temporary, which frees them.
    List& operator=(List&& other) noexcept {
        List taken(std::move(other));
        swapWith(taken);
        return *this;
    }
    ~List() override { clear(); }

    int count() const override { return count_; }
    bool isEmpty() const { return count_ == 0; }

    Position<T> begin() { return Position<T>(head_); }
    Position<T> end() { return Position<T>(nullptr); }
    Position<const T> begin() const { return Position<const T>(head_); }
    Position<const T> end() const { return Position<const T>(nullptr); }

    T* forward(Iterator& it) { return reach(it, head_); }
    T* next(Iterator& it) { return reach(it, static_cast<Node*>(it.nextNode)); }
    T* backward(Iterator& it) { return reach(it, tail_); }
    T* previous(Iterator& it) { return reach(it, static_cast<Node*>(it.previousNode)); }

    T* first() { return head_ ? &head_->value : nullptr; }
    T* last() { return tail_ ? &tail_->value : nullptr; }
    // Goes through tryAt, so an index from randomIndex outside 0 to count-1 gives null instead of
    // ending the program.
    T* randomElement() { return tryAt(randomIndex(count_)); }

    // Ends the program when `index` is out of range; tryAt gives null instead.
    T& at(int index) {
        if (index < 0 || index >= count_)
            indexOutOfRange<T>(index, count_);
        return nodeAt(index)->value;
    }
    // The const overloads cast const away to share one walk; nodeAt only reads the links.
    const T& at(int index) const { return const_cast<List*>(this)->at(index); }
    T* tryAt(int index) { return index < 0 || index >= count_ ? nullptr : &nodeAt(index)->value; }
    const T* tryAt(int index) const { return const_cast<List*>(this)->tryAt(index); }

    // Each returns a reference into the new node, valid until that element is removed.
    T& append(const T& value) { return link(new Node{nullptr, nullptr, value}, nullptr); }
    T& append(T&& value) { return link(new Node{nullptr, nullptr, std::move(value)}, nullptr); }
    T& appendNew() { return link(new Node{nullptr, nullptr, T()}, nullptr); }
    T& prepend(const T& value) { return link(new Node{nullptr, nullptr, value}, head_); }
    T& prepend(T&& value) { return link(new Node{nullptr, nullptr, std::move(value)}, head_); }
    // `index` may be 0 to count; anything else ends the program.
    T& insertAt(int index, T value) {
        if (index < 0 || index > count_)
            indexOutOfRange<T>(index, count_);
        // At count the element goes to the back; otherwise before the element now at index, so
        // insertAt(1, x) on [a,b] gives [a,x,b].
        Node* before = index == count_ ? nullptr : nodeAt(index);
        return link(new Node{nullptr, nullptr, std::move(value)}, before);
    }

    void clear() override {
        // destroy unlinks head_ first, which advances head_ to the next node until it is null.
        while (head_)
            destroy(head_);
    }
    // Out of range gives a default value and changes nothing.
    T removeAt(int index) { return index < 0 || index >= count_ ? T() : take(nodeAt(index)); }
    T removeFirst() { return head_ ? take(head_) : T(); }
    T removeLast() { return tail_ ? take(tail_) : T(); }
    // Clears it.node so a second remove through the same iterator gives a default value; nextNode
    // and previousNode are kept, so next or previous still carries on the walk.
    T remove(Iterator& it) {
        Node* node = static_cast<Node*>(it.node);
        it.node = nullptr;
        return node ? take(node) : T();
    }
    // `first` is clamped to 0 and `last` to the last index; false, with nothing
    // removed, when the range is then empty.
    bool removeRange(int first, int last) {
        // On 4 elements, removeRange(-3, 1) removes indices 0 and 1; removeRange(5, 9) clamps last
        // to 3, below first, and returns false.
        first = std::max(first, 0);
        last = std::min(last, count_ - 1);
        if (last < first)
            return false;
        Node* node = nodeAt(first);
        for (int left = last - first + 1; left > 0; --left) {
            // Read before destroy deletes the node.
            Node* following = node->next;
            destroy(node);
            node = following;
        }
        return true;
    }
    int removeFromFront(int n) override {
        // A negative n removes nothing and one above the count removes all; the result is how many
        // went.
        n = std::clamp(n, 0, count_);
        for (int i = 0; i < n; ++i)
            destroy(head_);
        return n;
    }
    int removeFromBack(int n) override {
        n = std::clamp(n, 0, count_);
        for (int i = 0; i < n; ++i)
            destroy(tail_);
        return n;
    }

    // Elements beyond the old count are default-constructed.
    void resize(int n) {
        // With 5 elements, resize(2) removes 3 from the back; resize(8) asks to remove -3, which
        // clamps to 0, then appends 3.
        removeFromBack(count_ - std::max(n, 0));
        while (count_ < n)
            appendNew();
    }

    // False when either index is out of range or both are the same.
    bool swap(int i, int j) {
        if (!tryAt(i) || !tryAt(j) || i == j)
            return false;
        // The values are exchanged, not the nodes, so a reference to either element now sees the
        // other value.
        std::swap(nodeAt(i)->value, nodeAt(j)->value);
        return true;
    }
    // Takes the element at `from` out and puts it at `to`, shifting the ones
    // between; false, like swap, when nothing moves.
    bool move(int from, int to) {
        if (!tryAt(from) || !tryAt(to) || from == to)
            return false;
        Node* node = nodeAt(from);
        // unlink lowers count_ before `to` is looked up: move(0, 2) on [a,b,c,d] leaves [b,c,d],
        // links a before d and gives [b,c,a,d]; move(0, 3) finds to == count_ and appends, giving
        // [b,c,d,a].
        unlink(node);
        link(node, to == count_ ? nullptr : nodeAt(to));
        return true;
    }

    // rotate moves the first n elements to the back, rotateBack the last n to
    // the front; n is taken modulo the count, and a negative n turns the other way.
    void rotate(int n) override {
        // The guard also keeps % off a zero count; C++ gives n % count_ the sign of n, which
        // rotateBy then turns positive.
        if (count_ >= 2)
            rotateBy(n % count_);
    }
    void rotateBack(int n) override {
        if (count_ >= 2)
            rotateBy(-(n % count_));
    }

    // compare(const T*, const T*) returns a negative, zero or positive number.
    // The nodes are relinked; no element is copied.
    template <class Compare> void sort(Compare compare) {
        if (count_ < 2)
            return;
        // The node pointers are gathered in list order so quickSort can reorder them by index.
        Vector<Node*> nodes;
        nodes.resize(count_);
        Node* node = head_;
        for (Node*& slot : nodes) {
            slot = node;
            node = node->next;
        }
        quickSort(nodes.begin(), count_, [&compare](Node* a, Node* b) {
            return compare(static_cast<const T*>(&a->value), static_cast<const T*>(&b->value));
        });
        // Starting from empty, each node is linked at the back in sorted order, which rebuilds
        // every next and previous pointer and count_.
        head_ = tail_ = nullptr;
        count_ = 0;
        for (Node* sorted : nodes)
            link(sorted, nullptr);
    }

private:
    SequenceCore& engine() { return *this; }

    void* walkForward(Iterator& it) override { return forward(it); }
    void* walkNext(Iterator& it) override { return next(it); }
    void* walkBackward(Iterator& it) override { return backward(it); }
    void* walkPrevious(Iterator& it) override { return previous(it); }
    void* firstElement() override { return first(); }
    void* lastElement() override { return last(); }
    void* anyElement() override { return randomElement(); }
    void* appendCopy(const void* value) override { return &append(*static_cast<const T*>(value)); }
    void* appendMoved(void* value) override { return &append(std::move(*static_cast<T*>(value))); }
    void* appendDefault() override { return &appendNew(); }
    void* prependCopy(const void* value) override {
        return &prepend(*static_cast<const T*>(value));
    }
    void* prependMoved(void* value) override {
        return &prepend(std::move(*static_cast<T*>(value)));
    }
    void appendAllOf(SequenceEngine& other) override {
        Iterator it;
        // Walks other through sequence_engine, so other may be an Array as well as a List; its
        // elements are read as T.
        const void* element = sequence_engine::walkForward(other, it);
        for (int left = other.count(); left > 0 && element; --left) {
            append(*static_cast<const T*>(element));
            element = sequence_engine::walkNext(other, it);
        }
    }
    void prependAllOf(SequenceEngine& other) override {
        Iterator it;
        // Walks other from its back and prepends each, so other's [x,y] lands at the front as x, y
        // in the same order.
        const void* element = sequence_engine::walkBackward(other, it);
        for (int left = other.count(); left > 0 && element; --left) {
            prepend(*static_cast<const T*>(element));
            element = sequence_engine::walkPrevious(other, it);
        }
    }
    void takeFirst(void* into) override {
        if (head_)
            *static_cast<T*>(into) = take(head_);
    }
    void takeLast(void* into) override {
        if (tail_)
            *static_cast<T*>(into) = take(tail_);
    }
    void takeCurrent(Iterator& it, void* into) override {
        if (it.node)
            *static_cast<T*>(into) = remove(it);
    }

    // Neighbours are taken now, so removing the node at it.node leaves next and previous able to
    // go on.
    T* reach(Iterator& it, Node* node) {
        it.node = node;
        it.nextNode = node ? node->next : nullptr;
        it.previousNode = node ? node->previous : nullptr;
        return node ? &node->value : nullptr;
    }

    Node* nodeAt(int index) const {
        Node* node;
        // Precondition: index is in range. With 5 nodes, index 1 is below 5/2 and takes 1 step
        // from head_; index 3 takes 5-1-3 = 1 step back from tail_.
        if (index < count_ / 2) {
            for (node = head_; index > 0; --index)
                node = node->next;
        } else {
            for (node = tail_, index = count_ - 1 - index; index > 0; --index)
                node = node->previous;
        }
        return node;
    }

    // Links `node` in before `before`, or at the back when that is null.
    T& link(Node* node, Node* before) {
        // With before null the node goes after tail_; a null neighbour on either side means head_
        // or tail_ is the pointer to update.
        Node* after = before ? before->previous : tail_;
        node->next = before;
        node->previous = after;
        (after ? after->next : head_) = node;
        (before ? before->previous : tail_) = node;
        ++count_;
        return node->value;
    }
    void unlink(Node* node) {
        (node->previous ? node->previous->next : head_) = node->next;
        (node->next ? node->next->previous : tail_) = node->previous;
        --count_;
    }
    void destroy(Node* node) {
        unlink(node);
        delete node;
    }
    T take(Node* node) {
        // The value is moved out before the node is deleted.
        T value(std::move(node->value));
        destroy(node);
        return value;
    }

    // Makes the element at `shift` (taken modulo the count) the new head.
    void rotateBy(int shift) {
        // A negative shift counts back from the end: on 5 elements, rotateBack(2) gives -2,
        // becomes 3, and the element at index 3 becomes the head, bringing the last two to the
        // front.
        if (shift < 0)
            shift += count_;
        if (shift == 0)
            return;
        Node* newHead = nodeAt(shift);
        // Closes the list into a ring, then cuts it just before newHead.
        tail_->next = head_;
        head_->previous = tail_;
        tail_ = newHead->previous;
        tail_->next = nullptr;
        newHead->previous = nullptr;
        head_ = newHead;
    }

    void swapWith(List& other) noexcept {
        // Only the pointers and count change hands; each list's Sequence base still points at its
        // own engine, so no rebinding is needed.
        std::swap(head_, other.head_);
        std::swap(tail_, other.tail_);
        std::swap(count_, other.count_);
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
};
