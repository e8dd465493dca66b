/*
 * Each sequence_engine function forwards one operation through onEngine: it asks arrayCore()
 * whether the engine is an Array's, calls the like-named member of that ArrayCore when it is, and
 * otherwise calls the virtual member of the engine seen as a SequenceCore. The lambdas are
 * generic, so each is instantiated once for ArrayCore and once for SequenceCore, and any result is
 * returned unchanged.
 */
#include "core/Sequence.h"

#include "core/ArrayCore.h"

// Each function is its own section, so a program links only the operations it
// calls, and through them only the array operations it uses.
namespace sequence_engine {
namespace {

// An unchecked downcast: it relies on every engine whose arrayCore() is null being a SequenceCore,
// as List and HashTable are.
SequenceCore& core(SequenceEngine& engine) {
    return static_cast<SequenceCore&>(engine);
}

// An Array's engine is called directly; every other kind through its table.
template <typename Operation> auto onEngine(SequenceEngine& engine, Operation operation) {
    // The return type is deduced from both returns, so the ArrayCore member and the SequenceCore
    // member an operation names must return the same type, such as void* for walkForward or int
    // for removeFromFront.
    if (ArrayCore* array = engine.arrayCore())
        return operation(*array);
    return operation(core(engine));
}

} // namespace

void* walkForward(SequenceEngine& engine, Iterator& it) {
    return onEngine(engine, [&](auto& c) { return c.walkForward(it); });
}

void* walkNext(SequenceEngine& engine, Iterator& it) {
    return onEngine(engine, [&](auto& c) { return c.walkNext(it); });
}

void* walkBackward(SequenceEngine& engine, Iterator& it) {
    return onEngine(engine, [&](auto& c) { return c.walkBackward(it); });
}

void* walkPrevious(SequenceEngine& engine, Iterator& it) {
    return onEngine(engine, [&](auto& c) { return c.walkPrevious(it); });
}

void* first(SequenceEngine& engine) {
    return onEngine(engine, [&](auto& c) { return c.firstElement(); });
}

void* last(SequenceEngine& engine) {
    return onEngine(engine, [&](auto& c) { return c.lastElement(); });
}

void* any(SequenceEngine& engine) {
    return onEngine(engine, [&](auto& c) { return c.anyElement(); });
}

void* appendCopy(SequenceEngine& engine, const void* value) {
    return onEngine(engine, [&](auto& c) { return c.appendCopy(value); });
}

void* appendMoved(SequenceEngine& engine, void* value) {
    return onEngine(engine, [&](auto& c) { return c.appendMoved(value); });
}

void* appendDefault(SequenceEngine& engine) {
    return onEngine(engine, [&](auto& c) { return c.appendDefault(); });
}

void* prependCopy(SequenceEngine& engine, const void* value) {
    return onEngine(engine, [&](auto& c) { return c.prependCopy(value); });
}

void* prependMoved(SequenceEngine& engine, void* value) {
    return onEngine(engine, [&](auto& c) { return c.prependMoved(value); });
}

void appendAllOf(SequenceEngine& engine, SequenceEngine& other) {
    // other is handed on as it is; a List's appendAllOf walks it through these same functions, and
    // a HashTable's ends in internalError.
    onEngine(engine, [&](auto& c) { c.appendAllOf(other); });
}

void prependAllOf(SequenceEngine& engine, SequenceEngine& other) {
    onEngine(engine, [&](auto& c) { c.prependAllOf(other); });
}

void clear(SequenceEngine& engine) {
    onEngine(engine, [&](auto& c) { c.clear(); });
}

void takeFirst(SequenceEngine& engine, void* into) {
    onEngine(engine, [&](auto& c) { c.takeFirst(into); });
}

void takeLast(SequenceEngine& engine, void* into) {
    onEngine(engine, [&](auto& c) { c.takeLast(into); });
}

void takeCurrent(SequenceEngine& engine, Iterator& it, void* into) {
    onEngine(engine, [&](auto& c) { c.takeCurrent(it, into); });
}

int removeFromFront(SequenceEngine& engine, int n) {
    return onEngine(engine, [&](auto& c) { return c.removeFromFront(n); });
}

int removeFromBack(SequenceEngine& engine, int n) {
    return onEngine(engine, [&](auto& c) { return c.removeFromBack(n); });
}

void rotate(SequenceEngine& engine, int n) {
    onEngine(engine, [&](auto& c) { c.rotate(n); });
}

void rotateBack(SequenceEngine& engine, int n) {
    onEngine(engine, [&](auto& c) { c.rotateBack(n); });
}

} // namespace sequence_engine
