#pragma once
// Process-wide slots. The platform keeps three: the event loop (which also
// carries the desktop's services), the settings store and the presenter.
// Each has a default instance that lives for the process; a session or a
// test installs its own for a scope.
namespace qv::win {

// The instance used while nothing is installed. Specialised for services
// whose default is not simply a default-constructed object.
template <class T>
T& DefaultInstance() {
  static T instance;
  return instance;
}

template <class T>
class Current {
 public:
  static T& Get() {
    T* p = Slot();
    return p ? *p : DefaultInstance<T>();
  }
  // The installed instance, or null while the default is in use.
  static T* Installed() { return Slot(); }
  static void Install(T* instance) { Slot() = instance; }

 private:
  static T*& Slot() {
    static T* slot = nullptr;
    return slot;
  }
};

// Installs an instance for the lifetime of the guard and puts the previous
// one back afterwards. Guards nest.
template <class T>
class ScopedCurrent {
 public:
  explicit ScopedCurrent(T& instance) : previous_(Current<T>::Installed()) { Current<T>::Install(&instance); }
  ~ScopedCurrent() { Current<T>::Install(previous_); }
  ScopedCurrent(const ScopedCurrent&) = delete;
  ScopedCurrent& operator=(const ScopedCurrent&) = delete;

 private:
  T* previous_;
};

}  // namespace qv::win
