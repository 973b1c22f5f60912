#pragma once
// The social service: initialised once, not used otherwise.
namespace eng {

class Social {
  public:
    void Initialize() { ++initializeCalls_; }
    bool IsInitialized() const { return initializeCalls_ > 0; }
    int InitializeCalls() const { return initializeCalls_; }
    void Reset() { initializeCalls_ = 0; }

    static Social& Default();

  private:
    int initializeCalls_ = 0;
};

}  // namespace eng
