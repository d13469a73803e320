#pragma once
// One object for the whole program, made when the first user asks for it and
// freed when the last one lets go, so that nothing stays behind once no menu
// needs it (the shadow's pixmaps on the X server among them). GUI thread only.

#include <memory>

template <class T>
class TProgramWide {
 public:
  // The object, made by Make (a std::unique_ptr<T>, empty when it cannot be
  // made) when there is none; nullptr when there is none still. Each object
  // returned is let go of by one Release.
  template <class F>
  static T* Acquire(F&& Make) {
    if (!instance_) instance_ = Make().release();
    if (instance_) ++users_;
    return instance_;
  }
  static void Release() {
    if (--users_ > 0) return;
    delete instance_;
    instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
  static inline int users_ = 0;
};
