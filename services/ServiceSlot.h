#pragma once
#include <algorithm>
#include <memory>
#include <vector>

namespace bl {

// Where a service facade finds its implementation: the one the app installed, unless a
// test double has stepped in for its lifetime; a null service when neither is there, so a
// caller never has to check.
template <class Service, class NullService>
class ServiceSlot {
 public:
  Service& get() {
    if (!overrides_.empty()) return *overrides_.back();
    if (installed_) return *installed_;
    return null_;
  }
  void Install(std::unique_ptr<Service> s) { installed_ = std::move(s); }
  void Push(Service* s) { overrides_.push_back(s); }
  // Doubles may end in any order.
  void Remove(Service* s) {
    auto it = std::find(overrides_.rbegin(), overrides_.rend(), s);
    if (it != overrides_.rend()) overrides_.erase(std::next(it).base());
  }

 private:
  NullService null_;
  std::unique_ptr<Service> installed_;
  std::vector<Service*> overrides_;
};

}  // namespace bl
