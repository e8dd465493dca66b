#pragma once
// How the installer makes its process-wide objects (the settings, the
// installation's state, the start-up values, the libraries it loads at run
// time), all one way: a function-local `static ProcessWide<T>`, whose get()
// makes the object on first use and never destroys it.
// - Room that starts as zero bytes, in no writable data section of its own
//   (varnoke.exe has none): a static T with a starting value would need one.
// - Made on first use, so that nothing runs before the entry point and each
//   object is there whatever order its users come in.
// - Never destroyed: the process ends in ExitProcess, and a destructor run at
//   exit would free nothing the system does not, at the cost of its code.
// Single-threaded, as the installer is.

#include <new>

template <typename T> class ProcessWide {
public:
    T& get() {
        if (!object_)
            object_ = new (room_) T();
        return *object_;
    }

private:
    alignas(T) unsigned char room_[sizeof(T)];
    T* object_;
};
